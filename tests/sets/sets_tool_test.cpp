// The romaflux-sets program itself: commands, output lines, exit statuses,
// and that make writes nothing after an error.
#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>

#include <fstream>
#include <iterator>
#include <vector>

#include "core/cp932.h"
#include "tests/support/temp_folder.h"
#include "tests/sets/load_set.h"
#include "romaji/kana_romaji.h"

namespace romaflux {
namespace {

// The -1 a run starts with is none of the statuses the tests expect (0, 1, 2), so a run that
// yields no exit code fails the test instead of passing as a result.
struct ToolRun {
  int status = -1;
  QString out;
  QString err;
};

// The arguments go to the program as a list, with no shell between, so spaces and Japanese file
// names need no quoting. The output is read only once the process has ended, so both texts are
// complete.
ToolRun Tool(const QStringList& args) {
  QProcess process;
  process.start(QStringLiteral(ROMAFLUX_SETS_TOOL), args);
  ToolRun run;
  // A tool that does not start, or is still running after 60 seconds, gives status -1 and two
  // empty texts; the QProcess destructor then kills what is left of it.
  if (!process.waitForFinished(60000)) return run;
  // After a crash exitCode() means nothing, so it is read only after a normal exit.
  run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

TEST(SetsTool, HelpForTheToolAndEachCommand) {
  const struct {
    QStringList args;
    const char* says;
  } kCases[] = {
      {{"--help"}, "Usage: romaflux-sets COMMAND"},
      {{"-h"}, "Usage: romaflux-sets COMMAND"},
      {{"help"}, "Usage: romaflux-sets COMMAND"},
      {{"check", "-h"}, "Usage: romaflux-sets check [--strict] FILE..."},
      {{"check", "--help"}, "Usage: romaflux-sets check [--strict] FILE..."},
      {{"make", "--help"}, "Usage: romaflux-sets make SOURCE -o NAME.RXW"},
      {{"stats", "--help"}, "Usage: romaflux-sets stats SOURCE"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.says);
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.startsWith(QString::fromLatin1(c.says))) << run.out.toStdString();
  }
}

TEST(SetsTool, AWrongCommandLineIsStatusTwo) {
  // The first case is the empty list: the tool run with no command at all. For make, the cases
  // lack in turn the -o, the source, and the name after -o.
  const QStringList kCases[] = {{}, {"frobnicate"}, {"check"}, {"check", "--loud", "x"},
                                {"make", "src.txt"}, {"make", "-o", "x.RXW"}, {"make", "src", "-o"},
                                {"stats"}, {"stats", "a.txt", "b.txt"}};
  for (const QStringList& args : kCases) {
    SCOPED_TRACE(args.join(u' ').toStdString());
    const ToolRun run = Tool(args);
    // 2 is kept apart from 1, the status for a file that cannot be opened or has errors, so a
    // wrong command line can be told from a bad file.
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("romaflux-sets: "))) << run.err.toStdString();
  }
}

// Google Test builds a new fixture object for each test, so fruit.txt, written by two of them,
// belongs to a different folder object each time.
class SetsToolFiles : public ::testing::Test {
 protected:
  // The bytes are written as given, so the caller picks the encoding: CP932 with CRLF for a set,
  // UTF-8 for a source. The path returned is also what the tool prints before its messages, so the
  // expected texts are built from it.
  QString Write(const QString& name, const std::string& bytes) {
    folder.Write(name, bytes);
    return folder.File(name);
  }
  testing::TempFolder folder;
};

TEST_F(SetsToolFiles, CheckPrintsFileLineAndStatusByWhatItFinds) {
  const QString good = Write(QStringLiteral("Good.RXW"),
                             EncodeCp932(u"t\r\nc\r\n2\r\n1\r\na\r\na\r\n2\r\ni\r\ni\r\n"));
  const QString warned = Write(QStringLiteral("Warned.RXW"),
                               EncodeCp932(u"t\r\nc\r\n2\r\n1\r\na\r\na\r\n2\r\ni\r\nI\r\n"));
  const QString broken = Write(QStringLiteral("Food.RXW"),
                               EncodeCp932(u"t\r\nc\r\n3\r\n1\r\na\r\na\r\n2\r\ni\r\ni\r\n4\r\n"));
  const QString missing = folder.File(QStringLiteral("None.RXW"));

  ToolRun run = Tool({QStringLiteral("check"), good});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, QString());

  // A warning alone leaves the status at 0. The good set prints nothing, so the whole output
  // belongs to the other file.
  run = Tool({QStringLiteral("check"), good, warned});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, warned + QStringLiteral(":9: warning: the keys \"I\" do not read as romaji "
                                            "from \"I\" on; if they are to be typed as written, "
                                            "put \"E\" after the number on line 7\n"));

  // The same two files again: only --strict turns the warning into status 1.
  run = Tool({QStringLiteral("check"), QStringLiteral("--strict"), good, warned});
  EXPECT_EQ(run.status, 1);

  // The broken file comes first, so this also shows that a good file after it does not set the
  // status back to 0.
  run = Tool({QStringLiteral("check"), broken, good});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, broken + QStringLiteral(":10: error 62: the question number 3 was expected, "
                                            "found \"4\"\n"));

  run = Tool({QStringLiteral("check"), missing});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, missing + QStringLiteral(": error 53: the file could not be opened\n"));
}

TEST_F(SetsToolFiles, MakeWritesASetThatPassesTheStrictCheck) {
  // A source is a title and a comment, then a word, a tab and its reading on each line. The three
  // questions cover the three kinds of reading: kana, romaji, and keys to be kept as written after
  // "E:".
  const QString source = Write(QStringLiteral("fruit.txt"),
                               "果物\n甘い果物\n苺\tいちご\n抹茶\tmaccha\nApple\tE:Apple\n");
  const QString output = folder.File(QStringLiteral("果物.RXW"));
  ToolRun run = Tool({QStringLiteral("make"), source, QStringLiteral("-o"), output});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_EQ(run.err, QString());
  // Both readings come out in one base spelling, whichever way they were written: いちご as itigo,
  // maccha as mattya. The E: question keeps its keys and carries the E after its number, as 3E.
  EXPECT_EQ(folder.Read(QStringLiteral("果物.RXW")),
            EncodeCp932(u"果物\r\n甘い果物\r\n3\r\n1\r\n苺\r\nitigo\r\n2\r\n抹茶\r\nmattya\r\n"
                        u"3E\r\nApple\r\nApple\r\n"));
  run = Tool({QStringLiteral("check"), QStringLiteral("--strict"), output});
  EXPECT_EQ(run.status, 0) << run.out.toStdString();
}

TEST_F(SetsToolFiles, MakeWarnsOnlyOfNamesTheGameDoesNotList) {
  // The custom-mode list takes *.RXW without regard to case, and ranking
  // mode reads Words.
  const struct {
    const char* name;
    bool warned;
  } kCases[] = {
      {"a.RXW", false}, {"b.rxw", false}, {"c.Rxw", false},    {"Words", false},
      {"d.txt", true},  {"e.RXW.bak", true}, {"f", true}, {"words", true},
  };
  const QString source = Write(QStringLiteral("s.txt"), "t\nc\n苺\tいちご\n林檎\tringo\n");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const QString output = folder.File(QString::fromUtf8(c.name));
    const ToolRun run = Tool({QStringLiteral("make"), source, QStringLiteral("-o"), output});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // Comparing with the flag tests both ways: the warning must be absent for the listed names
    // too. Words counts only with its capital, while the case of .RXW does not matter.
    EXPECT_EQ(run.err.contains(QStringLiteral("the game lists only")), c.warned)
        << run.err.toStdString();
    EXPECT_TRUE(folder.Exists(QString::fromUtf8(c.name)));
  }
}

TEST_F(SetsToolFiles, MakeWritesNothingAfterAnError) {
  const QString source = Write(QStringLiteral("bad.txt"), "t\nc\n苺\tいちご\n水\t水\n");
  // The output already exists, so emptying or replacing it before the error is found would show.
  const QString output = Write(QStringLiteral("Old.RXW"), "kept");
  const ToolRun run = Tool({QStringLiteral("make"), source, QStringLiteral("-o"), output});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, source + QStringLiteral(":4: error: \"水\" in the reading cannot be spelled "
                                            "in romaji keys; write the reading in kana, or "
                                            "\"E:\" and the keys\n"));
  EXPECT_EQ(folder.Read(QStringLiteral("Old.RXW")), "kept");
  // The two files are the source and the old set; a third would be something make left behind.
  EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files).size(), 2);
}

// A NUL or another control character in the keys or a word is an error, and
// the line saying so is printed whole, the character escaped.
TEST_F(SetsToolFiles, ControlCharactersAreErrorsPrintedEscapedAndWhole) {
  using namespace std::string_literals;
  const QString set =
      Write(QStringLiteral("Nul.RXW"), "t\r\nc\r\n2\r\n1\r\na\r\na\0b\r\n2\r\ni\r\ni\r\n"s);
  ToolRun run = Tool({QStringLiteral("check"), set});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, set + QStringLiteral(":6: error: the keys \"a\\0b\" hold the control "
                                          "character \"\\0\" (U+0000) at character 2; take it "
                                          "out\n"));

  const QString source = Write(QStringLiteral("nul.txt"), "t\nc\n苺\x01\tいちご\n林檎\tりんご\n"s);
  const QString output = folder.File(QStringLiteral("Nul2.RXW"));
  run = Tool({QStringLiteral("make"), source, QStringLiteral("-o"), output});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, source + QStringLiteral(":3: error: the word \"苺\\x01\" holds the control "
                                             "character \"\\x01\" (U+0001) at character 2; take "
                                             "it out\n"));
  EXPECT_FALSE(folder.Exists(QStringLiteral("Nul2.RXW")));
}

TEST_F(SetsToolFiles, MakeFromASourceThatCannotBeReadWritesNothing) {
  const QString source = folder.File(QStringLiteral("none.txt"));
  const QString output = folder.File(QStringLiteral("None.RXW"));
  const ToolRun run = Tool({QStringLiteral("make"), source, QStringLiteral("-o"), output});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, source + QStringLiteral(": error: the source cannot be read\n"));
  EXPECT_FALSE(folder.Exists(QStringLiteral("None.RXW")));
}

TEST_F(SetsToolFiles, MakeShowsWarningsWithTheirSourceLinesAndStillWrites) {
  const QString source =
      Write(QStringLiteral("long.txt"), "t\nc\n# a note\n挨拶\tよろしくおねがいいたします\n獅子\tいしし\n");
  const QString output = folder.File(QStringLiteral("Long.RXW"));
  const ToolRun run = Tool({QStringLiteral("make"), source, QStringLiteral("-o"), output});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.err.startsWith(source + QStringLiteral(":4: warning: the keys take 25 "
                                                        "characters")))
      << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(source + QStringLiteral(":5: warning: with")))
      << run.err.toStdString();
  EXPECT_TRUE(folder.Exists(QStringLiteral("Long.RXW")));
}

// The indented blocks of README.md's "### With romaflux-sets", in order.
std::vector<QString> ReadmeBlocks() {
  std::ifstream in(ROMAFLUX_DATA_DIR "/../README.md", std::ios::binary);
  const QString readme = QString::fromStdString(
      std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  const qsizetype start = readme.indexOf(QStringLiteral("### With romaflux-sets"));
  // The search starts past the heading's own first character, and a heading of any level ends the
  // section. A # inside an indented block does not, since spaces come before it.
  const qsizetype end = readme.indexOf(QStringLiteral("\n#"), start + 1);
  std::vector<QString> blocks;
  bool inBlock = false;
  for (const QString& line : readme.mid(start, end - start).split(u'\n')) {
    // A blank line neither ends a block nor is added to it; only a line of ordinary text makes the
    // next indented line start a new one.
    if (line.startsWith(QStringLiteral("    "))) {
      if (!inBlock) blocks.emplace_back();
      inBlock = true;
      blocks.back() += line.mid(4) + QLatin1Char('\n');
    } else if (!line.isEmpty()) {
      inBlock = false;
    }
  }
  return blocks;
}

TEST_F(SetsToolFiles, TheReadmeExampleMakesTheFileItShowsAndPlaysAsItSays) {
  const std::vector<QString> blocks = ReadmeBlocks();
  // This must stop the test, because blocks[0] and blocks[2] are read below.
  ASSERT_EQ(blocks.size(), 3u);  // the source, the commands, the file made
  const QString source = Write(QStringLiteral("fruit.txt"), blocks[0].toStdString());
  const QString output = folder.File(QStringLiteral("果物.RXW"));
  const ToolRun run = Tool({QStringLiteral("make"), source, QStringLiteral("-o"), output});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  QString shown = blocks[2];
  // The blocks were joined with bare newlines, while make writes CRLF.
  shown.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  const std::string made = folder.Read(QStringLiteral("果物.RXW"));
  EXPECT_EQ(DecodeCp932(made).toStdString(), shown.toStdString());
  EXPECT_EQ(Tool({QStringLiteral("check"), QStringLiteral("--strict"), output}).status, 0);

  // The set is loaded with every preference True, so the itigo and mattya of the file are expected
  // as ichigo and maccha, while Apple must stay as it is.
  const GameState game = testing::LoadSetBytes(made, AllPrefs(kTrue));
  ASSERT_EQ(game.Set.Questions.size(), 4u);
  EXPECT_EQ(game.Set.Questions[0].Keys, QStringLiteral("ichigo"));
  EXPECT_EQ(game.Set.Questions[1].Keys, QStringLiteral("maccha"));
  EXPECT_EQ(game.Set.Questions[3].Keys, QStringLiteral("Apple"));
}

}  // namespace
}  // namespace romaflux
