/*
 * Runs a helper program in a process of its own and reports how it ended, so that it can be killed
 * or made to fail midway without taking the test down. The constructor spawns the child with its
 * stderr in a temporary file; WaitUntilReady may then block on a pipe, and Wait reaps the child
 * and reads pipe and file into a HelperResult. The prefix functions put strace or setpriv in front
 * of the helper's command line. The variant functions compute test data from a number alone, so
 * the same number gives the same data again. On Windows the constructor throws.
 */
#include "tests/support/helper_process.h"

#include <stdexcept>

#include <QFile>
#include <QStandardPaths>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;
#endif

namespace romaflux::testing {

KeyPrefs PrefsVariant(unsigned variant) {
  KeyPrefs prefs;
  // A spread of patterns: each variant differs from its neighbours in many
  // fields, and odd variants carry the non-standard True value 1.
  const unsigned bits = (variant * 2654435761u) >> 10;
  for (int k = 0; k < kKeyPrefCount; ++k) {
    const bool on = ((bits >> k) & 1u) != 0;
    prefs.*kKeyPrefFields[static_cast<size_t>(k)] =
        on ? static_cast<Bool16>(variant % 2 == 1 ? 1 : -1) : kFalse;
  }
  return prefs;
}

// The scores fall by 1000 from place to place and share v, so the table stays in order. Variant 8
// gives 選手8 x with 9008 and 308 first, and 選手8 xxx with 7008 and 288 third.
std::array<RankEntry, 3> RankingVariant(unsigned variant) {
  std::array<RankEntry, 3> table;
  for (int place = 0; place < 3; ++place) {
    const int v = static_cast<int>(variant % 1000);
    // Names of different lengths, so an old file and a new one never match
    // in size, and Japanese text, so the code page is on the path.
    table[static_cast<size_t>(place)].Name =
        QStringLiteral(u"選手%1 %2").arg(v).arg(QString(v % 7 + place, QLatin1Char('x')));
    table[static_cast<size_t>(place)].Score = 9000 - 1000 * place + v;
    table[static_cast<size_t>(place)].MaxCombo = 300 - 10 * place + v % 50;
  }
  return table;
}

// One repeated letter, so a file mixed from two neighbouring variants shows it; variant 100 gives
// 40003 times w.
std::string WholeFileVariant(unsigned variant) {
  return std::string(40000 + variant % 97, static_cast<char>('a' + variant % 26));
}

std::string Native(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

#ifndef _WIN32

std::string HelperProcess::HelperPath() {
  return ROMAFLUX_SAVE_HELPER;
}

bool HelperProcess::ToolExists(const std::string& name) {
  return !QStandardPaths::findExecutable(QString::fromStdString(name)).isEmpty();
}

HelperProcess::HelperProcess(const std::vector<std::string>& prefix,
                             const std::vector<std::string>& arguments, bool signalReady) {
  std::vector<std::string> argv = prefix;
  argv.push_back(HelperPath());
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // These point into argv, which must neither change nor die before the spawn; the null ends the
  // list.
  std::vector<char*> raw;
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);

  char name[] = "/tmp/romaflux_helper_stderr_XXXXXX";
  const int errFd = mkstemp(name);
  if (errFd < 0) throw std::runtime_error("helper: no stderr file");
  errorFile_ = name;

  int ready[2] = {-1, -1};
  if (signalReady && pipe(ready) != 0) throw std::runtime_error("helper: pipe");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, errFd, 2);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (signalReady) {
    posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
  }
  const int rc = posix_spawnp(&pid_, raw[0], &actions, nullptr, raw.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(errFd);
  if (signalReady) {
    // The parent gives up its write end, or the read to the end of the pipe in Wait would never
    // finish.
    close(ready[1]);
    readyFd_ = ready[0];
  }
  if (rc != 0) {
    pid_ = -1;
    throw std::runtime_error("helper: cannot start " + argv[0]);
  }
}

HelperProcess::~HelperProcess() {
  // A child nobody waited for is killed and reaped here; after Wait its pid may belong to another
  // process and must not be signalled.
  if (!waited_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (readyFd_ >= 0) close(readyFd_);
  if (!errorFile_.empty()) unlink(errorFile_.c_str());
}

void HelperProcess::WaitUntilReady() {
  char byte = 0;
  // Needs signalReady. A helper that dies first closes the pipe, so read returns 0 and this throws
  // instead of hanging.
  if (readyFd_ < 0 || read(readyFd_, &byte, 1) != 1 || byte != 'r') {
    throw std::runtime_error("helper: never became ready");
  }
}

void HelperProcess::Kill() {
  kill(pid_, SIGKILL);
}

HelperResult HelperProcess::Wait() {
  HelperResult result;
  int status = 0;
  if (waitpid(pid_, &status, 0) != pid_) throw std::runtime_error("helper: waitpid");
  waited_ = true;
  if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
    result.killed = true;
  } else if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
    // Exit codes from kHelperErrorExitBase to 99 above it carry an error number: base + 5 is error
    // 5.
    if (result.exitCode >= kHelperErrorExitBase && result.exitCode < kHelperErrorExitBase + 100) {
      result.errorNumber = static_cast<ErrorNumber>(result.exitCode - kHelperErrorExitBase);
    }
  }
  if (readyFd_ >= 0) {
    std::string rest;
    char buffer[64];
    ssize_t n = 0;
    while ((n = read(readyFd_, buffer, sizeof buffer)) > 0) rest.append(buffer, buffer + n);
    // The helper's time follows a d, so d1234 gives 1234; an r that was not read before is passed
    // over.
    const size_t done = rest.find('d');
    if (done != std::string::npos) result.operationMicros = std::atoll(rest.c_str() + done + 1);
  }
  std::ifstream err(errorFile_);
  std::stringstream text;
  text << err.rdbuf();
  result.errorText = text.str();
  return result;
}

#else

std::string HelperProcess::HelperPath() {
  return {};
}
bool HelperProcess::ToolExists(const std::string&) {
  return false;
}
HelperProcess::HelperProcess(const std::vector<std::string>&, const std::vector<std::string>&,
                             bool) {
  throw std::runtime_error("helper processes need POSIX");
}
HelperProcess::~HelperProcess() = default;
void HelperProcess::WaitUntilReady() {}
void HelperProcess::Kill() {}
HelperResult HelperProcess::Wait() {
  return {};
}

#endif

namespace {

// LeakSanitizer cannot run under ptrace; the helper's other checks stay on.
std::vector<std::string> StraceBase(const std::string& log) {
  // With -y strace prints the path behind each file descriptor, which CallsOnFolder needs to find
  // the folder in calls that take only a descriptor.
  return {"env", "ASAN_OPTIONS=detect_leaks=0:halt_on_error=1", "strace", "-f", "-qq", "-y", "-o",
          log};
}

}  // namespace

// Returns the 1-based places, among the calls of this name in one traced run, of those that
// mention the folder: with three calls and the folder in the last two, 2 and 3. Such a number fits
// the when of InjectPrefix and KillPrefix.
std::vector<int> CallsOnFolder(const std::string& call, const std::vector<std::string>& arguments,
                               const std::string& folder, const std::string& log) {
  std::vector<std::string> prefix = StraceBase(log);
  prefix.insert(prefix.end(), {"-e", "trace=" + call});
  const HelperResult result = RunHelper(prefix, arguments);
  if (!result.Succeeded())
    throw std::runtime_error("helper failed under strace: " + result.errorText);
  QFile file(QString::fromStdString(log));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("no strace log");
  std::vector<int> indices;
  int index = 0;
  const QByteArray name = QByteArray::fromStdString(call) + "(";
  while (!file.atEnd()) {
    const QByteArray line = file.readLine();
    if (!line.contains(name)) continue;
    ++index;
    if (line.contains(QByteArray::fromStdString(folder))) indices.push_back(index);
  }
  return indices;
}

std::vector<std::string> InjectPrefix(const std::string& call, const std::string& error, int when,
                                      const std::string& log) {
  std::vector<std::string> prefix = StraceBase(log);
  prefix.insert(prefix.end(),
                {"-e", "trace=" + call, "-e",
                 "inject=" + call + ":error=" + error + ":when=" + std::to_string(when)});
  return prefix;
}

std::vector<std::string> KillPrefix(const std::string& call, int when, const std::string& log) {
  std::vector<std::string> prefix = StraceBase(log);
  prefix.insert(prefix.end(), {"-e", "trace=" + call, "-e",
                               "inject=" + call + ":signal=SIGKILL:when=" + std::to_string(when)});
  return prefix;
}

// Changing ids takes root; the final -- ends setpriv's own options before the helper's path
// follows.
std::vector<std::string> NobodyPrefix() {
  return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
}

void SleepMicros(long micros) {
#ifndef _WIN32
  // useconds_t is unsigned, so a negative time would become a very long sleep.
  if (micros > 0) usleep(static_cast<useconds_t>(micros));
#endif
}

HelperResult RunHelper(const std::vector<std::string>& prefix,
                       const std::vector<std::string>& arguments) {
  HelperProcess process(prefix, arguments, false);
  return process.Wait();
}

}  // namespace romaflux::testing
