// The toolkit services every part of the game relies on: message boxes,
// timers, the millisecond clock, the wall clock, random numbers, the beep, ending the program
// and the program and data folders. The Qt implementation lives in ui/; tests script a
// fake of their own, so nothing in core touches a real clock or window.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include <QDateTime>
#include <QString>

namespace romaflux {

class RuntimeError;

// YesNo: Yes is the default, and only the buttons answer. YesNoDefaultNo,
// for a question whose Yes cannot be undone: No is the default, and Escape
// or the close box answer No.
enum class MsgButtons { Ok, YesNo, YesNoDefaultNo };
enum class MsgIcon { None, Critical, Question, Warning, Information };
enum class MsgAnswer { Ok, Yes, No };

// A window timer. Start on a stopped timer begins a full interval, so Stop
// then Start restarts it; Start on a running timer changes nothing.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual bool IsRunning() const = 0;
};

class Services {
 public:
  virtual ~Services() = default;

  // A modal box titled "RX". Timers keep firing while it is open.
  virtual MsgAnswer MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) = 0;

  // onFire runs on the UI thread at each expiry while the timer runs.
  virtual std::unique_ptr<Timer> CreateTimer(int intervalMs, std::function<void()> onFire) = 0;

  // Milliseconds since system start, wrapping at 2^32.
  virtual std::uint32_t TickCount() = 0;

  // The wall clock, in UTC: when a session was played, for its history.
  virtual QDateTime CurrentUtc() = 0;

  // Seeds the random source from the clock; Rnd then returns 0 <= r < 1.
  virtual void Randomize() = 0;
  virtual double Rnd() = 0;

  virtual void Beep() = 0;

  // Lets pending window events run (inside a long task), all but the
  // player's input, which waits for the task's end.
  virtual void ProcessEvents() = 0;

  // The busy (hourglass) cursor on or off.
  virtual void SetBusyCursor(bool on) = 0;

  // The folder holding the program and the question sets it reads, no
  // trailing separator.
  virtual QString ProgramFolder() = 0;

  // The folder where the game writes its own files (key settings, ranking):
  // the program folder when the player can write there, so a copied folder
  // keeps everything together; otherwise a folder of the player's own,
  // created when needed. No trailing separator.
  virtual QString DataFolder() = 0;

  // The player's own folder (the system's per-user application data folder),
  // whether or not the game writes there; empty when the system names none.
  // Asking never creates it.
  virtual QString PlayerFolder() = 0;

  // Ends the program at once; no further window events run.
  [[noreturn]] virtual void EndProgram(int status) = 0;
};

// The plain error report: the numbered line on stderr and in a critical
// message box.
void ReportRuntimeError(Services& services, const RuntimeError& error);

// The report, then the end of the program with a non-zero status.
[[noreturn]] void ReportRuntimeErrorAndEnd(Services& services, const RuntimeError& error);

// The same for whatever was thrown: a RuntimeError as itself, a failed
// allocation as error 7, anything else as error 51, so that no exception
// ends the program without a report.
[[noreturn]] void ReportExceptionAndEnd(Services& services, std::exception_ptr thrown);

}  // namespace romaflux
