// A recording stand-in for the play window: it keeps what the engine last put
// in each display slot, logs every call in order, owns three scripted timers
// that drive the session they are wired to, and counts the finish's calls.
#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/finish.h"
#include "core/session.h"
#include "tests/support/scripted_services.h"

namespace romaflux::testing {

class RecordingHost final : public SessionHost, public FinishHost {
 public:
  RecordingHost();

  // Fires of the timers call the matching On* operation of this session.
  void Wire(Session& session);
  // What FinishSession does besides being counted (for example the real finish).
  void OnFinish(std::function<void()> action) { onFinish_ = std::move(action); }

  ScriptedTimer& CountDownTimer() { return countDown_; }
  ScriptedTimer& GameTimerTimer() { return gameTimer_; }
  ScriptedTimer& ComboTimerTimer() { return comboTimer_; }

  // The display as the engine last set it; the initial texts of the window.
  const QString& Word() const { return word_; }
  const QString& Key() const { return key_; }
  const QString& ComboShown() const { return combo_; }
  const QString& ScoreShown() const { return score_; }
  int Progress() const { return progress_; }
  bool MouiiEnabled() const { return mouii_; }
  const QString& ChartKey() const { return chartKey_; }
  Bool16 ChartShift() const { return chartShift_; }

  // Every call, as "Slot:value" ("Word:...", "Key:...", "Combo:...", "Score:...",
  // "Progress:...", "Mouii:1", "ChartKey:...", "ChartShift:-1", "FinishSession",
  // "ShowEndDialog", "ClosePlayWindow").
  const QStringList& Log() const { return log_; }
  void ClearLog() { log_.clear(); }

  int Finishes() const { return finishes_; }
  int EndDialogs() const { return endDialogs_; }
  int Closes() const { return closes_; }

  // SessionHost
  void SetAssignmentWord(const QString& text) override;
  void SetAssignmentKey(const QString& text) override;
  void SetComboCounter(const QString& text) override;
  void SetScoreShower(const QString& text) override;
  void SetTimeProgress(int value) override;
  void SetMouiiEnabled(bool enabled) override;
  void RecieveKey(const QString& nextChar) override;
  void RecieveShift(Bool16 shiftOn) override;
  Timer& CountDown() override { return countDown_; }
  Timer& GameTimer() override { return gameTimer_; }
  Timer& ComboTimer() override { return comboTimer_; }
  void FinishSession() override;

  // FinishHost
  void ShowEndDialog() override;
  void ClosePlayWindow() override;

 private:
  Session* session_ = nullptr;
  ScriptedTimer countDown_;
  ScriptedTimer gameTimer_;
  ScriptedTimer comboTimer_;
  std::function<void()> onFinish_;
  QString word_ = QStringLiteral(u"お題は最大２０文字程度でお願い");
  QString key_ = QStringLiteral(u"入力せよ！！");
  QString combo_ = QStringLiteral("0");
  QString score_ = QStringLiteral("00000000");
  int progress_ = 0;
  bool mouii_ = false;
  QString chartKey_;
  Bool16 chartShift_ = kFalse;
  QStringList log_;
  int finishes_ = 0;
  int endDialogs_ = 0;
  int closes_ = 0;
};

}  // namespace romaflux::testing
