/*
 * Reads romaji keys into kana units and answers questions about the units read. An index built
 * once from the kana table maps each first letter to its spellings and each kana to its entry.
 * ReadUnits walks the keys greedily from left to right, then joins a kana with a small kana after
 * it; ReadKanaUnits turns that result into units that own their text. The functions after it take
 * such units, and the letter tests at the top of the reader are shared with the kana-to-keys
 * converter.
 */
#include "romaji/kana_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "romaji/kana_table.h"

namespace romaflux {
namespace romaji {

namespace {

// っ, ゕ and ゖ are absent, so ReadUnits never joins one of them to the kana before it.
constexpr std::u16string_view kCombiningSmall = u"ぁぃぅぇぉゃゅょゎ";
constexpr std::u16string_view kSmallKana = u"ぁぃぅぇぉゃゅょゎゕゖっ";

// Spellings are at most four keys of seven bits: one number each, so a
// lookup while reading keys needs no text of its own.
std::uint32_t SpellingKey(std::u16string_view spelling) {
  std::uint32_t key = static_cast<std::uint32_t>(spelling.size());
  for (std::size_t i = 0; i < spelling.size(); ++i) {
    // The length sits in the low three bits and the letters follow in seven bits each. "ka" is 2 +
    // (107 << 3) + (97 << 10) = 100186. Spellings of different lengths can therefore never share a
    // number.
    key |= static_cast<std::uint32_t>(spelling[i] & 0x7F) << (3 + 7 * i);
  }
  return key;
}
static_assert(kLongestSpelling == 4, "four keys of seven bits and the length fill 31 bits");

// A key that may stand inside a spelling after its first letter (t'i, d'yu).
bool IsSpellingKey(char16_t c) {
  return IsLowerLetter(c) || c == u'\'';
}

struct Index {
  std::vector<Entry> entries;
  // The keys are views, so the table's text must live as long as the index.
  std::unordered_map<std::u16string_view, int> byKana;
  // (SpellingKey, entry) of every spelling, by its first letter, longest first.
  std::array<std::vector<std::pair<std::uint32_t, int>>, 26> byFirstLetter;
  int syllabicN = -1;
  int smallTsu = -1;
};

const Index& TheIndex() {
  static const Index index = [] {
    Index t;
    for (const KanaRow& row : KanaRows()) {
      const int at = static_cast<int>(t.entries.size());
      Entry entry{row.Kana, SpellingsOf(row)};
      entry.SmallKana = row.Kana.size() == 1 && kSmallKana.find(row.Kana[0]) != kSmallKana.npos;
      for (std::u16string_view spelling : entry.Spellings) {
        // Each spelling must begin with a to z, since its first letter picks the bucket.
        t.byFirstLetter[static_cast<std::size_t>(spelling[0] - u'a')].emplace_back(
            SpellingKey(spelling), at);
      }
      t.byKana.emplace(entry.Kana, at);
      t.entries.push_back(std::move(entry));
    }
    // Base and Small need a second pass, because a composed kana may stand in the table before its
    // parts. A part missing from the table makes at() throw.
    for (Entry& entry : t.entries) {
      if (entry.Kana.size() != 2) continue;
      entry.Base = t.byKana.at(entry.Kana.substr(0, 1));
      entry.Small = t.byKana.at(entry.Kana.substr(1, 1));
    }
    for (auto& bucket : t.byFirstLetter) {
      // The low three bits are the length, so longer spellings come first and the first match in
      // ReadUnits is the longest. The stable sort keeps table order among equal lengths.
      std::stable_sort(bucket.begin(), bucket.end(), [](const auto& a, const auto& b) {
        return (a.first & 7u) > (b.first & 7u);
      });
    }
    t.syllabicN = t.byKana.at(u"ん");
    t.smallTsu = t.byKana.at(u"っ");
    return t;
  }();
  return index;
}

std::u16string_view View(QStringView text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace

const std::vector<Entry>& Entries() {
  return TheIndex().entries;
}
int SyllabicN() {
  return TheIndex().syllabicN;
}
int SmallTsu() {
  return TheIndex().smallTsu;
}

bool IsLowerLetter(char16_t c) {
  return c >= u'a' && c <= u'z';
}
bool IsVowel(char16_t c) {
  return c == u'a' || c == u'i' || c == u'u' || c == u'e' || c == u'o';
}
bool IsDoublable(char16_t c) {
  return IsLowerLetter(c) && !IsVowel(c) && c != u'n';
}
bool FollowsLoneN(char16_t c) {
  return !IsVowel(c) && c != u'y' && c != u'n' && c != u'\'';
}

bool ReadUnits(QStringView keys, std::vector<ReadUnit>& units, qsizetype* stoppedAt) {
  const Index& table = TheIndex();
  units.clear();
  const qsizetype size = keys.size();
  // Past the end this gives NUL, which is no letter, so a final "n" reads as ん without a test of
  // its own.
  auto at = [&](qsizetype i) { return i < size ? keys.at(i).unicode() : u'\0'; };
  auto stop = [&](qsizetype pos) {
    if (stoppedAt != nullptr) *stoppedAt = pos;
    return false;
  };
  for (qsizetype pos = 0; pos < size;) {
    const char16_t c = at(pos);
    const char16_t next = at(pos + 1);
    if (!IsLowerLetter(c)) {
      units.push_back({-1, pos, 1});
      ++pos;
    } else if (c == u'n' && (next == u'n' || (!IsVowel(next) && next != u'y'))) {
      // "nn" and "n'" use up both keys, a lone "n" just one. "kanji" reads か, ん, じ, while "kanni"
      // reads か, ん, い because the second n is already spent.
      const qsizetype length = next == u'n' || next == u'\'' ? 2 : 1;
      units.push_back({table.syllabicN, pos, length});
      // This branch must stay ahead of the doubling test, because "w" can be doubled: "wwa" begins
      // with っ, but "www" stops the reading.
      pos += length;
    } else if (c == u'w' && next == u'w' && at(pos + 2) == u'w') {
      // An input method types "www" as "w" and waits: no kana.
      return stop(pos);
    } else if ((IsDoublable(c) && next == c) ||
               (c == u't' && next == u'c' && at(pos + 2) == u'h')) {
      // Only the first consonant is used up; the second still begins the next kana. "kitte" reads
      // き, っ, て from "ki", "t" and "te".
      units.push_back({table.smallTsu, pos, 1});
      ++pos;
    } else {
      // The keys ahead as the number of each length up to four keys; the
      // longest spelling they begin with is the unit.
      std::array<std::uint32_t, kLongestSpelling + 1> ahead{};
      for (std::size_t n = 1; n <= kLongestSpelling; ++n) {
        const qsizetype i = pos + static_cast<qsizetype>(n) - 1;
        // Slots not reached stay 0, and no spelling has that number, so spellings longer than the
        // keys left cannot match.
        if (i >= size || !IsSpellingKey(at(i))) break;
        ahead[n] = SpellingKey(View(keys.mid(pos, static_cast<qsizetype>(n))));
      }
      qsizetype length = 0;
      for (const auto& [key, entry] : table.byFirstLetter[static_cast<std::size_t>(c - u'a')]) {
        if (ahead[key & 7u] != key) continue;
        length = static_cast<qsizetype>(key & 7u);
        units.push_back({entry, pos, length});
        break;
      }
      // The units read so far stay in the list as they are; the joining pass below has not run on
      // them.
      if (length == 0) return stop(pos);
      pos += length;
    }
  }

  // A kana and the small kana it combines with are one kana to the player,
  // who may type them together ("wi") or apart ("uli").
  std::size_t kept = 0;
  // For "uli", う (start 0, length 1) and ぃ (start 1, length 2) become one unit with start 0 and
  // length 3. The lengths can be added because units lie side by side in the keys. A pair the
  // table does not know stays two units.
  for (std::size_t i = 0; i < units.size(); ++i) {
    ReadUnit unit = units[i];
    if (i + 1 < units.size() && unit.Entry >= 0 && units[i + 1].Entry >= 0) {
      const std::u16string_view first = table.entries[static_cast<std::size_t>(unit.Entry)].Kana;
      const std::u16string_view second =
          table.entries[static_cast<std::size_t>(units[i + 1].Entry)].Kana;
      if (first.size() == 1 && second.size() == 1 &&
          kCombiningSmall.find(second[0]) != std::u16string_view::npos) {
        const std::u16string both{first[0], second[0]};
        const auto found = table.byKana.find(both);
        if (found != table.byKana.end()) {
          unit.Entry = found->second;
          unit.Length += units[i + 1].Length;
          ++i;
        }
      }
    }
    // kept never passes i, so writing back into the same vector overwrites no unit still to be
    // looked at.
    units[kept++] = unit;
  }
  units.resize(kept);
  return true;
}

}  // namespace romaji

std::optional<std::vector<KanaUnit>> ReadKanaUnits(QStringView keys, qsizetype* stoppedAt) {
  std::vector<romaji::ReadUnit> read;
  if (!romaji::ReadUnits(keys, read, stoppedAt)) return std::nullopt;
  const auto& entries = romaji::Entries();
  std::vector<KanaUnit> units;
  units.reserve(read.size());
  for (const romaji::ReadUnit& r : read) {
    const QString written = keys.mid(r.Start, r.Length).toString();
    if (r.Entry >= 0) {
      const std::u16string_view kana = entries[static_cast<std::size_t>(r.Entry)].Kana;
      units.push_back({QString::fromUtf16(kana.data(), static_cast<qsizetype>(kana.size())),
                       written, false});
    } else if (written == u"-") {
      // "-" has no table entry and arrives as -1 like any literal, but it stands for a kana, so it
      // is not marked Literal.
      units.push_back({QStringLiteral(u"ー"), written, false});
    } else {
      units.push_back({written, written, true});
    }
  }
  return units;
}

QString KanaOf(const std::vector<KanaUnit>& units) {
  QString kana;
  for (const KanaUnit& unit : units) kana += unit.Kana;
  return kana;
}

// True for "pan"; false for "pann" and "pan'", whose ん is written with two keys.
bool EndsInLoneN(const std::vector<KanaUnit>& units) {
  return !units.empty() && !units.back().Literal && units.back().Kana == u"ん" &&
         units.back().Written == u"n";
}

bool CompletesLoneN(char16_t key) {
  return key == u'n';
}

std::vector<std::size_t> NsJoinedToNext(const std::vector<KanaUnit>& units) {
  std::vector<std::size_t> joined;
  for (std::size_t i = 1; i < units.size(); ++i) {
    const KanaUnit& unit = units[i];
    const KanaUnit& before = units[i - 1];
    // "honya" reads ほ, にゃ and gives index 1. In "kon'na" the な follows an ん already written, so
    // nothing is listed.
    const bool syllableWithN = !unit.Literal && unit.Written.size() >= 2 &&
                               unit.Written.at(0) == u'n' && unit.Kana != u"ん";
    if (syllableWithN && !before.Literal && before.Kana != u"ん" && before.Kana != u"ー") {
      joined.push_back(i);
    }
  }
  return joined;
}

bool IsRomajiKey(QChar c) {
  return romaji::IsLowerLetter(c.unicode()) || c == u'-' || c == u'\'';
}

QString ToHiragana(QStringView kana) {
  QString hiragana;
  hiragana.reserve(kana.size());
  for (QChar c : kana) {
    const char16_t u = c.unicode();
    // The two blocks run in the same order at a fixed distance, so one subtraction folds each
    // kana. ー lies outside the range and stays.
    hiragana.append(u >= u'ァ' && u <= u'ヶ' ? QChar(static_cast<char16_t>(u - (u'ァ' - u'ぁ')))
                                            : c);
  }
  return hiragana;
}

}  // namespace romaflux
