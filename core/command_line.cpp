/*
 * Maps the argument list to one answer holding the action, the exit status and the texts, and
 * leaves the printing and exiting to the caller.
 */
#include "core/command_line.h"

namespace romaflux {

namespace {

constexpr std::string_view kUsage = "usage: romaflux [--help | --version]\n";

bool IsHelp(std::string_view argument) {
  return argument == "--help" || argument == "-h";
}

}  // namespace

CommandLineAnswer ReadCommandLine(const std::vector<std::string_view>& arguments,
                                  std::string_view version) {
  CommandLineAnswer answer;
  // The default answer already means play, with status 0 and both texts empty.
  if (arguments.empty()) return answer;
  // Help and version count only as the sole argument: "--help --version" passes both tests and is
  // refused below, naming "--version".
  if (arguments.size() == 1 && IsHelp(arguments[0])) {
    answer.action = CommandLineAction::Help;
    answer.out = std::string(kUsage) +
                 "A typing-practice game for Japanese romaji input.\n"
                 "\n"
                 "  -h, --help  show this help and exit\n"
                 "  --version   show the version and exit\n"
                 "\n"
                 "The question sets (Words, *.RXW) are read from the program's folder. The\n"
                 "ranking (RX1.LK-RX3.LK), the key settings (Keys.RXC) and the other\n"
                 "settings (Romaflux.ini) are kept there when it is writable, else in the\n"
                 "player's data folder (~/.local/share/romaflux), whose *.RXW sets are\n"
                 "listed too.\n";
    return answer;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    answer.action = CommandLineAction::Version;
    answer.out = "romaflux " + std::string(version) + "\n";
    return answer;
  }
  // The first argument that is not understood is named; a second one after
  // --help or --version is as unexpected as an unknown one.
  const std::string_view bad =
      (IsHelp(arguments[0]) || arguments[0] == "--version") ? arguments[1] : arguments[0];
  // Reading arguments[1] above stays in range, because a known first argument gets this far only
  // with a second one behind it. Both "--help x" and "x --help" name "x".
  answer.action = CommandLineAction::Refuse;
  answer.status = 2;
  answer.error = "romaflux: unexpected argument '" + std::string(bad) + "'\n" + std::string(kUsage);
  return answer;
}

}  // namespace romaflux
