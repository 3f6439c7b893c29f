// GameState: the one record shared by every window for the whole run, and the
// plain records it holds. Every field starts at zero, empty or False; the
// widths are those the files and the score arithmetic depend on.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <QString>

#include "core/errors.h"
#include "core/types.h"
#include "romaji/spelling_preferences.h"

namespace romaflux {

// One question: the text shown and the keys to type.
struct QuestionEntry {
  QString Word;
  QString Keys;
  Bool16 NoRewrite = kFalse;  // True keeps Keys out of the spelling rewrite
};

// The 22 romaji spelling preferences, in record (and file) order: Shi, Sha,
// Shu, She, Sho, Ji, Ja, Jyi, Ju, Je, Jo, Chi, Cha, Cyi, Chu, Che, Cho, Tsu,
// Fu, Fi, Fe, XSmall, each a field made from the one table of
// romaji/spelling_preferences.h. True selects the spelling the field is named
// after; XSmall True means small kana with "x".
struct KeyPrefs {
#define ROMAFLUX_KEY_PREF_FIELD(name, caption, trueSpelling, falseSpelling) Bool16 name = kFalse;
  ROMAFLUX_SPELLING_PREFERENCES(ROMAFLUX_KEY_PREF_FIELD)
#undef ROMAFLUX_KEY_PREF_FIELD

  friend bool operator==(const KeyPrefs&, const KeyPrefs&) = default;
};

inline constexpr int kKeyPrefCount = kPreferenceCount;
// Keys.RXC holds the record as it stands: 22 fields of two bytes.
static_assert(sizeof(KeyPrefs) == 2 * 22);

// The fields of KeyPrefs by record index 0..21, so that files, the rewrite
// table and the settings window can walk them in order.
inline constexpr std::array<Bool16 KeyPrefs::*, kKeyPrefCount> kKeyPrefFields = {
#define ROMAFLUX_KEY_PREF_MEMBER(name, caption, trueSpelling, falseSpelling) &KeyPrefs::name,
    ROMAFLUX_SPELLING_PREFERENCES(ROMAFLUX_KEY_PREF_MEMBER)
#undef ROMAFLUX_KEY_PREF_MEMBER
};

// Every preference set to value: all False is the spelling the question sets
// are written in, all True the other spelling of every group.
constexpr KeyPrefs AllPrefs(Bool16 value) {
  KeyPrefs prefs;
  for (Bool16 KeyPrefs::*field : kKeyPrefFields) prefs.*field = value;
  return prefs;
}

// The preferences that select their True spelling, for the kana-to-keys
// converter of romaji/, which knows no game state.
inline PreferenceChoice ChosenSpellings(const KeyPrefs& prefs) {
  PreferenceChoice chosen;
  for (std::size_t i = 0; i < kKeyPrefFields.size(); ++i) chosen[i] = IsTrue(prefs.*kKeyPrefFields[i]);
  return chosen;
}

// The game's own settings, kept in Romaflux.ini beside Keys.RXC.
inline constexpr int kDisplayScales[] = {100, 150, 200};

struct GameSettings {
  // In the order of the settings file's lines.
  // A typed key is correct when it begins any valid romaji spelling of the
  // question, not only the one shown.
  bool AnySpelling = false;
  // キーボード表を表示する: the player asked for the keyboard chart during
  // play. The one record of it, set by the mode selection window's box and
  // kept from one run to the next (the file's KeyChart line).
  bool KeyAssistOn = false;
  // After a game, the mode selection window opens again where the program
  // would have ended.
  bool ReturnToSelMode = false;
  // The name of the last ranking game started, for the next run's name box.
  QString LastName = {};
  // The play window's reading line: the question's kana, the part typed in
  // another colour.
  bool ShowReading = false;
  // Only the keys typed are shown, with the reading line; every valid
  // spelling is right, as with AnySpelling.
  bool HideRomaji = false;
  // The key line keeps the keys typed, dimmed, and a wrong key shows in red
  // for a moment, on the chart too.
  bool ShowMistakes = false;
  // 練習時間: the length of a custom session in minutes, one of
  // kSessionMinuteChoices; ranking games always last two.
  int SessionMinutes = 2;
  // 次回からカスタムモードで表示しない: custom games start without the key
  // settings window.
  bool SkipKeySettings = false;
  // The first run's welcome has been shown.
  bool WelcomeShown = false;
  // The chart's keys coloured by the finger that types them, the home keys
  // marked and the next key's finger named.
  bool FingerColours = false;
  // 表示の大きさ of the play window and the chart, in percent of their
  // layout: one of kDisplayScales.
  int DisplayScale = 100;
  // The statistics window's progress plot by day rather than by session.
  bool ProgressByDay = false;

  friend bool operator==(const GameSettings&, const GameSettings&) = default;
};

// The lengths a custom session may have, in minutes; the second is the default.
inline constexpr int kSessionMinuteChoices[] = {1, 2, 3, 5};
inline constexpr int kDefaultSessionMinutes = 2;

// Whether keys are judged against every valid spelling: with the romaji
// hidden no spelling is shown, so none can be asked for.
inline bool FollowsSpellings(const GameSettings& settings) {
  return settings.AnySpelling || settings.HideRomaji;
}

// Whether the play window has its reading line.
inline bool ShowsReadingLine(const GameSettings& settings) {
  return settings.ShowReading || settings.HideRomaji;
}

// One row of the top three.
struct RankEntry {
  QString Name;
  std::int32_t Score = 0;
  std::int32_t MaxCombo = 0;

  friend bool operator==(const RankEntry&, const RankEntry&) = default;
};

// The loaded question set, one value: the loader replaces it whole.
struct QuestionSet {
  QString QuestionTitle;
  QString QuestionComment;
  std::vector<QuestionEntry> Questions;
  QString FileName = {};  // the file it was loaded from, without its folder

  // The last valid index of Questions, -1 for an empty set. A set of more than
  // 32768 questions has no 16-bit upper index: error 6 (the loader refuses
  // such a set before reading it).
  std::int16_t QuestionUpper() const {
    return CheckedNarrow<std::int16_t>(static_cast<long long>(Questions.size()) - 1);
  }
};

// The counters of one session. Reset puts them back for the next session; the
// custom retry and play again both use it. TicksLeft is the session clock,
// set to a full session when a countdown starts.
struct SessionCounters {
  std::int16_t Combo = 0;
  float Score = 0.0f;
  std::int16_t TicksLeft = 0;
  std::int16_t MaxCombo = 0;
  std::int32_t TypedKeys = 0;
  std::int32_t CorrectKeys = 0;
  std::int32_t TicksAtGiveUp = 0;  // TicksLeft at the give-up, 0 without one
  Bool16 GaveUp = kFalse;

  // Every counter back to zero and GaveUp to False; TicksLeft stays.
  void Reset() {
    const std::int16_t ticksLeft = TicksLeft;
    *this = SessionCounters{};
    TicksLeft = ticksLeft;
  }
};

struct GameState {
  Bool16 CustomMode = kFalse;
  QuestionSet Set;
  QuestionEntry CurrentQuestion;
  KeyPrefs Prefs;
  GameSettings Settings;
  SessionCounters Counters;
  QString PlayerName;
  std::array<RankEntry, 3> Ranking;  // index 0 = first place
  // The statistics of the last finished session; never reset.
  float KeysPerSecond = 0.0f;
  float KeysPerMinute = 0.0f;
  float CorrectRate = 0.0f;
  // The data folder cannot be written (a read-only profile, a live medium):
  // this run reads what is there and saves nothing. Found once at start-up.
  bool SavesNothing = false;
  // A setting that could not be saved has been said; it is said once a run.
  bool UnsavedSettingsSaid = false;
};

}  // namespace romaflux
