#include "tests/support/recording_host.h"

namespace romaflux::testing {

RecordingHost::RecordingHost()
    : countDown_(1000,
                 [this] {
                   if (session_) session_->OnCountDown();
                 }),
      gameTimer_(1,
                 [this] {
                   if (session_) session_->OnGameTimer();
                 }),
      comboTimer_(1000, [this] {
        if (session_) session_->OnComboTimer();
      }) {}

void RecordingHost::Wire(Session& session) {
  session_ = &session;
}

void RecordingHost::SetAssignmentWord(const QString& text) {
  word_ = text;
  log_.push_back(QStringLiteral("Word:") + text);
}

void RecordingHost::SetAssignmentKey(const QString& text) {
  key_ = text;
  log_.push_back(QStringLiteral("Key:") + text);
}

void RecordingHost::SetComboCounter(const QString& text) {
  combo_ = text;
  log_.push_back(QStringLiteral("Combo:") + text);
}

void RecordingHost::SetScoreShower(const QString& text) {
  score_ = text;
  log_.push_back(QStringLiteral("Score:") + text);
}

void RecordingHost::SetTimeProgress(int value) {
  progress_ = value;
  log_.push_back(QStringLiteral("Progress:") + QString::number(value));
}

void RecordingHost::SetMouiiEnabled(bool enabled) {
  mouii_ = enabled;
  log_.push_back(QStringLiteral("Mouii:") + QString::number(enabled ? 1 : 0));
}

void RecordingHost::RecieveKey(const QString& nextChar) {
  chartKey_ = nextChar;
  log_.push_back(QStringLiteral("ChartKey:") + nextChar);
}

void RecordingHost::RecieveShift(Bool16 shiftOn) {
  chartShift_ = shiftOn;
  log_.push_back(QStringLiteral("ChartShift:") + QString::number(shiftOn));
}

void RecordingHost::FinishSession() {
  ++finishes_;
  log_.push_back(QStringLiteral("FinishSession"));
  if (onFinish_) onFinish_();
}

void RecordingHost::ShowEndDialog() {
  ++endDialogs_;
  log_.push_back(QStringLiteral("ShowEndDialog"));
}

void RecordingHost::ClosePlayWindow() {
  ++closes_;
  log_.push_back(QStringLiteral("ClosePlayWindow"));
}

}  // namespace romaflux::testing
