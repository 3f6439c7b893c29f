// The one weakness rule: which kana a player is weak at, for the statistics
// window's 苦手なかな and 遅いかな lists and for the drill (drill/ uses it),
// so that the lists, the targets line and the drill always agree.
//
// Counted are the kWeaknessSessions newest sessions in view, and in them the
// kana typed at least kWeaknessLeastTyped times. A kana's mean time is over
// its units with a time (core/session_log.h); the median is of the counted
// kana that have one. A counted kana is weak when it was missed at least once,
// or its mean time is above that median. Its weakness is
//   miss rate + (mean time / median - 1) / 10
// (no time term without a time or a median): twice the median weighs as much
// as missing one unit in ten. The weak kana go weakest first; equal
// weaknesses (to six decimals) by the higher miss rate, then by more units
// typed, then by the kana's code points. The slow list is every counted kana
// with a time, the longest mean time first, then more units typed, then kana.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QString>

#include "history/history_reader.h"

namespace romaflux {

inline constexpr int kWeaknessSessions = 20;
inline constexpr std::int64_t kWeaknessLeastTyped = 15;

struct KanaFigure {
  QString Kana;
  std::int64_t Typed = 0;
  std::int64_t Missed = 0;
  std::int64_t Timed = 0;  // units with a time
  double MissRate = 0;     // units with a wrong key over units typed, 0 to 1
  double MeanMs = 0;       // mean time of a timed unit; 0 without one
  double Weakness = 0;     // the score above

  bool HasTime() const { return Timed > 0; }
};

struct KanaWeakness {
  std::vector<KanaFigure> Weak;  // every weak kana, weakest first
  std::vector<KanaFigure> Slow;  // every counted kana with a time, slowest first
  bool AnyCounted = false;       // some kana was typed often enough to count
};

// The sessions the rule counts: the newest of those of setTitle (none: of all).
SessionChoice WeaknessSessions(const std::optional<QString>& setTitle);

// The rule over sums per kana of the counted sessions.
KanaWeakness RankKana(const std::vector<KanaSum>& sums);

}  // namespace romaflux
