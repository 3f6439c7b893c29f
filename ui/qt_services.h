// The Qt implementation of the toolkit services.
#pragma once

#include <random>

#include "core/services.h"

namespace romaflux {

class QtServices final : public Services {
 public:
  MsgAnswer MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) override;
  std::unique_ptr<Timer> CreateTimer(int intervalMs, std::function<void()> onFire) override;
  std::uint32_t TickCount() override;
  void Randomize() override;
  double Rnd() override;
  void Beep() override;
  void ProcessEvents() override;
  void SetBusyCursor(bool on) override;
  QString ProgramFolder() override;
  [[noreturn]] void EndProgram(int status) override;

 private:
  std::mt19937 random_;
  bool busy_ = false;
};

}  // namespace romaflux
