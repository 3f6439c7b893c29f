// The Qt implementation of the toolkit services.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <random>

#include "core/services.h"

class QWidget;

namespace romaflux {

class QtServices final : public Services {
 public:
  MsgAnswer MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) override;
  std::unique_ptr<Timer> CreateTimer(int intervalMs, std::function<void()> onFire) override;
  std::uint32_t TickCount() override;
  QDateTime CurrentUtc() override;
  void Randomize() override;
  double Rnd() override;
  void Beep() override;
  void ProcessEvents() override;
  void SetBusyCursor(bool on) override;
  QString ProgramFolder() override;
  QString DataFolder() override;
  QString PlayerFolder() override;
  [[noreturn]] void EndProgram(int status) override;

  // The game window a message box belongs to, asked at each box: centred on
  // it, and kept with it by the window system. Unset or null: the window in
  // front of the application (its modal one, else its active one), if any.
  void SetBoxParent(std::function<QWidget*()> parent) { boxParent_ = std::move(parent); }

 private:
  QWidget* BoxParent() const;
  QString ResolveDataFolder();

  std::mt19937 random_;
  bool busy_ = false;
  bool overrideSet_ = false;
  // Decided (and made) at the first call, so one run keeps its files in one
  // place.
  std::optional<QString> dataFolder_;
  std::function<QWidget*()> boxParent_;
};

}  // namespace romaflux
