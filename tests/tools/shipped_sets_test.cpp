// The shipped sets against the game's own rewriter and loader: every key
// string must come out in exactly the spelling the player chose, however
// often the preferences change, and every file must load.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "questions/key_rewrite.h"
#include "questions/question_loader.h"
#include "tests/support/scripted_services.h"
#include "tests/support/temp_folder.h"
#include "tools/kana/kana_romaji.h"
#include "tools/kana/set_source.h"

namespace romaflux {
namespace {

const char* const kSources[] = {"words.tsv", "food.tsv", "travel.tsv", "computer.tsv"};
const char* const kFiles[] = {"Words", "Food.RXW", "Travel.RXW", "Computer.RXW"};

SetSource ReadSource(const char* name) {
  std::ifstream in(std::string(ROMAFLUX_DATA_DIR) + "/" + name, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  QStringList problems;
  SetSource source = ParseSetSource(QString::fromStdString(bytes), &problems);
  EXPECT_TRUE(problems.isEmpty()) << name;
  return source;
}

KeyPrefs AllPrefs(Bool16 value) {
  KeyPrefs prefs;
  for (auto field : kKeyPrefFields) prefs.*field = value;
  return prefs;
}

std::string Describe(const KeyPrefs& prefs) {
  std::string text;
  for (auto field : kKeyPrefFields) text += IsTrue(prefs.*field) ? 'T' : 'F';
  return text;
}

// All False, all True, each preference alone either way, and a few mixed
// settings, in an order where every one follows a different one.
std::vector<KeyPrefs> PreferenceSettings() {
  std::vector<KeyPrefs> settings = {AllPrefs(kFalse), AllPrefs(kTrue)};
  for (std::size_t i = 0; i < kKeyPrefFields.size(); ++i) {
    KeyPrefs one = AllPrefs(kFalse);
    one.*kKeyPrefFields[i] = kTrue;
    KeyPrefs allBut = AllPrefs(kTrue);
    allBut.*kKeyPrefFields[i] = kFalse;
    settings.push_back(one);
    settings.push_back(allBut);
  }
  unsigned state = 12345;
  for (int n = 0; n < 16; ++n) {
    KeyPrefs mixed;
    for (auto field : kKeyPrefFields) {
      state = state * 1103515245u + 12345u;
      mixed.*field = ToBool16((state >> 16) & 1u);
    }
    settings.push_back(mixed);
  }
  settings.push_back(AllPrefs(kFalse));
  return settings;
}

TEST(ShippedSetsRewrite, EveryKeyStringFollowsEveryChangeOfPreferences) {
  const std::vector<KeyPrefs> settings = PreferenceSettings();
  for (const char* name : kSources) {
    SCOPED_TRACE(name);
    for (const SourceQuestion& q : ReadSource(name).questions) {
      if (q.keepSpelling) continue;
      // As in the game: the set starts in its file's spelling and is
      // rewritten in place each time the preferences change.
      QString keys = q.keys;
      for (const KeyPrefs& prefs : settings) {
        RewriteKeys(keys, prefs);
        const auto wanted = KanaToRomaji(q.reading, prefs);
        ASSERT_TRUE(wanted.has_value());
        ASSERT_EQ(keys.toStdString(), wanted->toStdString())
            << q.word.toStdString() << " with " << Describe(prefs);
      }
    }
  }
}

TEST(ShippedSetsRewrite, TheCheckCatchesAReadingTheRewriterCannotFollow) {
  // The check above is only worth something if it can fail: a key string the
  // rewrite table spells wrongly in one pass (いしし) must show up.
  const auto base = KanaToRomaji(u"いしし", kBaseSpelling);
  ASSERT_TRUE(base.has_value());
  QString keys = *base;
  RewriteKeys(keys, AllPrefs(kTrue));
  EXPECT_NE(keys, KanaToRomaji(u"いしし", AllPrefs(kTrue)));
}

class NoCaptionWindow final : public LoadWindow {
 public:
  QString Caption() const override { return caption_; }
  void SetCaption(const QString& caption) override { caption_ = caption; }

 private:
  QString caption_ = kSelModeCaption.toString();
};

TEST(ShippedSetsLoad, EveryFileLoadsWithEveryPreferenceTrueOrFalse) {
  for (std::size_t f = 0; f < std::size(kFiles); ++f) {
    const SetSource source = ReadSource(kSources[f]);
    for (Bool16 value : {kTrue, kFalse}) {
      SCOPED_TRACE(std::string(kFiles[f]) + (value ? " all True" : " all False"));
      GameState game;
      game.Prefs = AllPrefs(value);
      testing::ScriptedServices services;
      NoCaptionWindow window;
      const QString path = QStringLiteral(ROMAFLUX_DATA_DIR "/") + QString::fromLatin1(kFiles[f]);
      ASSERT_EQ(LoadQuestion(game, path, services, window), 0);
      EXPECT_EQ(game.Set.QuestionTitle, source.title);
      EXPECT_EQ(game.Set.QuestionComment, source.comment);
      ASSERT_EQ(game.Set.Questions.size(), source.questions.size());
      EXPECT_EQ(game.Set.QuestionUpper(), static_cast<int>(source.questions.size()) - 1);
      for (std::size_t i = 0; i < game.Set.Questions.size(); ++i) {
        const QuestionEntry& entry = game.Set.Questions[i];
        const SourceQuestion& q = source.questions[i];
        EXPECT_FALSE(entry.Keys.isEmpty());
        EXPECT_EQ(entry.Word, q.word);
        EXPECT_EQ(IsTrue(entry.NoRewrite), q.keepSpelling);
        EXPECT_EQ(entry.Keys,
                  q.keepSpelling ? q.keys : KanaToRomaji(q.reading, game.Prefs).value_or(""));
      }
    }
  }
}

TEST(ShippedSetsLoad, TheReadmeExampleLoadsAsDescribed) {
  // The indented block under "## Writing a question set" in README.md.
  std::ifstream in(std::string(ROMAFLUX_DATA_DIR) + "/../README.md", std::ios::binary);
  const QString readme = QString::fromStdString(
      std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  const qsizetype section = readme.indexOf(QStringLiteral("## Writing a question set"));
  ASSERT_GE(section, 0);
  QString text;
  bool inBlock = false;
  for (const QString& line : readme.mid(section).split(u'\n')) {
    if (line.startsWith(QStringLiteral("    "))) {
      inBlock = true;
      text += line.mid(4) + QStringLiteral("\r\n");
    } else if (inBlock && !line.isEmpty()) {
      break;
    }
  }
  testing::TempFolder folder;
  folder.WriteCp932(QStringLiteral("Example.RXW"), text);
  GameState game;
  game.Prefs = AllPrefs(kTrue);
  testing::ScriptedServices services;
  NoCaptionWindow window;
  ASSERT_EQ(LoadQuestion(game, folder.File(QStringLiteral("Example.RXW")), services, window), 0);
  ASSERT_EQ(game.Set.Questions.size(), 3u);
  EXPECT_EQ(game.Set.Questions[0].Keys, QStringLiteral("ichigo"));
  EXPECT_EQ(game.Set.Questions[1].Keys, QStringLiteral("maccha"));
  EXPECT_EQ(game.Set.Questions[2].Keys, QStringLiteral("Apple"));
  EXPECT_TRUE(IsTrue(game.Set.Questions[2].NoRewrite));
}

}  // namespace
}  // namespace romaflux
