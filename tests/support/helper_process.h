// Runs tests/tools/save_helper, a small program that performs one file
// operation of the game and exits, so that tests can kill it in the middle,
// run it as another user, or run it under strace with injected errors.
// POSIX only; Available() tells whether the helper and its tools exist.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "core/errors.h"
#include "core/game_state.h"

namespace romaflux::testing {

// The distinct records and tables the helper can save, by variant number.
KeyPrefs PrefsVariant(unsigned variant);
std::array<RankEntry, 3> RankingVariant(unsigned variant);
// What whole-write writes: 40,000 bytes of one letter, so that a part of one
// shows, and more than one write call's worth on a slow disk.
std::string WholeFileVariant(unsigned variant);

// How a helper run ended.
struct HelperResult {
  bool killed = false;                     // ended by our SIGKILL (or any signal: see signal)
  int signal = 0;                          // the signal that ended it, 0 if it exited
  int exitCode = -1;                       // its status when it exited
  std::optional<ErrorNumber> errorNumber;  // the RuntimeError it reported, from its exit code
  std::string errorText;                   // what it wrote on stderr
  long long operationMicros = -1;          // how long the operation took, when it finished

  bool Succeeded() const { return signal == 0 && exitCode == 0; }
};

// The helper exits with this plus the number of a RuntimeError it met, so
// the number survives even when its writes to stderr are made to fail.
inline constexpr int kHelperErrorExitBase = 100;

class HelperProcess {
 public:
  // The helper's own arguments: operation, folder, then its variant if any.
  // prefix runs in front of it (strace ..., setpriv ...), may be empty. With
  // signalReady the helper reports, on a pipe of its own, when it is about to
  // operate and how long the operation took.
  HelperProcess(const std::vector<std::string>& prefix, const std::vector<std::string>& arguments,
                bool signalReady);
  ~HelperProcess();
  HelperProcess(const HelperProcess&) = delete;
  HelperProcess& operator=(const HelperProcess&) = delete;

  // Waits until the helper has started and is about to operate.
  void WaitUntilReady();
  void Kill();
  HelperResult Wait();

  static std::string HelperPath();
  // Whether a program (strace, setpriv) can be found on PATH.
  static bool ToolExists(const std::string& name);

 private:
  int pid_ = -1;
  int readyFd_ = -1;
  std::string errorFile_;
  bool waited_ = false;
};

// Runs the helper to its end, returning how it ended.
HelperResult RunHelper(const std::vector<std::string>& prefix,
                       const std::vector<std::string>& arguments);

std::string Native(const QString& path);

// Runs the helper once under strace and returns the invocation numbers
// (counted from 1, as strace's "when" counts) of those calls of `call` that
// touch `folder` or a file in it: the points worth failing. The sanitizers'
// own writes and the loading of libraries are thereby left alone.
std::vector<int> CallsOnFolder(const std::string& call, const std::vector<std::string>& arguments,
                               const std::string& folder, const std::string& log);

// strace in front of the helper, failing invocation `when` of `call` with
// `error` (an errno name such as "ENOSPC").
// Kills the helper with SIGKILL as it enters its when-th call of that kind,
// before the call runs.
std::vector<std::string> KillPrefix(const std::string& call, int when, const std::string& log);

std::vector<std::string> InjectPrefix(const std::string& call, const std::string& error, int when,
                                      const std::string& log);

// Runs as the unprivileged user nobody, without groups.
std::vector<std::string> NobodyPrefix();

// Microseconds slept, for kill-at-a-random-moment loops.
void SleepMicros(long micros);

}  // namespace romaflux::testing
