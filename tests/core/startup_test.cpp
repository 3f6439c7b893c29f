/*
 * Runs Main against scripted services and a temporary program folder, with and without a Words
 * file there. The two startup steps only log their names, so a test sees which ran and in what
 * order.
 */
#include "core/startup.h"

#include <gtest/gtest.h>
#include <QDir>

#include "tests/support/scripted_services.h"
#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

struct StartupRun {
  testing::ScriptedServices services;
  testing::TempFolder folder;
  std::vector<std::string> calls;

  // Returns the exit status, or -1 when the program did not end.
  int Run() {
    services.SetProgramFolder(folder.Path());
    StartupSteps steps{[&] { calls.push_back("LoadKeyPrefs"); },
                       [&] { calls.push_back("ShowModeSelection"); }};
    try {
      Main(services, steps);
    } catch (const testing::ProgramEnded& ended) {
      return ended.status;
    }
    // Reached only when Main returns normally; an exit status of -1 would look the same to the
    // tests.
    return -1;
  }
};

TEST(Startup, WithoutWordsOnlyTheCriticalMessageIsShownAndTheProgramEnds) {
  StartupRun run;
  EXPECT_NE(run.Run(), -1);
  // Fatal on mismatch, since the lines below index the first message.
  ASSERT_EQ(run.services.Asked().size(), 1u);
  EXPECT_EQ(run.services.Asked()[0].text, QStringLiteral(u"Wordsが見つかりません。"));
  EXPECT_EQ(run.services.Asked()[0].icon, MsgIcon::Critical);
  EXPECT_EQ(run.services.Asked()[0].buttons, MsgButtons::Ok);
  EXPECT_TRUE(run.calls.empty()) << "preferences read although Words is missing";
}

TEST(Startup, AFolderNamedWordsCountsAsMissing) {
  StartupRun run;
  // The name exists but is no file, so a bare existence check would fail this test.
  QDir(run.folder.Path()).mkdir("Words");
  EXPECT_NE(run.Run(), -1);
  EXPECT_TRUE(run.calls.empty());
}

TEST(Startup, WithWordsThePreferencesAreReadThenTheModeSelectionOpens) {
  StartupRun run;
  run.folder.Write("Words", "x");
  EXPECT_EQ(run.Run(), -1);
  EXPECT_TRUE(run.services.Asked().empty());
  // Comparing whole vectors also catches a swapped, repeated or extra step.
  EXPECT_EQ(run.calls, (std::vector<std::string>{"LoadKeyPrefs", "ShowModeSelection"}));
}

}  // namespace
}  // namespace romaflux
