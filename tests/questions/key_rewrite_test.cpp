/*
 * Checks the rewriting of question keys between two romaji spellings, with a preference choosing
 * the spelling for each group of table rows. A row turns FalseText into TrueText when its
 * preference is non-zero, and TrueText into FalseText when it is zero. The tests build on one
 * another: first the table is compared with a written-out list, then the simple replacement used
 * as oracle is pinned down, then RewriteKeys is held against examples and against that oracle on
 * random keys. ApplyKeyPrefs comes last, on the questions of a GameState.
 */
#include "questions/key_rewrite.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/plain_rewrite.h"

namespace romaflux {
namespace {

// Rows of this scope match wherever the text occurs. Most carry the character before the syllable,
// as in asi or nsi, so the syllable is rewritten only after a vowel, a doubled consonant, a hyphen
// or n.
constexpr RewriteScope kEverywhere = RewriteScope::Everywhere;
// Rows of this scope match only at the very beginning of the keys, where there is no character
// before the syllable to match on. A blank does not count as a beginning: a si stays as it is.
constexpr RewriteScope kAtStart = RewriteScope::AtStart;

// One expected row, kept as plain literals so that the list does not depend on how the real table
// is put together.
struct ListedRow {
  // Points to the preference that rules the row; several rows share one, such as the nine rows of
  // Shi.
  Bool16 KeyPrefs::*Field;
  // The spelling that stands while the preference is zero, and the text searched for when it is
  // not.
  const char16_t* FalseText;
  // The spelling that stands while the preference is non-zero, and the text searched for when it
  // is zero.
  const char16_t* TrueText;
  RewriteScope Scope;
};

// The table as the game's rules list it, pair by pair.
const ListedRow kListedTable[] = {
    // Shi
    {&KeyPrefs::Shi, u"asi", u"ashi", kEverywhere},
    {&KeyPrefs::Shi, u"isi", u"ishi", kEverywhere},
    {&KeyPrefs::Shi, u"usi", u"ushi", kEverywhere},
    {&KeyPrefs::Shi, u"esi", u"eshi", kEverywhere},
    {&KeyPrefs::Shi, u"osi", u"oshi", kEverywhere},
    {&KeyPrefs::Shi, u"ssi", u"sshi", kEverywhere},
    {&KeyPrefs::Shi, u"-si", u"-shi", kEverywhere},
    {&KeyPrefs::Shi, u"nsi", u"nshi", kEverywhere},
    {&KeyPrefs::Shi, u"si", u"shi", kAtStart},
    // Sha
    {&KeyPrefs::Sha, u"asya", u"asha", kEverywhere},
    {&KeyPrefs::Sha, u"isya", u"isha", kEverywhere},
    {&KeyPrefs::Sha, u"usya", u"usha", kEverywhere},
    {&KeyPrefs::Sha, u"esya", u"esha", kEverywhere},
    {&KeyPrefs::Sha, u"osya", u"osha", kEverywhere},
    {&KeyPrefs::Sha, u"ssya", u"ssha", kEverywhere},
    {&KeyPrefs::Sha, u"-sya", u"-sha", kEverywhere},
    {&KeyPrefs::Sha, u"nsya", u"nsha", kEverywhere},
    {&KeyPrefs::Sha, u"sya", u"sha", kAtStart},
    // Shu
    {&KeyPrefs::Shu, u"asyu", u"ashu", kEverywhere},
    {&KeyPrefs::Shu, u"isyu", u"ishu", kEverywhere},
    {&KeyPrefs::Shu, u"usyu", u"ushu", kEverywhere},
    {&KeyPrefs::Shu, u"esyu", u"eshu", kEverywhere},
    {&KeyPrefs::Shu, u"osyu", u"oshu", kEverywhere},
    {&KeyPrefs::Shu, u"ssyu", u"sshu", kEverywhere},
    {&KeyPrefs::Shu, u"-syu", u"-shu", kEverywhere},
    {&KeyPrefs::Shu, u"nsyu", u"nshu", kEverywhere},
    {&KeyPrefs::Shu, u"syu", u"shu", kAtStart},
    // She
    {&KeyPrefs::She, u"asye", u"ashe", kEverywhere},
    {&KeyPrefs::She, u"isye", u"ishe", kEverywhere},
    {&KeyPrefs::She, u"usye", u"ushe", kEverywhere},
    {&KeyPrefs::She, u"esye", u"eshe", kEverywhere},
    {&KeyPrefs::She, u"osye", u"oshe", kEverywhere},
    {&KeyPrefs::She, u"ssye", u"sshe", kEverywhere},
    {&KeyPrefs::She, u"-sye", u"-she", kEverywhere},
    {&KeyPrefs::She, u"nsye", u"nshe", kEverywhere},
    {&KeyPrefs::She, u"sye", u"she", kAtStart},
    // Sho
    {&KeyPrefs::Sho, u"asyo", u"asho", kEverywhere},
    {&KeyPrefs::Sho, u"isyo", u"isho", kEverywhere},
    {&KeyPrefs::Sho, u"usyo", u"usho", kEverywhere},
    {&KeyPrefs::Sho, u"esyo", u"esho", kEverywhere},
    {&KeyPrefs::Sho, u"osyo", u"osho", kEverywhere},
    {&KeyPrefs::Sho, u"ssyo", u"ssho", kEverywhere},
    {&KeyPrefs::Sho, u"-syo", u"-sho", kEverywhere},
    {&KeyPrefs::Sho, u"nsyo", u"nsho", kEverywhere},
    {&KeyPrefs::Sho, u"syo", u"sho", kAtStart},
    // Ji
    {&KeyPrefs::Ji, u"azi", u"aji", kEverywhere},
    {&KeyPrefs::Ji, u"izi", u"iji", kEverywhere},
    {&KeyPrefs::Ji, u"uzi", u"uji", kEverywhere},
    {&KeyPrefs::Ji, u"ezi", u"eji", kEverywhere},
    {&KeyPrefs::Ji, u"ozi", u"oji", kEverywhere},
    {&KeyPrefs::Ji, u"zzi", u"jji", kEverywhere},
    {&KeyPrefs::Ji, u"-zi", u"-ji", kEverywhere},
    {&KeyPrefs::Ji, u"nzi", u"nji", kEverywhere},
    {&KeyPrefs::Ji, u"zi", u"ji", kAtStart},
    // Ja
    {&KeyPrefs::Ja, u"azya", u"aja", kEverywhere},
    {&KeyPrefs::Ja, u"izya", u"ija", kEverywhere},
    {&KeyPrefs::Ja, u"uzya", u"uja", kEverywhere},
    {&KeyPrefs::Ja, u"ezya", u"eja", kEverywhere},
    {&KeyPrefs::Ja, u"ozya", u"oja", kEverywhere},
    {&KeyPrefs::Ja, u"zzya", u"jja", kEverywhere},
    {&KeyPrefs::Ja, u"-zya", u"-ja", kEverywhere},
    {&KeyPrefs::Ja, u"nzya", u"nja", kEverywhere},
    {&KeyPrefs::Ja, u"zya", u"ja", kAtStart},
    // Jyi
    {&KeyPrefs::Jyi, u"azyi", u"ajyi", kEverywhere},
    {&KeyPrefs::Jyi, u"izyi", u"ijyi", kEverywhere},
    {&KeyPrefs::Jyi, u"uzyi", u"ujyi", kEverywhere},
    {&KeyPrefs::Jyi, u"ezyi", u"ejyi", kEverywhere},
    {&KeyPrefs::Jyi, u"ozyi", u"ojyi", kEverywhere},
    {&KeyPrefs::Jyi, u"zzyi", u"jjyi", kEverywhere},
    {&KeyPrefs::Jyi, u"-zyi", u"-jyi", kEverywhere},
    {&KeyPrefs::Jyi, u"nzyi", u"njyi", kEverywhere},
    {&KeyPrefs::Jyi, u"zyi", u"jyi", kAtStart},
    // Ju
    {&KeyPrefs::Ju, u"azyu", u"aju", kEverywhere},
    {&KeyPrefs::Ju, u"izyu", u"iju", kEverywhere},
    {&KeyPrefs::Ju, u"uzyu", u"uju", kEverywhere},
    {&KeyPrefs::Ju, u"ezyu", u"eju", kEverywhere},
    {&KeyPrefs::Ju, u"ozyu", u"oju", kEverywhere},
    {&KeyPrefs::Ju, u"zzyu", u"jju", kEverywhere},
    {&KeyPrefs::Ju, u"-zyu", u"-ju", kEverywhere},
    {&KeyPrefs::Ju, u"nzyu", u"nju", kEverywhere},
    {&KeyPrefs::Ju, u"zyu", u"ju", kAtStart},
    // Je
    {&KeyPrefs::Je, u"azye", u"aje", kEverywhere},
    {&KeyPrefs::Je, u"izye", u"ije", kEverywhere},
    {&KeyPrefs::Je, u"uzye", u"uje", kEverywhere},
    {&KeyPrefs::Je, u"ezye", u"eje", kEverywhere},
    {&KeyPrefs::Je, u"ozye", u"oje", kEverywhere},
    {&KeyPrefs::Je, u"zzye", u"jje", kEverywhere},
    {&KeyPrefs::Je, u"-zye", u"-je", kEverywhere},
    {&KeyPrefs::Je, u"nzye", u"nje", kEverywhere},
    {&KeyPrefs::Je, u"zye", u"je", kAtStart},
    // Jo
    {&KeyPrefs::Jo, u"azyo", u"ajo", kEverywhere},
    {&KeyPrefs::Jo, u"izyo", u"ijo", kEverywhere},
    {&KeyPrefs::Jo, u"uzyo", u"ujo", kEverywhere},
    {&KeyPrefs::Jo, u"ezyo", u"ejo", kEverywhere},
    {&KeyPrefs::Jo, u"ozyo", u"ojo", kEverywhere},
    {&KeyPrefs::Jo, u"zzyo", u"jjo", kEverywhere},
    {&KeyPrefs::Jo, u"-zyo", u"-jo", kEverywhere},
    {&KeyPrefs::Jo, u"nzyo", u"njo", kEverywhere},
    {&KeyPrefs::Jo, u"zyo", u"jo", kAtStart},
    // Chi
    {&KeyPrefs::Chi, u"ati", u"achi", kEverywhere},
    {&KeyPrefs::Chi, u"iti", u"ichi", kEverywhere},
    {&KeyPrefs::Chi, u"uti", u"uchi", kEverywhere},
    {&KeyPrefs::Chi, u"eti", u"echi", kEverywhere},
    {&KeyPrefs::Chi, u"oti", u"ochi", kEverywhere},
    {&KeyPrefs::Chi, u"tti", u"cchi", kEverywhere},
    {&KeyPrefs::Chi, u"-ti", u"-chi", kEverywhere},
    {&KeyPrefs::Chi, u"nti", u"nchi", kEverywhere},
    {&KeyPrefs::Chi, u"ti", u"chi", kAtStart},
    // Cha
    {&KeyPrefs::Cha, u"atya", u"acha", kEverywhere},
    {&KeyPrefs::Cha, u"itya", u"icha", kEverywhere},
    {&KeyPrefs::Cha, u"utya", u"ucha", kEverywhere},
    {&KeyPrefs::Cha, u"etya", u"echa", kEverywhere},
    {&KeyPrefs::Cha, u"otya", u"ocha", kEverywhere},
    {&KeyPrefs::Cha, u"ttya", u"ccha", kEverywhere},
    {&KeyPrefs::Cha, u"-tya", u"-cha", kEverywhere},
    {&KeyPrefs::Cha, u"ntya", u"ncha", kEverywhere},
    {&KeyPrefs::Cha, u"tya", u"cha", kAtStart},
    // Cyi
    {&KeyPrefs::Cyi, u"atyi", u"acyi", kEverywhere},
    {&KeyPrefs::Cyi, u"ityi", u"icyi", kEverywhere},
    {&KeyPrefs::Cyi, u"utyi", u"ucyi", kEverywhere},
    {&KeyPrefs::Cyi, u"etyi", u"ecyi", kEverywhere},
    {&KeyPrefs::Cyi, u"otyi", u"ocyi", kEverywhere},
    {&KeyPrefs::Cyi, u"ttyi", u"ccyi", kEverywhere},
    {&KeyPrefs::Cyi, u"-tyi", u"-cyi", kEverywhere},
    {&KeyPrefs::Cyi, u"ntyi", u"ncyi", kEverywhere},
    {&KeyPrefs::Cyi, u"tyi", u"cyi", kAtStart},
    // Chu
    {&KeyPrefs::Chu, u"atyu", u"achu", kEverywhere},
    {&KeyPrefs::Chu, u"ityu", u"ichu", kEverywhere},
    {&KeyPrefs::Chu, u"utyu", u"uchu", kEverywhere},
    {&KeyPrefs::Chu, u"etyu", u"echu", kEverywhere},
    {&KeyPrefs::Chu, u"otyu", u"ochu", kEverywhere},
    {&KeyPrefs::Chu, u"ttyu", u"cchu", kEverywhere},
    {&KeyPrefs::Chu, u"-tyu", u"-chu", kEverywhere},
    {&KeyPrefs::Chu, u"ntyu", u"nchu", kEverywhere},
    {&KeyPrefs::Chu, u"tyu", u"chu", kAtStart},
    // Che
    {&KeyPrefs::Che, u"atye", u"ache", kEverywhere},
    {&KeyPrefs::Che, u"itye", u"iche", kEverywhere},
    {&KeyPrefs::Che, u"utye", u"uche", kEverywhere},
    {&KeyPrefs::Che, u"etye", u"eche", kEverywhere},
    {&KeyPrefs::Che, u"otye", u"oche", kEverywhere},
    {&KeyPrefs::Che, u"ttye", u"cche", kEverywhere},
    {&KeyPrefs::Che, u"-tye", u"-che", kEverywhere},
    {&KeyPrefs::Che, u"ntye", u"nche", kEverywhere},
    {&KeyPrefs::Che, u"tye", u"che", kAtStart},
    // Cho
    {&KeyPrefs::Cho, u"atyo", u"acho", kEverywhere},
    {&KeyPrefs::Cho, u"ityo", u"icho", kEverywhere},
    {&KeyPrefs::Cho, u"utyo", u"ucho", kEverywhere},
    {&KeyPrefs::Cho, u"etyo", u"echo", kEverywhere},
    {&KeyPrefs::Cho, u"otyo", u"ocho", kEverywhere},
    {&KeyPrefs::Cho, u"ttyo", u"ccho", kEverywhere},
    {&KeyPrefs::Cho, u"-tyo", u"-cho", kEverywhere},
    {&KeyPrefs::Cho, u"ntyo", u"ncho", kEverywhere},
    {&KeyPrefs::Cho, u"tyo", u"cho", kAtStart},
    // Tsu
    {&KeyPrefs::Tsu, u"atu", u"atsu", kEverywhere},
    {&KeyPrefs::Tsu, u"itu", u"itsu", kEverywhere},
    {&KeyPrefs::Tsu, u"utu", u"utsu", kEverywhere},
    {&KeyPrefs::Tsu, u"etu", u"etsu", kEverywhere},
    {&KeyPrefs::Tsu, u"otu", u"otsu", kEverywhere},
    {&KeyPrefs::Tsu, u"ttu", u"ttsu", kEverywhere},
    {&KeyPrefs::Tsu, u"-tu", u"-tsu", kEverywhere},
    {&KeyPrefs::Tsu, u"ntu", u"ntsu", kEverywhere},
    {&KeyPrefs::Tsu, u"tu", u"tsu", kAtStart},
    // Fu
    {&KeyPrefs::Fu, u"ahu", u"afu", kEverywhere},
    {&KeyPrefs::Fu, u"ihu", u"ifu", kEverywhere},
    {&KeyPrefs::Fu, u"uhu", u"ufu", kEverywhere},
    {&KeyPrefs::Fu, u"ehu", u"efu", kEverywhere},
    {&KeyPrefs::Fu, u"ohu", u"ofu", kEverywhere},
    {&KeyPrefs::Fu, u"hhu", u"ffu", kEverywhere},
    {&KeyPrefs::Fu, u"-hu", u"-fu", kEverywhere},
    {&KeyPrefs::Fu, u"nhu", u"nfu", kEverywhere},
    {&KeyPrefs::Fu, u"hu", u"fu", kAtStart},
    // Fi
    {&KeyPrefs::Fi, u"afyi", u"afi", kEverywhere},
    {&KeyPrefs::Fi, u"ifyi", u"ifi", kEverywhere},
    {&KeyPrefs::Fi, u"ufyi", u"ufi", kEverywhere},
    {&KeyPrefs::Fi, u"efyi", u"efi", kEverywhere},
    {&KeyPrefs::Fi, u"ofyi", u"ofi", kEverywhere},
    {&KeyPrefs::Fi, u"ffyi", u"ffi", kEverywhere},
    {&KeyPrefs::Fi, u"-fyi", u"-fi", kEverywhere},
    {&KeyPrefs::Fi, u"nfyi", u"nfi", kEverywhere},
    {&KeyPrefs::Fi, u"fyi", u"fi", kAtStart},
    // Fe
    {&KeyPrefs::Fe, u"afye", u"afe", kEverywhere},
    {&KeyPrefs::Fe, u"ifye", u"ife", kEverywhere},
    {&KeyPrefs::Fe, u"ufye", u"ufe", kEverywhere},
    {&KeyPrefs::Fe, u"efye", u"efe", kEverywhere},
    {&KeyPrefs::Fe, u"ofye", u"ofe", kEverywhere},
    {&KeyPrefs::Fe, u"ffye", u"ffe", kEverywhere},
    {&KeyPrefs::Fe, u"-fye", u"-fe", kEverywhere},
    {&KeyPrefs::Fe, u"nfye", u"nfe", kEverywhere},
    {&KeyPrefs::Fe, u"fye", u"fe", kAtStart},
    // XSmall
    {&KeyPrefs::XSmall, u"la", u"xa", kEverywhere},
    {&KeyPrefs::XSmall, u"li", u"xi", kEverywhere},
    {&KeyPrefs::XSmall, u"lu", u"xu", kEverywhere},
    {&KeyPrefs::XSmall, u"le", u"xe", kEverywhere},
    {&KeyPrefs::XSmall, u"lo", u"xo", kEverywhere},
    {&KeyPrefs::XSmall, u"lya", u"xya", kEverywhere},
    {&KeyPrefs::XSmall, u"lyu", u"xyu", kEverywhere},
    {&KeyPrefs::XSmall, u"lyo", u"xyo", kEverywhere},
};

// Compares position by position, so a row in the wrong place fails as well as a wrong text. A row
// added to the real table must be added to the list at the same place.
TEST(RewriteTable, MatchesTheListedTableRowByRow) {
  const std::vector<RewriteRow>& table = RewriteTable();
  // The first 21 preferences have nine rows each, eight by preceding character and one for the
  // start, and XSmall has eight: 21 * 9 + 8 = 197.
  ASSERT_EQ(std::size(kListedTable), 197u);
  // This has to stop the test on a difference, because the loop indexes both tables with the same
  // i.
  ASSERT_EQ(table.size(), std::size(kListedTable));
  for (size_t i = 0; i < table.size(); ++i) {
    const ListedRow& want = kListedTable[i];
    SCOPED_TRACE("row " + std::to_string(i + 1) + ": " +
                 QString::fromUtf16(want.FalseText).toStdString());
    EXPECT_TRUE(table[i].Field == want.Field);
    EXPECT_EQ(table[i].FalseText, QString::fromUtf16(want.FalseText));
    EXPECT_EQ(table[i].TrueText, QString::fromUtf16(want.TrueText));
    EXPECT_EQ(table[i].Scope, want.Scope);
  }
}

// The plain rewrite is the oracle of the rewriter's comparisons (here and in
// its fuzz target), so its replacement rule is pinned down on its own.
TEST(PlainRewrite, ReplacesLeftToRightWithoutRescanningInsertedText) {
  // Each case gives text, searched text, replacement and result. In ababab, aba matches at 0 and
  // the search goes on behind it, where bab holds no further match, so the result is xbab. In aa
  // with a replaced by aa, searching the inserted text again would never come to an end.
  const struct {
    const char16_t* text;
    const char16_t* from;
    const char16_t* to;
    const char16_t* result;
  } cases[] = {
      {u"isisi", u"isi", u"ishi", u"ishisi"},  // the second match would overlap the first
      {u"aaaa", u"aa", u"a", u"aa"},           // inserted text is not searched again
      {u"aa", u"a", u"aa", u"aaaa"},          {u"ababab", u"aba", u"x", u"xbab"},
      {u"SIsi", u"si", u"shi", u"SIshi"},  // case-sensitive
      {u"sisi", u"si", u"", u""},          {u"", u"si", u"shi", u""},
      {u"asia", u"si", u"shi", u"ashia"},  {u"sis", u"s", u"sh", u"shish"},
  };
  for (const auto& c : cases) {
    QString result = QString::fromUtf16(c.text);
    testing::ReplaceEverywhere(result, QString::fromUtf16(c.from), QString::fromUtf16(c.to));
    EXPECT_EQ(result, QString::fromUtf16(c.result)) << QString::fromUtf16(c.text).toStdString();
  }
}

// One example: the keys before, the preferences set to False, and the keys expected after the
// given number of runs.
struct RewriteCase {
  // Only shown when the case fails.
  const char* name;
  const char16_t* keys;
  std::vector<Bool16 KeyPrefs::*> falseFields;  // every other preference True
  const char16_t* expected;
  // More than one run is needed where matches overlap, since a single run leaves the second of
  // them alone.
  int runs = 1;
};

TEST(RewriteKeys, GivesTheSpellingsOfTheExamples) {
  using P = KeyPrefs;
  // In sisi the row for isi gives sishi, and the start row then makes shishi. In isisi the match
  // at 0 uses up the middle i, so one run gives ishisi; the next run finds isi at index 3 and
  // gives ishishi. The hu in shukudai stays because no Fu row has s before hu, and it is not at
  // the start. Capitals stay because matching is case-sensitive.
  const RewriteCase cases[] = {
      {"si after u becomes shi", u"susi", {}, u"sushi"},
      {"shi after u becomes si", u"sushi", {&P::Shi}, u"susi"},
      {"start row and vowel row together", u"sisi", {}, u"shishi"},
      {"one run leaves the overlapped si", u"isisi", {}, u"ishisi"},
      {"a second run catches it", u"isisi", {}, u"ishishi", 2},
      {"a syllable after a blank stays", u"a si", {}, u"a si"},
      {"capitals stay", u"SI", {}, u"SI"},
      {"hu inside shu stays with Fu True", u"shukudai", {}, u"shukudai"},
      {"hu inside shu stays with Fu False", u"shukudai", {&P::Fu}, u"shukudai"},
      {"hu becomes fu", u"huku", {}, u"fuku"},
      {"fu becomes hu", u"fuku", {&P::Fu}, u"huku"},
      {"each row obeys its own preference", u"syukudai", {&P::Sha}, u"shukudai"},
      {"tyu and sya both rewritten", u"tyuusya", {}, u"chuusha"},
      {"only chu goes back", u"chuusha", {&P::Chu}, u"tyuusha"},
      {"tyi becomes cyi", u"tyiisai", {}, u"cyiisai"},
      {"chi is no cyi, Cyi True", u"chiisai", {}, u"chiisai"},
      {"chi is no cyi, Cyi False", u"chiisai", {&P::Cyi}, u"chiisai"},
      {"cyi becomes tyi", u"cyiisai", {&P::Cyi}, u"tyiisai"},
      {"je after n becomes zye", u"ronjeru", {&P::Je}, u"ronzyeru"},
      {"zye after n becomes je", u"ronzyeru", {}, u"ronjeru"},
      {"doubled ti", u"matti", {}, u"macchi"},
      {"doubled si", u"kossi", {}, u"kosshi"},
      {"doubled chi back", u"macchi", {&P::Chi}, u"matti"},
      {"small ya with x", u"lya", {}, u"xya"},
      {"small ya with l", u"xya", {&P::XSmall}, u"lya"},
      {"small tsu with l is never rewritten", u"ltu", {}, u"ltu"},
      {"small tsu with x is never rewritten", u"xtu", {&P::XSmall}, u"xtu"},
      {"empty keys", u"", {}, u""},
      {"long vowel mark context", u"ra-men-hu", {}, u"ra-men-fu"},
  };
  for (const RewriteCase& c : cases) {
    // The preferences are built anew for each case, so a False from one case cannot reach the
    // next.
    KeyPrefs prefs = AllPrefs(kTrue);
    for (auto field : c.falseFields) prefs.*field = kFalse;
    QString keys = QString::fromUtf16(c.keys);
    // Each run works on what the run before left in keys, which is how the second run of isisi
    // gets its match.
    for (int run = 0; run < c.runs; ++run) RewriteKeys(keys, prefs);
    EXPECT_EQ(keys, QString::fromUtf16(c.expected)) << c.name;
  }
}

TEST(RewriteKeys, AnyNonZeroPreferenceCountsAsTrue) {
  KeyPrefs prefs = AllPrefs(kFalse);
  // 1 is not kTrue, which is 0xFFFF when stored, so a comparison with kTrue would take this for
  // False and leave susi alone. Such values do occur, because loading keeps whatever number the
  // file holds.
  prefs.Shi = 1;
  QString keys = QStringLiteral("susi");
  RewriteKeys(keys, prefs);
  EXPECT_EQ(keys, QStringLiteral("sushi"));
}

using testing::PlainRewrite;

// Runs 5000 random strings through RewriteKeys and through the plain rewrite, twice each, and
// demands equal results. This finds clashes between rows, overlaps and context errors that the
// hand-picked examples do not reach.
TEST(RewriteKeys, AgreesWithThePlainRowByRowRewriteOnRandomKeys) {
  // Whole syllables make matches frequent, while single letters form contexts and syllables across
  // the joins, such as s, h, i. The blank, the capital S and the kana occur in no row, so they
  // break up matches and must come through unchanged.
  const char16_t* pieces[] = {
      u"a",   u"i",   u"u",   u"e",   u"o",   u"s",   u"h",   u"y",   u"z",   u"j",
      u"t",   u"c",   u"f",   u"l",   u"x",   u"n",   u"-",   u"k",   u" ",   u"S",
      u"shi", u"si",  u"tya", u"cha", u"tu",  u"tsu", u"hu",  u"fu",  u"fyi", u"fi",
      u"sya", u"zyo", u"jo",  u"tti", u"ssi", u"lya", u"xya", u"ffe", u"nzi", u"ん",
  };
  // The fixed seed gives the same strings on each run with the same standard library, so a failure
  // can be repeated.
  std::mt19937 random(20240601);
  // The distribution includes both of its bounds, hence the - 1 to stay inside the array.
  std::uniform_int_distribution<int> piece(0, static_cast<int>(std::size(pieces)) - 1);
  // A target of 0 gives empty keys. The last piece may overshoot the target: 29 characters plus a
  // piece of three make 32.
  std::uniform_int_distribution<int> length(0, 30);
  std::uniform_int_distribution<int> pref(0, 3);
  // False stands twice, so that zero and non-zero are equally likely, and the non-zero half is
  // split between kTrue and 1, which must act alike.
  const Bool16 values[] = {kFalse, kTrue, 1, kFalse};
  int changed = 0;
  for (int n = 0; n < 5000; ++n) {
    QString keys;
    const int target = length(random);
    while (keys.size() < target) keys += QString::fromUtf16(pieces[piece(random)]);
    KeyPrefs prefs;
    for (auto field : kKeyPrefFields) prefs.*field = values[pref(random)];
    const QString expected = PlainRewrite(keys, prefs);
    // RewriteKeys changes its argument, so it gets a copy; keys is still needed for the failure
    // message and to see whether anything changed.
    QString actual = keys;
    RewriteKeys(actual, prefs);
    ASSERT_EQ(actual, expected) << "keys: " << keys.toStdString();
    // Only the first of the two rewrites is counted, so the limit of 2500 below is half of the
    // 5000 strings.
    if (actual != keys) ++changed;

    // A later run with other preferences starts from the rewritten keys.
    for (auto field : kKeyPrefFields) prefs.*field = values[pref(random)];
    // The expected result must be worked out before the next line changes actual in place.
    const QString expectedAgain = PlainRewrite(actual, prefs);
    RewriteKeys(actual, prefs);
    ASSERT_EQ(actual, expectedAgain) << "keys: " << keys.toStdString();
  }
  // The comparison means little unless most strings were rewritten.
  EXPECT_GT(changed, 2500);
}

// Builds a state with the given questions and everything else at its default, so a test must set
// Prefs before it calls ApplyKeyPrefs.
GameState StateWith(std::vector<QuestionEntry> questions) {
  GameState game;
  game.Set.Questions = std::move(questions);
  return game;
}

TEST(ApplyKeyPrefs, RewritesOnlyTheKeysOfUnmarkedQuestions) {
  // The third value of a question is its mark, and a non-zero mark keeps the keys as they are.
  // Both marked entries hold text that would otherwise change: sio would become shio, and tisiki
  // would become chishiki.
  GameState game = StateWith({
      {QStringLiteral("すし"), QStringLiteral("susi"), kFalse},
      {QStringLiteral("しお"), QStringLiteral("sio"), kTrue},
      {QStringLiteral("si"), QStringLiteral("tisiki"), 1},  // any non-zero mark counts
  });
  // This question is unmarked and would turn into shika if it were treated like those of the set,
  // so its unchanged keys show that only the set is rewritten.
  game.CurrentQuestion = {QStringLiteral("しか"), QStringLiteral("sika"), kFalse};
  game.Prefs = AllPrefs(kTrue);

  ApplyKeyPrefs(game);
  // The second call must change nothing more: sushi holds no text that a row searches for when all
  // preferences are True. Keys with overlapping matches, such as isisi, would still change on a
  // second run.
  ApplyKeyPrefs(game);

  EXPECT_EQ(game.Set.Questions[0].Keys, QStringLiteral("sushi"));
  EXPECT_EQ(game.Set.Questions[0].Word, QStringLiteral("すし"));
  EXPECT_EQ(game.Set.Questions[1].Keys, QStringLiteral("sio"));
  EXPECT_EQ(game.Set.Questions[2].Keys, QStringLiteral("tisiki"));
  EXPECT_EQ(game.Set.Questions[2].Word, QStringLiteral("si"));
  EXPECT_EQ(game.CurrentQuestion.Keys, QStringLiteral("sika"));
}

// Switches the preferences from all True to all False and expects the first spellings back. In
// table order, huzi becomes huji by the Ji row for uzi and then fuji by the start row of Fu.
TEST(ApplyKeyPrefs, FollowsEveryChangeOfPreferences) {
  GameState game = StateWith({{QStringLiteral("ちず"), QStringLiteral("tizu"), kFalse},
                              {QStringLiteral("ふじ"), QStringLiteral("huzi"), kFalse}});
  game.Prefs = AllPrefs(kTrue);
  ApplyKeyPrefs(game);
  EXPECT_EQ(game.Set.Questions[0].Keys, QStringLiteral("chizu"));
  EXPECT_EQ(game.Set.Questions[1].Keys, QStringLiteral("fuji"));
  game.Prefs = AllPrefs(kFalse);
  // This call finds chizu and fuji in the set, and the same rows applied the other way round lead
  // back to tizu and huzi.
  ApplyKeyPrefs(game);
  EXPECT_EQ(game.Set.Questions[0].Keys, QStringLiteral("tizu"));
  EXPECT_EQ(game.Set.Questions[1].Keys, QStringLiteral("huzi"));
}

// Both questions have the same keys, so one that was passed over, as the last of the set or as a
// duplicate, would show up as si.
TEST(ApplyKeyPrefs, RewritesEveryQuestionOfTheSetAndSurvivesAnEmptyOne) {
  GameState game = StateWith({{QStringLiteral("a"), QStringLiteral("si"), kFalse},
                              {QStringLiteral("b"), QStringLiteral("si"), kFalse}});
  game.Prefs = AllPrefs(kTrue);
  ApplyKeyPrefs(game);
  EXPECT_EQ(game.Set.Questions[0].Keys, QStringLiteral("shi"));
  EXPECT_EQ(game.Set.Questions[1].Keys, QStringLiteral("shi"));

  // A state that never received questions must pass through without an error and without gaining
  // any.
  GameState neverLoaded;
  neverLoaded.Prefs = AllPrefs(kTrue);
  ApplyKeyPrefs(neverLoaded);
  EXPECT_TRUE(neverLoaded.Set.Questions.empty());
  // The upper index of an empty set is -1, one below the first index, so a loop from 0 up to it
  // does not run at all.
  EXPECT_EQ(neverLoaded.Set.QuestionUpper(), -1);
}

}  // namespace
}  // namespace romaflux
