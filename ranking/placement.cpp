#include "ranking/placement.h"

#include <utility>

#include "core/errors.h"
#include "core/game_state.h"
#include "core/number_parse.h"

namespace romaflux {

namespace {

// A float score and an int32 are both exact as doubles, so the comparison
// is exact; a tie in score and combo does not beat.
bool Beats(const GameState& game, const RankEntry& entry) {
  const double score = game.Counters.Score;
  const double entryScore = entry.Score;
  if (score != entryScore) return score > entryScore;
  return std::int32_t{game.Counters.MaxCombo} > entry.MaxCombo;
}

std::int32_t StoredScore(float score) {
  return CheckedNarrow<std::int32_t>(RoundHalfEven(score));
}

}  // namespace

std::uint8_t PlaceResult(GameState& game) {
  auto& table = game.Ranking;
  // Nested in this order only: a hand-edited, unsorted table is not sorted.
  std::uint8_t place = 0;
  if (!Beats(game, table[2])) {
    place = 0;
  } else if (!Beats(game, table[1])) {
    place = 3;
  } else if (!Beats(game, table[0])) {
    place = 2;
  } else {
    place = 1;
  }
  if (place == 0) return 0;

  RankEntry entry{game.PlayerName, StoredScore(game.Counters.Score), game.Counters.MaxCombo};
  switch (place) {
    case 1:
      table[2] = table[1];
      table[1] = table[0];
      table[0] = std::move(entry);
      break;
    case 2:
      table[2] = table[1];
      table[1] = std::move(entry);
      break;
    default:
      table[2] = std::move(entry);
      break;
  }
  return place;
}

}  // namespace romaflux
