// The play window: shows the question, the keys still to type, the time bar,
// combo and score, and wires its timers and key events to the session engine.
// Key preview: every key-down, character and key-up reaches the engine before
// any control; the focus stays on the inert Dummy button, so no typed
// character can press the give-up button.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QWidget>

#include "core/finish.h"
#include "core/session.h"
#include "ui/frame_placement.h"

class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;

namespace romaflux {

class KeyAssister;
class Services;
class Timer;
struct GameState;

// The GameTimer interval. Ticks are counted from the clock, so the interval
// only bounds how late a due tick is noticed. Measured here: a 1 ms timer
// costs about 4% of a core, 16 ms about 0.5%, and keeps every tick within
// about 20 ms of its due time.
inline constexpr int kGameTimerIntervalMs = 16;

class Operation final : public QWidget, public SessionHost, public FinishHost {
 public:
  // Created once per run; the engine variables outlive each opening.
  Operation(GameState& game, Services& services, KeyAssister& chart);
  ~Operation() override;

  // Shows the window (modeless) and runs its Load: controls back to their
  // initial properties, status bar, session start, CountDown running.
  void Open();

  // Judges a character code exactly like a key press on this window.
  void RemoteInput(std::uint16_t charCode);

  // What the ranking finish opens: the result window.
  void SetEndDialogOpener(std::function<void()> open) { openEndDialog_ = std::move(open); }

  Session& Engine() { return session_; }
  // Centres the window on the screen at each opening, once framed.
  const FramePlacement& Placement() const { return placement_; }

  // SessionHost
  void SetAssignmentWord(const QString& text) override;
  void SetAssignmentKey(const QString& text) override;
  void SetComboCounter(const QString& text) override;
  void SetScoreShower(const QString& text) override;
  void SetTimeProgress(int value) override;
  void SetMouiiEnabled(bool enabled) override;
  void RecieveKey(const QString& nextChar) override;
  void RecieveShift(Bool16 shiftOn) override;
  Timer& CountDown() override { return *countDown_; }
  Timer& GameTimer() override { return *gameTimer_; }
  Timer& ComboTimer() override { return *comboTimer_; }
  void FinishSession() override;

  // FinishHost
  void ShowEndDialog() override;
  void ClosePlayWindow() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void ResetControls();
  void CentreOnScreen();
  void OnGameTimerEvent();
  void HandleKey(QKeyEvent* event);

  GameState& game_;
  Services& services_;
  KeyAssister& chart_;
  Session session_;
  std::function<void()> openEndDialog_;

  std::unique_ptr<Timer> countDown_;
  std::unique_ptr<Timer> gameTimer_;
  std::unique_ptr<Timer> comboTimer_;
  bool closeQuestionOpen_ = false;  // no tick counts while it is asked
  FramePlacement placement_{this};

  QLabel* assignmentWord_ = nullptr;
  QLabel* assignmentKey_ = nullptr;
  QLabel* labels_[3] = {};
  QProgressBar* timeProgress_ = nullptr;
  QPushButton* mouii_ = nullptr;
  QLabel* comboCounter_ = nullptr;
  QLabel* scoreShower_ = nullptr;
  QPushButton* dummy_ = nullptr;
  QWidget* sBar_ = nullptr;
  QLabel* panels_[2] = {};
};

// The character codes a key press types: one per UTF-16 code unit of its
// text, the yen sign read as the backslash that a Japanese keyboard's yen key
// types. Shift alone types nothing.
std::vector<std::uint16_t> TypedCodes(const QString& text);

}  // namespace romaflux
