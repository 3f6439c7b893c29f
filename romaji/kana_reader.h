// The one reader of romaji keys: a key string is read back into kana units
// the way an input method reads typed romaji (greedy, "nn" or "n'" is ん, a
// lone "n" is ん before anything but a vowel, "y" or "n", a doubled consonant
// and "t" before "ch" are っ, "www" is no kana). The judge, the set tool and
// the kana-to-keys converter all read keys here.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <QString>
#include <QStringView>

namespace romaflux {

// One unit as read from a key string: the kana (hiragana, "ー" for "-"), or
// for a character that is not romaji the character itself; and the keys
// that spell it in the key string.
struct KanaUnit {
  QString Kana;
  QString Written;
  bool Literal = false;  // typed exactly as it stands

  friend bool operator==(const KanaUnit&, const KanaUnit&) = default;
};

// The units of keys, or nullopt when a run of lower-case letters does not
// read as romaji; then *stoppedAt is the first key that continues no unit.
// Capitals, digits, blanks and punctuation become literal units. A kana
// followed by a small kana it combines with (う + ぃ) is one unit (ウィ),
// whichever way the keys write it.
std::optional<std::vector<KanaUnit>> ReadKanaUnits(QStringView keys,
                                                   qsizetype* stoppedAt = nullptr);

// The kana of units run together, literal units as their characters.
QString KanaOf(const std::vector<KanaUnit>& units);

// The final-n rule. Keys that end in ん written as one "n" ("pan") are
// finished by that n; a player used to typing ん as "nn", as input methods
// want it, follows it with a second n. Whether units end so:
bool EndsInLoneN(const std::vector<KanaUnit>& units);
// Whether a key typed right after such a final lone n can be its second n.
bool CompletesLoneN(char16_t key);

// Where a lone "n" begins a kana with the vowel or "y" after it (honya:
// ほにゃ) although ん could stand there: the indices of such units. At the
// start no ん is meant, nor after ん, ー or a character typed as it stands.
std::vector<std::size_t> NsJoinedToNext(const std::vector<KanaUnit>& units);
// The spellings of ん that stand before a vowel or "y" without joining it.
inline constexpr std::u16string_view kNBeforeVowelSpellings[] = {u"nn", u"n'"};

// A key that romaji keys are written with: a lower-case letter, "-" for ー,
// or the apostrophe of "n'".
bool IsRomajiKey(QChar c);

// The kana with katakana ァ to ヶ folded to hiragana and everything else kept:
// the form the reader gives its kana in.
QString ToHiragana(QStringView kana);

namespace romaji {

// The reader's table, for the follower: an entry per kana unit with every
// spelling, the table's order kept.
struct Entry {
  std::u16string_view Kana;
  std::vector<std::u16string_view> Spellings;
  int Base = -1;  // for a composed kana: the entries of the kana and its small kana
  int Small = -1;
  bool SmallKana = false;  // a small kana itself (ぁ ... ょ, ゎ, ゕ, ゖ, っ)
};
const std::vector<Entry>& Entries();
int SyllabicN();  // the entry of ん
int SmallTsu();   // the entry of っ

// One unit as read: its entry, or -1 for a character typed as it stands
// ("-" among them), and where its keys are.
struct ReadUnit {
  int Entry = -1;
  qsizetype Start = 0;
  qsizetype Length = 0;
};

// Reads keys into units; false at the first key that continues no unit,
// with *stoppedAt there and the units read before it left in units.
bool ReadUnits(QStringView keys, std::vector<ReadUnit>& units, qsizetype* stoppedAt = nullptr);

bool IsLowerLetter(char16_t c);
bool IsVowel(char16_t c);
// A consonant whose doubling types っ ("nn" is ん instead).
bool IsDoublable(char16_t c);
// What may follow a lone "n" for ん without joining it into another kana
// ("n'" is ん by itself).
bool FollowsLoneN(char16_t c);

}  // namespace romaji

}  // namespace romaflux
