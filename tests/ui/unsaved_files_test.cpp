// Saves that fail, seen from the windows: no exception leaves a window's
// handler. A setting that cannot be saved (a full disk while a box is
// ticked, or the start options' name) is said once, in Japanese, stays in
// force for the run, and the game goes on; a file the game cannot do without
// (the ranking, the key preferences) is reported by the handler itself,
// which then ends the run with its numbered error, as before.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "core/game_state.h"
#include "prefs/key_prefs_file.h"
#include "ranking/ranking_files.h"
#include "tests/support/scratch_mount.h"
#include "tests/support/scripted_services.h"
#include "tests/ui/sel_mode_fixture.h"
#include "tests/ui/window_fixture.h"
#include "ui/end_dialog.h"
#include "ui/option_key.h"
#include "ui/option_set.h"
#include "ui/sel_mode.h"

namespace romaflux {
namespace {

const QString kUnsaved = QStringLiteral(u"設定を保存できませんでした。");

// Runs a window's action as the toolkit would, and says what left it.
struct Left {
  bool runtimeError = false;  // a RuntimeError crossed the handler
  bool other = false;         // some other exception did
  std::optional<int> ended;   // the run ended with this status
};
Left Attempt(const std::function<void()>& action) {
  Left left;
  try {
    action();
  } catch (const RuntimeError&) {
    left.runtimeError = true;
  } catch (const testing::ProgramEnded& end) {
    left.ended = end.status;
  } catch (...) {
    left.other = true;
  }
  return left;
}

void Click(const QWidget& window, const char* name) {
  testing::Find<QPushButton>(window, QString::fromLatin1(name))->click();
}

int BoxesSaying(const testing::ScriptedServices& services, const QString& start) {
  int count = 0;
  for (const auto& asked : services.Asked()) count += asked.text.startsWith(start);
  return count;
}

struct FullDisk : testing::SelModeTest {
  FullDisk() {
    if (!disk.Available()) return;
    services.SetDataFolder(disk.Path());
  }
  testing::ScratchMount disk;
};

TEST_F(FullDisk, EveryBoxOfTheModeSelectionIsKeptForTheRunAndSaidOnce) {
  if (!disk.Available()) GTEST_SKIP() << disk.Reason();
  Run run(*this);  // the ranking files are made while there is room
  disk.Fill("filler");
  const struct {
    const char* box;
    bool GameSettings::*field;
  } boxes[] = {
      {"UseKeyAssist", &GameSettings::KeyAssistOn},
      {"UseAnySpelling", &GameSettings::AnySpelling},
      {"ReturnToSelMode", &GameSettings::ReturnToSelMode},
      {"ShowReading", &GameSettings::ShowReading},
      {"HideRomaji", &GameSettings::HideRomaji},
      {"ShowMistakes", &GameSettings::ShowMistakes},
  };
  for (const auto& row : boxes) {
    SCOPED_TRACE(row.box);
    const Left left = Attempt([&] { run.Box(row.box)->click(); });
    EXPECT_FALSE(left.runtimeError || left.other || left.ended) << "the click did not end well";
    EXPECT_TRUE(run.Box(row.box)->isChecked());
    EXPECT_TRUE(run.game.Settings.*row.field) << "the setting holds for this run";
  }
  EXPECT_EQ(BoxesSaying(services, kUnsaved), 1) << "said once, not once a box";
  EXPECT_TRUE(services.Asked().front().text.contains(QStringLiteral(u"'61'")));
  EXPECT_FALSE(QFileInfo::exists(disk.File(QStringLiteral("Romaflux.ini"))));

  // The game goes on: OK leads to the start options, whose name cannot be
  // kept either, and then to the play window, with no second box.
  testing::RecordingFlow flow;
  OptionSet options(run.game, services, flow);
  run.flow.startOptions = &options;
  Click(run.window, "OKButton");
  EXPECT_EQ(run.flow.steps, std::vector<std::string>{"ShowStartOptions"});
  testing::Find<QLineEdit>(options, QStringLiteral("NameIn"))->setText(QStringLiteral(u"たろう"));
  const Left start = Attempt([&] { Click(options, "StartGame"); });
  EXPECT_FALSE(start.runtimeError || start.other || start.ended);
  EXPECT_EQ(flow.steps, std::vector<std::string>{"StartPlay"});
  EXPECT_EQ(run.game.Settings.LastName, QStringLiteral(u"たろう"));
  EXPECT_EQ(BoxesSaying(services, kUnsaved), 1);
  options.hide();
}

// The files the game cannot go on without: reported with their number from
// inside the handler, which ends the run, never thrown through it.
TEST_F(FullDisk, ARankingOrKeyFileThatCannotBeWrittenIsReportedInsideTheHandler) {
  if (!disk.Available()) GTEST_SKIP() << disk.Reason();
  GameState game;
  testing::RecordingFlow flow;
  OptionSet options(game, services, flow);
  flow.startOptions = &options;
  LoadRanking(game, disk.Path());
  EndDialog result(game, services, flow);
  game.PlayerName = QStringLiteral("A");
  game.Counters.Score = 500;
  result.Open();
  ASSERT_EQ(result.RankPlace(), 1);
  disk.Fill("filler");
  services.Answer(MsgAnswer::Yes);  // ランキングを記録しますか？
  const Left rebattle = Attempt([&] { Click(result, "ReBattle"); });
  EXPECT_FALSE(rebattle.runtimeError || rebattle.other);
  EXPECT_EQ(rebattle.ended, 1);
  EXPECT_EQ(BoxesSaying(services, QStringLiteral(u"実行時エラー '61'")), 1);
  result.hide();

  QFile::remove(disk.File(QStringLiteral("filler")));
  disk.MakeReadOnly();  // no Keys.RXC there, and none can be made
  OptionKey keys(game, services);
  keys.show();
  // Closed the way every closing ends, through done(): the test services end
  // the run by throwing, and a throw through Qt's own close skips its
  // clean-up, which the game's real end never meets.
  const Left closed = Attempt([&] { keys.done(0); });
  EXPECT_FALSE(closed.runtimeError || closed.other);
  EXPECT_EQ(closed.ended, 1);
  EXPECT_EQ(BoxesSaying(services, QStringLiteral(u"実行時エラー '70'")), 1);
  keys.hide();
}

}  // namespace
}  // namespace romaflux
