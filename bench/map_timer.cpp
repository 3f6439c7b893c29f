// Starts a program and reports how long it took from the exec to the first
// window mapped on the X display, then its resident memory once shown.
//   map_timer SETTLE_MS PROGRAM [ARG...]
// Prints "<milliseconds> <resident KiB> <CPU milliseconds until mapped>"; the
// program is then ended. A program that cannot be run, ends before it maps a
// window or maps none within a minute is reported, with exit status 1.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include <dirent.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

namespace {

constexpr auto kMapLimit = std::chrono::seconds(60);

long ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// CPU time of every thread so far, from the scheduler's own accounting: less
// disturbed by a busy machine than the wall time.
double CpuMs(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  double total = 0;
  if (DIR* dir = opendir(tasks.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
      double ns = 0;
      if (stat >> ns) total += ns / 1e6;
    }
    closedir(dir);
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: map_timer SETTLE_MS PROGRAM [ARG...]\n");
    return 2;
  }
  const int settleMs = std::atoi(argv[1]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "map_timer: no display\n");
    return 1;
  }
  // Every window mapped at the top level (a window manager's frame included)
  // shows up as a MapNotify on the root window.
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, True);

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) {
    std::fprintf(stderr, "map_timer: cannot start %s: %s\n", argv[2], std::strerror(errno));
    XCloseDisplay(display);
    return 1;
  }
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    std::fprintf(stderr, "map_timer: cannot run %s: %s\n", argv[2], std::strerror(errno));
    _exit(127);
  }
  // Waits on the connection with a timeout rather than in XNextEvent, so
  // that a program which never maps a window does not hang the benchmark.
  for (;;) {
    bool shown = false;
    while (!shown && XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      shown = event.type == MapNotify;
    }
    if (shown) break;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      if (WIFEXITED(status)) {
        std::fprintf(stderr, "map_timer: %s exited with status %d before mapping a window\n",
                     argv[2], WEXITSTATUS(status));
      } else {
        std::fprintf(stderr, "map_timer: %s ended by signal %d before mapping a window\n", argv[2],
                     WIFSIGNALED(status) ? WTERMSIG(status) : 0);
      }
      XCloseDisplay(display);
      return 1;
    }
    if (std::chrono::steady_clock::now() - start > kMapLimit) {
      std::fprintf(stderr, "map_timer: %s mapped no window within %lld s\n", argv[2],
                   static_cast<long long>(kMapLimit.count()));
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      XCloseDisplay(display);
      return 1;
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, 20);
  }
  const auto mapped = std::chrono::steady_clock::now();
  const double cpu = CpuMs(pid);

  std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
  const long rss = ResidentKiB(pid);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  XCloseDisplay(display);
  std::printf("%.1f %ld %.1f\n",
              std::chrono::duration<double, std::milli>(mapped - start).count(), rss, cpu);
  return 0;
}
