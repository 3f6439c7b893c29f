/*
 * Tells a syllable drill from a word by its kana alone. The units' kana are joined into a reading,
 * which must equal the word and lie wholly within one table row.
 */
#include "questions/syllable_drill.h"

#include <algorithm>

#include <QSet>
#include <QString>

namespace romaflux {

namespace {

// The rows of the kana table, the voiced ones with them.
constexpr const char16_t* kRows[] = {
    u"あいうえお", u"かきくけこ", u"さしすせそ", u"たちつてと", u"なにぬねの",
    u"はひふへほ", u"まみむめも", u"やゆよ",     u"らりるれろ", u"わをん",
    u"がぎぐげご", u"ざじずぜぞ", u"だぢづでど", u"ばびぶべぼ", u"ぱぴぷぺぽ",
};

}  // namespace

bool IsSyllableDrill(QStringView word, const std::vector<KanaUnit>& units) {
  if (units.size() < 2) return false;
  QString reading;
  QSet<QString> seen;
  for (const KanaUnit& unit : units) {
    // Each unit must be one kana, so きゃ rules a drill out, as does a repeat.
    if (unit.Literal || unit.Kana.size() != 1 || seen.contains(unit.Kana)) return false;
    seen.insert(unit.Kana);
    reading += unit.Kana;
  }
  // Units hold hiragana, so kanji or katakana differ here.
  if (word != reading) return false;
  return std::any_of(std::begin(kRows), std::end(kRows), [&](const char16_t* row) {
    const QStringView kana(row);
    return std::all_of(reading.begin(), reading.end(), [&](QChar c) { return kana.contains(c); });
  });
}

}  // namespace romaflux
