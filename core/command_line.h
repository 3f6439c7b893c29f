// The command line: the game takes no arguments of its own to play; --help
// (or -h) and --version answer on stdout without opening a window, Qt's
// standard options (-platform, -style, -reverse...) are left to
// QApplication, and anything else is refused with the usage line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace romaflux {

enum class CommandLineAction { Play, Help, Version, Refuse };

struct CommandLineAnswer {
  CommandLineAction action = CommandLineAction::Play;
  int status = 0;     // the exit status, when the program does not play
  std::string out;    // text for stdout
  std::string error;  // text for stderr
};

// Whether Qt's standard options are still among the arguments (read before
// the application object exists) or Qt has taken out what it knows.
enum class QtOptions { kStillThere, kTakenByQt };

// arguments excludes the program name. Before the application object exists
// (kStillThere) Qt's options are passed over, each with its value, and one
// whose value is missing is refused. Once Qt has taken its own (kTakenByQt),
// whatever is left is refused: an X11 option such as -geometry, which Qt
// takes only on X11, is then unexpected on Wayland.
CommandLineAnswer ReadCommandLine(const std::vector<std::string_view>& arguments,
                                  std::string_view version,
                                  QtOptions qtOptions = QtOptions::kStillThere);

}  // namespace romaflux
