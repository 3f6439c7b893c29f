// The shipped sets against the spelling follower: whatever the preferences
// show, that line and every spelling another choice of preferences would have
// shown are accepted key by key, and the question ends on the last key; after
// half of any of them, the line shown types to the end as well.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QDir>

#include "core/game_state.h"
#include "core/spelling_follower.h"
#include "questions/key_rewrite.h"
#include "romaji/kana_romaji.h"
#include "sets/set_source.h"

namespace romaflux {
namespace {

// The shipped sources and the course's.
std::vector<std::string> Sources() {
  std::vector<std::string> names = {"words.txt", "food.txt", "travel.txt", "computer.txt"};
  const QDir course(QStringLiteral(ROMAFLUX_DATA_DIR "/course"));
  for (const QString& name : course.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
    names.push_back("course/" + name.toStdString());
  return names;
}

SetSource ReadSource(const std::string& name) {
  std::ifstream in(std::string(ROMAFLUX_DATA_DIR) + "/" + name, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<Finding> findings;
  SetSource source = ParseSetSource(bytes, &findings);
  EXPECT_TRUE(findings.empty()) << name;
  return source;
}

// All False, all True, with `single` each preference alone either way, and
// mixed settings.
std::vector<KeyPrefs> Settings(bool single, int mixed) {
  std::vector<KeyPrefs> settings = {AllPrefs(kFalse), AllPrefs(kTrue)};
  for (auto field : kKeyPrefFields) {
    if (!single) break;
    KeyPrefs one = AllPrefs(kFalse);
    one.*field = kTrue;
    KeyPrefs allBut = AllPrefs(kTrue);
    allBut.*field = kFalse;
    settings.push_back(one);
    settings.push_back(allBut);
  }
  unsigned state = 777;
  for (int n = 0; n < mixed; ++n) {
    KeyPrefs prefs;
    for (auto field : kKeyPrefFields) {
      state = state * 1103515245u + 12345u;
      prefs.*field = ToBool16((state >> 16) & 1u);
    }
    settings.push_back(prefs);
  }
  return settings;
}

// Types keys against the follower; the first wrong key, or -1 when all are
// taken and the question ends exactly on the last one.
int FirstFault(SpellingFollower& follower, const QString& keys) {
  for (qsizetype i = 0; i < keys.size(); ++i) {
    if (follower.Finished() || !follower.Accept(keys.at(i).unicode())) return static_cast<int>(i);
  }
  return follower.Finished() ? -1 : static_cast<int>(keys.size());
}

TEST(ShippedSetsAnySpelling, EverySpellingThePreferencesCanProduceIsAccepted) {
  const std::vector<KeyPrefs> shown = Settings(false, 2);
  const std::vector<KeyPrefs> typed = Settings(true, 8);
  int checked = 0;
  for (const std::string& name : Sources()) {
    SCOPED_TRACE(name);
    for (const SourceQuestion& q : ReadSource(name).questions) {
      if (q.keepSpelling) continue;
      for (const KeyPrefs& prefs : shown) {
        // The line as the game shows it: the file's keys rewritten in place.
        QString line = q.keys;
        RewriteKeys(line, prefs);
        SpellingFollower follower;
        ASSERT_TRUE(follower.Start(line)) << line.toStdString();
        ASSERT_EQ(FirstFault(follower, line), -1) << line.toStdString();
        for (const KeyPrefs& other : typed) {
          const auto keys = KanaToRomaji(q.kana, ChosenSpellings(other));
          ASSERT_TRUE(keys.has_value());
          ASSERT_TRUE(follower.Start(line));
          ASSERT_EQ(FirstFault(follower, *keys), -1)
              << keys->toStdString() << " against " << line.toStdString();
          // Switching halfway: after half of this spelling, the line then
          // shown must itself type to the end.
          ASSERT_TRUE(follower.Start(line));
          const QString half = keys->left(keys->size() / 2);
          for (const QChar key : half) ASSERT_TRUE(follower.Accept(key.unicode()));
          const QString rest = follower.Remaining();
          ASSERT_EQ(FirstFault(follower, rest), -1)
              << half.toStdString() << " then " << rest.toStdString() << " against "
              << line.toStdString();
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 100000);
}

}  // namespace
}  // namespace romaflux
