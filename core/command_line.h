// The command line: the game takes no arguments to play; --help (or -h) and
// --version answer on stdout without opening a window, and anything else is
// refused with the usage line.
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

// arguments excludes the program name.
CommandLineAnswer ReadCommandLine(const std::vector<std::string_view>& arguments,
                                  std::string_view version);

}  // namespace romaflux
