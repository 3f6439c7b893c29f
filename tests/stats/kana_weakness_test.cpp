// The one weakness rule over small histories of per-kana sums: which kana are
// weak, in what order, and the slow list, as the 苦手なかな list, the targets
// line and the drill all take them.
#include "stats/kana_weakness.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QStringList>

namespace romaflux {
namespace {

// typed, missed, the mean time of a timed unit, and how many had a time
// (all of them unless told).
KanaSum Kana(const char* kana, std::int64_t typed, std::int64_t missed, std::int64_t meanMs,
             std::int64_t timed = -1) {
  if (timed < 0) timed = typed;
  return {QString::fromUtf8(kana), typed, missed, meanMs * timed, timed};
}

std::string Names(const std::vector<KanaFigure>& kana) {
  QStringList names;
  for (const KanaFigure& k : kana) names << k.Kana;
  return names.join(u' ').toStdString();
}

TEST(KanaWeakness, OnlyMissedOrSlowerThanTheMedianIsWeak) {
  const struct {
    const char* name;
    std::vector<KanaSum> sums;
    const char* weak;  // weakest first
    const char* slow;  // slowest first
  } kCases[] = {
      // あ, か and て were never missed and no slower than the rest.
      {"only っ and し missed",
       {Kana("あ", 30, 0, 200), Kana("か", 30, 0, 200), Kana("て", 30, 0, 200),
        Kana("っ", 30, 6, 200), Kana("し", 30, 3, 200)},
       "っ し",
       "あ か し っ て"},
      {"never missed but slower than the median",
       {Kana("あ", 30, 0, 100), Kana("か", 30, 0, 200), Kana("さ", 30, 0, 400)},
       "さ",
       "さ か あ"},
      // The median of 100, 200, 300, 400 is 250: さ is missed yet faster
      // (0.1 - 0.02), た is slower only (0.06).
      {"a miss weighs as twice the median time does",
       {Kana("か", 20, 0, 100), Kana("さ", 20, 2, 200), Kana("た", 20, 0, 400),
        Kana("な", 20, 0, 300)},
       "さ た な",
       "た な さ か"},
      // A first key of a word, or one after a rest, counts for misses only:
      // ゆ has no time at all, so it is weak only by its misses, and not slow.
      {"untimed units count for misses only",
       {Kana("か", 20, 0, 200), Kana("さ", 20, 0, 200), Kana("ゆ", 20, 0, 0, 0),
        Kana("よ", 20, 1, 0, 0)},
       "よ",
       "か さ"},
      {"fewer than 15 typed do not count",
       {Kana("か", 15, 1, 200), Kana("さ", 14, 14, 900), Kana("た", 15, 0, 200)},
       "か",
       "か た"},
      // Equal weakness: the higher miss rate, then more typed, then kana.
      {"ties",
       {Kana("ほ", 20, 2, 200), Kana("め", 20, 2, 400), Kana("む", 20, 4, 200),
        Kana("ぬ", 40, 8, 200), Kana("へ", 20, 2, 200), Kana("か", 40, 0, 200),
        Kana("き", 40, 0, 200)},
       "ぬ む め へ ほ",
       "め か き ぬ へ ほ む"},
      {"nothing weak", {Kana("か", 20, 0, 200), Kana("さ", 20, 0, 200)}, "", "か さ"},
      {"nothing counted", {Kana("か", 3, 3, 900)}, "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const KanaWeakness ranked = RankKana(c.sums);
    EXPECT_EQ(Names(ranked.Weak), c.weak);
    EXPECT_EQ(Names(ranked.Slow), c.slow);
    EXPECT_EQ(ranked.AnyCounted, std::string(c.name) != "nothing counted");
  }
}

TEST(KanaWeakness, TheScoreIsMissRateAndTenthsOfTimeOverTheMedian) {
  const KanaWeakness ranked = RankKana({Kana("か", 20, 0, 100), Kana("さ", 20, 0, 300),
                                        Kana("た", 20, 10, 200), Kana("な", 20, 5, 400)});
  ASSERT_EQ(ranked.Weak.size(), 3u);
  EXPECT_EQ(ranked.Weak[0].Kana, "た");
  EXPECT_DOUBLE_EQ(ranked.Weak[0].Weakness, 0.5 + (200.0 / 250 - 1) / 10);
  EXPECT_EQ(ranked.Weak[1].Kana, "な");
  EXPECT_DOUBLE_EQ(ranked.Weak[1].Weakness, 0.25 + (400.0 / 250 - 1) / 10);
  EXPECT_EQ(ranked.Weak[2].Kana, "さ");
  EXPECT_DOUBLE_EQ(ranked.Weak[2].MeanMs, 300.0);
  EXPECT_DOUBLE_EQ(ranked.Weak[2].MissRate, 0.0);
}

TEST(KanaWeakness, CountsTheNewestTwentySessionsInView) {
  const SessionChoice all = WeaknessSessions(std::nullopt);
  EXPECT_EQ(all.Newest, 20);
  EXPECT_FALSE(all.SetTitle.has_value());
  EXPECT_EQ(WeaknessSessions(QStringLiteral(u"あ行")).SetTitle, QStringLiteral(u"あ行"));
}

}  // namespace
}  // namespace romaflux
