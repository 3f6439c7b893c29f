/*
 * Checks that a reset clears a session's results but not its clock, and that the highest question
 * index follows the list's size within the signed 16-bit range.
 */
#include "core/game_state.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "tests/support/error_of.h"

namespace romaflux {
namespace {

TEST(SessionCounters, ResetClearsEveryCounterAndTheGiveUpButKeepsTheClock) {
  SessionCounters counters;
  // Each field gets a value other than its cleared one, so that a field Reset forgets shows up
  // below.
  counters.Combo = 5;
  counters.Score = -40.0f;
  counters.TicksLeft = 1777;  // mid-session: no default value
  counters.MaxCombo = 12;
  counters.TypedKeys = 300;
  counters.CorrectKeys = 250;
  counters.TicksAtGiveUp = 1500;
  counters.GaveUp = kTrue;
  counters.Reset();
  EXPECT_EQ(counters.Combo, 0);
  EXPECT_EQ(counters.Score, 0.0f);
  EXPECT_EQ(counters.MaxCombo, 0);
  EXPECT_EQ(counters.TypedKeys, 0);
  EXPECT_EQ(counters.CorrectKeys, 0);
  EXPECT_EQ(counters.TicksAtGiveUp, 0);
  EXPECT_EQ(counters.GaveUp, kFalse);
  // The session clock is set when a countdown starts, not here.
  EXPECT_EQ(counters.TicksLeft, 1777);
  counters.TicksLeft = 2400;
  counters.Reset();
  EXPECT_EQ(counters.TicksLeft, 2400);
}

TEST(QuestionSet, TheUpperIndexFollowsTheQuestionsHeld) {
  QuestionSet set;
  EXPECT_EQ(set.QuestionUpper(), -1);
  set.Questions.resize(2);
  EXPECT_EQ(set.QuestionUpper(), 1);
  // The index is the size less one: 32768 questions reach 32767, the top of the range, and one
  // more must raise an overflow instead of wrapping to a negative index.
  set.Questions.resize(32768);
  EXPECT_EQ(set.QuestionUpper(), 32767);
  set.Questions.resize(32769);
  EXPECT_EQ(testing::ErrorOf([&] { (void)set.QuestionUpper(); }), ErrorNumber::kOverflow);
}

}  // namespace
}  // namespace romaflux
