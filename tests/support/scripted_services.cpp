/*
 * Replaces message boxes, timers, clock and randomness with queues and counters that a test sets
 * beforehand and reads afterwards. Scripted entries are used in the order they were added, and a
 * Yes/No box without a fitting answer throws instead of waiting.
 */
#include "tests/support/scripted_services.h"

#include <stdexcept>

namespace romaflux::testing {

void ScriptedTimer::Start() {
  if (!running_) ++starts_;
  running_ = true;
}

bool ScriptedTimer::Fire() const {
  if (!running_) return false;
  onFire_();
  return true;
}

const ScriptedTimer& Scripted(const Timer& timer) {
  const auto* scripted = dynamic_cast<const ScriptedTimer*>(&timer);
  if (scripted == nullptr) throw std::logic_error("not a timer of the scripted services");
  return *scripted;
}

MsgAnswer ScriptedServices::MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) {
  asked_.push_back({text, buttons, icon});
  if (!whileOpen_.empty()) {
    // The action leaves the queue before it runs, so a message box opened inside it takes the next
    // entry and not the same one again.
    auto action = std::move(whileOpen_.front());
    whileOpen_.pop_front();
    action();
  }
  if (buttons == MsgButtons::Ok) {
    // An OK box needs no script, but a scripted answer for it is consumed.
    if (!answers_.empty() && answers_.front() == MsgAnswer::Ok) answers_.pop_front();
    return MsgAnswer::Ok;
  }
  if (answers_.empty() || answers_.front() == MsgAnswer::Ok) {
    throw std::logic_error("unscripted Yes/No message box: " + text.toStdString());
  }
  const MsgAnswer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

std::unique_ptr<Timer> ScriptedServices::CreateTimer(int intervalMs, std::function<void()> onFire) {
  return std::make_unique<ScriptedTimer>(intervalMs, std::move(onFire));
}

void ScriptedServices::Randomize() {
  ++randomizeCalls_;
  // Seeding from the scripted clock makes the generated sequence repeat for equal clock values.
  random_.seed(clock_);
}

double ScriptedServices::Rnd() {
  if (!randoms_.empty()) {
    const double value = randoms_.front();
    randoms_.pop_front();
    return value;
  }
  // A 24-bit integer over 2^24 gives steps of 1/16777216, from 0 up to 16777215/16777216, so 1.0
  // is never generated.
  return std::uniform_int_distribution<int>(0, (1 << 24) - 1)(random_) / 16777216.0;
}

void ScriptedServices::ProcessEvents() {
  ++processEventsCalls_;
  if (onProcessEvents_) onProcessEvents_();
}

void ScriptedServices::SetBusyCursor(bool on) {
  busy_ = on;
  busyChanges_.push_back(on);
}

}  // namespace romaflux::testing
