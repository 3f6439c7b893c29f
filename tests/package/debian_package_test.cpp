// The Debian package as built by tools/package.sh (the test fixture builds
// it first): its control fields, where its files go, lintian's verdict, the
// manual pages, the copyright file and the changelog, the desktop and
// AppStream files passing their validators, and the game run from the
// unpacked tree as an ordinary player would run it once installed. Nothing
// is installed on this machine.
#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <map>
#include <vector>

#include "tests/support/game_folder_checks.h"
#include "tests/support/player_run.h"
#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

// The exit code of the tool, with two negative values for runs that have none: -1 when waiting for
// the end failed, -2 when the process crashed. Comparing status with 0 therefore covers each of
// these cases at once.
struct Ran {
  int status;
  // Standard output and standard error in one text, so a warning printed by a tool is also part of
  // what a test compares.
  QString out;
};

// Runs a program to its end and gathers its output. waitForFinished also returns false when the
// program could not be started, so a missing tool gives -1 and "did not end" just as a timeout
// does. On that early return the destructor of QProcess kills a process still running.
Ran RunTool(const QString& program, const QStringList& arguments, int timeoutMs = 60000) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  if (!process.waitForFinished(timeoutMs)) return {-1, QStringLiteral("did not end")};
  // exitCode means something only after a normal exit, so a crash is turned into -2 instead of
  // passing on a code that might read as success.
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2,
          QString::fromUtf8(process.readAll())};
}

// Unlike Ran, this keeps the two streams apart: the page is searched for text, while the warnings
// must be empty, and mixing them would spoil both checks.
struct ManRun {
  int status;
  QString page;      // the rendered text
  QString warnings;  // what man and groff printed on stderr
};

// Renders a manual page as man shows it, in a UTF-8 locale as lintian
// checks it: the pages name files with Japanese names.
ManRun RenderManualPage(const QString& path) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  // A fixed width makes the line breaks the same whatever terminal the test runs in, and cat as
  // the pager keeps man from waiting for a key.
  env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
  env.insert(QStringLiteral("MANPAGER"), QStringLiteral("cat"));
  QProcess man;
  man.setProcessEnvironment(env);
  // With -l the argument is a file to render, not a page name to look up, so a page of the same
  // name installed on the machine cannot be shown instead.
  man.start(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-l"), path});
  // The message goes into warnings, so a test that expects no warnings fails here with a reason to
  // read.
  if (!man.waitForFinished(60000)) return {-1, {}, QStringLiteral("did not end")};
  return {man.exitStatus() == QProcess::NormalExit ? man.exitCode() : -2,
          QString::fromUtf8(man.readAllStandardOutput()),
          QString::fromUtf8(man.readAllStandardError())};
}

// The rendered page as one line: words hyphenated at a line end joined again
// and every run of white space one space.
QString OneLine(const QString& page) {
  QString text = page;
  // This must come before simplified(), which would turn the line break into a space and leave the
  // word in two. "prac", U+2010, a line break and "   tice" become "practice". An ASCII hyphen at
  // a line end is not touched.
  text.replace(QRegularExpression(QStringLiteral(u"\u2010\\n\\s*")), QString());
  return text.simplified();
}

// The options a help text names: -x or --word, not the hyphens inside words.
QStringList OptionsIn(const QString& help) {
  QStringList options;
  // The look-behind refuses a hyphen that follows a word character or another hyphen. "read-only"
  // thus gives nothing, and "--help=x" gives "--help", since the name ends at the first character
  // that is neither a letter nor a hyphen.
  static const QRegularExpression option(QStringLiteral("(?<![\\w-])--?[A-Za-z][A-Za-z-]*"));
  for (auto it = option.globalMatch(help); it.hasNext();) {
    const QString found = it.next().captured();
    // Several help texts may be joined in one string, and each repeats options such as --help; the
    // list keeps the first occurrence, in order of appearance.
    if (!options.contains(found)) options << found;
  }
  return options;
}

// One paragraph of a Debian control-style file: each field's value, the
// continuation lines after a newline each, a lone "." read as an empty line.
using Paragraph = std::map<QString, QString>;

// The paragraphs of text, or none and the fault when a line breaks the syntax.
std::vector<Paragraph> ReadParagraphs(const QString& text, QString* fault) {
  // fault is written only on an error, so the caller passes an empty string and tests it
  // afterwards. Empty text is no fault: it returns no paragraphs, the same result as an error, and
  // only fault tells the two apart.
  std::vector<Paragraph> paragraphs;
  // The field that continuation lines add to. It keeps its old value after a blank line, which is
  // why inParagraph must be checked before it is used.
  QString field;
  bool inParagraph = false;
  static const QRegularExpression fieldLine(QStringLiteral("^([!-9;-~]+):(.*)$"));
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    const QString where = QStringLiteral("line %1: ").arg(i + 1);
    // Tested before the continuation lines, because a line of spaces alone also starts with a
    // space but ends the paragraph. Several blank lines in a row add no empty paragraphs, as a
    // paragraph is made only at its first field.
    if (line.trimmed().isEmpty()) {
      inParagraph = false;
      continue;
    }
    if (line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t'))) {
      // Without this check a text that begins with an indented line would call back() on an empty
      // vector, and one after a blank line would be added to the paragraph before it.
      if (!inParagraph) {
        *fault = where + QStringLiteral("a continuation line outside a field");
        return {};
      }
      const QString more = line.trimmed();
      // "License: MIT" followed by " Permission", " ." and " The" gives "MIT\nPermission\n\nThe".
      // The indentation is lost, so texts read this way are to be compared without regard to white
      // space.
      paragraphs.back()[field] +=
          QLatin1Char('\n') + (more == QStringLiteral(".") ? QString() : more);
      continue;
    }
    const QRegularExpressionMatch match = fieldLine.match(line);
    if (!match.hasMatch()) {
      *fault = where + QStringLiteral("neither a field nor a continuation: ") + line;
      return {};
    }
    if (!inParagraph) paragraphs.emplace_back();
    inParagraph = true;
    field = match.captured(1);
    // emplace leaves an existing value alone and reports false in second, so a repeated field is
    // found here instead of replacing the first one. Names are compared with their case.
    if (!paragraphs.back().emplace(field, match.captured(2).trimmed()).second) {
      *fault =
          where + QStringLiteral("the field ") + field + QStringLiteral(" twice in a paragraph");
      return {};
    }
  }
  return paragraphs;
}

bool Has(const Paragraph& paragraph, const char* field) {
  return paragraph.count(QString::fromLatin1(field)) != 0;
}

// For a License field this is the short name, with the text on the lines after it. A value without
// a line break comes back whole.
QString FirstLine(const QString& value) {
  return value.section(QLatin1Char('\n'), 0, 0);
}

// A file that cannot be opened reads as empty text; the callers notice it because what they look
// for in the text is then absent.
QString ReadText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString PackagePath() {
  const QStringList found = QDir(QStringLiteral(ROMAFLUX_PACKAGE_DIR))
                                .entryList({QStringLiteral("romaflux_*.deb")}, QDir::Files);
  // Exactly one package is accepted. With none, or with packages of two versions side by side, the
  // path is empty and SetUp fails, so the tests never run against whichever file came first.
  return found.size() == 1 ? QStringLiteral(ROMAFLUX_PACKAGE_DIR "/") + found[0] : QString();
}

// Width and height from a PNG file's header.
std::pair<int, int> PngSize(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {0, 0};
  // A PNG starts with an 8-byte signature, then the header chunk: 4 bytes of length, 4 of type, 4
  // of width and 4 of height. Width is thus at offset 16, height at 20, and 24 bytes are enough.
  const QByteArray head = file.read(24);
  // A short file or one of another format gives 0 by 0, which equals no size a test asks for.
  if (head.size() < 24 || !head.startsWith("\x89PNG")) return {0, 0};
  const auto word = [&](int at) {
    int value = 0;
    // The numbers are stored with the highest byte first: 0, 0, 1, 0 reads as 256. The cast
    // matters where char is signed, as a byte above 127 would otherwise count as negative.
    for (int i = 0; i < 4; ++i) value = value * 256 + static_cast<unsigned char>(head[at + i]);
    return value;
  };
  return {word(16), word(20)};
}

class DebianPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    deb = PackagePath();
    ASSERT_FALSE(deb.isEmpty()) << "no single package in " ROMAFLUX_PACKAGE_DIR;
    const Ran unpack =
        RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, root.Path()});
    ASSERT_EQ(unpack.status, 0) << unpack.out.toStdString();
  }
  QString Field(const char* name) {
    return RunTool(QStringLiteral("dpkg-deb"),
                   {QStringLiteral("-f"), deb, QString::fromLatin1(name)})
        .out.trimmed();
  }
  QString In(const char* path) const { return root.File(QString::fromLatin1(path)); }

  QString deb;
  testing::TempFolder root;
};

TEST_F(DebianPackage, ControlFieldsNameTheGameAndItsComputedDependencies) {
  const Ran arch = RunTool(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
  EXPECT_EQ(Field("Package"), QStringLiteral("romaflux"));
  EXPECT_EQ(Field("Version"), QStringLiteral(ROMAFLUX_VERSION));
  EXPECT_EQ(Field("Architecture"), arch.out.trimmed());
  EXPECT_EQ(Field("Section"), QStringLiteral("games"));
  EXPECT_EQ(Field("Priority"), QStringLiteral("optional"));
  EXPECT_FALSE(Field("Maintainer").isEmpty());
  EXPECT_TRUE(Field("Description").startsWith(QStringLiteral("typing practice")));

  // From dpkg-shlibdeps: the libraries the binary links, with versions.
  const QStringList depends = Field("Depends").split(QStringLiteral(", "));
  // Named by hand: the font, Qt's SQLite driver, a plugin dpkg-shlibdeps cannot see, and
  // Qt's Japanese translations.
  for (const char* package :
       {"fonts-ipafont-gothic", "libqt6sql6-sqlite", "qt6-translations-l10n"}) {
    EXPECT_TRUE(depends.contains(QString::fromLatin1(package)))
        << package << " in " << Field("Depends").toStdString();
  }
  // libwayland-client0: the game asks a Wayland compositor whether it draws
  // title bars (ui/title_bar.cpp).
  for (const char* library : {"libqt6widgets6 (", "libqt6gui6 (", "libqt6core6 (", "libc6 (",
                              "libstdc++6 (", "libqt6charts6 (", "libwayland-client0 ("}) {
    EXPECT_EQ(depends.filter(QString::fromLatin1(library)).size(), 1)
        << library << " in " << Field("Depends").toStdString();
  }
  EXPECT_TRUE(depends.filter(QStringLiteral("libgtest")).isEmpty());
  EXPECT_TRUE(depends.filter(QStringLiteral("libqt6test")).isEmpty());
  // Qt's Wayland platform is recommended, not required: without it the game
  // runs through XWayland.
  EXPECT_EQ(Field("Recommends"), QStringLiteral("qt6-wayland"));
  EXPECT_TRUE(depends.filter(QStringLiteral("qt6-wayland")).isEmpty());
  EXPECT_TRUE(depends.filter(QStringLiteral("libqt6wayland")).isEmpty());
}

TEST_F(DebianPackage, FilesGoWhereASystemLooksForThem) {
  // The game's command is in the games folder, a link into the program folder.
  const QFileInfo command(In("usr/games/romaflux"));
  ASSERT_TRUE(command.isSymLink());
  EXPECT_EQ(command.symLinkTarget(), QFileInfo(In("usr/lib/romaflux/romaflux")).absoluteFilePath());
  EXPECT_TRUE(QFileInfo(In("usr/lib/romaflux/romaflux")).isExecutable());
  EXPECT_EQ(QDir(In("usr/games")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("romaflux")});
  for (const char* path :
       {"usr/lib/romaflux/Words", "usr/lib/romaflux/Food.RXW",
        "usr/lib/romaflux/modules/romaflux_charts.so", "usr/lib/romaflux/modules/romaflux_wayland.so",
        "usr/share/applications/romaflux.desktop",
        "usr/share/metainfo/org.romaflux.romaflux.metainfo.xml",
        "usr/share/icons/hicolor/scalable/apps/romaflux.svg", "usr/share/doc/romaflux/README.md",
        "usr/share/doc/romaflux/copyright", "usr/share/doc/romaflux/changelog.gz",
        "usr/share/man/man6/romaflux.6.gz", "usr/share/man/man1/romaflux-sets.1.gz",
        "usr/share/lintian/overrides/romaflux"}) {
    EXPECT_TRUE(QFileInfo(In(path)).isFile()) << path;
  }
  for (int size : {64, 256}) {
    const QString icon =
        root.File(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/romaflux.png").arg(size));
    EXPECT_EQ(PngSize(icon), std::make_pair(size, size)) << icon.toStdString();
  }
  EXPECT_EQ(QDir(In("usr")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
            (QStringList{QStringLiteral("bin"), QStringLiteral("games"), QStringLiteral("lib"),
                         QStringLiteral("share")}));
  EXPECT_EQ(QDir(root.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("usr")});
  // Nothing of the build's tests or tools rides along.
  EXPECT_EQ(QDir(In("usr/bin")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("romaflux-sets")});
  EXPECT_FALSE(QFileInfo::exists(In("usr/lib/romaflux/romaflux.desktop")));

  // The set tool, not a game, is a command of its own in /usr/bin; the
  // course's Japanese file names arrive intact.
  EXPECT_TRUE(QFileInfo(In("usr/bin/romaflux-sets")).isExecutable());
  EXPECT_FALSE(QFileInfo(In("usr/bin/romaflux-sets")).isSymLink());
  EXPECT_TRUE(QFileInfo(root.File(QStringLiteral(u"usr/lib/romaflux/01-あ行.RXW"))).isFile());
}

TEST_F(DebianPackage, TheUnpackedSetToolChecksThePackagedSets) {
  const QStringList sets = QDir(In("usr/lib/romaflux")).entryList({QStringLiteral("*.RXW")});
  // A pattern that matches nothing would leave the tool with hardly anything to check, and the
  // test would pass without meaning.
  ASSERT_GE(sets.size(), 4);
  QStringList arguments{QStringLiteral("check")};
  // entryList returns bare names, so the folder is put in front of each.
  for (const QString& name : sets) arguments << In("usr/lib/romaflux") + QLatin1Char('/') + name;
  // Words has no .RXW ending, so the pattern above does not find it.
  arguments << In("usr/lib/romaflux/Words");
  const Ran check = RunTool(In("usr/bin/romaflux-sets"), arguments);
  EXPECT_EQ(check.status, 0) << check.out.toStdString();
}

TEST_F(DebianPackage, LintianFindsNoErrorAndNoWarning) {
  // A machine without lintian fails this test; it is not skipped.
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty());
  // --fail-on makes errors and warnings show in the exit status, and a display limit of 0 prints
  // each occurrence of a tag instead of cutting the list short. The time limit is ten minutes, in
  // place of RunTool's default of one.
  const Ran lint = RunTool(QStringLiteral("lintian"),
                           {QStringLiteral("--fail-on"), QStringLiteral("error,warning"),
                            QStringLiteral("--tag-display-limit"), QStringLiteral("0"), deb},
                           600000);
  // Findings are the lines "E: package: tag ..." and "W: ...". Run as root,
  // lintian also says that it should not be; that remark is no finding of
  // the package, and running it as root changes nothing it checks.
  QStringList findings;
  for (const QString& line : lint.out.split(QLatin1Char('\n'))) {
    if (line.startsWith(QStringLiteral("E: ")) || line.startsWith(QStringLiteral("W: "))) {
      findings << line;
    }
  }
  EXPECT_EQ(findings, QStringList{}) << lint.out.toStdString();
  // The status also catches what the list cannot: a lintian that crashed or did not end prints no
  // findings and would otherwise look like a success.
  EXPECT_EQ(lint.status, 0) << lint.out.toStdString();
}

TEST_F(DebianPackage, ManualPagesRenderCleanlyAndNameEveryOptionOfTheHelp) {
  const struct {
    const char* name;
    const char* page;
    const char* program;
    bool hasCommands;
  } kPages[] = {
      {"romaflux", "usr/share/man/man6/romaflux.6.gz", "usr/games/romaflux", false},
      {"romaflux-sets", "usr/share/man/man1/romaflux-sets.1.gz", "usr/bin/romaflux-sets", true},
  };
  for (const auto& p : kPages) {
    SCOPED_TRACE(p.page);
    // "man NAME" finds the installed page, from the package's manual folder.
    const Ran where =
        RunTool(QStringLiteral("man"), {QStringLiteral("--manpath=") + In("usr/share/man"),
                                        QStringLiteral("-w"), QString::fromLatin1(p.name)});
    EXPECT_EQ(where.out.trimmed(), In(p.page));

    const ManRun man = RenderManualPage(In(p.page));
    EXPECT_EQ(man.status, 0);
    EXPECT_EQ(man.warnings, QString());
    const QString page = OneLine(man.page);
    ASSERT_FALSE(page.isEmpty());

    // The options of the help, and of each command's help where the
    // program has commands (the indented lines under "Commands:").
    const QString program = In(p.program);
    const Ran help = RunTool(program, {QStringLiteral("--help")});
    ASSERT_EQ(help.status, 0) << help.out.toStdString();
    QString helps = help.out;
    static const QRegularExpression command(QStringLiteral("^  ([a-z]+) "),
                                            QRegularExpression::MultilineOption);
    const QString commands = help.out.section(QStringLiteral("Commands:\n"), 1);
    int commandCount = 0;
    for (auto it = command.globalMatch(commands); it.hasNext(); ++commandCount) {
      const QString name = it.next().captured(1);
      EXPECT_TRUE(page.contains(QString::fromLatin1(p.name) + QLatin1Char(' ') + name))
          << "command " << name.toStdString();
      const Ran commandHelp = RunTool(program, {name, QStringLiteral("--help")});
      EXPECT_EQ(commandHelp.status, 0) << name.toStdString();
      helps += commandHelp.out;
    }
    EXPECT_EQ(commandCount > 0, p.hasCommands) << help.out.toStdString();
    const QStringList options = OptionsIn(helps);
    EXPECT_TRUE(options.contains(QStringLiteral("--help"))) << helps.toStdString();
    EXPECT_TRUE(options.contains(QStringLiteral("-h"))) << helps.toStdString();
    for (const QString& option : options) {
      const QRegularExpression word(QStringLiteral("(?<![\\w-])") +
                                    QRegularExpression::escape(option) +
                                    QStringLiteral("(?![\\w-])"));
      EXPECT_TRUE(page.contains(word)) << option.toStdString();
    }
  }
}

TEST_F(DebianPackage, TheGamesManualPageTellsWhereEachFileIsKept) {
  const QString page = OneLine(RenderManualPage(In("usr/share/man/man6/romaflux.6.gz")).page);
  for (const char* text :
       {"/usr/lib/romaflux/", "~/.local/share/romaflux/", "XDG_DATA_HOME", "Words", "*.RXW",
        "Keys.RXC", "RX1.LK", "RX3.LK", "Romaflux.ini", "History.sqlite", "苦手練習.RXW"}) {
    EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text;
  }
}

TEST_F(DebianPackage, CopyrightFileIsInTheMachineReadableFormat) {
  QString fault;
  const std::vector<Paragraph> paragraphs =
      ReadParagraphs(ReadText(In("usr/share/doc/romaflux/copyright")), &fault);
  // Checked before the number of paragraphs, since a fault returns none and its message says more
  // than a wrong count.
  ASSERT_TRUE(fault.isEmpty()) << fault.toStdString();
  ASSERT_GE(paragraphs.size(), 3u);

  const Paragraph& header = paragraphs[0];
  EXPECT_EQ(header.at(QStringLiteral("Format")),
            QStringLiteral("https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"));
  EXPECT_TRUE(Has(header, "Upstream-Name"));

  // Files paragraphs (the first for "*"), each with its copyright and a
  // licence, whose text is given there or in a licence paragraph of its own.
  std::map<QString, QString> licenceTexts;  // standalone licence paragraphs
  // The pointers lead into paragraphs, which is const and thus never moves its elements.
  std::vector<const Paragraph*> files;
  // The header at index 0 is left out. Messages count from 1, hence i + 1.
  for (std::size_t i = 1; i < paragraphs.size(); ++i) {
    const Paragraph& paragraph = paragraphs[i];
    // Fatal, because at() below throws when the field is absent.
    ASSERT_TRUE(Has(paragraph, "License")) << "paragraph " << i + 1;
    if (Has(paragraph, "Files")) {
      EXPECT_TRUE(Has(paragraph, "Copyright")) << "paragraph " << i + 1;
      files.push_back(&paragraph);
      continue;
    }
    // A standalone licence: the first line is the name that Files paragraphs refer to, and the
    // lines after it are the text.
    const QString& licence = paragraph.at(QStringLiteral("License"));
    EXPECT_TRUE(licence.contains(QLatin1Char('\n'))) << "no text in paragraph " << i + 1;
    EXPECT_TRUE(
        licenceTexts.emplace(FirstLine(licence), licence.section(QLatin1Char('\n'), 1)).second)
        << "licence " << FirstLine(licence).toStdString() << " twice";
  }
  ASSERT_FALSE(files.empty());
  EXPECT_EQ(files[0]->at(QStringLiteral("Files")), QStringLiteral("*"));
  QSet<QString> used;
  for (const Paragraph* paragraph : files) {
    const QString& licence = paragraph->at(QStringLiteral("License"));
    used.insert(FirstLine(licence));
    // With a single line the whole value is the name, so it serves as the key as it is. A value
    // with more lines carries its own text and needs no standalone paragraph.
    if (!licence.contains(QLatin1Char('\n'))) {
      EXPECT_EQ(licenceTexts.count(licence), 1u) << "no text for " << licence.toStdString();
    }
  }
  // The opposite direction: a licence text that no Files paragraph names is left over and fails
  // too.
  for (const auto& [name, text] : licenceTexts) {
    EXPECT_TRUE(used.contains(name)) << "licence " << name.toStdString() << " names no files";
  }

  // The project's own licence is LICENSE, word for word after its
  // copyright line, and that line names the same holder and year.
  ASSERT_EQ(files[0]->at(QStringLiteral("License")), QStringLiteral("MIT"));
  const QString licenseFile = ReadText(QStringLiteral(ROMAFLUX_SOURCE_DIR "/LICENSE"));
  const QString holder = files[0]->at(QStringLiteral("Copyright"));
  // The line break at the end makes the holder match to the end of the line, so a longer name or a
  // further holder in LICENSE does not pass.
  const QString notice = QStringLiteral("Copyright (c) ") + holder + QLatin1Char('\n');
  ASSERT_TRUE(licenseFile.contains(notice)) << holder.toStdString();
  // simplified() on both sides leaves just the words to compare, as the two files wrap and indent
  // the same text differently. If the package had no MIT paragraph, [] would add an empty text and
  // the comparison would fail.
  EXPECT_EQ(licenceTexts[QStringLiteral("MIT")].simplified(),
            licenseFile.section(notice, 1).simplified());

  // The mozc romaji table kept as test data keeps Google's licence.
  const auto mozc = std::find_if(files.begin(), files.end(), [](const Paragraph* paragraph) {
    return paragraph->at(QStringLiteral("Files")) ==
           QStringLiteral("tests/romaji/mozc-romanji-hiragana.tsv");
  });
  // Fatal, because the lines below read through the iterator.
  ASSERT_NE(mozc, files.end());
  EXPECT_EQ((*mozc)->at(QStringLiteral("Copyright")), QStringLiteral("2010-2018, Google Inc."));
  EXPECT_EQ((*mozc)->at(QStringLiteral("License")), QStringLiteral("BSD-3-clause"));
}

TEST_F(DebianPackage, ChangelogTellsOfThisVersionOnTheMetainfosReleaseDay) {
  // -dc writes the text to standard output and leaves the packaged file as it is.
  const Ran plain = RunTool(QStringLiteral("gzip"),
                            {QStringLiteral("-dc"), In("usr/share/doc/romaflux/changelog.gz")});
  ASSERT_EQ(plain.status, 0) << plain.out.toStdString();
  testing::TempFolder folder;
  // dpkg-parsechangelog is given a file with -l, so the unpacked text is stored in a folder
  // outside the package's tree.
  folder.Write(QStringLiteral("changelog"), plain.out.toStdString());
  // Reads one field of the newest entry. The check inside is an EXPECT because an ASSERT returns
  // without a value, which a lambda returning a string does not allow.
  const auto entry = [&](const char* field) {
    const Ran parsed = RunTool(QStringLiteral("dpkg-parsechangelog"),
                               {QStringLiteral("-l"), folder.File(QStringLiteral("changelog")),
                                QStringLiteral("-S"), QString::fromLatin1(field)});
    EXPECT_EQ(parsed.status, 0) << parsed.out.toStdString();
    return parsed.out.trimmed();
  };
  EXPECT_EQ(entry("Source"), QStringLiteral("romaflux"));
  EXPECT_EQ(entry("Version"), QStringLiteral(ROMAFLUX_VERSION));
  // Timestamp is in seconds since 1970, and the day is taken in UTC so that it does not depend on
  // the time zone of the machine. An entry written at 00:30 +0100 therefore counts as the day
  // before.
  const QString day = QDateTime::fromSecsSinceEpoch(entry("Timestamp").toLongLong(), Qt::UTC)
                          .date()
                          .toString(Qt::ISODate);
  const QString metainfo = ReadText(In("usr/share/metainfo/org.romaflux.romaflux.metainfo.xml"));
  EXPECT_TRUE(metainfo.contains(
      QStringLiteral("<release version=\"" ROMAFLUX_VERSION "\" date=\"%1\"/>").arg(day)))
      << day.toStdString();
}

TEST_F(DebianPackage, DesktopEntryAndMetainfoPassTheirValidators) {
  for (const char* tool : {"desktop-file-validate", "appstreamcli"}) {
    ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) << tool;
  }
  const QString desktop = In("usr/share/applications/romaflux.desktop");
  const Ran entry = RunTool(QStringLiteral("desktop-file-validate"), {desktop});
  EXPECT_EQ(entry.status, 0) << entry.out.toStdString();
  EXPECT_FALSE(entry.out.contains(QStringLiteral("error:"))) << entry.out.toStdString();
  EXPECT_FALSE(entry.out.contains(QStringLiteral("warning:"))) << entry.out.toStdString();
  const Ran meta =
      RunTool(QStringLiteral("appstreamcli"),
              {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--strict"),
               In("usr/share/metainfo/org.romaflux.romaflux.metainfo.xml")});
  EXPECT_EQ(meta.status, 0) << meta.out.toStdString();

  QFile entryFile(desktop);
  ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly));
  const QString entryText = QString::fromUtf8(entryFile.readAll());
  // The entry starts the game's command, which the package holds.
  EXPECT_TRUE(entryText.contains(QStringLiteral("\nExec=/usr/games/romaflux\n")));
  EXPECT_TRUE(QFileInfo(In("usr/games/romaflux")).isExecutable());
  EXPECT_TRUE(entryText.contains(QStringLiteral("\nIcon=romaflux\n")));
  QFile metaFile(In("usr/share/metainfo/org.romaflux.romaflux.metainfo.xml"));
  ASSERT_TRUE(metaFile.open(QIODevice::ReadOnly));
  const QString metaText = QString::fromUtf8(metaFile.readAll());
  for (const char* part :
       {"<launchable type=\"desktop-id\">romaflux.desktop</launchable>",
        "<binary>romaflux</binary>", "<content_rating type=\"oars-1.1\"",
        "<metadata_license>CC0-1.0</metadata_license>", "<project_license>MIT</project_license>",
        "<release version=\"" ROMAFLUX_VERSION "\""}) {
    EXPECT_TRUE(metaText.contains(QString::fromLatin1(part))) << part;
  }
}

TEST_F(DebianPackage, TheUnpackedGameKeepsEachPlayersFilesInTheirDataFolder) {
  const std::string why = testing::PlayerRunUnavailable();
  if (!why.empty()) GTEST_SKIP() << why;
  testing::OpenForReading(root.Path());
  testing::PlayerHome home;
  const QString game = In("usr/games/romaflux");

  const auto version = testing::RunAsPlayer(game, {QStringLiteral("--version")}, home);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, QStringLiteral("romaflux " ROMAFLUX_VERSION "\n"));
  EXPECT_FALSE(QFileInfo::exists(home.DataHome())) << "--version writes nothing";

  // First run: the player's folder is made and holds the fresh files.
  auto before = testing::Snapshot(root.Path());
  const auto first = testing::RunAsPlayer(game, {}, home, [&] {
    return QFileInfo(home.GameFolder() + QStringLiteral("/RX3.LK")).size() ==
           static_cast<qint64>(testing::kNoEntryBlock.size());
  });
  ASSERT_EQ(first.status, 0) << first.error.toStdString();
  for (const auto& [name, bytes] : testing::FirstRunFiles()) {
    EXPECT_EQ(home.Read(name), bytes) << name.toStdString();
  }
  EXPECT_EQ(testing::Snapshot(root.Path()), before);

  // A saved ranking game on the packaged program folder and its Words.
  ASSERT_TRUE(
      QFile::copy(QStringLiteral(ROMAFLUX_GAME_HELPER), In("usr/lib/romaflux/game_helper")));
  before = testing::Snapshot(root.Path());
  const auto played =
      testing::RunAsPlayer(In("usr/lib/romaflux/game_helper"), {QStringLiteral("P")}, home);
  ASSERT_EQ(played.status, 0) << played.error.toStdString();
  const QStringList saved = played.out.trimmed().split(QLatin1Char(' '));
  ASSERT_EQ(saved.size(), 2) << played.out.toStdString();
  const std::string firstPlace =
      testing::RankingFileBytes(QStringLiteral("P"), saved[0].toLong(), saved[1].toLong());
  EXPECT_EQ(home.Read(QStringLiteral("RX1.LK")), firstPlace);
  EXPECT_EQ(home.Read(QStringLiteral("RX2.LK")), testing::kNoEntryBlock);
  EXPECT_EQ(testing::Snapshot(root.Path()), before);
}

}  // namespace
}  // namespace romaflux
