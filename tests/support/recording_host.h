// A recording stand-in for the play window: it keeps every display view the
// engine pushed and every session the finish recorded, and counts the
// finish's calls. SessionTimers reaches the scripted timers a session made
// through ScriptedServices; PlayingSession holds a session with all it needs.
#pragma once

#include <functional>
#include <vector>

#include <QString>

#include "core/finish.h"
#include "core/game_state.h"
#include "core/session.h"
#include "core/session_log.h"
#include "tests/support/scripted_services.h"

namespace romaflux::testing {

class RecordingHost final : public SessionHost, public FinishHost {
 public:
  RecordingHost();

  // What FinishSession does besides being counted (for example the real finish).
  void OnFinish(std::function<void()> action) { onFinish_ = std::move(action); }

  // The display as last pushed; before any push, the window's initial texts.
  const SessionDisplay& Shown() const { return views_.empty() ? initial_ : views_.back(); }
  const QString& Word() const { return Shown().AssignmentWord; }
  const QString& Key() const { return Shown().AssignmentKey; }
  const QString& ComboShown() const { return Shown().ComboCounter; }
  const QString& ScoreShown() const { return Shown().ScoreShower; }
  int Progress() const { return Shown().TimeProgress; }
  bool MouiiEnabled() const { return Shown().MouiiEnabled; }
  const QString& ChartKey() const { return Shown().ChartKey; }

  // Every view pushed since the last ClearViews, oldest first.
  const std::vector<SessionDisplay>& Views() const { return views_; }
  void ClearViews();

  int Finishes() const { return finishes_; }
  // The display as it stood when the last finish began.
  const SessionDisplay& ShownAtFinish() const { return atFinish_; }
  int EndDialogs() const { return endDialogs_; }
  int Closes() const { return closes_; }
  // Whether the result window had opened when the play window was closed.
  bool ClosedAfterEndDialog() const { return closedAfterEndDialog_; }

  // SessionHost
  void Show(const SessionDisplay& view) override { views_.push_back(view); }
  void FinishSession() override;

  // FinishHost
  void ShowEndDialog() override { ++endDialogs_; }
  void ClosePlayWindow() override;
  void RecordSession(const SessionRecord& record) override { records_.push_back(record); }
  void ReturnToModeSelection() override { ++returns_; }

  // Every session the finish recorded, oldest first.
  const std::vector<SessionRecord>& Records() const { return records_; }
  int Returns() const { return returns_; }

 private:
  std::vector<SessionRecord> records_;
  std::function<void()> onFinish_;
  SessionDisplay initial_;
  std::vector<SessionDisplay> views_;
  SessionDisplay atFinish_;
  int finishes_ = 0;
  int returns_ = 0;
  int endDialogs_ = 0;
  int closes_ = 0;
  bool closedAfterEndDialog_ = false;
};

// The three timers of a session that tests fire, as the scripted services made them.
class SessionTimers {
 public:
  explicit SessionTimers(const Session& session) : session_(session) {}
  const ScriptedTimer& CountDown() const { return Scripted(session_.CountDown()); }
  const ScriptedTimer& GameTimer() const { return Scripted(session_.GameTimer()); }
  const ScriptedTimer& ComboTimer() const { return Scripted(session_.ComboTimer()); }

 private:
  const Session& session_;
};

// A session with its game, services and host, for tests that type keys.
struct PlayingSession {
  // Starts the session and runs its countdown to the first question.
  void Play() {
    session.OnSessionStart();
    for (int step = 0; step < 4; ++step) timers.CountDown().Fire();
  }
  GameState game;
  ScriptedServices services;
  RecordingHost host;
  Session session{game, services, host};
  SessionTimers timers{session};
};

}  // namespace romaflux::testing
