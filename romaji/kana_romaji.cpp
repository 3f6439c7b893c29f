/*
 * Turns a kana reading into the keys that type it, in the spellings the player prefers.
 * ReadingToKeys cuts the reading at digits, punctuation and blanks, which LiteralKey maps to keys,
 * and hands each run of kana between them to KanaToRomaji. That works in two passes, first
 * splitting the run into units and then writing the keys, since ん and っ depend on the spelling of
 * the next unit. A failure returns nullopt and fills the caller's SpellingFailure if one was
 * given.
 */
#include "romaji/kana_romaji.h"

#include <vector>

#include "romaji/kana_reader.h"
#include "romaji/kana_table.h"

namespace romaflux {
namespace {

constexpr char16_t kSmallTsu = u'っ';
constexpr char16_t kN = u'ん';
constexpr char16_t kLongMark = u'ー';

QString FromView(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The row of a kana unit that sets spell from the table: っ and ん are spelled
// by what follows them, and a kana without a base spelling is not spelled.
const KanaRow* SpelledRow(QStringView kana) {
  if (kana.size() == 1 && (kana.at(0) == kSmallTsu || kana.at(0) == kN)) return nullptr;
  const KanaRow* row = FindKanaRow(
      std::u16string_view(reinterpret_cast<const char16_t*>(kana.utf16()),
                          static_cast<std::size_t>(kana.size())));
  return row != nullptr && !row->Base.empty() ? row : nullptr;
}

QString SpellingFor(const KanaRow& row, const PreferenceChoice& spelling) {
  const bool other = row.Preference >= 0 && spelling.test(static_cast<std::size_t>(row.Preference));
  return FromView(other ? row.Other : row.Base);
}

enum class Kind { Syllable, SmallTsu, N, LongMark };

struct Unit {
  Kind kind;
  QString spelling;  // Syllable only
  qsizetype start = 0;  // in the reading
};

std::nullopt_t Fail(SpellingFailure* failure, SpellingFailure::Kind what, QStringView run,
                   qsizetype at) {
  if (failure != nullptr) *failure = {what, run.toString(), at};
  return std::nullopt;
}

}  // namespace

// Gives NUL for a character that is no literal, which ReadingToKeys takes as part of a kana run.
char16_t LiteralKey(QChar c) {
  // Each sign above the key that types it.
  constexpr std::u16string_view kSigns = u"、。？！「」・\u3000";
  constexpr std::u16string_view kKeys = u",.?![]/ ";
  static_assert(kSigns.size() == kKeys.size());
  const char16_t u = c.unicode();
  if (kKeys.find(u) != kKeys.npos || (u >= u'0' && u <= u'9')) return u;
  if (u >= u'０' && u <= u'９') return static_cast<char16_t>(u - u'０' + u'0');
  const std::size_t sign = kSigns.find(u);
  return sign == kSigns.npos ? u'\0' : kKeys[sign];
}

std::optional<QString> KanaToRomaji(QStringView reading, const PreferenceChoice& spelling,
                                    SpellingFailure* failure) {
  // Folding maps one character to one, so an index into kana is also the place in reading that a
  // failure reports.
  const QString kana = ToHiragana(reading);

  std::vector<Unit> units;
  for (qsizetype i = 0; i < kana.size();) {
    const QChar c = kana.at(i);
    if (c == kSmallTsu || c == kN || c == kLongMark) {
      units.push_back(
          {c == kSmallTsu ? Kind::SmallTsu : c == kN ? Kind::N : Kind::LongMark, {}, i});
      ++i;
      continue;
    }
    // The pair is tried before the single kana, or きゃ would always be spelled as き and a separate
    // small ゃ.
    if (i + 1 < kana.size()) {
      if (const KanaRow* pair = SpelledRow(QStringView(kana).mid(i, 2))) {
        units.push_back({Kind::Syllable, SpellingFor(*pair, spelling), i});
        i += 2;
        continue;
      }
    }
    const KanaRow* single = SpelledRow(QStringView(kana).mid(i, 1));
    if (single == nullptr) return Fail(failure, SpellingFailure::Kind::kUnspellable, reading, i);
    units.push_back({Kind::Syllable, SpellingFor(*single, spelling), i});
    ++i;
  }

  QString keys;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit* next = i + 1 < units.size() ? &units[i + 1] : nullptr;
    const bool nextIsSyllable = next != nullptr && next->kind == Kind::Syllable;
    switch (units[i].kind) {
      case Kind::Syllable:
        keys += units[i].spelling;
        break;
      case Kind::LongMark:
        keys += QLatin1Char('-');
        break;
      case Kind::N: {
        // A lone "n" would join a following vowel, y or n into one syllable.
        const bool alone =
            nextIsSyllable && romaji::FollowsLoneN(next->spelling.at(0).unicode());
        keys += alone ? QStringLiteral("n") : QStringLiteral("nn");
        break;
      }
      case Kind::SmallTsu: {
        // Doubling is the only spelling of っ that the rewrite table follows;
        // "nn" would read as ん.
        if (!nextIsSyllable || !romaji::IsDoublable(next->spelling.at(0).unicode()) ||
            next->spelling.at(0) == QLatin1Char('l') || next->spelling.at(0) == QLatin1Char('x')) {
          return Fail(failure, SpellingFailure::Kind::kSmallTsuUndoubled, reading,
                      units[i].start);
        }
        // Only the first letter is repeated: って becomes "tte", and a っ before the spelling "chi"
        // gives "cchi".
        keys += next->spelling.at(0);
        break;
      }
    }
  }
  if (keys.isEmpty()) return Fail(failure, SpellingFailure::Kind::kEmpty, reading, 0);
  return keys;
}

std::optional<QString> ReadingToKeys(QStringView reading, const PreferenceChoice& spelling,
                                     SpellingFailure* failure) {
  QString keys;
  qsizetype runStart = 0;
  // The loop takes one step past the end so that the last run is written out too. Two signs in a
  // row leave an empty run, which is skipped because KanaToRomaji would fail on it.
  for (qsizetype i = 0; i <= reading.size(); ++i) {
    const char16_t key = i < reading.size() ? LiteralKey(reading.at(i)) : u'\0';
    if (i < reading.size() && key == u'\0') continue;
    if (i > runStart) {
      // Each run is spelled without sight of what follows the sign, so さん、 gives "sann,". On
      // failure the text and position reported are those of the run, not of the whole reading.
      const auto run = KanaToRomaji(reading.mid(runStart, i - runStart), spelling, failure);
      if (!run) return std::nullopt;
      keys += *run;
    }
    if (key != u'\0') keys += QChar(key);
    runStart = i + 1;
  }
  // Reached with no keys only when the reading itself is empty.
  if (keys.isEmpty()) return Fail(failure, SpellingFailure::Kind::kEmpty, reading, 0);
  return keys;
}

}  // namespace romaflux
