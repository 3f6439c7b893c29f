/*
 * Turns sums per kana into two ordered lists in three passes: figures for each kana typed often
 * enough, the median of their mean times, then scores and membership. The median needs the full
 * set of counted kana, so scoring cannot be folded into the first pass. Each list holds its own
 * copies, so a figure must be complete before it is pushed.
 */
#include "stats/kana_weakness.h"

#include <algorithm>
#include <cmath>

namespace romaflux {

SessionChoice WeaknessSessions(const std::optional<QString>& setTitle) {
  SessionChoice choice;
  choice.SetTitle = setTitle;
  choice.Newest = kWeaknessSessions;
  return choice;
}

KanaWeakness RankKana(const std::vector<KanaSum>& sums) {
  KanaWeakness ranked;
  std::vector<KanaFigure> counted;
  for (const KanaSum& sum : sums) {
    if (sum.Typed < kWeaknessLeastTyped) continue;
    KanaFigure kana;
    kana.Kana = sum.Kana;
    kana.Typed = sum.Typed;
    kana.Missed = sum.Missed;
    // MeanMs divides by this clamped count: Typed 20, Timed 25 and Ms 4000 give 200 ms, not 160.
    kana.Timed = std::clamp<std::int64_t>(sum.Timed, 0, sum.Typed);
    kana.MissRate = static_cast<double>(sum.Missed) / static_cast<double>(sum.Typed);
    if (kana.Timed > 0) kana.MeanMs = static_cast<double>(sum.Ms) / static_cast<double>(kana.Timed);
    counted.push_back(kana);
  }
  ranked.AnyCounted = !counted.empty();

  std::vector<double> means;
  for (const KanaFigure& kana : counted) {
    if (kana.HasTime()) means.push_back(kana.MeanMs);
  }
  double median = 0;
  if (!means.empty()) {
    std::sort(means.begin(), means.end());
    const std::size_t middle = means.size() / 2;
    median = means.size() % 2 ? means[middle] : (means[middle - 1] + means[middle]) / 2.0;
  }
  const auto timeTerm = [median](const KanaFigure& kana) {
    // With a median of 200 ms, a mean of 300 adds 0.05 and a mean of 100 takes off 0.05, so a fast
    // kana can score below its miss rate.
    return kana.HasTime() && median > 0 ? (kana.MeanMs / median - 1.0) / 10.0 : 0.0;
  };
  for (KanaFigure& kana : counted) {
    kana.Weakness = kana.MissRate + timeTerm(kana);
    const bool slower = kana.HasTime() && median > 0 && kana.MeanMs > median;
    if (kana.Missed > 0 || slower) ranked.Weak.push_back(kana);
    if (kana.HasTime()) ranked.Slow.push_back(kana);
  }

  // Weaknesses that differ only in their last bits (0.2 + 0.1 against 0.3) are equal.
  const auto rounded = [](double score) { return std::llround(score * 1e6); };
  std::sort(ranked.Weak.begin(), ranked.Weak.end(), [&](const KanaFigure& a, const KanaFigure& b) {
    // Rounding both sides keeps the order transitive, as std::sort requires; a test for "nearly
    // equal" would not.
    if (rounded(a.Weakness) != rounded(b.Weakness))
      return rounded(a.Weakness) > rounded(b.Weakness);
    if (a.MissRate != b.MissRate) return a.MissRate > b.MissRate;
    if (a.Typed != b.Typed) return a.Typed > b.Typed;
    return a.Kana < b.Kana;
  });
  std::sort(ranked.Slow.begin(), ranked.Slow.end(), [](const KanaFigure& a, const KanaFigure& b) {
    if (a.MeanMs != b.MeanMs) return a.MeanMs > b.MeanMs;
    if (a.Typed != b.Typed) return a.Typed > b.Typed;
    return a.Kana < b.Kana;
  });
  return ranked;
}

}  // namespace romaflux
