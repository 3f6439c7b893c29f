/*
 * Sorts the program's arguments into one answer: play, print the help or the version, or refuse
 * with status 2. ReadCommandLine makes a single pass that drops Qt's options and their values,
 * which QtOptionOf recognises by kQtOptions, then decides by how many arguments are left and what
 * they say. Nothing is printed here and no state is kept; the texts go back in the
 * CommandLineAnswer.
 */
#include "core/command_line.h"

#include <optional>

namespace romaflux {

namespace {

constexpr std::string_view kUsage = "usage: romaflux [QT-OPTION...] [--help | --version]\n";

// The standard options QApplication takes out of the arguments itself (Qt
// 6.4), named without their dash: Qt takes each with one dash or two.
struct QtOption {
  std::string_view name;
  bool takesValue;
  bool joinedValue;  // also written -name=VALUE
};
// ReadCommandLine trusts these flags to stay in step with Qt. With takesValue wrongly false, the
// value would be judged as an argument of its own; wrongly true, the argument after the option
// would be swallowed.
constexpr QtOption kQtOptions[] = {
    {"platform", true, false},        {"platformpluginpath", true, false},
    {"platformtheme", true, false},   {"plugin", true, false},
    {"qwindowgeometry", true, false}, {"qwindowicon", true, false},
    {"qwindowtitle", true, false},    {"session", true, false},
    {"style", true, true},            {"stylesheet", true, true},
    {"reverse", false, false},        {"widgetcount", false, false},
    {"testability", false, false},    {"qmljsdebugger", true, true},
    // Taken by the X11 platform only.
    {"display", true, false},         {"geometry", true, false},
    {"title", true, false},           {"name", true, false},
    {"icon", true, false},            {"visual", true, false},
    {"nograb", false, false},         {"dograb", false, false},
};

bool IsHelp(std::string_view argument) {
  return argument == "--help" || argument == "-h";
}

bool IsOwn(std::string_view argument) {
  return IsHelp(argument) || argument == "--version";
}

// The Qt option argument is, if any, and whether its value is joined to it.
std::optional<QtOption> QtOptionOf(std::string_view argument, bool& joined) {
  if (argument.size() < 2 || argument[0] != '-') return std::nullopt;
  // Both -style and --style leave "style". A bare "--" leaves an empty name, which matches no
  // entry.
  std::string_view name = argument.substr(argument[1] == '-' ? 2 : 1);
  const std::size_t equals = name.find('=');
  joined = equals != std::string_view::npos;
  if (joined) name = name.substr(0, equals);
  for (const QtOption& option : kQtOptions) {
    // -style=Fusion is looked up as "style" and matches. -platform=xcb does not, since platform
    // has no joined form, and so ends up refused. joined can be true even then, so it means
    // something only beside a result.
    if (option.name == name && (!joined || option.joinedValue)) return option;
  }
  return std::nullopt;
}

CommandLineAnswer Refuse(std::string_view bad) {
  CommandLineAnswer answer;
  answer.action = CommandLineAction::Refuse;
  answer.status = 2;
  answer.error = "romaflux: unexpected argument '" + std::string(bad) + "'\n" + std::string(kUsage);
  return answer;
}

CommandLineAnswer Help() {
  CommandLineAnswer answer;
  answer.action = CommandLineAction::Help;
  // This lists a part of kQtOptions, so an option can be accepted without being named here. The
  // status keeps its default 0: asking for help is a success.
  answer.out = std::string(kUsage) +
               "A typing-practice game for Japanese romaji input.\n"
               "\n"
               "  -h, --help  show this help and exit\n"
               "  --version   show the version and exit\n"
               "\n"
               "Qt's standard options are taken as in any Qt program, among them:\n"
               "  -platform NAME[:OPTIONS]   the window system: xcb (X11), wayland, ...\n"
               "  -platformtheme NAME        the desktop's theme plugin, e.g. qt6ct\n"
               "  -platformpluginpath PATH   where to look for platform plugins\n"
               "  -plugin NAME               load an input plugin\n"
               "  -style NAME, -style=NAME   the widget style, e.g. Fusion or Windows\n"
               "  -stylesheet FILE           a Qt style sheet for every window\n"
               "  -reverse                   lay the windows out right to left\n"
               "  -qwindowgeometry GEOMETRY  the first window's place, as WxH+X+Y\n"
               "  -qwindowtitle TITLE        the first window's title\n"
               "  -qwindowicon FILE          the windows' icon\n"
               "  -session ID                the desktop session to restore\n"
               "  -widgetcount               count the widgets left at the end\n"
               "  -display DISPLAY           the X display (X11 only)\n"
               "  -geometry GEOMETRY         as -qwindowgeometry (X11 only)\n"
               "\n"
               "The question sets (Words, *.RXW) are read from the program's folder. The\n"
               "ranking (RX1.LK-RX3.LK), the key settings (Keys.RXC) and the other\n"
               "settings (Romaflux.ini) are kept there when it is writable, else in the\n"
               "player's data folder (~/.local/share/romaflux), whose *.RXW sets are\n"
               "listed too.\n";
  return answer;
}

}  // namespace

CommandLineAnswer ReadCommandLine(const std::vector<std::string_view>& arguments,
                                  std::string_view version, QtOptions qtOptions) {
  // The game's own arguments, with Qt's passed over.
  std::vector<std::string_view> own;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    bool joined = false;
    const std::optional<QtOption> qt =
        qtOptions == QtOptions::kStillThere ? QtOptionOf(arguments[i], joined) : std::nullopt;
    if (!qt) {
      own.push_back(arguments[i]);
      continue;
    }
    if (qt->takesValue && !joined) {
      // Qt would drop an option without its value silently.
      if (i + 1 == arguments.size()) {
        // Refuse sets the action and the status, and only its text is replaced. The return is
        // immediate, so a missing value wins even over a --help seen earlier.
        CommandLineAnswer answer = Refuse(arguments[i]);
        answer.error = "romaflux: option '" + std::string(arguments[i]) + "' needs a value\n" +
                       std::string(kUsage);
        return answer;
      }
      // Skips the value unread. In "-platform xcb --version" i goes from 0 to 1 here and the loop
      // moves on to 2, so own holds just --version; in "-platform --help" the second word is taken
      // as the platform and no help is shown.
      ++i;
    }
  }
  if (own.empty()) return {};
  // This test and the next take --help and --version when they stand alone. If the last return
  // still finds one of them first, a second argument must follow it, so own[1] exists there.
  if (own.size() == 1 && IsHelp(own[0])) return Help();
  if (own.size() == 1 && own[0] == "--version") {
    CommandLineAnswer answer;
    answer.action = CommandLineAction::Version;
    answer.out = "romaflux " + std::string(version) + "\n";
    return answer;
  }
  // The first argument that is not understood is named; a second one after
  // --help or --version is as unexpected as an unknown one.
  return Refuse(IsOwn(own[0]) ? own[1] : own[0]);
}

}  // namespace romaflux
