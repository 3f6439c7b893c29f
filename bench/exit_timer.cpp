// Starts the game, leads it to an end as a player would, and reports how long
// the process lived on after that end: from the moment its last window was
// closed (gone from the window manager's list) or its quit was chosen, to
// the moment the process was gone.
//   exit_timer WAY PROGRAM
// WAY is one of
//   close        the mode selection window's close box
//   quit         the mode selection window's 終了
//   game-close   a ranking game given up before its first key (a result that
//                does not place, so no question is asked), then the result
//                window's close box
//   game-quit    the same game, then the result window's 終了
// Prints the milliseconds; a program that does not start, does not show the
// expected window or does not end within a minute is reported, with exit
// status 1. The game must run in a folder of its own: a game ends by saving.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include <X11/keysym.h>

#include "tests/support/x_display.h"

namespace {

using Clock = std::chrono::steady_clock;
using romaflux::testing::XSession;
using romaflux::testing::XWindowId;

constexpr auto kLimit = std::chrono::seconds(60);
constexpr int kPixelsPerTwip = 15;  // at the 96 DPI of tools/display.sh

pid_t game = 0;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "exit_timer: %s\n", why.c_str());
  if (game > 0) {
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
  }
  std::exit(1);
}

void Sleep(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool Ended() {
  return waitpid(game, nullptr, WNOHANG) == game;
}

// Polls until done or the limit; a game that ended meanwhile is a failure.
void WaitFor(const std::function<bool()>& done, const std::string& what) {
  const auto start = Clock::now();
  while (!done()) {
    if (Ended()) {
      game = 0;
      Fail("the game ended while waiting for " + what);
    }
    if (Clock::now() - start > kLimit) Fail("no " + what + " within a minute");
    Sleep(5);
  }
}

// The game's window of this title, once managed and active.
XWindowId Window(XSession& x, const std::string& title) {
  XWindowId found = 0;
  WaitFor(
      [&] {
        const auto windows = x.ClientsTitled(title);
        found = windows.empty() ? 0 : windows.front();
        if (found != 0 && x.ActiveWindow() != found) x.RequestActivate(found);
        return found != 0 && x.ActiveWindow() == found && x.FrameRect(found).has_value();
      },
      "window \"" + title + "\"");
  Sleep(100);  // mapped and active; let it settle as a player's eye would
  return found;
}

void ClickTwips(XSession& x, XWindowId window, int left, int top, int width, int height) {
  const auto client = x.ClientRect(window);
  x.Click(client.x + (left + width / 2) / kPixelsPerTwip,
          client.y + (top + height / 2) / kPixelsPerTwip);
}

bool Listed(XSession& x, XWindowId window) {
  for (const XWindowId client : x.Clients()) {
    if (client == window) return true;
  }
  return false;
}

// Plays to the result window: ranking mode, a name, give up at once, the two
// boxes of the finish.
XWindowId PlayToTheResult(XSession& x) {
  Window(x, "Romaflux - モード選択");
  x.Tap(XK_Return);
  const XWindowId options = Window(x, "Romaflux - スタートオプション");
  ClickTwips(x, options, 720, 1320, 4335, 270);  // the name box
  Sleep(100);
  x.Type("p");
  x.Tap(XK_Return);
  const XWindowId play = Window(x, "Romaflux");
  Sleep(4500);                                // the countdown
  ClickTwips(x, play, 3120, 1200, 615, 555);  // もういい
  Window(x, "RX");
  x.Tap(XK_Return);  // the score
  Sleep(200);
  Window(x, "RX");
  x.Tap(XK_Return);  // the verdict
  return Window(x, "Romaflux - ランキング");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: exit_timer close|quit|game-close|game-quit PROGRAM\n");
    return 2;
  }
  const std::string way = argv[1];
  if (way != "close" && way != "quit" && way != "game-close" && way != "game-quit") {
    std::fprintf(stderr, "exit_timer: no way %s\n", way.c_str());
    return 2;
  }
  XSession::IgnoreErrors();
  XSession x;

  game = fork();
  if (game < 0) Fail(std::string("cannot start ") + argv[2] + ": " + std::strerror(errno));
  if (game == 0) {
    execl(argv[2], argv[2], static_cast<char*>(nullptr));
    std::fprintf(stderr, "exit_timer: cannot run %s: %s\n", argv[2], std::strerror(errno));
    _exit(127);
  }

  // The end: when the last window left the manager's list, or, for a quit
  // button, when it was clicked.
  Clock::time_point end;
  if (way == "close") {
    const XWindowId sel = Window(x, "Romaflux - モード選択");
    x.RequestClose(sel);
    WaitFor([&] { return !Listed(x, sel); }, "close of the mode selection window");
    end = Clock::now();
  } else if (way == "quit") {
    const XWindowId sel = Window(x, "Romaflux - モード選択");
    ClickTwips(x, sel, 3120, 1440, 1215, 375);
    end = Clock::now();
  } else if (way == "game-close") {
    const XWindowId result = PlayToTheResult(x);
    x.RequestClose(result);
    WaitFor([&] { return !Listed(x, result); }, "close of the result window");
    end = Clock::now();
  } else {
    const XWindowId result = PlayToTheResult(x);
    // Clicked: its access key Alt+Q would add the 100 ms press animation Qt
    // shows for a button pressed by key before it acts.
    ClickTwips(x, result, 3120, 2880, 1695, 375);
    end = Clock::now();
  }

  for (;;) {
    if (Ended()) break;
    if (Clock::now() - end > kLimit) Fail("the game did not end within a minute");
    Sleep(1);
  }
  const auto gone = Clock::now();
  std::printf("%.1f\n", std::chrono::duration<double, std::milli>(gone - end).count());
  return 0;
}
