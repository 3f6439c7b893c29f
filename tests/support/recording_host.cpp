/*
 * Stores what the engine shows and counts the finish's calls.
 */
#include "tests/support/recording_host.h"

namespace romaflux::testing {

RecordingHost::RecordingHost() {
  initial_.AssignmentWord = QStringLiteral(u"お題は最大２０文字程度でお願い");
  initial_.AssignmentKey = QStringLiteral(u"入力せよ！！");
  initial_.ComboCounter = QStringLiteral("0");
  initial_.ScoreShower = QStringLiteral("00000000");
}

void RecordingHost::ClearViews() {
  // Shown keeps its answer after the views are cleared.
  if (!views_.empty()) initial_ = views_.back();
  views_.clear();
}

void RecordingHost::FinishSession() {
  ++finishes_;
  // Copied first, since the action may push further views.
  atFinish_ = Shown();
  if (onFinish_) onFinish_();
}

void RecordingHost::ClosePlayWindow() {
  ++closes_;
  closedAfterEndDialog_ = endDialogs_ > 0;
}

}  // namespace romaflux::testing
