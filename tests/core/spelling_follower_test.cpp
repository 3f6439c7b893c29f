// The spelling follower: how key strings read back into kana units, which
// typed keys each spelling family accepts, and the line shown after each key.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QStringList>

#include "core/spelling_follower.h"

namespace romaflux {
namespace {

// Units as "kana/written" joined by blanks; literal units as "[c]".
QString Describe(const std::vector<KanaUnit>& units) {
  // Units are turned into one line of text so that a failing row shows the whole reading at once.
  // A literal unit prints its written character alone, which keeps a "C" taken as it stands apart
  // from a kana.
  QStringList parts;
  for (const KanaUnit& u : units) {
    parts << (u.Literal ? QStringLiteral("[%1]").arg(u.Written)
                        : QStringLiteral("%1/%2").arg(u.Kana, u.Written));
  }
  return parts.join(u' ');
}

struct ReadingRow {
  const char* name;
  const char16_t* keys;
  // A null pointer and an empty string differ: null expects no result at all, while "" expects a
  // result that holds no units, as in the row for empty keys.
  const char16_t* units;  // nullptr: does not read as romaji
};

// The part after each slash keeps the keys exactly as written, so the written parts joined give
// back the key string. "nn" is taken as a pair before anything else: "konnichiha" gives ん/nn and
// then い/i, and a third n is needed to reach に, as in "konnnichiha".
const ReadingRow kReadings[] = {
    {"plain syllables", u"sushi", u"す/su し/shi"},
    {"nn is n, then a vowel", u"konnichiha", u"こ/ko ん/nn い/i ち/chi は/ha"},
    {"nnn is n then na row", u"konnnichiha", u"こ/ko ん/nn に/ni ち/chi は/ha"},
    {"lone n before a consonant", u"kanji", u"か/ka ん/n じ/ji"},
    {"lone n at the end", u"nihon", u"に/ni ほ/ho ん/n"},
    {"n before y is the nya row", u"konya", u"こ/ko にゃ/nya"},
    {"xn", u"xnka", u"ん/xn か/ka"},
    {"n and an apostrophe", u"kan'i", u"か/ka ん/n' い/i"},
    {"doubled consonant", u"kitte", u"き/ki っ/t て/te"},
    {"doubled before a composed kana", u"kossyou", u"こ/ko っ/s しょ/syo う/u"},
    {"small tsu written alone", u"altsua", u"あ/a っ/ltsu あ/a"},
    {"long mark", u"ko-hi-", u"こ/ko ー/- ひ/hi ー/-"},
    {"kana and small kana written apart", u"uli-ku", u"うぃ/uli ー/- く/ku"},
    {"composed written apart with x", u"shixya", u"しゃ/shixya"},
    {"small kana that combines with nothing", u"iyala", u"い/i や/ya ぁ/la"},
    {"direct spellings of the foreign syllables", u"wiwewhotwudwuthidhi",
     u"うぃ/wi うぇ/we うぉ/who とぅ/twu どぅ/dwu てぃ/thi でぃ/dhi"},
    {"w and small kana", u"swiyitulitwo", u"すぃ/swi い/yi つぃ/tuli とぉ/two"},
    {"capitals, blanks and digits stand as they are", u"CDwo 2mai",
     u"[C] [D] を/wo [ ] [2] ま/ma い/i"},
    {"letters that are not romaji", u"windows xp", nullptr},
    {"a lone consonant", u"kq", nullptr},
    {"empty", u"", u""},
};

TEST(KanaUnits, KeyStringsReadBackAsAnInputMethodReadsThem) {
  for (const ReadingRow& row : kReadings) {
    SCOPED_TRACE(row.name);
    const auto units = ReadKanaUnits(QString::fromUtf16(row.keys));
    if (row.units == nullptr) {
      EXPECT_FALSE(units.has_value());
      // Leaves the row here, since there is no value to describe when the keys do not read as
      // romaji.
      continue;
    }
    // Must stop the test instead of merely noting a failure, because the next line dereferences
    // the optional. It also ends the loop, so later rows do not run after such a failure.
    ASSERT_TRUE(units.has_value());
    EXPECT_EQ(Describe(*units).toStdString(), QString::fromUtf16(row.units).toStdString());
  }
}

// A row types `typed` key by key against `keys`. `wrong` marks with 'x' each
// key that must be refused; `shown` lists the line after each key, separated
// by '|'. `finished` says whether the last key completes the question.
struct FollowRow {
  const char* name;
  const char16_t* keys;
  const char16_t* typed;
  // One mark for each typed key, '.' for taken and 'x' for refused, so its length must equal that
  // of `typed`.
  const char* wrong;
  // A refused key repeats the line before it. For "kinnen" typed "kinen", the "e" after a lone n
  // is refused and "nen" stands twice; the following "n" then completes ん and leaves "en".
  const char16_t* shown;
  // False also covers rows that end on a refused key or stop early, as "kiny" does.
  bool finished;
};

// The line is rewritten in the spelling the typed keys have chosen. For "kitte" typed "kixtute",
// "x" commits to the small kana spelling, so "tte" becomes "tute": "tu" to end っ, then "te". ん may
// take a key that changes nothing: after "kon" the rest of "konbanha" is already "banha", and a
// second n is taken with the line unchanged. For "mattya" typed "matcyha", the "t" can stand for っ
// before "ch" but not before "cy", so "y" is refused and "ha" stays.
const FollowRow kRows[] = {
    // The 22 preference groups, both ways, whatever the keys say.
    {"si as shi", u"siken", u"shiken", "......", u"iken|iken|ken|en|n|", true},
    {"shi as si", u"shiken", u"siken", ".....", u"hiken|ken|en|n|", true},
    {"shi as ci", u"shika", u"cika", "....", u"ika|ka|a|", true},
    {"sya as sha", u"syasinn", u"shasinn", ".......", u"yasinn|asinn|sinn|inn|nn|n|", true},
    {"sho as syo", u"shougi", u"syougi", "......", u"hougi|ougi|ugi|gi|i|", true},
    {"zi as ji", u"kazi", u"kaji", "....", u"azi|zi|i|", true},
    {"zya as ja and jya", u"zyama", u"jyama", ".....", u"ama|ama|ma|a|", true},
    {"ja as zya", u"jama", u"zyama", ".....", u"yama|ama|ma|a|", true},
    {"zyi as jyi", u"zyi", u"jyi", "...", u"yi|i|", true},
    {"ti as chi", u"tizu", u"chizu", ".....", u"hizu|izu|zu|u|", true},
    {"tya as cha and cya", u"otya", u"ocya", "....", u"tya|ha|a|", true},
    {"cyi as tyi", u"cyi", u"tyi", "...", u"yi|i|", true},
    {"tu as tsu", u"tukue", u"tsukue", "......", u"ukue|ukue|kue|ue|e|", true},
    {"hu as fu", u"huku", u"fuku", "....", u"uku|ku|u|", true},
    {"fyi as fi", u"fyirumu", u"firumu", "......", u"yirumu|rumu|umu|mu|u|", true},
    {"fe as fye", u"fe", u"fye", "...", u"e|e|", true},
    {"small kana l as x", u"li", u"xi", "..", u"i|", true},
    {"small ya x as l", u"xya", u"lya", "...", u"ya|a|", true},
    // The other families.
    {"di and du", u"dizu", u"dizu", "....", u"izu|zu|u|", true},
    {"wo", u"wo", u"wo", "..", u"o|", true},
    {"vu", u"vu", u"vu", "..", u"u|", true},
    {"long mark", u"ko-to", u"ko-to", ".....", u"o-to|-to|to|o|", true},
    // ん.
    {"konn leaves banha", u"konbanha", u"konnbanha", ".........",
     u"onbanha|nbanha|banha|banha|anha|nha|ha|a|", true},
    {"xn for n", u"konbanha", u"koxnbanha", ".........",
     u"onbanha|nbanha|nbanha|banha|anha|nha|ha|a|", true},
    {"lone n refused before a vowel", u"kinnen", u"kinen", "...x.", u"innen|nnen|nen|nen|en",
     false},
    {"lone n before na needs nn", u"onna", u"ona", "..x", u"nna|na|na", false},
    {"lone n before ya", u"kinnyou", u"kiny", "...x", u"innyou|nnyou|nyou|nyou", false},
    {"n is not enough at the end", u"hann", u"han", "...", u"ann|nn|n", false},
    {"nn at the end", u"hann", u"hann", "....", u"ann|nn|n|", true},
    {"written lone n at the end finishes", u"nihon", u"nihon", ".....", u"ihon|hon|on|n|", true},
    {"n' for nn", u"kanni", u"kan'i", ".....", u"anni|nni|ni|i|", true},
    {"nn for n'", u"kan'i", u"kanni", ".....", u"an'i|n'i|'i|i|", true},
    {"an apostrophe after n belongs to it", u"kan''", u"kan''", ".....", u"an''|n''|''|'|", true},
    {"nn for a written lone n", u"kanji", u"kannji", "......", u"anji|nji|ji|ji|i|", true},
    // っ.
    {"doubling another consonant", u"kitte", u"kiktte", "..x...", u"itte|tte|tte|te|e|", true},
    {"doubled as written", u"kitte", u"kitte", ".....", u"itte|tte|te|e|", true},
    {"xtu for a doubled consonant", u"kitte", u"kixtute", ".......", u"itte|tte|tute|ute|te|e|",
     true},
    {"ltsu", u"kitte", u"kiltsute", "........", u"itte|tte|tute|ute|ute|te|e|", true},
    {"doubled c before chi", u"matti", u"macchi", "......", u"atti|tti|chi|hi|i|", true},
    {"doubled t before chi spelled ti", u"macchi", u"matti", ".....", u"acchi|cchi|ti|i|", true},
    {"doubled s before a composed kana", u"kossyou", u"kosshixyou", "..........",
     u"ossyou|ssyou|syou|you|ou|xyou|you|ou|u|", true},
    {"doubled j before ja", u"mazzya", u"majja", ".....", u"azzya|zzya|ja|a|", true},
    {"two small tsu doubled otherwise", u"kkka", u"ccca", "....", u"cca|ca|a|", true},
    {"doubled f before fu", u"ohhu", u"offu", "....", u"hhu|fu|u|", true},
    {"doubled p", u"ippai", u"ippai", ".....", u"ppai|pai|ai|i|", true},
    {"doubling refused before a vowel", u"ltua", u"aa", "xx", u"ltua|ltua", false},
    {"t before cha", u"mattya", u"matcha", "......", u"attya|ttya|tya|ha|a|", true},
    {"t before cho", u"ittyou", u"itchou", "......", u"ttyou|tyou|hou|ou|u|", true},
    {"t before chi", u"matti", u"matchi", "......", u"atti|tti|ti|hi|i|", true},
    {"t then cya refused", u"mattya", u"matcyha", "....x..", u"attya|ttya|tya|ha|ha|a|", true},
    {"t refused before ka", u"kakko", u"katkko", "..x...", u"akko|kko|kko|ko|o|", true},
    // Composed forms and switching halfway through a unit.
    {"sya as shixya", u"syasinn", u"shixyasinn", "..........",
     u"yasinn|asinn|xyasinn|yasinn|asinn|sinn|inn|nn|n|", true},
    {"sha as silya", u"sha", u"silya", ".....", u"ha|xya|ya|a|", true},
    {"kya as kilya", u"kyaku", u"kilyaku", ".......", u"yaku|xyaku|yaku|aku|ku|u|", true},
    {"tyo as chixyo", u"tyotto", u"chixyotto", ".........",
     u"hotto|otto|xyotto|yotto|otto|tto|to|o|", true},
    {"wi as uli", u"wi-ku", u"uli-ku", "......", u"xi-ku|i-ku|-ku|ku|u|", true},
    {"uxi as wi", u"uxi-ku", u"wi-ku", ".....", u"i-ku|-ku|ku|u|", true},
    {"twu as toxu", u"twu", u"toxu", "....", u"wu|xu|u|", true},
    {"thi as texi", u"thi", u"teli", "....", u"hi|xi|i|", true},
    {"nya as nixya, lone n refused", u"nya", u"nixya", ".....", u"ya|xya|ya|a|", true},
    // Literal characters.
    {"capitals and blanks", u"CDwo kau", u"CDwo kau", "........",
     u"Dwo kau|wo kau|o kau| kau|kau|au|u|", true},
    {"capital is not its lower case", u"CD", u"cCD", "x..", u"CD|D|", true},
    {"a wrong key after a valid prefix", u"sushi", u"sushu", "....x", u"ushi|shi|hi|i|i", false},
    {"c is a spelling of shi", u"sushi", u"suci", "....", u"ushi|shi|i|", true},
};

TEST(SpellingFollower, FollowsEverySpellingKeyByKey) {
  for (const FollowRow& row : kRows) {
    SCOPED_TRACE(row.name);
    // A new follower for each row, so that a row stopped halfway leaves nothing behind for the
    // next.
    SpellingFollower follower;
    ASSERT_TRUE(follower.Start(QString::fromUtf16(row.keys)));
    const QString typed = QString::fromUtf16(row.typed);
    const QStringList shown = QString::fromUtf16(row.shown).split(u'|');
    // The two size checks guard the table itself: a miscounted mark or a missing '|' stops here,
    // before it could pass for a fault in the follower.
    ASSERT_EQ(std::string(row.wrong).size(), static_cast<std::size_t>(typed.size()));
    ASSERT_EQ(shown.size(), typed.size());
    QString wrong;
    QStringList lines;
    // Typing goes on after a refused key, so the later entries also prove that a refusal left the
    // follower's position and its open spellings untouched.
    for (const QChar key : typed) {
      const bool taken = follower.Accept(key.unicode());
      wrong += taken ? u'.' : u'x';
      lines << follower.Remaining();
    }
    EXPECT_EQ(wrong.toStdString(), row.wrong);
    EXPECT_EQ(lines.join(u'|').toStdString(), shown.join(u'|').toStdString());
    // An empty line and a finished question are checked separately. "nihon" written with a lone
    // last n finishes on that n, while "hann" typed "han" still shows "n" and is unfinished.
    EXPECT_EQ(follower.Finished(), row.finished);
  }
}

TEST(SpellingFollower, AnOpenSmallKanaIsShownWithThePlayersLetter) {
  // keys, typed, then the line shown with small kana typed with x and with l.
  const struct {
    const char16_t* keys;
    const char16_t* typed;
    // The two columns differ just where the choice of letter is still open. After "te" for "thi-",
    // て is typed and the small ぃ remains, shown as "xi-" or "li-". Once the player has typed the
    // "l" or "x" of っ, only "tute" is left and the setting has no effect.
    const char16_t* withX;
    const char16_t* withL;
  } kLines[] = {
      {u"thi-", u"te", u"xi-", u"li-"},
      {u"sya", u"si", u"xya", u"lya"},
      {u"fa", u"fu", u"xa", u"la"},
      {u"wi-ku", u"u", u"xi-ku", u"li-ku"},
      {u"kyaku", u"ki", u"xyaku", u"lyaku"},
      {u"kitte", u"kil", u"tute", u"tute"},  // only the l spellings are left open
      {u"kitte", u"kix", u"tute", u"tute"},
      {u"xa", u"", u"xa", u"xa"},  // the written keys are shown while followed
      {u"la", u"", u"la", u"la"},
      {u"sinbunn", u"shi", u"nbunn", u"nbunn"},  // no small kana: the setting does nothing
  };
  for (const auto& row : kLines) {
    // Both values of the setting run over the same keys, so a row with equal columns shows that
    // the setting changes nothing there.
    for (const bool withL : {false, true}) {
      SCOPED_TRACE(QString::fromUtf16(row.keys).toStdString() + " typed " +
                   QString::fromUtf16(row.typed).toStdString() + (withL ? " with l" : " with x"));
      SpellingFollower follower;
      // The second argument selects the letter for an open small kana. The earlier rows leave it
      // out and expect x, as in "xyaku" after "ki" for "kyaku".
      ASSERT_TRUE(follower.Start(QString::fromUtf16(row.keys), withL));
      // Rows with nothing typed skip this loop and compare the line right after Start(), where
      // "la" stays "la" even with x selected: the written keys win until a typed key departs from
      // them.
      for (const QChar key : QString::fromUtf16(row.typed)) {
        ASSERT_TRUE(follower.Accept(key.unicode()));
      }
      const QString expected = QString::fromUtf16(withL ? row.withL : row.withX);
      EXPECT_EQ(follower.Remaining().toStdString(), expected.toStdString());
    }
  }
}

// Types keys whole; true when every key is taken and the last one ends them.
bool TypesWhole(const QString& written, const QString& typed) {
  SpellingFollower follower;
  // Keys that cannot be followed also give false, so a test expecting false needs the same written
  // keys to succeed with some other typing, as the tests below arrange.
  if (!follower.Start(written)) return false;
  for (const QChar key : typed) {
    // Finished() is asked before each key so that a surplus key counts as a failure. "nihon" typed
    // "nihonn" is false, because the question ends on the first of the last two n's.
    if (follower.Finished() || !follower.Accept(key.unicode())) return false;
  }
  // Running out of typed keys with part of the question left is a failure too: "han" for "hann"
  // ends here with false.
  return follower.Finished();
}

TEST(SpellingFollower, SmallTsuBeforeEveryConsonantGroup) {
  // The syllable after っ, in the spelling written and in another one.
  const struct {
    // Both spellings must be of the same syllable and begin with a consonant that can be doubled,
    // because the loop below builds っ by repeating the first letter of each. Where a syllable has
    // no second spelling listed, the same one stands in both columns.
    const char16_t* written;
    const char16_t* other;
  } syllables[] = {
      {u"ka", u"ca"},   {u"ga", u"ga"},     {u"si", u"shi"},    {u"zi", u"ji"},    {u"ta", u"ta"},
      {u"ti", u"chi"},  {u"tu", u"tsu"},    {u"da", u"da"},     {u"ha", u"ha"},    {u"hu", u"fu"},
      {u"ba", u"ba"},   {u"pa", u"pa"},     {u"ma", u"ma"},     {u"ya", u"ya"},    {u"ra", u"ra"},
      {u"wa", u"wa"},   {u"vu", u"vu"},     {u"kya", u"kilya"}, {u"sya", u"sha"},  {u"zya", u"ja"},
      {u"tya", u"cha"}, {u"pyu", u"pixyu"}, {u"fa", u"hwa"},    {u"thi", u"texi"}, {u"wi", u"whi"},
  };
  for (const auto& syllable : syllables) {
    const QString written = QString::fromUtf16(syllable.written);
    const QString other = QString::fromUtf16(syllable.other);
    SCOPED_TRACE(written.toStdString() + " / " + other.toStdString());
    // Repeats the first letter of the syllable to write っ: "ti" gives "atti" and "sya" gives
    // "assya". The leading "a" puts a complete kana before っ.
    const QString keys = u'a' + written.left(1) + written;  // あっ…
    EXPECT_TRUE(TypesWhole(keys, keys));
    // The doubled letter follows the spelling being typed, not the written one: "atti" is typed
    // "acchi", and "affa" is typed "ahhwa".
    EXPECT_TRUE(TypesWhole(keys, u'a' + other.left(1) + other));
    // A small tsu spelled out does not depend on what follows, so each of the four spellings must
    // work before each syllable, for example "axtuchi" for "atti".
    for (const char16_t* tsu : {u"xtu", u"ltu", u"xtsu", u"ltsu"}) {
      EXPECT_TRUE(TypesWhole(keys, u'a' + QString::fromUtf16(tsu) + other));
    }
    // "t" types っ before a spelling with "ch", or as a doubled t.
    EXPECT_EQ(TypesWhole(keys, QStringLiteral("at") + other),
              other.startsWith(u"ch") || other.startsWith(u't'));
    // Doubling a consonant the syllable cannot begin with is wrong.
    EXPECT_FALSE(TypesWhole(keys, QStringLiteral("aqq") + other));
  }
  // Before a vowel and before n only the small kana spellings type っ.
  EXPECT_TRUE(TypesWhole(QStringLiteral("xtua"), QStringLiteral("ltsua")));
  // The line before proves that "xtua" can be followed, so false here means the keys were refused:
  // a vowel cannot be doubled to make っ.
  EXPECT_FALSE(TypesWhole(QStringLiteral("xtua"), QStringLiteral("aa")));
  EXPECT_TRUE(TypesWhole(QStringLiteral("xtuna"), QStringLiteral("ltuna")));
  // Doubling n cannot stand for っ because "nn" is already ん, so っな has to be typed with a small
  // tsu spelled out.
  EXPECT_FALSE(TypesWhole(QStringLiteral("xtuna"), QStringLiteral("nna")));
}

TEST(SpellingFollower, KeysThatDoNotReadAsRomajiAreNotFollowed) {
  SpellingFollower follower;
  EXPECT_FALSE(follower.Start(QStringLiteral("windows xp")));
  // A failed Start() leaves the follower not following, which a caller can test before asking for
  // a line.
  EXPECT_FALSE(follower.Following());
  // Empty keys read as a valid list of no units, yet there is nothing to type, so Start() still
  // refuses them.
  EXPECT_FALSE(follower.Start(QString()));
  // The same object is used after two refusals, showing that a failed Start() does not block a
  // later one.
  EXPECT_TRUE(follower.Start(QStringLiteral("ka")));
  EXPECT_TRUE(follower.Following());
  EXPECT_EQ(follower.Remaining(), QStringLiteral("ka"));
}

TEST(SpellingFollower, StartingAgainForgetsTheKeysTypedBefore) {
  SpellingFollower follower;
  ASSERT_TRUE(follower.Start(QStringLiteral("sushi")));
  ASSERT_TRUE(follower.Accept(u's'));
  ASSERT_TRUE(follower.Accept(u'u'));
  // Starts over in the middle of the word, after す is complete, with the same keys, so any
  // position kept from before would show up as "shi" below.
  ASSERT_TRUE(follower.Start(QStringLiteral("sushi")));
  EXPECT_EQ(follower.Remaining(), QStringLiteral("sushi"));
  // "u" was right a moment ago as the second key, but the first unit is open again and has to
  // begin with "s".
  EXPECT_FALSE(follower.Accept(u'u'));
  EXPECT_FALSE(follower.Finished());
}

}  // namespace
}  // namespace romaflux
