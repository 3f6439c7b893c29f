/*
 * Pins down how ReadCommandLine answers an argument list: the action, the exit status, and the
 * texts for standard output and error. The first test walks a table of lists and checks the exact
 * wording of each refusal; the second checks the version and help texts. The version "9.8" is
 * handed in by the tests, so no expectation depends on the program's own number.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

namespace romaflux {
namespace {

using Args = std::vector<std::string_view>;

struct Case {
  Args arguments;
  CommandLineAction action;
  int status;
  const char* named;  // the argument the refusal names, if any
};

TEST(CommandLine, EachArgumentListHasItsAnswer) {
  // A refusal names the first argument that cannot stand: in "-h x" that is x, because help takes
  // nothing after it, and in "x -h" it is x again. So "--help --version" is refused at its second
  // word, though each is accepted alone.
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
      {{"-platform", "offscreen"}, CommandLineAction::Refuse, 2, "-platform"},
      {{"--help", "--version"}, CommandLineAction::Refuse, 2, "--version"},
      {{"--version", "x"}, CommandLineAction::Refuse, 2, "x"},
      {{"x", "--help"}, CommandLineAction::Refuse, 2, "x"},
      {{"ランキング"}, CommandLineAction::Refuse, 2, "ランキング"},
  };
  for (const Case& c : cases) {
    std::string shown;
    // The brackets make an empty argument visible as [] in a failure message.
    for (std::string_view a : c.arguments) shown += "[" + std::string(a) + "]";
    const CommandLineAnswer answer = ReadCommandLine(c.arguments, "9.8");
    EXPECT_EQ(answer.action, c.action) << shown;
    EXPECT_EQ(answer.status, c.status) << shown;
    if (c.action == CommandLineAction::Refuse) {
      EXPECT_EQ(answer.out, "") << shown;
      // named is read only here; it is null in the other rows, and a std::string must not be built
      // from null.
      EXPECT_EQ(answer.error, "romaflux: unexpected argument '" + std::string(c.named) +
                                  "'\nusage: romaflux [--help | --version]\n")
          << shown;
    } else {
      EXPECT_EQ(answer.error, "") << shown;
    }
  }
}

TEST(CommandLine, VersionAndHelpTexts) {
  EXPECT_EQ(ReadCommandLine({"--version"}, "9.8").out, "romaflux 9.8\n");
  const std::string help = ReadCommandLine({"--help"}, "9.8").out;
  EXPECT_EQ(ReadCommandLine({"-h"}, "9.8").out, help);
  // rfind from position 0 can match only at the very start, so 0 means the help begins with the
  // usage line.
  EXPECT_EQ(help.rfind("usage: romaflux [--help | --version]\n", 0), 0u) << help;
  EXPECT_NE(help.find("~/.local/share/romaflux"), std::string::npos) << help;
  // Every file the game writes beside the sets is named, so a player knows
  // what to copy or delete.
  for (const char* file : {"RX1.LK", "RX3.LK", "Keys.RXC", "Romaflux.ini"}) {
    EXPECT_NE(help.find(file), std::string::npos) << file << " in\n" << help;
  }
  EXPECT_TRUE(ReadCommandLine({}, "9.8").out.empty());
}

}  // namespace
}  // namespace romaflux
