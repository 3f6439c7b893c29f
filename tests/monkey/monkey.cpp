// The whole game under random play on a real X display: seeded keys, clicks
// and waits sent through XTEST to a copy of the program folder, with the
// game killed (SIGKILL) from time to time and started again on the same
// folder. After every run: no sanitizer report, an exit the game chose or our
// kill, and every file the game keeps loads (or is absent) and is its old
// bytes or a whole new file, and the session history passes integrity_check
// with every session whole. A watchdog pings the game's windows through the
// window manager's protocol and calls a run hung when they stop answering.
// Every third run plays on a second copy of the folder on a small tmpfs that
// the monkey fills before the run, leaving a random few pages free (where
// mounting is not permitted those runs are left out, and the report says
// so): there a run may also end with error 61, the numbered report of a
// ranking or key file that found no room, and the same checks follow.
//
//   romaflux_monkey --program DIR/romaflux [--minutes N] [--seed S]
//                   [--lsan-suppressions FILE] [--keep] [--verbose]
//
// Run it on a display with a window manager (tools/display.sh). The same seed
// gives the same stream of decisions; what they meet depends on timing.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/errors.h"
#include "core/game_state.h"
#include "drill/drill.h"
#include "history/history.h"
#include "prefs/game_settings.h"
#include "prefs/key_prefs_file.h"
#include "questions/question_loader.h"
#include "questions/question_writer.h"
#include "ranking/ranking_files.h"
#include "tests/support/game_folder_checks.h"
#include "tests/support/history_checks.h"
#include "tests/support/history_file.h"
#include "tests/support/scratch_mount.h"
#include "tests/support/x_display.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using romaflux::testing::kNoEntryBlock;
using romaflux::testing::XSession;
using romaflux::testing::XWindowId;

namespace {

struct Options {
  fs::path program;
  fs::path lsanSuppressions;
  double minutes = 2.0;
  std::uint64_t seed = 1;
  bool keep = false;
  bool verbose = false;  // a line per run
};

[[noreturn]] void Usage(const char* why) {
  std::fprintf(stderr,
               "romaflux_monkey: %s\nusage: romaflux_monkey --program PATH [--minutes N] "
               "[--seed S] [--lsan-suppressions FILE] [--keep] [--verbose]\n",
               why);
  std::exit(2);
}

Options ReadOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(("no value after " + arg).c_str());
      return argv[++i];
    };
    if (arg == "--program") {
      options.program = value();
    } else if (arg == "--minutes") {
      options.minutes = std::stod(value());
    } else if (arg == "--seed") {
      options.seed = std::stoull(value());
    } else if (arg == "--lsan-suppressions") {
      options.lsanSuppressions = value();
    } else if (arg == "--keep") {
      options.keep = true;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else {
      Usage(("unknown option " + arg).c_str());
    }
  }
  if (options.program.empty()) Usage("--program is required");
  return options;
}

void Sleep(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---------------------------------------------------------------------------
// The files the game keeps, and what each may hold after a run.

const char* const kRankFiles[] = {"RX1.LK", "RX2.LK", "RX3.LK"};

std::string KeyPrefsName() {
  return romaflux::kKeyPrefsFileName.toString().toStdString();
}
std::string SettingsName() {
  return romaflux::kGameSettingsFileName.toString().toStdString();
}

// The history and the files SQLite keeps beside it while it is open (left
// by a kill); the history itself is checked through SQLite, not by bytes.
bool IsHistoryFile(const std::string& name) {
  const std::string history = romaflux::kHistoryFileName;
  return name == history || name == history + "-wal" || name == history + "-shm" ||
         name == history + "-journal";
}

using Snapshot = std::map<std::string, std::string>;  // name -> bytes, present files only

// The monkey's own file on the small disk, which takes up the room.
const char kFiller[] = ".monkey-filler";

Snapshot TakeSnapshot(const fs::path& folder) {
  Snapshot files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().filename() == kFiller) continue;
    if (auto bytes = ReadFile(entry.path())) files[entry.path().filename().string()] = *bytes;
  }
  return files;
}

// Empty when bytes are a whole file the game could have written.
std::string CheckKeyPrefs(const std::string& bytes) {
  // Created empty when missing; a save writes the whole 44-byte record in
  // one write, True as -1 and False as 0.
  if (bytes.empty()) return {};
  if (bytes.size() != static_cast<std::size_t>(romaflux::kKeyPrefsRecordSize)) {
    return "is " + std::to_string(bytes.size()) + " bytes long";
  }
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    if (bytes[i] != bytes[i + 1] || (bytes[i] != 0 && bytes[i] != '\xFF')) {
      return "holds a field that is neither True nor False at byte " + std::to_string(i);
    }
  }
  return {};
}

std::string CheckRankFile(const std::string& bytes, const std::optional<std::string>& old) {
  romaflux::RankEntry entry;
  try {
    entry = romaflux::ParseRankEntry(bytes);
  } catch (const romaflux::RuntimeError& error) {
    return "does not load (error " + std::to_string(romaflux::NumberOf(error.Number())) + ")";
  }
  // Written whole by a save, or created with the default block, or an old
  // file with the default block appended after it.
  if (romaflux::EncodeRankEntry(entry) == bytes) return {};
  if (old && bytes == *old + kNoEntryBlock) return {};
  return "is not a whole file a save or a load writes";
}

std::string DrillName() {
  return romaflux::kDrillFileName.toString().toStdString();
}

// The drill the game writes after a session: a whole set of its own form.
std::string CheckDrill(const std::string& bytes) {
  try {
    const romaflux::QuestionSet set = romaflux::ParseQuestionFile(bytes);
    if (set.QuestionTitle != romaflux::kDrillTitle ||
        !set.QuestionComment.endsWith(romaflux::kDrillCommentEnd)) {
      return "is not in the drill's form";
    }
    if (romaflux::QuestionFileBytes(set) != bytes) return "is not a whole file the drill writes";
  } catch (const romaflux::RuntimeError& error) {
    return "does not load: " + romaflux::RuntimeErrorReport(error).toStdString();
  }
  return {};
}

std::string CheckSettings(const std::string& bytes) {
  if (romaflux::GameSettingsText(romaflux::ParseGameSettings(bytes)) == bytes) return {};
  return "is not a whole file a save writes";
}

// Every problem with the folder after a run, one line each.
std::vector<std::string> CheckFiles(const Snapshot& before, const Snapshot& after,
                                    const std::vector<std::string>& programFiles) {
  std::vector<std::string> problems;
  for (const auto& [name, bytes] : after) {
    if (std::find(programFiles.begin(), programFiles.end(), name) != programFiles.end()) {
      if (before.at(name) != bytes) problems.push_back(name + " of the program changed");
      continue;
    }
    if (IsHistoryFile(name)) continue;
    const auto old = before.find(name);
    const std::optional<std::string> oldBytes =
        old == before.end() ? std::nullopt : std::optional<std::string>(old->second);
    if (oldBytes == bytes) continue;  // the old file, untouched
    std::string problem;
    if (name == KeyPrefsName()) {
      problem = CheckKeyPrefs(bytes);
    } else if (name == SettingsName()) {
      problem = CheckSettings(bytes);
    } else if (name == DrillName()) {
      problem = CheckDrill(bytes);
    } else if (std::find(std::begin(kRankFiles), std::end(kRankFiles), name) !=
               std::end(kRankFiles)) {
      problem = CheckRankFile(bytes, oldBytes);
    } else {
      problem = "was left behind";
    }
    if (!problem.empty()) problems.push_back(name + " " + problem);
  }
  for (const auto& [name, bytes] : before) {
    if (!after.count(name) && !IsHistoryFile(name)) problems.push_back(name + " vanished");
  }
  return problems;
}

// ---------------------------------------------------------------------------
// The game process.

struct Game {
  pid_t pid = -1;
  fs::path errorLog;
};

Game StartGame(const fs::path& folder, const fs::path& work, const Options& options, int run) {
  Game game;
  game.errorLog = work / ("run-" + std::to_string(run) + ".stderr");
  const std::string san = (work / "san").string();
  const std::string asan =
      "halt_on_error=1:abort_on_error=1:detect_leaks=1:log_path=" + san + "/asan:log_exe_name=0";
  const std::string ubsan = "halt_on_error=1:print_stacktrace=1:log_path=" + san + "/ubsan";
  std::string lsan = "print_suppressions=0";
  if (!options.lsanSuppressions.empty()) {
    lsan = "suppressions=" + fs::absolute(options.lsanSuppressions).string() + ":" + lsan;
  }
  const std::string home = (work / "home").string();
  const std::string program = (folder / options.program.filename()).string();
  std::fflush(nullptr);
  game.pid = fork();
  if (game.pid < 0) {
    std::perror("fork");
    std::exit(3);
  }
  if (game.pid == 0) {
    setpgid(0, 0);
    if (chdir(folder.c_str()) != 0) _exit(120);
    const int log = open(game.errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log >= 0) {
      dup2(log, 1);
      dup2(log, 2);
      close(log);
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("ASAN_OPTIONS", asan.c_str(), 1);
    setenv("UBSAN_OPTIONS", ubsan.c_str(), 1);
    setenv("LSAN_OPTIONS", lsan.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    unsetenv("QT_IM_MODULE");
    unsetenv("XMODIFIERS");
    unsetenv("SESSION_MANAGER");
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(121);
  }
  return game;
}

// ---------------------------------------------------------------------------
// The input.

const char kRomaji[] = "aiueoaiueokkssttnnhhmmyyrrwwggzzddbbppjjccffvlxq-";
const unsigned long kSpecialKeys[] = {XK_Tab,       XK_Return, XK_KP_Enter, XK_Escape, XK_space,
                                      XK_BackSpace, XK_Up,     XK_Down,     XK_Left,   XK_Right,
                                      XK_Home,      XK_End,    XK_Delete,   XK_F1,     XK_Menu};
const char kShortcutLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";

unsigned long LetterKeysym(char c) {
  return c == '-' ? XK_minus : static_cast<unsigned long>(static_cast<unsigned char>(c));
}

struct Stats {
  long events = 0;
  long games = 0;
  long kills = 0;
  long runs = 0;
  long longWaits = 0;
  long statsVisits = 0;  // openings of the statistics window
  long fullDiskRuns = 0;
  long diskFullEnds = 0;  // full-disk runs that ended with error 61
};

// A copy of the program folder where the game plays and writes; the one on
// the small disk comes with the disk.
struct Place {
  fs::path folder;
  std::vector<std::string> programFiles;
  romaflux::testing::ScratchMount* disk = nullptr;
};

// What one run met, for the report of a failure.
struct RunLog {
  std::deque<std::string> recent;  // the last actions
  void Add(std::string what) {
    recent.push_back(std::move(what));
    if (recent.size() > 40) recent.pop_front();
  }
};

class Monkey {
 public:
  Monkey(const Options& options, XSession& x) : options_(options), x_(x), random_(options.seed) {
    x_.EnsureKeyFor(XK_yen);
    deadline_ = Clock::now() +
                std::chrono::milliseconds(static_cast<long long>(options.minutes * 60'000.0));
    longWaitBudgetMs_ = static_cast<long long>(options.minutes * 60'000.0 * 0.3);
  }

  // Plays until the deadline or the first failure; returns the failure.
  std::optional<std::string> Play(const Place& own, const Place& small, const fs::path& work) {
    while (Clock::now() < deadline_) {
      const bool onDisk = small.disk != nullptr && stats_.runs % 3 == 2;
      const Place& place = onDisk ? small : own;
      const fs::path& folder = place.folder;
      const std::vector<std::string>& programFiles = place.programFiles;
      int freePages = 0;
      if (onDisk) {
        freePages = static_cast<int>(Draw() % 12);
        try {
          place.disk->Fill(QString::fromLatin1(kFiller), freePages);
        } catch (const std::runtime_error&) {
          freePages = 0;  // less room than that was left: the filler took it all
        }
        ++stats_.fullDiskRuns;
      }
      const Snapshot before = TakeSnapshot(folder);
      RunLog log;
      if (onDisk) log.Add("on the small disk, " + std::to_string(freePages) + " pages free");
      const Game game = StartGame(folder, work, options_, static_cast<int>(stats_.runs));
      ++stats_.runs;
      const RunEnd end = Drive(game, log);
      if (options_.verbose) {
        std::printf("run %ld ended (%s) after: %s\n", stats_.runs,
                    end.killed ? "killed" : ("status " + std::to_string(end.status)).c_str(),
                    log.recent.empty() ? "" : log.recent.back().c_str());
      }
      std::string failure = end.failure;
      if (failure.empty()) failure = CheckSanitizers(work);
      if (failure.empty() && !end.killed) {
        if (!WIFEXITED(end.status)) {
          failure = "the game ended by signal " + std::to_string(WTERMSIG(end.status));
        } else if (onDisk && WEXITSTATUS(end.status) == 1 && ReportsDiskFull(game)) {
          ++stats_.diskFullEnds;  // the numbered report of a file that found no room
        } else if (WEXITSTATUS(end.status) != 0) {
          failure = "the game ended with status " + std::to_string(WEXITSTATUS(end.status));
        }
      }
      if (failure.empty()) {
        auto problems = CheckFiles(before, TakeSnapshot(folder), programFiles);
        const fs::path history = folder / romaflux::kHistoryFileName;
        if (fs::exists(history)) {
          for (const auto& problem :
               romaflux::testing::HistoryProblems(QString::fromStdString(history.string()))) {
            problems.push_back(std::string(romaflux::kHistoryFileName) + " " + problem);
          }
        }
        for (const auto& problem : problems) failure += (failure.empty() ? "" : "; ") + problem;
      }
      if (!failure.empty()) {
        Report(failure, game, log, work);
        return failure;
      }
    }
    return std::nullopt;
  }

  const Stats& Totals() const { return stats_; }

 private:
  struct RunEnd {
    bool killed = false;  // by us: a planned kill, or the end of the time
    int status = 0;
    std::string failure;
  };

  std::uint64_t Draw() { return random_(); }

  // Waits ms while watching the game; false when it ended or hung.
  bool Watch(const Game& game, int ms, RunEnd& end) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    do {
      if (Ended(game, end)) return false;
      if (!Responds(game, end)) return false;
      Sleep(std::min(ms, 200));
    } while (Clock::now() < until);
    return true;
  }

  // The game's own windows: the window manager may show some of its own
  // (a prompt), which are not the game's to answer.
  std::vector<XWindowId> GameWindows(const Game& game) {
    std::vector<XWindowId> own;
    for (XWindowId w : x_.Clients()) {
      if (x_.Pid(w) == game.pid) own.push_back(w);
    }
    return own;
  }

  bool Ended(const Game& game, RunEnd& end) {
    int status = 0;
    if (waitpid(game.pid, &status, WNOHANG) != game.pid) return false;
    end.status = status;
    return true;
  }

  // The watchdog: the first listed window must answer a ping. A window that
  // went away meanwhile is no hang; a game without any window for a minute is.
  bool Responds(const Game& game, RunEnd& end) {
    if (Clock::now() < nextPing_) return true;
    nextPing_ = Clock::now() + std::chrono::seconds(1);
    const std::vector<XWindowId> windows = GameWindows(game);
    if (windows.empty()) {
      if (Clock::now() - lastWindow_ < std::chrono::seconds(60)) return true;
      Hung(game, end, "no window for a minute");
      return false;
    }
    lastWindow_ = Clock::now();
    if (x_.Ping(windows.front(), 20'000)) return true;
    const std::vector<XWindowId> now = GameWindows(game);
    if (std::find(now.begin(), now.end(), windows.front()) == now.end()) return true;
    std::string titles;
    for (XWindowId w : now) titles += " \"" + x_.Title(w) + "\"";
    Hung(game, end,
         "\"" + x_.Title(windows.front()) + "\" did not answer a ping for 20 s; open:" + titles);
    return false;
  }

  void Hung(const Game& game, RunEnd& end, const std::string& why) {
    // Where it is stuck, for the report.
    const std::string command = "gdb -p " + std::to_string(game.pid) +
                                " -batch -ex 'thread apply all bt' >> '" + game.errorLog.string() +
                                "' 2>&1";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "monkey: gdb failed\n");
    Kill(game, end);
    end.failure = "hang: " + why;
  }

  void Kill(const Game& game, RunEnd& end) {
    kill(game.pid, SIGKILL);
    int status = 0;
    waitpid(game.pid, &status, 0);
    end.status = status;
    end.killed = true;
  }

  RunEnd Drive(const Game& game, RunLog& log) {
    RunEnd end;
    lastWindow_ = Clock::now();
    nextPing_ = Clock::now();
    bool playing = false;
    bool inStats = false;
    while (true) {
      if (Ended(game, end)) return end;
      if (!Responds(game, end)) return end;
      if (Clock::now() >= deadline_) {
        Kill(game, end);
        return end;
      }
      const std::vector<XWindowId> windows = GameWindows(game);
      bool playOpen = false;
      bool statsOpen = false;
      for (XWindowId w : windows) {
        const std::string title = x_.Title(w);
        playOpen = playOpen || title == "Romaflux";
        statsOpen = statsOpen || title == "Romaflux - 成績";
      }
      if (playOpen && !playing) ++stats_.games;
      if (statsOpen && !inStats) ++stats_.statsVisits;
      playing = playOpen;
      inStats = statsOpen;
      if (windows.empty()) {
        Sleep(20);
        continue;
      }

      // Every event draws the same numbers, whatever it turns out to do, so
      // the seed fixes the stream of decisions.
      const std::uint64_t kind = Draw() % 1000;
      const std::uint64_t a = Draw();
      const std::uint64_t b = Draw();
      const std::uint64_t c = Draw();
      const std::uint64_t d = Draw();
      const XWindowId window = windows[a % windows.size()];
      ++stats_.events;
      int pause = static_cast<int>(5 + b % 36);

      if (kind < 350) {
        const char letter = kRomaji[b % (sizeof kRomaji - 1)];
        x_.Tap(LetterKeysym(letter));
        log.Add(std::string("key ") + letter);
      } else if (kind < 420) {
        const int count = static_cast<int>(3 + c % 10);
        std::string typed;
        for (int i = 0; i < count; ++i) {
          typed += kRomaji[(b >> (5 * i)) % (sizeof kRomaji - 1)];
          x_.Tap(LetterKeysym(typed.back()));
        }
        log.Add("keys " + typed);
      } else if (kind < 520) {
        // The keys that lead on: the default button, the focused button.
        const unsigned long keys[] = {XK_Return, XK_KP_Enter, XK_space};
        if (c % 2 == 0 && x_.Title(window) == "Romaflux - モード選択") {
          // One way on leads to the statistics window and back.
          x_.Tap(XK_s, {XK_Alt_L});
          log.Add("Alt+s on the mode selection window");
        } else {
          x_.Tap(keys[b % std::size(keys)]);
          log.Add("key " + std::to_string(keys[b % std::size(keys)]));
        }
      } else if (kind < 570) {
        const unsigned long key = kSpecialKeys[b % std::size(kSpecialKeys)];
        if (c % 4 == 0) {
          x_.Tap(key, {XK_Shift_L});
        } else {
          x_.Tap(key);
        }
        log.Add("special key " + std::to_string(key) + (c % 4 == 0 ? " with Shift" : ""));
      } else if (kind < 600) {
        char letter = kShortcutLetters[b % (sizeof kShortcutLetters - 1)];
        // Half of them on the mode selection window open the statistics window.
        if (c % 2 == 0 && x_.Title(window) == "Romaflux - モード選択") letter = 's';
        x_.Tap(static_cast<unsigned long>(static_cast<unsigned char>(letter)), {XK_Alt_L});
        log.Add(std::string("Alt+") + letter);
      } else if (kind < 630) {
        const int count = static_cast<int>(1 + c % 5);
        x_.Key(XK_Shift_L, true);
        std::string typed;
        for (int i = 0; i < count; ++i) {
          typed += kRomaji[(b >> (5 * i)) % (sizeof kRomaji - 1)];
          x_.Tap(LetterKeysym(typed.back()));
        }
        x_.Key(XK_Shift_L, false);
        log.Add("Shift held: " + typed);
      } else if (kind < 650) {
        const unsigned long keys[] = {XK_yen, XK_backslash, XK_minus, XK_Shift_L};
        x_.Tap(keys[b % std::size(keys)]);
        log.Add("key " + std::to_string(keys[b % std::size(keys)]));
      } else if (kind < 825) {
        const auto rect = x_.ClientRect(window);
        if (rect.width > 0 && rect.height > 0) {
          const int px = rect.x + static_cast<int>(b % static_cast<unsigned>(rect.width));
          const int py = rect.y + static_cast<int>(c % static_cast<unsigned>(rect.height));
          // The left button only: a right click that lands beside a window
          // just closed opens the window manager's menu, which could end it.
          x_.Click(px, py);
          if (d % 10 == 1) x_.Click(px, py);  // a double click
          log.Add("click " + std::to_string(px) + "," + std::to_string(py) + " in " +
                  x_.Title(window));
        }
      } else if (kind < 860) {
        const auto frame = x_.FrameRect(window);
        const auto extents = x_.FrameExtents(window);
        if (c % 2 == 0 && frame && extents && extents->top > 0) {
          const int px = frame->x + static_cast<int>(b % static_cast<unsigned>(frame->width));
          const int py = frame->y + static_cast<int>(d % static_cast<unsigned>(extents->top));
          x_.Click(px, py);
          log.Add("click on the title bar of " + x_.Title(window));
        } else {
          const int px = static_cast<int>(b % 1600);
          const int py = static_cast<int>(d % 1200);
          x_.Click(px, py);
          log.Add("click " + std::to_string(px) + "," + std::to_string(py) + " anywhere");
        }
      } else if (kind < 867) {
        x_.RequestClose(window);
        log.Add("close " + x_.Title(window) + " from its title bar");
      } else if (kind < 930) {
        pause = static_cast<int>(50 + b % 350);
        log.Add("wait " + std::to_string(pause) + " ms");
      } else if (kind < 990) {
        pause = static_cast<int>(1000 + b % 600);  // past the one-second combo window
        log.Add("wait " + std::to_string(pause) + " ms");
      } else {
        // Past a whole session of two minutes, when one runs and time allows.
        const int session = 125'000;
        if (playOpen && longWaitBudgetMs_ >= session) {
          longWaitBudgetMs_ -= session;
          pause = session;
          ++stats_.longWaits;
        } else {
          pause = 2000;
        }
        log.Add("wait " + std::to_string(pause) + " ms");
      }

      // Now and then a kill, at once or a few milliseconds after the event,
      // which is when the saves an event starts run.
      if (d % 300 == 7) {
        std::this_thread::sleep_for(std::chrono::microseconds(c % 5000));
        log.Add("SIGKILL");
        ++stats_.kills;
        Kill(game, end);
        return end;
      }
      if (!Watch(game, pause, end)) return end;
    }
  }

  // Whether the run's stderr holds the report of error 61 and of no other.
  static bool ReportsDiskFull(const Game& game) {
    const std::optional<std::string> text = ReadFile(game.errorLog);
    if (!text) return false;
    const std::string numbered = "実行時エラー '";
    const std::size_t at = text->find(numbered);
    return at != std::string::npos && text->compare(at + numbered.size(), 3, "61'") == 0 &&
           text->find(numbered, at + 1) == std::string::npos;
  }

  std::string CheckSanitizers(const fs::path& work) {
    std::string found;
    for (const auto& entry : fs::directory_iterator(work / "san")) {
      found += (found.empty() ? "" : ", ") + entry.path().filename().string();
    }
    return found.empty() ? std::string() : "sanitizer report " + found;
  }

  void Report(const std::string& failure, const Game& game, const RunLog& log,
              const fs::path& work) {
    std::fprintf(stderr, "monkey: FAILED (seed %llu, run %ld, event %ld): %s\n",
                 static_cast<unsigned long long>(options_.seed), stats_.runs, stats_.events,
                 failure.c_str());
    std::fprintf(stderr, "monkey: the last actions:\n");
    for (const auto& what : log.recent) std::fprintf(stderr, "  %s\n", what.c_str());
    if (auto text = ReadFile(game.errorLog)) {
      std::fprintf(stderr, "monkey: the game's output:\n%s\n", text->c_str());
    }
    for (const auto& entry : fs::directory_iterator(work / "san")) {
      if (auto text = ReadFile(entry.path())) {
        std::fprintf(stderr, "monkey: %s:\n%s\n", entry.path().c_str(), text->c_str());
      }
    }
  }

  const Options& options_;
  XSession& x_;
  std::mt19937_64 random_;
  Clock::time_point deadline_;
  Clock::time_point lastWindow_;
  Clock::time_point nextPing_;
  long long longWaitBudgetMs_ = 0;
  Stats stats_;
};

// A copy of the program folder (the program and its sets) in a folder of its
// own, so the game writes there and never into the build, with a history of
// some months, so that the statistics window has figures to show.
std::optional<Place> MakePlace(const fs::path& folder, const Options& options) {
  Place place;
  place.folder = folder;
  fs::create_directories(folder);
  const fs::path source = options.program.parent_path();
  for (const auto& entry : fs::directory_iterator(source)) {
    const std::string name = entry.path().filename().string();
    const bool set = name == "Words" || entry.path().extension() == ".RXW";
    // The statistics window draws its plot with the module of modules/.
    if (name == "modules" && entry.is_directory()) {
      fs::copy(entry.path(), folder / name, fs::copy_options::recursive);
      continue;
    }
    if (!entry.is_regular_file() || !(set || entry.path() == options.program)) continue;
    fs::copy_file(entry.path(), folder / name);
    place.programFiles.push_back(name);
  }
  try {
    romaflux::testing::HistoryFile history(QString::fromStdString(folder.string()));
    romaflux::testing::AddPracticeSessions(history, 200);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "monkey: no history: %s\n", error.what());
    return std::nullopt;
  }
  return place;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ReadOptions(argc, argv);
  // Windows come and go between listing them and asking about them.
  XSession::IgnoreErrors();

  char pattern[] = "/tmp/romaflux-monkey-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    std::perror("mkdtemp");
    return 3;
  }
  const fs::path work = pattern;
  fs::create_directories(work / "san");
  fs::create_directories(work / "home");
  const std::optional<Place> own = MakePlace(work / "game", options);
  if (!own) return 3;

  // The same on a small disk that fills up, where this machine lets the
  // monkey mount one: the copy, its history and a little room to spare.
  std::uintmax_t needed = 0;
  for (const auto& entry : fs::recursive_directory_iterator(own->folder)) {
    if (entry.is_regular_file()) needed += entry.file_size();
  }
  romaflux::testing::ScratchMount disk(static_cast<long>(needed + 4 * 1024 * 1024));
  std::optional<Place> small;
  if (disk.Available()) {
    small = MakePlace(fs::path(disk.Path().toStdString()) / "game", options);
    if (!small) return 3;
    small->disk = &disk;
    // The files of a first run, made while there is room, so that a run on
    // the full disk gets past the start and meets it later.
    romaflux::GameState first;
    const QString path = QString::fromStdString(small->folder.string());
    romaflux::LoadRanking(first, path);
    romaflux::LoadKeyPrefs(first, path);
  } else {
    std::printf("monkey: no runs on a full disk: %s\n", disk.Reason().c_str());
  }

  XSession x;
  Monkey monkey(options, x);
  const auto failure = monkey.Play(*own, small ? *small : Place{}, work);
  const Stats& totals = monkey.Totals();
  std::printf(
      "monkey: seed %llu, %.1f minutes: %ld events, %ld games, %ld kills, %ld runs, "
      "%ld waits past a session, %ld visits to the statistics, %ld runs on a full disk (%ld "
      "ended with error 61)%s\n",
      static_cast<unsigned long long>(options.seed), options.minutes, totals.events, totals.games,
      totals.kills, totals.runs, totals.longWaits, totals.statsVisits, totals.fullDiskRuns,
      totals.diskFullEnds, failure ? "" : ", no failure");
  if (options.keep || failure) {
    std::printf("monkey: the folder is kept: %s\n", work.c_str());
  } else {
    fs::remove_all(work);
  }
  return failure ? 1 : 0;
}
