// A scripted stand-in for the toolkit services: message boxes answered from a
// queue and recorded, a settable 32-bit clock, counted beeps, timers fired by
// hand, a seeded random source, and EndProgram as an exception.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include <QDateTime>
#include <QString>

#include "core/services.h"

namespace romaflux::testing {

// Thrown by ScriptedServices::EndProgram; tests catch it where the real
// program would have ended.
struct ProgramEnded {
  int status;
};

struct AskedMessage {
  QString text;
  MsgButtons buttons;
  MsgIcon icon;
};

class ScriptedTimer final : public Timer {
 public:
  ScriptedTimer(int intervalMs, std::function<void()> onFire)
      : interval_(intervalMs), onFire_(std::move(onFire)) {}
  void Start() override;
  void Stop() override { running_ = false; }
  bool IsRunning() const override { return running_; }

  // Delivers one timer event if the timer runs; returns whether it did.
  bool Fire() const;
  int Interval() const { return interval_; }
  int Starts() const { return starts_; }  // stopped-to-running transitions

 private:
  int interval_;
  std::function<void()> onFire_;
  bool running_ = false;
  int starts_ = 0;
};

// A timer that ScriptedServices made, seen through its interface.
const ScriptedTimer& Scripted(const Timer& timer);

class ScriptedServices final : public Services {
 public:
  // Message boxes
  void Answer(MsgAnswer answer) { answers_.push_back(answer); }
  // Runs while a box is "open", as the nested event loop would run events.
  void WhileBoxOpen(std::function<void()> action) { whileOpen_.push_back(std::move(action)); }
  const std::vector<AskedMessage>& Asked() const { return asked_; }

  // Clock
  void SetClock(std::uint32_t ms) { clock_ = ms; }
  void Advance(std::uint32_t ms) { clock_ += ms; }  // wraps like the real counter
  // The wall clock stands still unless set.
  void SetUtc(const QDateTime& utc) { utc_ = utc; }

  // Random: a fixed sequence when given, else a seeded generator.
  void ScriptRandom(std::vector<double> values) { randoms_.assign(values.begin(), values.end()); }
  int RandomizeCalls() const { return randomizeCalls_; }

  int Beeps() const { return beeps_; }
  int ProcessEventsCalls() const { return processEventsCalls_; }
  void OnProcessEvents(std::function<void()> action) { onProcessEvents_ = std::move(action); }
  const std::vector<bool>& BusyCursorChanges() const { return busyChanges_; }
  bool BusyCursor() const { return busy_; }

  void SetProgramFolder(const QString& folder) { folder_ = folder; }
  // Until set, the game writes in the program folder, as it does when the
  // player may write there.
  void SetDataFolder(const QString& folder) { dataFolder_ = folder; }
  // Until set, the player's folder is the data folder when that was set
  // apart from the program folder, as with the real services; else none.
  void SetPlayerFolder(const QString& folder) { playerFolder_ = folder; }

  // Services
  MsgAnswer MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) override;
  std::unique_ptr<Timer> CreateTimer(int intervalMs, std::function<void()> onFire) override;
  std::uint32_t TickCount() override { return clock_; }
  QDateTime CurrentUtc() override { return utc_; }
  void Randomize() override;
  double Rnd() override;
  void Beep() override { ++beeps_; }
  void ProcessEvents() override;
  void SetBusyCursor(bool on) override;
  QString ProgramFolder() override { return folder_; }
  QString DataFolder() override { return dataFolder_.isNull() ? folder_ : dataFolder_; }
  QString PlayerFolder() override { return playerFolder_.isNull() ? dataFolder_ : playerFolder_; }
  [[noreturn]] void EndProgram(int status) override { throw ProgramEnded{status}; }

 private:
  std::deque<MsgAnswer> answers_;
  std::deque<std::function<void()>> whileOpen_;
  std::vector<AskedMessage> asked_;
  std::uint32_t clock_ = 1;
  QDateTime utc_ = QDateTime(QDate(2026, 12, 20), QTime(10, 0), Qt::UTC);
  std::deque<double> randoms_;
  std::mt19937 random_{12345};
  int randomizeCalls_ = 0;
  int beeps_ = 0;
  int processEventsCalls_ = 0;
  std::function<void()> onProcessEvents_;
  std::vector<bool> busyChanges_;
  bool busy_ = false;
  QString folder_;
  QString dataFolder_;
  QString playerFolder_;
};

}  // namespace romaflux::testing
