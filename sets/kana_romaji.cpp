/*
 * Turns kana readings into romaji keys, and romaji keys back into hiragana. ReadingToKeys cuts a
 * reading at the characters LiteralKey maps to a key and hands the runs between them to
 * KanaToRomaji. That works in two passes, first units and then keys, because the keys of ん and っ
 * depend on the unit that follows. RomajiToKana goes the other way and leaves the splitting to the
 * shared reader. Failure is nullopt, with the reason or the position stored through a pointer that
 * may be null.
 */
#include "sets/kana_romaji.h"

#include <vector>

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
  // Views the same UTF-16 units without a copy; the view is needed only during the lookup.
  const KanaRow* row = FindKanaRow(
      std::u16string_view(reinterpret_cast<const char16_t*>(kana.utf16()),
                          static_cast<std::size_t>(kana.size())));
  return row != nullptr && !row->Base.empty() ? row : nullptr;
}

// Picks Base or Other and never a spelling from More: じゃ gives "zya" or "ja", but not "jya". The
// test for a negative preference must come first, since -1 would index outside kKeyPrefFields.
QString SpellingFor(const KanaRow& row, const KeyPrefs& prefs) {
  const bool other =
      row.Preference >= 0 &&
      IsTrue(prefs.*kKeyPrefFields[static_cast<std::size_t>(row.Preference)]);
  return FromView(other ? row.Other : row.Base);
}

// Counts y and n as consonants, so callers that treat those differently test for them separately.
bool IsConsonant(QChar c) {
  return c.isLetter() && c.unicode() < 0x80 && !QStringView(u"aiueo").contains(c);
}

enum class Kind { Syllable, SmallTsu, N, LongMark };

// One step of the reading between the two passes. Only a syllable knows its keys in the first
// pass.
struct Unit {
  Kind kind;
  QString spelling;  // Syllable only
};

void SetError(QString* error, const QString& text) {
  if (error != nullptr) *error = text;
}

}  // namespace

QString NamedCharacter(QChar c) {
  if (c == QLatin1Char(' ')) return QStringLiteral("a blank (\" \")");
  if (c.isSpace()) {
    // Pads the code to four digits, so a tab is shown as U+0009 and a full-width blank as U+3000.
    return QStringLiteral("a blank \"%1\" (U+%2)")
        .arg(c)
        .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
  }
  return QLatin1Char('"') + c + QLatin1Char('"');
}

char16_t LiteralKey(QChar c) {
  // Each sign above the key that types it.
  constexpr std::u16string_view kSigns = u"、。？！「」・\u3000";
  constexpr std::u16string_view kKeys = u",.?![]/ ";
  static_assert(kSigns.size() == kKeys.size());
  const char16_t u = c.unicode();
  // Characters that are keys already are returned unchanged, before the full-width forms are
  // looked up.
  if (kKeys.find(u) != kKeys.npos || (u >= u'0' && u <= u'9')) return u;
  // Full-width digits are contiguous like the ASCII ones, so the distance from zero carries over:
  // ７ is 7 past ０ and becomes '7'.
  if (u >= u'０' && u <= u'９') return static_cast<char16_t>(u - u'０' + u'0');
  const std::size_t sign = kSigns.find(u);
  return sign == kSigns.npos ? u'\0' : kKeys[sign];
}

std::optional<QString> RomajiToKana(QStringView keys, qsizetype* stoppedAt) {
  auto fail = [&](qsizetype at) -> std::optional<QString> {
    if (stoppedAt != nullptr) *stoppedAt = at;
    return std::nullopt;
  };
  std::vector<romaji::ReadUnit> units;
  qsizetype stop = 0;
  // The result is not tested until the units read so far have been walked, because a literal among
  // them lies before the stop: in "Akq" the capital at 0 is what gets reported.
  const bool read = romaji::ReadUnits(keys, units, &stop);
  QString kana;
  for (const romaji::ReadUnit& unit : units) {
    if (unit.Entry >= 0) {
      kana += FromView(romaji::Entries()[static_cast<std::size_t>(unit.Entry)].Kana);
    } else if (keys.at(unit.Start) == QLatin1Char('-')) {
      kana += kLongMark;
    } else {
      return fail(unit.Start);
    }
  }
  if (!read) return fail(stop);
  // An input method still waits for the second n of a lone n at the end.
  if (!units.empty() && units.back().Entry == romaji::SyllabicN() && units.back().Length == 1 &&
      units.back().Start + 1 == keys.size()) {
    // In "hon" the last unit starts at 2 with length 1, which reaches the size of 3, so 2 is
    // reported. "honn" ends in a unit of length 2 and passes.
    return fail(units.back().Start);
  }
  if (kana.isEmpty()) return fail(0);
  return kana;
}

std::optional<QString> KanaToRomaji(QStringView reading, const KeyPrefs& spelling, QString* error) {
  // Indices into kana are also used on reading, so that an error quotes the character as it was
  // written, katakana included.
  const QString kana = ToHiragana(reading);

  std::vector<Unit> units;
  for (qsizetype i = 0; i < kana.size();) {
    const QChar c = kana.at(i);
    if (c == kSmallTsu || c == kN || c == kLongMark) {
      units.push_back({c == kSmallTsu ? Kind::SmallTsu : c == kN ? Kind::N : Kind::LongMark, {}});
      ++i;
      continue;
    }
    if (i + 1 < kana.size()) {
      // The pair is tried before the single kana, or きゃ would come out as "ki" and "lya" instead
      // of "kya". いや has no row as a pair, so い is spelled alone.
      if (const KanaRow* pair = SpelledRow(QStringView(kana).mid(i, 2))) {
        units.push_back({Kind::Syllable, SpellingFor(*pair, spelling)});
        i += 2;
        continue;
      }
    }
    const KanaRow* single = SpelledRow(QStringView(kana).mid(i, 1));
    if (single == nullptr) {
      SetError(error, QStringLiteral("%1 in the reading cannot be spelled in romaji keys; "
                                     "write the reading in kana, or \"E:\" and the keys")
                          .arg(NamedCharacter(reading.at(i))));
      return std::nullopt;
    }
    units.push_back({Kind::Syllable, SpellingFor(*single, spelling)});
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
        const bool alone = nextIsSyllable && IsConsonant(next->spelling.at(0)) &&
                           next->spelling.at(0) != QLatin1Char('n') &&
                           next->spelling.at(0) != QLatin1Char('y');
        // かんじ gives "kanzi" and こんや "konnya" in the base spelling. ー, っ, another ん or the end
        // after ん also lead to "nn".
        keys += alone ? QStringLiteral("n") : QStringLiteral("nn");
        break;
      }
      case Kind::SmallTsu: {
        // Doubling is the only spelling of っ that the rewrite table follows;
        // "nn" would read as ん.
        if (!nextIsSyllable || !IsConsonant(next->spelling.at(0)) ||
            next->spelling.at(0) == QLatin1Char('n') || next->spelling.at(0) == QLatin1Char('l') ||
            next->spelling.at(0) == QLatin1Char('x')) {
          SetError(error, QStringLiteral("the small っ in \"%1\" must come before a syllable "
                                         "that starts with a consonant other than n, which it "
                                         "doubles; write \"E:\" and the keys to type it another "
                                         "way")
                              .arg(reading));
          return std::nullopt;
        }
        // Follows the spelling chosen for the next syllable: まっちゃ is "mattya" in the base spelling
        // and "maccha" when ちゃ is spelled "cha".
        keys += next->spelling.at(0);
        break;
      }
    }
  }
  // Every unit adds at least one key, so this is reached only for an empty reading.
  if (keys.isEmpty()) {
    SetError(error, QStringLiteral("the reading is empty"));
    return std::nullopt;
  }
  return keys;
}

std::optional<QString> ReadingToKeys(QStringView reading, const KeyPrefs& spelling,
                                     QString* error) {
  QString keys;
  qsizetype runStart = 0;
  // Runs one step past the end, so that the last run of kana is converted by the same code as the
  // others. For ほん、あ the comma at 2 closes the run 0 to 2 and the end at 4 closes あ, giving
  // "honn,a".
  for (qsizetype i = 0; i <= reading.size(); ++i) {
    const char16_t key = i < reading.size() ? LiteralKey(reading.at(i)) : u'\0';
    if (i < reading.size() && key == u'\0') continue;
    // Two literal keys in a row, or one at the start, leave an empty run, which KanaToRomaji would
    // refuse as an empty reading.
    if (i > runStart) {
      const auto run = KanaToRomaji(reading.mid(runStart, i - runStart), spelling, error);
      if (!run) return std::nullopt;
      keys += *run;
    }
    if (key != u'\0') keys += QChar(key);
    runStart = i + 1;
  }
  if (keys.isEmpty()) {
    SetError(error, QStringLiteral("the reading is empty"));
    return std::nullopt;
  }
  return keys;
}

}  // namespace romaflux
