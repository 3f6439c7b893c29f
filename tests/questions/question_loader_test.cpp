#include "questions/question_loader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cp932.h"
#include "core/errors.h"
#include "tests/support/scripted_services.h"
#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

using testing::ScriptedServices;
using testing::TempFolder;

class CaptionWindow final : public LoadWindow {
 public:
  QString Caption() const override { return caption_; }
  void SetCaption(const QString& caption) override {
    caption_ = caption;
    history.push_back(caption);
  }
  std::vector<QString> history;

 private:
  QString caption_ = kSelModeCaption.toString();
};

// The lines of a set file, each ended by CR LF.
QString Lines(std::initializer_list<const char16_t*> lines) {
  QString text;
  for (const char16_t* line : lines) text += QString::fromUtf16(line) + QStringLiteral("\r\n");
  return text;
}

KeyPrefs AllPrefs(Bool16 value) {
  KeyPrefs prefs;
  for (auto field : kKeyPrefFields) prefs.*field = value;
  return prefs;
}

const QString kExampleSet =
    Lines({u"食べ物", u"食べ物の名前", u"2", u"1", u"すし", u"susi", u"2E", u"しお", u"sio"});

class LoadQuestionTest : public ::testing::Test {
 protected:
  // Writes text as a code page 932 file and loads it.
  void Load(const QString& text, const QString& name = QStringLiteral("set.RXW")) {
    folder.WriteCp932(name, text);
    ASSERT_EQ(LoadQuestion(game, folder.File(name), services, window), 0);
  }

  // The error number a load of text fails with, or 0.
  int LoadError(const QString& text) {
    folder.WriteCp932(QStringLiteral("bad.RXW"), text);
    try {
      LoadQuestion(game, folder.File(QStringLiteral("bad.RXW")), services, window);
    } catch (const RuntimeError& error) {
      return NumberOf(error.Number());
    }
    return 0;
  }

  TempFolder folder;
  ScriptedServices services;
  CaptionWindow window;
  GameState game;
};

TEST_F(LoadQuestionTest, LoadsTheExampleSetAndRewritesOnlyTheUnmarkedQuestion) {
  game.Prefs = AllPrefs(kFalse);
  game.Prefs.Shi = kTrue;
  Load(kExampleSet);

  EXPECT_EQ(game.Set.QuestionTitle, QStringLiteral("食べ物"));
  EXPECT_EQ(game.Set.QuestionComment, QStringLiteral("食べ物の名前"));
  EXPECT_EQ(game.Set.QuestionUpper(), 1);
  ASSERT_EQ(game.Set.Questions.size(), 2u);
  EXPECT_EQ(game.Set.Questions[0].Word, QStringLiteral("すし"));
  EXPECT_EQ(game.Set.Questions[0].Keys, QStringLiteral("sushi"));
  EXPECT_EQ(game.Set.Questions[0].NoRewrite, kFalse);
  EXPECT_EQ(game.Set.Questions[1].Word, QStringLiteral("しお"));
  EXPECT_EQ(game.Set.Questions[1].Keys, QStringLiteral("sio"));
  EXPECT_EQ(game.Set.Questions[1].NoRewrite, kTrue);
}

TEST_F(LoadQuestionTest, FailsWithTheNumberOfEachFault) {
  const struct {
    const char* name;
    QString text;
    int error;
  } cases[] = {
      {"count of 1", Lines({u"t", u"c", u"1", u"1", u"w", u"k", u"2", u"w", u"k"}), 13},
      {"count of 1.9", Lines({u"t", u"c", u"1.9", u"1", u"w", u"k", u"2", u"w", u"k"}), 13},
      {"count of 0", Lines({u"t", u"c", u"0"}), 13},
      {"negative count", Lines({u"t", u"c", u"-5"}), 13},
      {"count not a number", Lines({u"t", u"c", u"two"}), 13},
      {"empty count", Lines({u"t", u"c", u""}), 13},
      {"count above 32767", Lines({u"t", u"c", u"32768"}), 6},
      {"huge count", Lines({u"t", u"c", u"1e300"}), 6},
      {"count far below zero", Lines({u"t", u"c", u"-40000"}), 6},
      {"lone E", Lines({u"t", u"c", u"2", u"E", u"w", u"k"}), 13},
      {"empty number line", Lines({u"t", u"c", u"2", u"", u"w", u"k"}), 13},
      {"lowercase e is no marker", Lines({u"t", u"c", u"2", u"1", u"w", u"k", u"2e"}), 13},
      {"E that is not last", Lines({u"t", u"c", u"2", u"1", u"w", u"k", u"2E "}), 13},
      {"number out of 16 bits", Lines({u"t", u"c", u"2", u"40000", u"w", u"k"}), 6},
      {"wrong position", Lines({u"t", u"c", u"2", u"1", u"w", u"k", u"3", u"w", u"k"}), 62},
      {"1.5 rounds to 2", Lines({u"t", u"c", u"2", u"1.5", u"w", u"k"}), 62},
      {"count 5 with three questions",
       Lines({u"t", u"c", u"5", u"1", u"w", u"k", u"2", u"w", u"k", u"3", u"w", u"k"}), 62},
      {"keys line of the last question missing",
       Lines({u"t", u"c", u"2", u"1", u"w", u"k", u"2", u"w"}), 62},
      {"title only", QStringLiteral("t"), 62},
      {"empty file", QString(), 62},
      {"LF-only line ends", QStringLiteral("t\nc\n2\n1\nw\nk\n2\nw\nk\n"), 62},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoadError(c.text), c.error) << c.name;
  }
}

TEST_F(LoadQuestionTest, AMissingFileFailsWithTheOpensOwnNumber) {
  try {
    LoadQuestion(game, folder.File(QStringLiteral("none.RXW")), services, window);
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Number(), ErrorNumber::kFileNotFound);
  }
  EXPECT_EQ(window.Caption(), kSelModeCaption);  // the caption changes only after the open
}

TEST_F(LoadQuestionTest, ReadsCountsAndNumberLinesLeniently) {
  Load(Lines({u"t", u"c", u"2.9", u"1", u"w", u"k", u"2", u"w", u"k"}));
  EXPECT_EQ(game.Set.QuestionUpper(), 1);

  // Blanks around the numbers; 2.5 rounds to the even 2, 2.6 to 3.
  Load(
      Lines({u"t", u"c", u"  3\t", u" 1 ", u"w", u"k", u"\t2.5 ", u"w", u"k", u"2.6", u"w", u"k"}));
  EXPECT_EQ(game.Set.QuestionUpper(), 2);
  ASSERT_EQ(game.Set.Questions.size(), 3u);

  // 1e0 is a number by itself, so it loads but is not marked; 2 E is marked.
  Load(Lines({u"t", u"c", u"2", u"1e0", u"w", u"si", u"2 E", u"w", u"si"}));
  EXPECT_EQ(game.Set.Questions[0].NoRewrite, kFalse);
  EXPECT_EQ(game.Set.Questions[1].NoRewrite, kTrue);
}

TEST_F(LoadQuestionTest, IgnoresEverythingAfterTheLastQuestion) {
  Load(Lines({u"t", u"c", u"3", u"1", u"a", u"ka", u"2", u"b", u"ki", u"3", u"c", u"ku", u"4", u"d",
              u"ke", u"5", u"e", u"ko", u"not a number"}));
  EXPECT_EQ(game.Set.QuestionUpper(), 2);
  ASSERT_EQ(game.Set.Questions.size(), 3u);
  EXPECT_EQ(game.Set.Questions[2].Word, QStringLiteral("c"));
  EXPECT_EQ(game.Set.Questions[2].Keys, QStringLiteral("ku"));
}

TEST_F(LoadQuestionTest, TakesTitleWordAndKeysLinesWhole) {
  game.Prefs = AllPrefs(kTrue);
  // An empty title, a lone CR line end, an LF inside a word, trailing blanks
  // in the keys and no line end after the last line.
  Load(QStringLiteral("\r  comment \r\n2\r\n1\r\n a\nb \r\nsusi  \r\n2\r\nw\r\n k "));
  EXPECT_EQ(game.Set.QuestionTitle, QString());
  EXPECT_EQ(game.Set.QuestionComment, QStringLiteral("  comment "));
  EXPECT_EQ(game.Set.Questions[0].Word, QStringLiteral(" a\nb "));
  EXPECT_EQ(game.Set.Questions[0].Keys, QStringLiteral("sushi  "));
  EXPECT_EQ(game.Set.Questions[1].Keys, QStringLiteral(" k "));
}

TEST_F(LoadQuestionTest, DecodesCodePage932WithBackslashAndTilde) {
  // ソ (83 5C) and 表 (95 5C) carry a backslash byte as their second byte.
  const std::string bytes =
      "\x83\x5C\x95\x5C\\~\r\n"
      "\x8A\xBF\x8E\x9A\r\n"
      "2\r\n1\r\n\x8A\xBF\r\na\\~\r\n2\r\n\x8E\x9A\r\nb\r\n";
  folder.Write(QStringLiteral("cp.RXW"), bytes);
  ASSERT_EQ(LoadQuestion(game, folder.File(QStringLiteral("cp.RXW")), services, window), 0);
  EXPECT_EQ(game.Set.QuestionTitle, QStringLiteral(u"ソ表\\~"));
  EXPECT_EQ(game.Set.QuestionComment, QStringLiteral(u"漢字"));
  EXPECT_EQ(game.Set.Questions[0].Word, QStringLiteral(u"漢"));
  EXPECT_EQ(game.Set.Questions[0].Keys, QStringLiteral(u"a\\~"));
  EXPECT_EQ(game.Set.Questions[1].Word, QStringLiteral(u"字"));
}

TEST_F(LoadQuestionTest, ASecondLoadLeavesNothingOfTheFirst) {
  Load(Lines({u"first", u"one", u"3", u"1", u"a", u"ka", u"2E", u"b", u"ki", u"3", u"c", u"ku"}),
       QStringLiteral("a.RXW"));
  Load(Lines({u"second", u"two", u"2", u"1", u"x", u"sa", u"2", u"y", u"so"}),
       QStringLiteral("b.RXW"));
  EXPECT_EQ(game.Set.QuestionTitle, QStringLiteral("second"));
  EXPECT_EQ(game.Set.QuestionComment, QStringLiteral("two"));
  EXPECT_EQ(game.Set.QuestionUpper(), 1);
  ASSERT_EQ(game.Set.Questions.size(), 2u);
  EXPECT_EQ(game.Set.Questions[1].Word, QStringLiteral("y"));
  EXPECT_EQ(game.Set.Questions[1].NoRewrite, kFalse);
}

TEST_F(LoadQuestionTest, AFailedLoadLeavesThePreviousSetWhole) {
  Load(kExampleSet);
  const GameState before = game;
  EXPECT_EQ(LoadError(Lines({u"other", u"x", u"3", u"1", u"w", u"k", u"9", u"w", u"k"})), 62);
  EXPECT_EQ(game.Set.QuestionTitle, before.Set.QuestionTitle);
  EXPECT_EQ(game.Set.QuestionComment, before.Set.QuestionComment);
  EXPECT_EQ(game.Set.QuestionUpper(), before.Set.QuestionUpper());
  ASSERT_EQ(game.Set.Questions.size(), before.Set.Questions.size());
  EXPECT_EQ(game.Set.Questions[0].Keys, before.Set.Questions[0].Keys);
}

TEST_F(LoadQuestionTest, ShowsLoadingInCaptionAndCursorUntilTheRewriteIsDone) {
  std::vector<QString> captionsDuringEvents;
  std::vector<bool> busyDuringEvents;
  services.OnProcessEvents([&] {
    captionsDuringEvents.push_back(window.Caption());
    busyDuringEvents.push_back(services.BusyCursor());
  });
  Load(Lines({u"t", u"c", u"5", u"1", u"a", u"a", u"2", u"b", u"b", u"3", u"c", u"c", u"4", u"d",
              u"d", u"5", u"e", u"e"}));

  EXPECT_EQ(services.ProcessEventsCalls(), 5);  // once per question
  const QString loading = kSelModeCaption.toString() + kLoadingSuffix.toString();
  EXPECT_EQ(captionsDuringEvents, std::vector<QString>(5, loading));
  EXPECT_EQ(busyDuringEvents, std::vector<bool>(5, true));
  EXPECT_EQ(window.history, (std::vector<QString>{loading, kSelModeCaption.toString()}));
  EXPECT_EQ(services.BusyCursorChanges(), (std::vector<bool>{true, false}));
}

TEST_F(LoadQuestionTest, AFailedLoadTurnsTheBusyCursorOffForTheErrorReport) {
  EXPECT_EQ(LoadError(Lines({u"t", u"c", u"1"})), 13);
  EXPECT_EQ(services.BusyCursorChanges(), (std::vector<bool>{true, false}));
}

// A load asked for from an event run during another load's yields.
TEST_F(LoadQuestionTest, ALoadRequestedDuringALoadRunsAfterIt) {
  folder.WriteCp932(QStringLiteral("b.RXW"),
                    Lines({u"second", u"two", u"2", u"1", u"x", u"si", u"2", u"y", u"so"}));
  game.Prefs = AllPrefs(kTrue);
  std::vector<QString> titlesDuringEvents;
  services.OnProcessEvents([&] {
    titlesDuringEvents.push_back(game.Set.QuestionTitle);
    if (titlesDuringEvents.size() == 1) {
      EXPECT_EQ(LoadQuestion(game, folder.File(QStringLiteral("b.RXW")), services, window), 0);
      EXPECT_TRUE(game.Set.QuestionTitle.isEmpty());  // nothing ran in between
    }
  });
  Load(Lines({u"t", u"c", u"3", u"1", u"a", u"a", u"2", u"b", u"b", u"3", u"c", u"c"}));

  // Both loads ran in full, one after the other, each set put in place whole.
  EXPECT_EQ(titlesDuringEvents,
            (std::vector<QString>{{}, {}, {}, QStringLiteral("t"), QStringLiteral("t")}));
  EXPECT_EQ(game.Set.QuestionTitle, QStringLiteral("second"));
  EXPECT_EQ(game.Set.QuestionUpper(), 1);
  EXPECT_EQ(game.Set.Questions[0].Keys, QStringLiteral("shi"));
  const QString loading = kSelModeCaption.toString() + kLoadingSuffix.toString();
  EXPECT_EQ(window.history, (std::vector<QString>{loading, kSelModeCaption.toString(), loading,
                                                  kSelModeCaption.toString()}));
  EXPECT_EQ(services.BusyCursorChanges(), (std::vector<bool>{true, false, true, false}));
}

TEST_F(LoadQuestionTest, OfSeveralRequestsDuringALoadTheLatestWins) {
  folder.WriteCp932(QStringLiteral("b.RXW"),
                    Lines({u"b", u"", u"2", u"1", u"x", u"k", u"2", u"y", u"k"}));
  folder.WriteCp932(QStringLiteral("c.RXW"),
                    Lines({u"c", u"", u"2", u"1", u"x", u"k", u"2", u"y", u"k"}));
  int calls = 0;
  services.OnProcessEvents([&] {
    ++calls;
    if (calls == 1) LoadQuestion(game, folder.File(QStringLiteral("b.RXW")), services, window);
    if (calls == 2) LoadQuestion(game, folder.File(QStringLiteral("c.RXW")), services, window);
  });
  Load(Lines({u"a", u"", u"2", u"1", u"x", u"k", u"2", u"y", u"k"}));
  EXPECT_EQ(calls, 2 + 2);  // the first load and c; b was never read
  EXPECT_EQ(game.Set.QuestionTitle, QStringLiteral("c"));

  // The queue is clear again: a later load runs at once.
  services.OnProcessEvents({});
  Load(kExampleSet);
  EXPECT_EQ(game.Set.QuestionTitle, QStringLiteral("食べ物"));
}

TEST_F(LoadQuestionTest, AFailedLoadDropsTheRequestsMadeDuringIt) {
  folder.WriteCp932(QStringLiteral("b.RXW"), kExampleSet);
  services.OnProcessEvents(
      [&] { LoadQuestion(game, folder.File(QStringLiteral("b.RXW")), services, window); });
  EXPECT_EQ(LoadError(Lines({u"t", u"c", u"2", u"1", u"w", u"k", u"5"})), 62);
  EXPECT_TRUE(game.Set.QuestionTitle.isEmpty());

  services.OnProcessEvents({});
  Load(kExampleSet);
  EXPECT_EQ(game.Set.QuestionUpper(), 1);
}

TEST(ParseQuestionSet, ParsesTextWithoutAnyWindowOrServices) {
  const QuestionSet set = ParseQuestionSet(kExampleSet);
  EXPECT_EQ(set.QuestionTitle, QStringLiteral("食べ物"));
  EXPECT_EQ(set.QuestionUpper(), 1);
  ASSERT_EQ(set.Questions.size(), 2u);
  EXPECT_EQ(set.Questions[0].Keys, QStringLiteral("susi"));  // not rewritten here
  EXPECT_EQ(set.Questions[1].NoRewrite, kTrue);

  const QuestionSet fromBytes = ParseQuestionFile(EncodeCp932(kExampleSet));
  EXPECT_EQ(fromBytes.QuestionComment, QStringLiteral("食べ物の名前"));
  EXPECT_THROW(ParseQuestionSet(u"t\r\nc\r\n1\r\n"), RuntimeError);
}

}  // namespace
}  // namespace romaflux
