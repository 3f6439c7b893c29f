/*
 * Pins how a finished game enters the three-row ranking table. Each case sets a table, a score and
 * a combo in a GameState, lets PlaceResult change the table in place, and checks both the returned
 * place and all three rows. A return of 0 means the result did not place and the table is
 * unchanged. The remaining tests cover comparison at the limit of float precision and a score too
 * large to store.
 */
#include "ranking/placement.h"

#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/game_state.h"
#include "tests/ranking/rank_print.h"

namespace romaflux {
namespace {

const RankEntry kDefault{QStringLiteral(u"No Entry"), 0, 0};

struct PlacementCase {
  // GoogleTest finds this friend through the argument's type, so a failure shows the case name
  // instead of raw bytes.
  friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  std::array<RankEntry, 3> before;
  float score;
  std::int16_t maxCombo;
  std::uint8_t place;
  std::array<RankEntry, 3> after;  // the new entry is named "new"
};

const RankEntry kA{QStringLiteral(u"A"), 300, 40};
const RankEntry kB{QStringLiteral(u"B"), 200, 30};
const RankEntry kC{QStringLiteral(u"C"), 100, 20};

RankEntry New(std::int32_t score, std::int32_t combo) {
  return {QStringLiteral(u"new"), score, combo};
}

// A higher score beats an entry, and on equal scores only a strictly higher combo does. The
// comparison uses the unrounded score: 100.25 beats 100 even with combo 0, though it is stored as
// 100. In the unsorted table 300, 100, 200, a score of 250 beats 200, then 100, and stops at 300.
// It takes second place, 100 moves down to third and 200 drops out.
const PlacementCase kCases[] = {
    {"ZeroPointsZeroComboOnTheDefaultTableDoesNotPlace",
     {kDefault, kDefault, kDefault},
     0.0f,
     0,
     0,
     {kDefault, kDefault, kDefault}},
    {"ZeroPointsWithComboTakesFirstAndDropsTheOldThird",
     {kDefault, kDefault, kDefault},
     0.0f,
     3,
     1,
     {New(0, 3), kDefault, kDefault}},
    {"ATieWithTheThirdDoesNotPlace", {kA, kB, kC}, 100.0f, 20, 0, {kA, kB, kC}},
    {"HigherComboOnTheThirdsScoreTakesThird", {kA, kB, kC}, 100.0f, 21, 3, {kA, kB, New(100, 21)}},
    {"EqualScoreToSecondWithHigherComboTakesSecond",
     {kA, kB, kC},
     200.0f,
     31,
     2,
     {kA, New(200, 31), kB}},
    {"EqualScoreToSecondWithLowerComboTakesThird",
     {kA, kB, kC},
     200.0f,
     29,
     3,
     {kA, kB, New(200, 29)}},
    {"BeatingTheFirstTakesFirst", {kA, kB, kC}, 301.0f, 0, 1, {New(301, 0), kA, kB}},
    {"ANegativeScoreNeverBeatsZero",
     {kDefault, kDefault, kDefault},
     -10.0f,
     999,
     0,
     {kDefault, kDefault, kDefault}},
    {"AFractionAboveTheEntryBeatsItThoughItRoundsToATie",
     {kA, kB, kC},
     100.25f,
     0,
     3,
     {kA, kB, New(100, 0)}},
    {"TheStoredScoreRoundsHalvesToEven", {kA, kB, kC}, 2.5f + 100.0f, 0, 3, {kA, kB, New(102, 0)}},
    {"TheStoredScoreRoundsOddHalvesUp", {kA, kB, kC}, 103.5f, 0, 3, {kA, kB, New(104, 0)}},
    // Hand-edited, unsorted table: the nested tests still run third, second,
    // first, and nothing is re-sorted.
    {"AnUnsortedTableIsNotResorted", {kA, kC, kB}, 250.0f, 0, 2, {kA, New(250, 0), kC}},
    {"AnUnsortedTableStopsAtTheFirstEntryNotBeaten",
     {kB, kC, kA},
     301.0f,
     0,
     1,
     {New(301, 0), kB, kC}},
};

class PlaceResultTable : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlaceResultTable, PlacesAndMovesWholeEntries) {
  const PlacementCase& c = GetParam();
  GameState game;
  game.Ranking = c.before;
  game.Counters.Score = c.score;
  game.Counters.MaxCombo = c.maxCombo;
  game.PlayerName = QStringLiteral(u"new");
  EXPECT_EQ(PlaceResult(game), c.place);
  EXPECT_EQ(game.Ranking, c.after);
}

INSTANTIATE_TEST_SUITE_P(Placement, PlaceResultTable, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(PlaceResult, TheScoreIsComparedAsTheExactFloat) {
  // 16777217 is not a float; the session's 16777216.0f must not beat an entry of 16777217.
  GameState game;
  game.Ranking = {RankEntry{"x", 16777217, 0}, RankEntry{"y", 16777217, 0},
                  RankEntry{"z", 16777217, 0}};
  game.Counters.Score = 16777216.0f;
  // The combo makes the test sensitive. If 16777217 were converted to float it would become
  // 16777216, the scores would tie, and 5 against 0 would win first place.
  game.Counters.MaxCombo = 5;
  EXPECT_EQ(PlaceResult(game), 0);
}

TEST(PlaceResult, AScoreOutsideThe32BitRangeIsAnOverflowAndLeavesTheTable) {
  GameState game;
  game.Ranking = {kA, kB, kC};
  // 3000000000 beats every row but exceeds 2147483647, so the error must come before any row has
  // moved.
  game.Counters.Score = 3.0e9f;
  try {
    PlaceResult(game);
    FAIL() << "no overflow";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Number(), ErrorNumber::kOverflow);
  }
  EXPECT_EQ(game.Ranking, (std::array<RankEntry, 3>{kA, kB, kC}));
}

}  // namespace
}  // namespace romaflux
