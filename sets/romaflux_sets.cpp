// romaflux-sets: checks question-set files as the game reads them, and makes
// them from UTF-8 sources. Run "romaflux-sets --help" for the commands.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <QFileInfo>
#include <QString>

#include "core/errors.h"
#include "core/files.h"
#include "sets/finding.h"
#include "sets/messages.h"
#include "sets/set_check.h"
#include "sets/set_source.h"
#include "sets/spelling_coverage.h"

namespace {

using namespace romaflux;

// The exit statuses the help texts promise: 1 for problems with a file, 2 for a wrong command
// line, so that a script can tell them apart.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// This text and the three below end in their own line end, since fputs adds none. They go to
// stdout when asked for and to stderr after a wrong command line.
const char* const kHelp =
    "Usage: romaflux-sets COMMAND ...\n"
    "\n"
    "Commands:\n"
    "  check [--strict] FILE...      read each question-set file exactly as the game\n"
    "                                does and report every problem as FILE:LINE: ...\n"
    "  make SOURCE -o NAME.RXW       make a question set from a UTF-8 source\n"
    "  stats SOURCE                  how often each spelling group of the key\n"
    "                                settings occurs in a source\n"
    "  -h, --help, COMMAND --help    this text, or the help of one command\n"
    "  --version                     the version, as the game's\n";

const char* const kCheckHelp =
    "Usage: romaflux-sets check [--strict] FILE...\n"
    "\n"
    "Reads each question-set file (Words or a *.RXW file) exactly as the game does\n"
    "and prints one line per problem, FILE:LINE: followed by the message:\n"
    "  error NN   the numbered error the game ends with when it loads the file;\n"
    "  error      keys holding a character that no key types (kana, kanji, a\n"
    "             control character), so that the question can never be typed,\n"
    "             and a word holding a control character, with its place;\n"
    "  warning    what loads but plays badly: lines ending in LF alone or in a lone\n"
    "             CR, text that looks like UTF-8, keys that are not marked E and\n"
    "             that the game cannot follow as romaji (or that hold capitals),\n"
    "             keys so long that the play window's key\n"
    "             line draws them below half size (over 22 characters in some\n"
    "             spelling), repeated questions, an empty title, an empty keys line,\n"
    "             text after the last question.\n"
    "\n"
    "Exit status: 1 when a file has an error (with --strict: any problem at all),\n"
    "0 otherwise, 2 for a wrong command line.\n";

const char* const kMakeHelp =
    "Usage: romaflux-sets make SOURCE -o NAME.RXW\n"
    "\n"
    "SOURCE is UTF-8 text with LF or CR LF line ends:\n"
    "  line 1   the title of the set\n"
    "  line 2   its comment\n"
    "  then one question a line: the word shown, a tab, and its reading.\n"
    "Empty lines and lines starting with # after line 2 are notes.\n"
    "\n"
    "The reading is one of\n"
    "  kana          hiragana or katakana, with ー for a long vowel: にほんご\n"
    "  romaji        lowercase keys in any spelling an input method takes:\n"
    "                nihongo, konnnichiha, pa-t'i-; a final lone n is ん (syasin);\n"
    "                a lone n before a vowel or y begins a syllable (honya is\n"
    "                ほにゃ), which make warns of: write nn or n' for ん there\n"
    "  E:keys        keys typed exactly as written and never respelled: E:Apple\n"
    "                (a capital E)\n"
    "Kana and romaji readings may hold 、。？！「」・ and , . ? ! [ ] /, digits and\n"
    "blanks, typed as the keys , . ? ! [ ] / and the digits and blanks themselves.\n"
    "A syllable drill (kana of one row, no word: あいう) ends in a tab and 音; the\n"
    "drill of weak kana leaves it out, and make warns where the mark is missing\n"
    "or marks a word.\n"
    "\n"
    "The set is written in code page 932 with CR LF line ends, its questions\n"
    "numbered, every key string in the base spelling (si, ti, tu, hu, zya, la ...)\n"
    "that the game turns into each player's chosen spellings. Problems are shown as\n"
    "SOURCE:LINE: ...; after an error nothing is written and the exit status is 1.\n"
    "A made set always passes \"romaflux-sets check\".\n";

const char* const kStatsHelp =
    "Usage: romaflux-sets stats SOURCE\n"
    "\n"
    "Reads SOURCE as make does and prints how many questions it holds, then one\n"
    "line per spelling group of the key settings: how many questions hold the\n"
    "group at all, and how many hold it after a vowel, after n, after a small tsu,\n"
    "after a long vowel and at the start. Questions typed as written are left out.\n"
    "\n"
    "Exit status: 1 when the source has an error, 0 otherwise, 2 for a wrong\n"
    "command line.\n";

// Escaped, so that a NUL or a line end in a file's text neither cuts the
// line nor starts another.
void Print(std::FILE* to, const QString& line) {
  // The line end is added after escaping, or it would itself come out as the two characters "\n".
  // A finding arrives here already escaped and passes through unchanged.
  const QByteArray bytes = (Escaped(line) + QLatin1Char('\n')).toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), to);
}

bool IsHelp(const char* arg) {
  return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0;
}

// Prints the problem and then the help text, both to stderr, so that stdout holds only what was
// asked for. Returns the status, so a caller can end with it directly.
int Usage(const char* help, const QString& problem) {
  Print(stderr, QStringLiteral("romaflux-sets: ") + problem);
  std::fputs(help, stderr);
  return kUsage;
}

// Reads the whole command line before any file, so --strict counts for every file wherever it
// stands. Then the files are reported in turn, and one that cannot be read does not keep the rest
// from being checked.
int Check(const std::vector<const char*>& args) {
  bool strict = false;
  std::vector<QString> files;
  for (const char* arg : args) {
    if (IsHelp(arg)) {
      std::fputs(kCheckHelp, stdout);
      return kOk;
    }
    if (std::strcmp(arg, "--strict") == 0) {
      strict = true;
    } else if (arg[0] == '-' && arg[1] != '\0') {
      // A lone "-" does not come here but counts as a file name. arg[1] is looked at only after
      // arg[0] matched, so an empty argument is not read past its end.
      return Usage(kCheckHelp, QStringLiteral("unknown option ") + QString::fromLocal8Bit(arg));
    } else {
      files.push_back(QString::fromLocal8Bit(arg));
    }
  }
  if (files.empty()) return Usage(kCheckHelp, QStringLiteral("no FILE to check"));
  bool failed = false;
  for (const QString& file : files) {
    std::vector<Finding> findings;
    try {
      findings = CheckSetFile(ReadFileBytes(file), QFileInfo(file).fileName());
    } catch (const RuntimeError& error) {
      findings.push_back({0, Finding::Kind::Error, error.Place().What, NumberOf(error.Number())});
    }
    for (const Finding& f : findings) Print(stdout, FormatFinding(file, f));
    // Keeps a failure from an earlier file. Without --strict a file with warnings alone still
    // passes.
    failed = failed || HasError(findings) || (strict && !findings.empty());
  }
  return failed ? kFailed : kOk;
}

// The source line that a line of the made set comes from.
int SourceLine(const SetSource& source, int fileLine) {
  if (fileLine == 1 || fileLine == 2) return fileLine;
  const int index = (fileLine - 4) / 3;
  if (fileLine < 4 || index >= static_cast<int>(source.questions.size())) return 0;
  return source.questions[static_cast<std::size_t>(index)].line;
}

// Works in memory up to the last step: read, parse, build, check the built bytes with the function
// that the check command uses, and write only when no step has found an error. Until then an
// existing output file is left as it was.
int Make(const std::vector<const char*>& args) {
  const char* sourcePath = nullptr;
  const char* outputPath = nullptr;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (IsHelp(args[i])) {
      std::fputs(kMakeHelp, stdout);
      return kOk;
    }
    if (std::strcmp(args[i], "-o") == 0) {
      if (i + 1 == args.size()) return Usage(kMakeHelp, QStringLiteral("-o needs a file name"));
      // Takes the next argument whatever it looks like, so a name starting with "-" works after
      // -o. The loop then goes on behind it, and of several -o the last one counts.
      outputPath = args[++i];
    } else if (args[i][0] == '-' && args[i][1] != '\0') {
      return Usage(kMakeHelp, QStringLiteral("unknown option ") + QString::fromLocal8Bit(args[i]));
    } else if (sourcePath == nullptr) {
      sourcePath = args[i];
    } else {
      return Usage(kMakeHelp, QStringLiteral("one SOURCE only"));
    }
  }
  if (sourcePath == nullptr) return Usage(kMakeHelp, QStringLiteral("no SOURCE given"));
  if (outputPath == nullptr) return Usage(kMakeHelp, QStringLiteral("no -o NAME.RXW given"));
  const QString sourceName = QString::fromLocal8Bit(sourcePath);
  const QString outputName = QString::fromLocal8Bit(outputPath);

  std::string utf8;
  try {
    utf8 = ReadFileBytes(sourceName);
  } catch (const RuntimeError&) {
    Print(stderr, sourceName + QStringLiteral(": error: the source cannot be read"));
    return kFailed;
  }
  std::vector<Finding> findings;
  // Problems come back in findings, and source is used further only if none of them is an error;
  // warnings do not stop the build.
  const SetSource source = ParseSetSource(utf8, &findings);
  // Built once: the bytes written are the bytes checked.
  std::string bytes;
  if (!HasError(findings)) {
    bytes = BuildSetFile(source);
    for (Finding f : CheckSetFile(bytes, QFileInfo(outputName).fileName())) {
      // The check counts lines in the made file, but the report names the source, so the line is
      // translated: 8 becomes the source line of the second question. f is a copy because it is
      // changed here.
      f.line = SourceLine(source, f.line);
      if (f.kind == Finding::Kind::Error) {
        // The parser above refuses whatever the game would; this is a fault here.
        f.message = QStringLiteral("the made set fails to load: ") + f.message;
      }
      findings.push_back(f);
    }
    for (const Finding& f : RewriteWarnings(source)) findings.push_back(f);
    const QString base = QFileInfo(outputName).fileName();
    // The game's list matches *.RXW without regard to case.
    if (!base.endsWith(QStringLiteral(".RXW"), Qt::CaseInsensitive) &&
        base != QStringLiteral("Words")) {
      // Printed at once and not kept as a finding, since it concerns the output name and no source
      // line; it does not stop the writing.
      Print(stderr, outputName + QStringLiteral(": warning: the game lists only the sets whose "
                                                "names end in .RXW"));
    }
  }
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  for (const Finding& f : findings) Print(stderr, FormatFinding(sourceName, f));
  if (HasError(findings)) return kFailed;

  if (const std::optional<RuntimeError> failed = WriteFileWhole(outputName, bytes)) {
    Print(stderr, outputName + QStringLiteral(": error: cannot write (error %1): ")
                                   .arg(NumberOf(failed->Number())) +
                      ErrorPlaceLine(failed->Place()));
    return kFailed;
  }
  return kOk;
}

int Stats(const std::vector<const char*>& args) {
  for (const char* arg : args) {
    if (IsHelp(arg)) {
      std::fputs(kStatsHelp, stdout);
      return kOk;
    }
  }
  if (args.size() != 1) return Usage(kStatsHelp, QStringLiteral("stats takes one SOURCE"));
  std::string utf8;
  try {
    utf8 = ReadFileBytes(QString::fromLocal8Bit(args[0]));
  } catch (const RuntimeError&) {
    Print(stderr, QString::fromLocal8Bit(args[0]) + QStringLiteral(": error: cannot be read"));
    return kFailed;
  }
  std::vector<Finding> findings;
  const SetSource source = ParseSetSource(utf8, &findings);
  // Goes to stderr, so that stdout holds nothing but the figures, and comes before the error test,
  // so that warnings show in either case.
  for (const Finding& f : findings) Print(stderr, FormatFinding(QString::fromLocal8Bit(args[0]), f));
  if (HasError(findings)) return kFailed;
  std::printf("%zu questions\n", source.questions.size());
  for (const GroupCoverage& g : SpellingCoverage(source)) {
    // The columns line up for names of up to six characters and counts of up to three digits;
    // longer ones shift the line but are not cut.
    std::printf("%-6s questions %3d  vowel %3d  n %3d  double %3d  long %3d  start %3d\n", g.name,
                g.questions, g.afterVowel, g.afterN, g.doubled, g.afterLong, g.atStart);
  }
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come first: argv[1] is read next, and with no command argv + 2 would lie beyond argv +
  // argc.
  if (argc < 2) return Usage(kHelp, QStringLiteral("no COMMAND given"));
  const std::string command = argv[1];
  const std::vector<const char*> args(argv + 2, argv + argc);
  if (IsHelp(argv[1]) || command == "help") {
    std::fputs(kHelp, stdout);
    return kOk;
  }
  if (command == "--version") {
    if (!args.empty()) {
      return Usage(kHelp, QStringLiteral("unexpected argument '%1'")
                              .arg(QString::fromLocal8Bit(args[0])));
    }
    // The literals are joined at compile time, so ROMAFLUX_VERSION has to be a string literal.
    std::fputs("romaflux-sets " ROMAFLUX_VERSION "\n", stdout);
    // stdout may be buffered, so a full disk can show only when it is flushed; the status then
    // says that the version was not printed.
    return std::fflush(stdout) == 0 ? kOk : kFailed;
  }
  if (command == "check") return Check(args);
  if (command == "make") return Make(args);
  if (command == "stats") return Stats(args);
  return Usage(kHelp, QStringLiteral("unknown command ") + QString::fromLocal8Bit(argv[1]));
}
