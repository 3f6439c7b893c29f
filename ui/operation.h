// The play window: shows the question, the keys still to type, the time bar,
// combo and score, and wires its timers and key events to the session engine.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QWidget>

#include "core/finish.h"
#include "core/session.h"

namespace romaflux {

class KeyAssister;
class Services;
struct GameState;

class Operation final : public QWidget, public SessionHost, public FinishHost {
 public:
  // Created once per run; the engine variables outlive each opening.
  Operation(GameState& game, Services& services, KeyAssister& chart);
  ~Operation() override;

  // Shows the window (modeless) and runs its Load: status bar, session start.
  void Open();

  // Judges a character code exactly like a key press on this window.
  void RemoteInput(std::uint16_t charCode);

  // What the ranking finish opens: the result window.
  void SetEndDialogOpener(std::function<void()> open) { openEndDialog_ = std::move(open); }

  Session& Engine() { return session_; }

 private:
  GameState& game_;
  Services& services_;
  KeyAssister& chart_;
  Session session_;
  std::function<void()> openEndDialog_;
  // Implementation detail (controls, timers) is private to operation.cpp.
};

}  // namespace romaflux
