// The finish of a session: its three statistics, then the custom summary with
// its offer of another session, or the ranking path's score and verdict boxes
// followed by the ranking result window.
#pragma once

#include <QString>

namespace romaflux {

struct SessionRecord;

class Services;
class Session;
struct GameState;

// What the finish needs from the play window beyond the engine's host.
class FinishHost {
 public:
  virtual ~FinishHost() = default;
  virtual void ShowEndDialog() = 0;    // the ranking result window, modeless
  virtual void ClosePlayWindow() = 0;  // TicksLeft is 0, so no question is asked
  // The session that ended, for the history; called once per session, before
  // any box of the finish, so that the custom summary's No loses nothing.
  virtual void RecordSession(const SessionRecord& record) = 0;
  // With the return option: the mode selection window again, and this
  // window closed.
  virtual void ReturnToModeSelection() = 0;
};

// CorrectRate, KeysPerSecond and KeysPerMinute of the session just ended.
void ComputeStatistics(GameState& game);

// The three statistics as the summary and the result window write them. A
// statistic without a value (no key typed, or given up before the first tick)
// shows "---" where its number would stand, e.g. "--- %".
QString KeysPerSecondText(const GameState& game);
QString KeysPerMinuteText(const GameState& game);
QString CorrectRateText(const GameState& game);

QString CustomSummaryText(const GameState& game);
QString RankingScoreText(const GameState& game);
QString ChooseVerdict(const GameState& game);

// Runs after the ending tick stopped GameTimer. The session is recorded
// first, in both modes. Custom mode: the summary;
// Yes resets and restarts the countdown, No ends the program (with the
// return option, leads back to the mode selection window). Ranking mode:
// score box, verdict box, result window, play window closed.
void FinishSession(GameState& game, Session& session, Services& services, FinishHost& host);

}  // namespace romaflux
