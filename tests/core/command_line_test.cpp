/*
 * Checks ReadCommandLine from an argument list to its action, exit status and texts. A table
 * drives the first test, which compares refusals word for word; the second covers the version and
 * help output, which the table loop does not look at. The version is passed in as a made-up "9.8",
 * so the expected text does not change with releases.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

namespace romaflux {
namespace {

using Args = std::vector<std::string_view>;

// Shared by both tests: it must end every refusal exactly and open the help text, so a change of
// the usage line has to be made here too.
constexpr const char* kUsage = "usage: romaflux [QT-OPTION...] [--help | --version]\n";

struct Case {
  Args arguments;
  CommandLineAction action;
  int status;
  // Must be set in every Refuse case, since the loop builds a std::string from it; a null pointer
  // there is undefined behaviour.
  const char* named;  // the argument the refusal names, if any
  bool needsValue = false;  // refused as a Qt option without its value
  QtOptions qt = QtOptions::kStillThere;
};

// The argument named is the first one that cannot be accepted, not simply the last. In -style
// Fusion --help --version, Fusion goes to -style, --help is taken as the action, and --version is
// then one too many. With x before --help, x is named instead.
TEST(CommandLine, EachArgumentListHasItsAnswer) {
  const Case cases[] = {
      {{}, CommandLineAction::Play, 0, nullptr},
      {{"--help"}, CommandLineAction::Help, 0, nullptr},
      {{"--version"}, CommandLineAction::Version, 0, nullptr},
      {{"-h"}, CommandLineAction::Help, 0, nullptr},
      {{"-H"}, CommandLineAction::Refuse, 2, "-H"},
      {{"-help"}, CommandLineAction::Refuse, 2, "-help"},
      {{"-h", "x"}, CommandLineAction::Refuse, 2, "x"},
      {{"x", "-h"}, CommandLineAction::Refuse, 2, "x"},
      {{"--HELP"}, CommandLineAction::Refuse, 2, "--HELP"},
      {{"--help="}, CommandLineAction::Refuse, 2, "--help="},
      {{""}, CommandLineAction::Refuse, 2, ""},
      {{"Words"}, CommandLineAction::Refuse, 2, "Words"},
      {{"--help", "--version"}, CommandLineAction::Refuse, 2, "--version"},
      {{"--version", "x"}, CommandLineAction::Refuse, 2, "x"},
      {{"x", "--help"}, CommandLineAction::Refuse, 2, "x"},
      {{"ランキング"}, CommandLineAction::Refuse, 2, "ランキング"},
      // Qt's options are left to Qt, with one dash or two, each with its value.
      {{"-platform", "offscreen"}, CommandLineAction::Play, 0, nullptr},
      {{"--platform", "xcb", "-platformtheme", "qt6ct", "-style", "Fusion", "-reverse",
        "-qwindowgeometry", "600x400+10+10", "-geometry", "+0+0", "-display", ":1"},
       CommandLineAction::Play, 0, nullptr},
      {{"-style=Windows", "--stylesheet=a.qss", "-widgetcount"}, CommandLineAction::Play, 0,
       nullptr},
      {{"-platform", "offscreen", "--help"}, CommandLineAction::Help, 0, nullptr},
      {{"-reverse", "--version"}, CommandLineAction::Version, 0, nullptr},
      // A value is the option's whatever it looks like.
      {{"-qwindowtitle", "--help"}, CommandLineAction::Play, 0, nullptr},
      {{"-style", "Fusion", "--help", "--version"}, CommandLineAction::Refuse, 2, "--version"},
      {{"-reverse", "x"}, CommandLineAction::Refuse, 2, "x"},
      {{"-reverse=1"}, CommandLineAction::Refuse, 2, "-reverse=1"},
      {{"-qwindowgeometry=1x1"}, CommandLineAction::Refuse, 2, "-qwindowgeometry=1x1"},
      {{"-platforms", "xcb"}, CommandLineAction::Refuse, 2, "-platforms"},
      {{"-"}, CommandLineAction::Refuse, 2, "-"},
      {{"-style", "Fusion", "-platform"}, CommandLineAction::Refuse, 2, "-platform", true},
      // What Qt left once it took its own is unexpected, its options too.
      {{}, CommandLineAction::Play, 0, nullptr, false, QtOptions::kTakenByQt},
      {{"-geometry", "1x1"}, CommandLineAction::Refuse, 2, "-geometry", false,
       QtOptions::kTakenByQt},
  };
  for (const Case& c : cases) {
    std::string shown;
    // The brackets tell an empty list, shown as nothing, from one empty argument, shown as [].
    for (std::string_view a : c.arguments) shown += "[" + std::string(a) + "]";
    const CommandLineAnswer answer = ReadCommandLine(c.arguments, "9.8", c.qt);
    EXPECT_EQ(answer.action, c.action) << shown;
    EXPECT_EQ(answer.status, c.status) << shown;
    // Output is compared only for refusals, where it must be empty; the other actions are held to
    // an empty error text.
    if (c.action == CommandLineAction::Refuse) {
      EXPECT_EQ(answer.out, "") << shown;
      const std::string why = c.needsValue ? "option '" + std::string(c.named) + "' needs a value"
                                           : "unexpected argument '" + std::string(c.named) + "'";
      EXPECT_EQ(answer.error, "romaflux: " + why + "\n" + kUsage) << shown;
    } else {
      EXPECT_EQ(answer.error, "") << shown;
    }
  }
}

TEST(CommandLine, VersionAndHelpTexts) {
  EXPECT_EQ(ReadCommandLine({"--version"}, "9.8").out, "romaflux 9.8\n");
  const std::string help = ReadCommandLine({"--help"}, "9.8").out;
  EXPECT_EQ(ReadCommandLine({"-h"}, "9.8").out, help);
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // help begins with the usage line.
  EXPECT_EQ(help.rfind(kUsage, 0), 0u) << help;
  // Qt's options that a player reaches for are named.
  for (const char* option : {"-platform", "-platformtheme", "-style", "-reverse",
                             "-qwindowgeometry", "-display"}) {
    // The blanks on both sides make the whole name match: without the last one, -platformtheme
    // would satisfy the search for -platform.
    EXPECT_NE(help.find(std::string("  ") + option + " "), std::string::npos) << option;
  }
  EXPECT_NE(help.find("~/.local/share/romaflux"), std::string::npos) << help;
  // Every file the game writes beside the sets is named, so a player knows
  // what to copy or delete.
  for (const char* file : {"RX1.LK", "RX3.LK", "Keys.RXC", "Romaflux.ini"}) {
    EXPECT_NE(help.find(file), std::string::npos) << file << " in\n" << help;
  }
  // Starting the game prints nothing; the table checks only the error text for Play.
  EXPECT_TRUE(ReadCommandLine({}, "9.8").out.empty());
}

}  // namespace
}  // namespace romaflux
