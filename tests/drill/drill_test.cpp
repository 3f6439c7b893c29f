// The drill 苦手練習.RXW made from synthetic histories in real SQLite files,
// over the shipped sets copied into a temporary program folder.
#include "drill/drill.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <random>
#include <set>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>

#include "core/cp932.h"
#include "core/spelling_follower.h"
#include "questions/question_loader.h"
#include "questions/question_writer.h"
#include "tests/support/scratch_mount.h"
#include "tests/support/synthetic_history.h"
#include "tests/support/temp_folder.h"

// Failures show text, not bytes.
void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace romaflux {
namespace {

using testing::SyntheticHistory;
using testing::TempFolder;
using KanaRow = SyntheticHistory::KanaRow;

const QString kDrill = kDrillFileName.toString();

// Words and the course's sets, as a program folder holds them.
const TempFolder& ProgramFolder() {
  // The lambda runs on the first call and its folder is never deleted, so every test in the
  // process gets the same copy. The tests pass it on as the program folder and only read from it;
  // a file written here would show up in all tests that run later.
  static const TempFolder* folder = [] {
    auto* made = new TempFolder;
    const QString data = QStringLiteral(ROMAFLUX_DATA_DIR);
    QFile::copy(data + QStringLiteral("/Words"), made->File(QStringLiteral("Words")));
    const QDir course(data + QStringLiteral("/course"));
    for (const QString& name : course.entryList({QStringLiteral("*.RXW")}, QDir::Files)) {
      QFile::copy(course.filePath(name), made->File(name));
    }
    return made;
  }();
  return *folder;
}

QuestionSet ReadSet(const TempFolder& folder, const QString& name) {
  return ParseQuestionFile(folder.Read(name), name);
}

// Every shipped question by its word, the first one of each word as the
// drill reads them: Words, then the course.
const std::map<QString, QuestionEntry>& ShippedQuestions() {
  static const std::map<QString, QuestionEntry> questions = [] {
    std::map<QString, QuestionEntry> all;
    const TempFolder& program = ProgramFolder();
    // QDir::Name sorts by file name, which would not put Words ahead of numbered course sets.
    // Moving it to the front settles which copy of a repeated word counts. Words must be in the
    // folder: indexOf gives -1 for a missing name, and that is no valid index for move.
    QStringList names = QDir(program.Path()).entryList(QDir::Files, QDir::Name);
    names.move(names.indexOf(QStringLiteral("Words")), 0);
    for (const QString& name : names) {
      // emplace leaves an existing entry alone, so a word met again in a later set does not
      // replace the keys of the first one.
      for (const QuestionEntry& q : ReadSet(program, name).Questions) all.emplace(q.Word, q);
    }
    return all;
  }();
  return questions;
}

// Counts of kana units, not of questions. With ね as the target, the keys neko give two units, ね
// and こ, and so one target of two, a Value of 0.5. Without units Value is 0 instead of a division
// by zero.
struct Share {
  int Targets = 0;
  int Units = 0;
  double Value() const { return Units ? static_cast<double>(Targets) / Units : 0.0; }
};

// The targets' share of the kana units of questions; a question holding a
// target counts in *holding.
Share TargetShare(const std::vector<QuestionEntry>& questions, const QStringList& targets,
                  int* holding = nullptr) {
  Share share;
  for (const QuestionEntry& q : questions) {
    const auto units = ReadKanaUnits(q.Keys);
    // Questions marked NoRewrite and those whose keys cannot be read as kana units add nothing to
    // either count.
    if (IsTrue(q.NoRewrite) || !units) continue;
    bool holds = false;
    for (const KanaUnit& unit : *units) {
      // Literal units are left out of the total as well, so they do not thin the share.
      if (unit.Literal) continue;
      ++share.Units;
      if (targets.contains(unit.Kana)) {
        ++share.Targets;
        holds = true;
      }
    }
    // Counted once per question, however many targets its word holds, so that the sum can be
    // compared with a number of questions.
    if (holding && holds) ++*holding;
  }
  return share;
}

// The set tool's strict check of a file: its status and what it printed.
std::pair<int, QString> StrictCheck(const QString& path) {
  // A tool that does not start, runs longer than a minute or crashes gives -1 with no text, so a
  // status of 0 can only come from a normal exit.
  QProcess tool;
  tool.start(QStringLiteral(ROMAFLUX_SETS_TOOL),
             {QStringLiteral("check"), QStringLiteral("--strict"), path});
  if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit) return {-1, {}};
  return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput())};
}

// Kana a player types well, each at 200 ms: enough of them to hold the
// median. typed is the total over the sessions they are spread on.
std::vector<KanaRow> Ordinary(int typed = 200) {
  // The fields of a row are the kana, the times typed, the times missed and the total time in ms.
  // With the default of 200 a kana has 200 * 200 = 40000 ms, and spread over 20 sessions it is
  // typed 10 times in each.
  std::vector<KanaRow> rows;
  for (const char* kana : {"か", "い", "し", "た", "の", "ん", "と", "な", "こ", "う",
                           "に", "ま", "る", "て", "す", "も", "ら", "き", "く", "あ"}) {
    rows.push_back({QString::fromUtf8(kana), typed, 0, typed * 200});
  }
  return rows;
}

// The rows are only appended: a kana that already stands in the list would get a second row, so
// the extra ones should be kana that Ordinary lacks.
std::vector<KanaRow> With(std::vector<KanaRow> rows, std::initializer_list<KanaRow> more) {
  rows.insert(rows.end(), more);
  return rows;
}

// Sessions added in order: count sessions sharing the totals of rows.
struct Batch {
  int Sessions = 0;
  std::vector<KanaRow> Totals;
};

struct DrillCase {
  const char* Name;
  // Later batches are newer sessions. That order matters where only the last twenty sessions
  // count: 30 sessions full of missed ぬ followed by 20 with ふ leave ふ alone as a target.
  std::vector<Batch> History;
  // The order is compared too. The figures noted in the cases fit a weakness of the miss rate plus
  // a tenth for each median time beyond the first: at a median of 200 ms, 400 ms adds 0.1 and 1000
  // ms adds 0.4. So め, missed 2 times in 20 at 400 ms, comes to 0.2 and ties with む, missed 4
  // times in 20.
  QStringList Targets;  // the expected ones, weakest first
  friend void PrintTo(const DrillCase& c, std::ostream* out) { *out << c.Name; }
};

// Totals over 20 sessions: miss rates and times of the listed kana.
const DrillCase kHistories[] = {
    // The ordinary kana, never missed and no slower than the rest, are no targets.
    {"OneWeakKana", {{20, With(Ordinary(), {{"ふ", 40, 20, 40 * 200}})}}, {"ふ"}},
    {"OnlyTheMissedKana",
     {{20, With(Ordinary(), {{"っ", 40, 4, 40 * 200}, {"ち", 40, 2, 40 * 200}})}},
     {"っ", "ち"}},
    {"FiveWeakKanaOneInFewWordsAndOneInNone",
     {{20, With(Ordinary(), {{"りゅ", 20, 18, 20 * 200},  // no word of two units or more
                             {"っ", 40, 24, 40 * 200},
                             {"ちゃ", 40, 20, 40 * 200},
                             {"ぢ", 20, 8, 20 * 200},  // only 縮む and 鼻血 hold it
                             {"ふ", 40, 12, 40 * 200},
                             {"じゅ", 20, 4, 20 * 200}})}},
     {"っ", "ちゃ", "ぢ", "ふ", "じゅ"}},
    {"TiesGoByMissRateThenTypedThenKana",
     {{20, With(Ordinary(), {{"ほ", 20, 2, 20 * 200},      // 0.1
                             {"め", 20, 2, 20 * 400},      // 0.1 + twice the median: 0.2
                             {"む", 20, 4, 20 * 200},      // 0.2
                             {"ぬ", 40, 8, 40 * 200},      // 0.2, typed more
                             {"へ", 20, 2, 20 * 200}})}},  // 0.1
     {"ぬ", "む", "め", "へ", "ほ"}},
    {"SlowCountsBesideMissed",
     {{20, With(Ordinary(), {{"ゆ", 40, 0, 40 * 1000}, {"よ", 40, 4, 40 * 200}})}},
     {"ゆ", "よ"}},  // 0.4 from time alone, then 0.1 from misses
    {"OnlyTheLastTwentySessionsCount",
     {{30, With(Ordinary(), {{"ぬ", 300, 300, 300 * 200}})},
      {20, With(Ordinary(), {{"ふ", 40, 20, 40 * 200}})}},
     {"ふ"}},
    {"AUnitTypedFifteenTimesCounts",
     {{20, {{"ふ", 15, 3, 15 * 200}, {"ぬ", 14, 14, 14 * 200}}}},
     {"ふ"}},
};

class DrillFromHistory : public ::testing::TestWithParam<DrillCase> {
 protected:
  TempFolder dataFolder;
  TempFolder historyFolder;
  // Must stay below historyFolder: members are built in the order they are declared, and this one
  // takes its path from that folder. It is also destroyed first, before the folder that holds its
  // database.
  SyntheticHistory history{historyFolder.File(QStringLiteral("History.sqlite"))};
};

TEST_P(DrillFromHistory, WritesFortyDistinctShippedWordsRichInTheTargets) {
  const DrillCase& c = GetParam();
  // AddSpread takes totals and shares them out over the sessions of the batch, so the numbers in
  // the table are sums and not counts per session.
  for (const Batch& batch : c.History) history.AddSpread(batch.Sessions, batch.Totals);

  const DrillUpdate update =
      UpdateDrill(history.Reader(), ProgramFolder().Path(), dataFolder.Path());
  EXPECT_EQ(update.Failure, QString());
  // Fatal, since everything from the parsing of the drill onwards needs the file.
  ASSERT_TRUE(update.Written);
  EXPECT_EQ(update.Targets, c.Targets);
  // Counted tells whether the history had enough typing to judge at all. It can be true without
  // targets, as the case of a history with no weak kana shows.
  EXPECT_TRUE(update.Counted);

  const QuestionSet drill = ReadSet(dataFolder, kDrill);
  EXPECT_EQ(drill.QuestionTitle, "苦手練習");
  // With the targets っ and ち the comment line reads "っ・ち を多めに". IsGameDrill and the tests of a
  // player's own file depend on this form.
  EXPECT_EQ(drill.QuestionComment, update.Targets.join("・") + QStringLiteral(" を多めに"));
  // As the README says: 40 different words, 34 with a target and 6 without.
  ASSERT_EQ(drill.Questions.size(), 40u);
  std::set<QString> words;
  for (const QuestionEntry& q : drill.Questions) {
    SCOPED_TRACE(q.Word.toStdString());
    EXPECT_TRUE(words.insert(q.Word).second) << "twice";
    const auto shipped = ShippedQuestions().find(q.Word);
    // Fatal, because the next line reads through the iterator. The keys must be those of the first
    // shipped question of the word, not of a later set that spells it differently.
    ASSERT_NE(shipped, ShippedQuestions().end());
    EXPECT_EQ(q.Keys, shipped->second.Keys);
    EXPECT_EQ(q.NoRewrite, kFalse);
  }

  int holding = 0;
  const Share share = TargetShare(drill.Questions, update.Targets, &holding);
  const Share inWords =
      TargetShare(ReadSet(ProgramFolder(), QStringLiteral("Words")).Questions, update.Targets);
  EXPECT_EQ(holding, 34) << holding << " of 40 hold a target";
  // This compares all targets taken together: if they make up 4% of the units in Words, they need
  // at least 12% here. A target that Words holds nowhere adds nothing to the bar, and a common
  // target can hide a missing one, so the loop below asks for each target by itself.
  EXPECT_GE(share.Value(), 3 * inWords.Value())
      << "targets " << share.Targets << " of " << share.Units << " units, in Words "
      << inWords.Targets << " of " << inWords.Units;
  for (const QString& target : update.Targets) {
    EXPECT_GT(TargetShare(drill.Questions, {target}).Targets, 0) << target.toStdString();
  }

  // The output must be empty as well as the status 0, so a remark that the tool prints while still
  // succeeding fails the test too.
  const auto [status, out] = StrictCheck(dataFolder.File(kDrill));
  EXPECT_EQ(status, 0) << out.toStdString();
  EXPECT_EQ(out, QString());
}

INSTANTIATE_TEST_SUITE_P(Histories, DrillFromHistory, ::testing::ValuesIn(kHistories),
                         [](const ::testing::TestParamInfo<DrillCase>& row) {
                           // The name becomes part of the test's name, so each case needs a unique
                           // one made of letters, digits or underscores.
                           return std::string(row.param.Name);
                         });

class DrillFiles : public ::testing::Test {
 protected:
  // AddSessions takes the rows of one session, unlike AddSpread. ふ typed 2 times and missed once
  // in each of 20 sessions adds up to 40 typed and 20 missed, a miss rate of one half, which makes
  // it the first target.
  void AddWeakHistory() { history.AddSessions(20, With(Ordinary(), {{"ふ", 2, 1, 400}})); }
  DrillUpdate Update() {
    return UpdateDrill(history.Reader(), ProgramFolder().Path(), dataFolder.Path());
  }

  TempFolder dataFolder;
  TempFolder historyFolder;
  SyntheticHistory history{historyFolder.File(QStringLiteral("History.sqlite"))};
};

TEST_F(DrillFiles, TooLittleHistoryOrNoWeakKanaWritesNothingAndLeavesAnOldDrillAlone) {
  // The counts of 14 sit just below the limit of 15 typings, so even ふ missed half the time is not
  // judged and counted stays false. Ordinary kana are judged but none is weak, hence true.
  const struct {
    const char* name;
    int sessions;
    std::vector<KanaRow> rows;
    bool counted;
  } kCases[] = {
      {"no sessions", 0, {}, false},
      {"sessions without kana", 5, {}, false},
      {"no unit typed fifteen times", 20, {{"ふ", 14, 7, 2800}, {"か", 14, 0, 2800}}, false},
      {"no kana missed or slow", 20, Ordinary(), true},
  };
  // A file in the form the game itself writes, which an update with targets would replace. That it
  // survives here is therefore due to the lack of targets and not to the protection of a player's
  // file.
  const std::string old = EncodeCp932(
      u"苦手練習\r\nぢ を多めに\r\n2\r\n1\r\n縮む\r\ntidimu\r\n"
      u"2\r\n鼻血\r\nhanadi\r\n");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case has its own folders and history, so the sessions of one case do not add to the
    // next.
    TempFolder data;
    TempFolder historyFiles;
    SyntheticHistory thin(historyFiles.File(QStringLiteral("History.sqlite")));
    thin.AddSpread(c.sessions, c.rows);
    DrillUpdate update = UpdateDrill(thin.Reader(), ProgramFolder().Path(), data.Path());
    EXPECT_EQ(update.Targets, QStringList());
    EXPECT_EQ(update.Counted, c.counted);
    EXPECT_FALSE(update.Written);
    EXPECT_FALSE(data.Exists(kDrill));

    data.Write(kDrill, old);
    // The second run meets an old drill where the first met an empty folder. Having nothing to
    // drill is no failure, so the failure text stays empty.
    update = UpdateDrill(thin.Reader(), ProgramFolder().Path(), data.Path());
    EXPECT_FALSE(update.Written);
    EXPECT_EQ(update.Failure, QString());
    EXPECT_EQ(data.Read(kDrill), old);
  }
}

TEST_F(DrillFiles, APlayersOwnFileOfThatNameIsNeverOverwritten) {
  // Without a weak kana nothing would be written anyway, and the test would prove nothing. The
  // check for ふ in the loop confirms that a drill was due each time.
  AddWeakHistory();
  // Each text departs from the form of a game drill in its title, its comment line, its length or
  // its line ends. Six kana are one more than the five a drill names.
  const struct {
    const char* name;
    const char* text;
  } kCases[] = {
      {"another title",
       "私の練習\r\nふ を多めに\r\n2\r\n1\r\nふね\r\nhune\r\n2\r\nふく\r\nhuku\r\n"},
      {"a comment of its own",
       "苦手練習\r\nふの練習\r\n2\r\n1\r\nふね\r\nhune\r\n2\r\nふく\r\nhuku\r\n"},
      {"six kana", "苦手練習\r\nあ・い・う・え・お・か を多めに\r\n"},
      {"no kana before the ending", "苦手練習\r\n を多めに\r\n"},
      {"latin before the ending", "苦手練習\r\nfu を多めに\r\n"},
      {"a title only", "苦手練習"},
      {"an empty file", ""},
      {"LF line ends", "苦手練習\nふ を多めに\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = EncodeCp932(QString::fromUtf8(c.text));
    dataFolder.Write(kDrill, bytes);
    const DrillUpdate update = Update();
    // value(0) gives an empty string for an empty list, so a missing target fails the check and
    // does not end the run.
    EXPECT_EQ(update.Targets.value(0), "ふ");
    EXPECT_FALSE(update.Written);
    EXPECT_EQ(update.Failure, QString());
    EXPECT_EQ(dataFolder.Read(kDrill), bytes);
  }
  // Far larger than any drill: the player's, whatever it begins with.
  std::string big = EncodeCp932(u"苦手練習\r\nふ を多めに\r\n");
  // The beginning is that of a real drill and the rest is padding up to 102400 bytes, so the size
  // is what must tell it from one.
  big.resize(100 * 1024, 'x');
  dataFolder.Write(kDrill, big);
  EXPECT_FALSE(Update().Written);
  EXPECT_EQ(dataFolder.Read(kDrill), big);
  // A folder of that name.
  ASSERT_TRUE(QFile::remove(dataFolder.File(kDrill)));
  ASSERT_TRUE(QDir(dataFolder.Path()).mkdir(kDrill));
  EXPECT_FALSE(Update().Written);
  EXPECT_TRUE(QFileInfo(dataFolder.File(kDrill)).isDir());
}

TEST_F(DrillFiles, AnEarlierDrillIsReplacedAndADeletedOneComesBack) {
  AddWeakHistory();
  // The old drill names っ and ぢ while the history now yields ふ: a drill is known by its form, not
  // by matching the present targets.
  dataFolder.Write(kDrill,
                   EncodeCp932(u"苦手練習\r\nっ・ぢ を多めに\r\n2\r\n1\r\n縮む\r\ntidimu\r\n"
                               u"2\r\n鼻血\r\nhanadi\r\n"));
  ASSERT_TRUE(Update().Written);
  const std::string first = dataFolder.Read(kDrill);
  EXPECT_EQ(ReadSet(dataFolder, kDrill).Questions.size(), 40u);

  ASSERT_TRUE(QFile::remove(dataFolder.File(kDrill)));
  ASSERT_TRUE(Update().Written);
  // The same history makes the same drill.
  EXPECT_EQ(dataFolder.Read(kDrill), first);

  // The next session draws the words anew.
  history.AddSessions(1, With(Ordinary(), {{"ふ", 2, 1, 400}}));
  ASSERT_TRUE(Update().Written);
  EXPECT_NE(dataFolder.Read(kDrill), first);
  // The new drill must be recognised as the game's own, or the next update would leave it alone as
  // a player's file.
  EXPECT_TRUE(IsGameDrill(dataFolder.Read(kDrill)));
}

TEST_F(DrillFiles, AFailedWriteIsReportedAndKeepsTheOldFile) {
  AddWeakHistory();
  const std::string old = EncodeCp932(
      u"苦手練習\r\nふ を多めに\r\n2\r\n1\r\nふね\r\nhune\r\n"
      u"2\r\nふく\r\nhuku\r\n");
  // Each fault is applied to a mounted folder that already holds the old drill. number is the
  // quoted text that the failure line must contain.
  const struct {
    const char* name;
    void (*fault)(testing::ScratchMount&);
    const char* number;
  } kCases[] = {
      {"read-only folder", [](testing::ScratchMount& m) { m.MakeReadOnly(); }, "'70'"},
      {"full disk", [](testing::ScratchMount& m) { m.Fill(QStringLiteral("filler")); }, "'61'"},
      {"file that cannot be replaced",
       [](testing::ScratchMount& m) { m.PinFile(kDrillFileName.toString()); }, "'75'"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new mount for each case, so a full or read-only folder does not affect the next one. Where
    // mounts are not available the skip ends the whole test, not just this round.
    testing::ScratchMount mount;
    if (!mount.Available()) GTEST_SKIP() << mount.Reason();
    QFile file(mount.File(kDrill));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(old.data(), static_cast<qint64>(old.size()));
    // Closed before the fault is applied, so the old bytes have left Qt's buffer by then; after
    // the fault the folder may refuse them.
    file.close();
    c.fault(mount);
    const DrillUpdate update = UpdateDrill(history.Reader(), ProgramFolder().Path(), mount.Path());
    EXPECT_EQ(update.Targets.value(0), "ふ");
    EXPECT_FALSE(update.Written);
    EXPECT_TRUE(update.Failure.contains(QString::fromLatin1(c.number)))
        << update.Failure.toStdString();
    EXPECT_TRUE(update.Failure.contains(kDrill)) << update.Failure.toStdString();
    // The failure must fit on one line, naming both the number and the file.
    EXPECT_FALSE(update.Failure.contains(u'\n'));
    // Read afresh from the mount: a write that emptied or partly filled the old file before it
    // failed would show here.
    QFile again(mount.File(kDrill));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll().toStdString(), old);
  }
}

TEST_F(DrillFiles, AMissingDataFolderOrAHistoryWithoutItsTablesIsAFailureLine) {
  AddWeakHistory();
  // The folder was never made, and the update must report that, not create it.
  DrillUpdate update = UpdateDrill(history.Reader(), ProgramFolder().Path(),
                                   dataFolder.File(QStringLiteral("gone")));
  EXPECT_FALSE(update.Written);
  EXPECT_TRUE(update.Failure.contains(QStringLiteral("'76'"))) << update.Failure.toStdString();

  // The history stays open and only loses a table, so the failure comes from reading it and not
  // from opening the file.
  QSqlQuery(history.Db()).exec(QStringLiteral("DROP TABLE kana_stats"));
  update = Update();
  EXPECT_EQ(update.Targets, QStringList());
  EXPECT_FALSE(update.Written);
  EXPECT_TRUE(update.Failure.startsWith(QStringLiteral("the history could not be read")))
      << update.Failure.toStdString();
  // The first update aimed at the missing folder and the second had no targets, so neither may
  // leave a file here.
  EXPECT_FALSE(dataFolder.Exists(kDrill));
}

// Targets from part of the rows would drill the wrong kana: the old drill stays.
TEST_F(DrillFiles, AHistoryWithRowsThatCannotBeCountedLeavesTheOldDrill) {
  AddWeakHistory();
  ASSERT_TRUE(Update().Written);
  const std::string old = dataFolder.Read(kDrill);
  history.AddSessions(1, {{"ふ", 2, 1, 400}});
  // The newest session gets the largest signed 64-bit number, so adding the count of any other
  // session goes beyond the range. The session is among the last twenty, so it cannot be passed
  // over as too old.
  QSqlQuery(history.Db())
      .exec(QStringLiteral("UPDATE kana_stats SET typed = 9223372036854775807"
                           " WHERE session_id = (SELECT max(id) FROM sessions)"));
  const DrillUpdate update = Update();
  EXPECT_FALSE(update.Written);
  // The earlier sessions alone would still make ふ a target, yet the update has to give up and not
  // rank kana from the rows it could read.
  EXPECT_TRUE(update.Failure.contains(QStringLiteral("cannot be read"))) << update.Failure.toStdString();
  EXPECT_EQ(dataFolder.Read(kDrill), old);
}

TEST(DrillWords, TheyComeFromWordsAndTheCourseAsParsedAndSkipWhatCannotBeDrilled) {
  TempFolder program;
  // Builds a set file from its lines: title, comment, number of questions, then number, word and
  // keys for each question, with CR LF line ends and in CP932.
  auto set = [](std::initializer_list<const char*> lines) {
    QString text;
    for (const char* line : lines) text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return EncodeCp932(text);
  };
  program.Write(QStringLiteral("Words"),
                set({"t", "c", "5", "1", "猫", "neko", "2E", "犬", "inu", "3", "目", "me", "4",
                     "ＡＢ", "ABC", "5", "茶", "tya"}));
  // 猫 comes again with other keys, and the ones from Words must win. 犬 is marked only in Words, so
  // this unmarked copy is the one that enters.
  program.Write(QStringLiteral("01-a.RXW"),
                set({"t", "c", "2", "1", "猫", "neeko", "2", "犬", "inu"}));
  // Announces three questions but holds one, so the set does not parse and 鳥 must not appear.
  program.Write(QStringLiteral("02-broken.RXW"), set({"t", "c", "3", "1", "鳥", "tori"}));
  // Well formed, as is Food.RXW below, but neither counts as a set of the course here: their words
  // must be missing although they could be drilled.
  program.Write(QStringLiteral("21-beyond.RXW"),
                set({"t", "c", "2", "1", "空", "sora", "2", "海", "umi"}));
  program.Write(QStringLiteral("Food.RXW"),
                set({"t", "c", "2", "1", "米", "kome", "2", "肉", "niku"}));

  std::vector<std::pair<QString, QStringList>> found;
  for (const DrillWord& w : ShippedDrillWords(program.Path())) {
    found.emplace_back(w.Question.Word, w.Kana);
  }
  // 犬 is marked in Words, 目 is one unit, ＡＢ's keys are literal, 茶 is one unit;
  // the second 猫 is a word already taken.
  const std::vector<std::pair<QString, QStringList>> expected = {
      {"猫", {"ね", "こ"}},
      {"犬", {"い", "ぬ"}},
  };
  // The order is compared as well: 猫 from Words stands before 犬 from the course.
  EXPECT_EQ(found, expected);
}

// Over many random histories: every target the drill keeps makes up at least
// three times its share of the kana units of Words, the targets kept are the
// weakest ones, and a target is left out only when the words cannot reach it.
TEST(DrillShares, EveryTargetIsThreeTimesItsShareOfWordsInEveryHistory) {
  WordsKana inWords;
  // Fills inWords along the way with the unit counts of Words, which MakeDrillSet and the checks
  // below use as their yardstick.
  const std::vector<DrillWord> words = ShippedDrillWords(ProgramFolder().Path(), &inWords);
  ASSERT_GT(inWords.Total, 1000);
  // Kana are drawn only from units that occur in some drill word, so each one can be reached by at
  // least one word.
  QStringList kana;
  for (const DrillWord& word : words) {
    for (const QString& unit : word.Kana) {
      if (!kana.contains(unit)) kana.append(unit);
    }
  }
  // A fixed seed gives the same 300 histories on each run, so a failing history number can be run
  // again. below(n) yields 0 to n - 1.
  std::mt19937 random(2027);
  const auto below = [&random](std::uint32_t n) { return static_cast<int>(random() % n); };
  int shortened = 0;
  int empty = 0;
  for (int history = 0; history < 300; ++history) {
    SCOPED_TRACE(history);
    // 5 to 40 kana typed 15 to 80 times, a third of them missed, times of 100 to 700 ms.
    std::vector<KanaSum> sums;
    // 5 + (0 to 35) gives 5 to 40 draws. The same kana may be drawn twice, so fewer can remain
    // once doubles are removed.
    const int many = 5 + below(36);
    for (int k = 0; k < many; ++k) {
      const QString& unit = kana[below(static_cast<std::uint32_t>(kana.size()))];
      const std::int64_t typed = 15 + below(66);
      // One draw in three is missed, between once and every time it was typed; the others have no
      // misses and can be weak only through their time.
      const std::int64_t missed = below(3) == 0 ? 1 + below(static_cast<std::uint32_t>(typed)) : 0;
      sums.push_back({unit, typed, missed, typed * (100 + below(601)), typed});
    }
    std::sort(sums.begin(), sums.end(),
              [](const KanaSum& a, const KanaSum& b) { return a.Kana < b.Kana; });
    // std::unique drops only neighbours that are equal, so the sort by kana above has to come
    // first.
    sums.erase(std::unique(sums.begin(), sums.end(),
                           [](const KanaSum& a, const KanaSum& b) { return a.Kana == b.Kana; }),
               sums.end());
    const QStringList weakest = DrillTargets(RankKana(sums), words);
    // MakeDrillSet shortens the list it is given, so it works on a copy and weakest keeps the full
    // list for comparison.
    QStringList targets = weakest;
    // Kept in a variable because the attempt with one more target below must draw with the same
    // seed.
    const auto seed = static_cast<std::uint32_t>(random());
    const QuestionSet drill = MakeDrillSet(words, inWords, &targets, seed);
    EXPECT_EQ(targets, weakest.mid(0, targets.size())) << "the weakest are kept";
    shortened += targets.size() < weakest.size() ? 1 : 0;
    // No targets must mean no questions. Only a history that had weak kana and lost them all
    // counts as empty; one without weak kana is fine.
    if (targets.isEmpty()) {
      empty += weakest.isEmpty() ? 0 : 1;
      EXPECT_TRUE(drill.Questions.empty());
      continue;
    }
    ASSERT_EQ(drill.Questions.size(), 40u);
    const Share all = TargetShare(drill.Questions, {});
    for (const QString& target : targets) {
      const Share share = TargetShare(drill.Questions, {target});
      // Held for each target alone, not for their sum: a kana with 2% of the units in Words needs
      // 6% here. The tiny margin absorbs rounding when a share is exactly three times the other.
      EXPECT_GE(share.Value(), 3 * inWords.Share(target) - 1e-12)
          << target.toStdString() << ": " << share.Targets << " of " << all.Units
          << " units, in Words " << inWords.Units[target] << " of " << inWords.Total;
    }
    // A target left out could not have been kept beside the others.
    if (targets.size() < weakest.size()) {
      // If five were weak and three were kept, the first four are tried with the same seed. The
      // list must come back changed; if all four were kept, the drill above dropped a target
      // without need.
      QStringList more = weakest.mid(0, targets.size() + 1);
      const QStringList asked = more;
      MakeDrillSet(words, inWords, &more, seed);
      EXPECT_NE(more, asked);
    }
  }
  std::printf("%d of 300 histories drill fewer targets than they have\n", shortened);
  // Most histories keep all their targets; none loses every one.
  EXPECT_LT(shortened, 150) << shortened << " of 300 histories drill fewer targets";
  EXPECT_EQ(empty, 0);
}

// The course's syllable drills are no words: none of them enters the drill,
// while words written in kana do.
TEST(DrillWords, TheCoursesSyllableDrillsAreLeftOut) {
  std::set<QString> words;
  for (const DrillWord& w : ShippedDrillWords(ProgramFolder().Path()))
    words.insert(w.Question.Word);
  for (const char* drill :
       {"あいう", "うあ", "あいうえお", "えおあ", "おあい", "かきくけこ", "かけ", "さしすせそ",
        "なにぬねの", "はひふへほ", "まみむめも", "やゆよ", "らりるれろ", "わをん"}) {
    EXPECT_EQ(words.count(QString::fromUtf8(drill)), 0u) << drill;
  }
  // The other side of the rule: short words in kana, even one that repeats a single kana such as
  // ここ, must survive, so a filter that dropped everything written in kana would fail here.
  for (const char* word : {"いいえ", "おいおい", "ここ", "そこ", "きのこ", "愛"}) {
    EXPECT_EQ(words.count(QString::fromUtf8(word)), 1u) << word;
  }
}

}  // namespace
}  // namespace romaflux
