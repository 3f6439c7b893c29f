// The play window: shows the question, the keys still to type, the time bar,
// combo and score, and wires its timers and key events to the session engine.
// With the reading line on (GameSettings) a line of kana stands between the
// question and the keys, and the window is taller by that row.
// Key preview: every key-down, character and key-up reaches the engine before
// any control; the focus stays on the inert Dummy button, so no typed
// character can press the give-up button.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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
class PartsLabel;
class Services;
struct GameState;

class Operation final : public QWidget, public SessionHost, public FinishHost {
 public:
  // Created once per run; the engine variables outlive each opening.
  Operation(GameState& game, Services& services, KeyAssister& chart);
  ~Operation() override;

  // Shows the window (modeless) and runs its Load: controls back to their
  // initial properties, status bar, session start, CountDown running.
  void Open();

  // Judges a character code exactly like a key press on this window: Escape
  // (code 27) pauses or resumes the session.
  void RemoteInput(std::uint16_t charCode);
  // Takes a key-down or key-up of another window (the chart) exactly as this
  // window's own: Shift held, characters, Escape, and the key going up.
  void RemoteKey(QKeyEvent* event);

  // What the ranking finish opens: the result window.
  void SetEndDialogOpener(std::function<void()> open) { openEndDialog_ = std::move(open); }
  // Where each finished session goes: the history.
  void SetSessionRecorder(std::function<void(const SessionRecord&)> record) {
    recordSession_ = std::move(record);
  }
  // What the return option opens instead of ending the program.
  void SetModeSelectionOpener(std::function<void()> open) { openModeSelection_ = std::move(open); }

  // Where the window system does not let the game place its windows, the
  // keyboard chart is drawn inside this window, below the controls, and the
  // window grows around it; null undocks it. The chart stays the caller's.
  void DockChart(KeyAssister* chart);

  Session& Engine() { return session_; }
  // Centres the window on the screen at each opening, once framed.
  const FramePlacement& Placement() const { return placement_; }

  // SessionHost
  void Show(const SessionDisplay& view) override;
  void FinishSession() override;

  // FinishHost
  void ShowEndDialog() override;
  void ClosePlayWindow() override;
  void RecordSession(const SessionRecord& record) override;
  void ReturnToModeSelection() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void BuildQuestionLines();
  void BuildTimeAndScoreRows();
  void BuildStatusBar();
  void LayOut(bool readingLine);
  // The window's size: the controls, and below them the docked chart.
  void FitAroundBody();
  void ResetControls();
  void CentreOnScreen();
  void HandleKey(QKeyEvent* event);
  void TakeCode(std::uint16_t code);
  // closeEvent's work, run so that nothing it throws leaves the handler.
  void OnCloseAsked(QCloseEvent* event);

  GameState& game_;
  Services& services_;
  KeyAssister& chart_;
  Session session_;
  std::function<void()> openEndDialog_;
  std::function<void(const SessionRecord&)> recordSession_;
  std::function<void()> openModeSelection_;

  FramePlacement placement_{this};

  // Every control; the window is its size unless a chart is docked.
  QWidget* body_ = nullptr;
  KeyAssister* docked_ = nullptr;
  QLabel* assignmentWord_ = nullptr;
  PartsLabel* readingLine_ = nullptr;
  PartsLabel* assignmentKey_ = nullptr;
  QLabel* labels_[3] = {};
  QProgressBar* timeProgress_ = nullptr;
  QPushButton* mouii_ = nullptr;
  QLabel* comboCounter_ = nullptr;
  QLabel* scoreShower_ = nullptr;
  QPushButton* dummy_ = nullptr;
  QWidget* sBar_ = nullptr;
  QLabel* panels_[2] = {};
  // The view the controls show, so that a view pushed again unchanged (a key
  // going up, a tick that moves no bar) costs nothing; none after the
  // controls were reset.
  std::optional<SessionDisplay> shown_;
};

// The character codes a key press types: one per UTF-16 code unit of its
// text, the yen sign read as the backslash that a Japanese keyboard's yen key
// types. Shift alone types nothing.
std::vector<std::uint16_t> TypedCodes(const QString& text);

}  // namespace romaflux
