// The kana table against the romaji table of a widely used input method
// (tests/romaji/mozc-romanji-hiragana.tsv, see the README there): every row
// of it that types kana reads the same with the game's reader, and every
// spelling of the game's table is one of its rows, but for the spellings the
// key settings show and "yi".
#include "romaji/kana_table.h"

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QStringList>

#include "romaji/kana_reader.h"

namespace romaflux {
namespace {

struct ImeRow {
  QString romaji;
  QString output;
  QString pending;
};

std::vector<ImeRow> ImeTable() {
  std::ifstream in(ROMAFLUX_ROMAJI_TEST_DIR "/mozc-romanji-hiragana.tsv", std::ios::binary);
  const QString text = QString::fromStdString(
      std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  std::vector<ImeRow> rows;
  for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
    const QStringList fields = line.split(u'\t');
    rows.push_back({fields.value(0), fields.value(1), fields.value(2)});
  }
  return rows;
}

bool IsKana(const QString& text) {
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (!((u >= u'ぁ' && u <= u'ゖ') || (u >= u'ァ' && u <= u'ヶ') || u == u'ー')) return false;
  }
  return !text.isEmpty();
}

// The kana the reader reads keys as, or "<no kana>".
QString Read(const QString& keys) {
  const auto units = ReadKanaUnits(keys);
  if (!units) return QStringLiteral("<no kana>");
  QString kana;
  for (const KanaUnit& unit : *units) {
    kana += unit.Literal ? QStringLiteral("<%1>").arg(unit.Written) : unit.Kana;
  }
  return kana;
}

TEST(KanaTable, ReadsEveryRowOfTheInputMethodThatTypesKanaAsItDoes) {
  const std::vector<ImeRow> rows = ImeTable();
  ASSERT_GT(rows.size(), 300u);
  int compared = 0;
  for (const ImeRow& row : rows) {
    SCOPED_TRACE(row.romaji.toStdString());
    if (!IsKana(row.output)) continue;
    if (row.pending.isEmpty()) {
      EXPECT_EQ(Read(row.romaji), ToHiragana(row.output));
    } else {
      // What the row leaves pending is typed on with an "a" (or the rest of
      // a syllable: "tch" leaves "ch").
      const QString after = row.pending + QStringLiteral("a");
      EXPECT_EQ(Read(row.romaji + QStringLiteral("a")), ToHiragana(row.output) + Read(after));
    }
    ++compared;
  }
  EXPECT_GT(compared, 280);
}

TEST(KanaTable, TypesNoKanaWhereTheInputMethodTypesNone) {
  // "www" types a "w" and waits on "ww": no っっ. Letters without a row
  // type nothing either.
  const char* const kNoKana[] = {"www", "wwwa", "q", "ny", "t'", "xy", "kwyu"};
  for (const char* keys : kNoKana) {
    SCOPED_TRACE(keys);
    EXPECT_FALSE(ReadKanaUnits(QString::fromLatin1(keys)).has_value());
  }
  EXPECT_EQ(Read(QStringLiteral("wwa")), QStringLiteral("っわ"));
}

TEST(KanaTable, EverySpellingIsTheInputMethodsButTheKeySettingsOwn) {
  std::set<std::pair<QString, QString>> ime;
  for (const ImeRow& row : ImeTable()) {
    if (row.pending.isEmpty()) ime.emplace(row.romaji, ToHiragana(row.output));
  }
  QStringList own;
  for (const KanaRow& row : KanaRows()) {
    const QString kana = QString::fromUtf16(row.Kana.data(), static_cast<qsizetype>(row.Kana.size()));
    for (std::u16string_view s : SpellingsOf(row)) {
      const QString spelling = QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
      if (ime.count({spelling, kana}) == 0) own << spelling + QLatin1Char('=') + kana;
    }
  }
  // フィ and フェ are shown as "fyi" and "fye" when Fi and Fe are False; "yi"
  // for い is taken by the other common input methods and has always been
  // followed.
  EXPECT_EQ(own.join(u' ').toStdString(), "yi=い fyi=ふぃ fye=ふぇ");
}

TEST(KanaTable, EachSyllablePreferenceChoosesBetweenTheSpellingsOfOneRow) {
  const char* const kPairs[] = {"si shi",   "sya sha", "syu shu", "sye she", "syo sho", "zi ji",
                                "zya ja",   "zyi jyi", "zyu ju",  "zye je",  "zyo jo",  "ti chi",
                                "tya cha",  "tyi cyi", "tyu chu", "tye che", "tyo cho", "tu tsu",
                                "hu fu",    "fyi fi",  "fye fe"};
  for (int preference = 0; preference < kXSmallPreference; ++preference) {
    SCOPED_TRACE(std::string(PreferenceName(preference)));
    const auto rows = PreferenceRows(preference);
    ASSERT_EQ(rows.size(), 1u);
    const std::u16string pair = std::u16string(rows[0]->Base) + u" " + std::u16string(rows[0]->Other);
    EXPECT_EQ(QString::fromStdU16String(pair).toStdString(), kPairs[preference]);
  }
  QStringList small;
  for (const KanaRow* row : PreferenceRows(kXSmallPreference)) {
    small << QString::fromStdU16String(std::u16string(row->Kana) + u"=" + std::u16string(row->Base) +
                                       u"/" + std::u16string(row->Other));
  }
  EXPECT_EQ(small.join(u' '),
            QStringLiteral(u"ぁ=la/xa ぃ=li/xi ぅ=lu/xu ぇ=le/xe ぉ=lo/xo ゃ=lya/xya ゅ=lyu/xyu "
                           u"ょ=lyo/xyo"));
}

}  // namespace
}  // namespace romaflux
