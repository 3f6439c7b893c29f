// Screenshots of every window as the window manager frames it, for looking
// at the layout by eye: window_shots FOLDER writes one PNG per window there.
// Run it through tools/display.sh; QT_SCALE_FACTOR=2 gives the 2x pictures.
#include <cstdio>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include "core/errors.h"
#include "core/finish.h"
#include "core/game_state.h"
#include "prefs/game_settings.h"
#include "tests/display/display_fixture.h"
#include "tests/support/history_file.h"
#include "ui/end_dialog.h"
#include "ui/frame_placement.h"
#include "ui/game_windows.h"
#include "ui/help_window.h"
#include "ui/key_assister.h"
#include "ui/operation.h"
#include "ui/option_key.h"
#include "ui/option_set.h"
#include "ui/sel_mode.h"
#include "ui/stats_window.h"

using namespace romaflux;
namespace rt = romaflux::testing;

namespace {

// Set once in main before Run starts; the shooting helpers build their file paths from it.
QString g_folder;

// Used before a picture of a window that has just opened or changed. The wait for the frame comes
// first because OuterRect is meant to take in the frame as well as the contents.
void Settle(QWidget& window) {
  rt::WaitUntil([&] { return IsFramed(window); });
  QTest::qWait(300);  // let the frame and the contents paint
}

void Shoot(QWidget& window, const QString& name) {
  Settle(window);
  const QRect outer = OuterRect(window);
  // Window 0 stands for the whole screen, so the cut-out includes the frame drawn by the window
  // manager, and also anything lying over the window. The size printed below is the pixmap's own,
  // in device pixels: at a scale factor of 2, a 400x300 window is reported as 800x600.
  const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, outer.x(), outer.y(),
                                                                    outer.width(), outer.height());
  const QString path = QDir(g_folder).filePath(name + QStringLiteral(".png"));
  shot.save(path);
  std::printf("%s %dx%d\n", qPrintable(path), shot.width(), shot.height());
}

// Shoots a window that is framed already, at once: a wrong key shows for
// only half a second.
void ShootNow(QWidget& window, const QString& name) {
  // Long enough for a repaint, yet short enough to leave the wrong key on show for the picture
  // with the chart that may follow.
  QTest::qWait(60);
  const QRect outer = OuterRect(window);
  QGuiApplication::primaryScreen()
      ->grabWindow(0, outer.x(), outer.y(), outer.width(), outer.height())
      .save(QDir(g_folder).filePath(name + QStringLiteral(".png")));
  std::printf("%s\n", qPrintable(name));
}

// The play window and the chart under it in one picture.
void ShootPlayWithChart(GameWindows& windows, const QString& name) {
  // The smallest rectangle holding both frames, so a gap between them shows whatever lies behind.
  // There is no wait here: callers have let the windows paint beforehand.
  const QRect both = OuterRect(windows.Play()).united(OuterRect(windows.Chart()));
  QGuiApplication::primaryScreen()
      ->grabWindow(0, both.x(), both.y(), both.width(), both.height())
      .save(QDir(g_folder).filePath(name + QStringLiteral(".png")));
  std::printf("%s\n", qPrintable(name));
}

// Hands the keys straight to the play window, one call per character, so the result does not hang
// on which window has the keyboard focus.
void Type(Operation& play, QStringView keys) {
  for (const QChar key : keys) play.RemoteInput(key.unicode());
}

// Shoots the modal window that `open` shows, then closes it.
void ShootModal(const QString& name, const std::function<void()>& open,
                const std::function<void(QWidget&)>& before = {}) {
  // Has to be queued before open() runs, because open() blocks in the modal window's event loop
  // and the timer fires inside it. Closing the window at the end is what lets open() return.
  QTimer::singleShot(0, [name, before] {
    QWidget* modal = nullptr;
    rt::WaitUntil([&] {
      modal = QApplication::activeModalWidget();
      return modal != nullptr && IsFramed(*modal);
    });
    if (modal == nullptr) return;
    // Runs once the window is framed but before Shoot, whose settling time then lets the change
    // paint.
    if (before) before(*modal);
    Shoot(*modal, name);
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      // Any button ends the box, and the callers here ignore the answer, so the first one will do.
      box->buttons().constFirst()->click();
    } else {
      modal->close();
    }
  });
  open();
}

}  // namespace

int Run();

// Exit status is 2 for a wrong number of arguments, 1 when a RuntimeError escapes from Run, and 0
// when it gets to its end.
int main(int argc, char** argv) {
  try {
    if (argc != 2) {
      std::fprintf(stderr, "usage: window_shots FOLDER\n");
      return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    return Run();
  } catch (const RuntimeError& error) {
    std::fprintf(stderr, "%s\n", qPrintable(RuntimeErrorReport(error.Number())));
    return 1;
  }
}

int Run() {
  // Saving a pixmap does not create folders, so this one, with any missing parents, has to exist
  // first.
  QDir().mkpath(g_folder);
  // Qt needs the application object before the first widget or any use of the screen.
  QApplication& app = rt::TestApplication();
  (void)app;

  rt::DisplayServices services;
  const rt::TempFolder& folder = services.Folder();
  // Both questions are the same, so the keys typed further down fit whichever of them comes up
  // first.
  folder.WriteCp932(
      "Words", rt::CrLfLines(
                   {QStringLiteral(u"基本の単語"), QStringLiteral(u"ランキング用の問題セット"),
                    QStringLiteral("2"), QStringLiteral("1"), QStringLiteral(u"東京特許許可局"),
                    QStringLiteral("toukyoutokkyokyokakyoku"), QStringLiteral("2"),
                    QStringLiteral(u"東京特許許可局"), QStringLiteral("toukyoutokkyokyokakyoku")}));
  folder.WriteCp932(
      "Fruit.RXW",
      rt::CrLfLines({QStringLiteral(u"果物"), QStringLiteral(u"甘い果物"), QStringLiteral("2"),
                     QStringLiteral("1"), QStringLiteral(u"苺"), QStringLiteral("itigo"),
                     QStringLiteral("2"), QStringLiteral(u"梨"), QStringLiteral("nasi")}));
  folder.WriteCp932(
      "Animals.RXW",
      rt::CrLfLines({QStringLiteral(u"動物"), QStringLiteral(u"身近な動物"), QStringLiteral("2"),
                     QStringLiteral("1"), QStringLiteral(u"猫"), QStringLiteral("neko"),
                     QStringLiteral("2"), QStringLiteral(u"犬"), QStringLiteral("inu")}));

  GameState game;
  GameWindows windows(game, services);
  windows.ShowModeSelection();
  Shoot(windows.ModeSelection(), QStringLiteral("1-sel-mode"));
  windows.ModeSelection().hide();

  // Filled in before the start options open. The scores also decide the two result pictures later:
  // 12345 leads and the other two places stand at 0.
  game.Ranking = {RankEntry{QStringLiteral(u"たろう"), 12345, 120},
                  RankEntry{QStringLiteral("No Entry"), 0, 0},
                  RankEntry{QStringLiteral("No Entry"), 0, 0}};
  OptionSet& options = windows.ShowStartOptions();
  options.SetNameText(QStringLiteral(u"はなこ"));
  Shoot(options, QStringLiteral("2-option-set"));

  ShootModal(QStringLiteral("3-option-key-page-two"), [&] { windows.ShowKeySettings(options); });
  ShootModal(
      QStringLiteral("4-option-key-page-one"), [&] { windows.ShowKeySettings(options); },
      [](QWidget& modal) {
        // The window opens on page two, as the picture before shows, so a single click brings up
        // page one.
        if (auto* change = modal.findChild<QAbstractButton*>(QStringLiteral("ChangePage"))) {
          change->click();
        }
      });
  options.hide();

  // Set before play starts, so that the key chart comes up along with the play window.
  game.Settings.KeyAssistOn = true;
  windows.StartPlay();
  Shoot(windows.Play(), QStringLiteral("5-play-countdown"));
  // The game timer starts once the countdown is over, so from here a question is on show.
  rt::WaitUntil([&] { return windows.Play().Engine().GameTimer().IsRunning(); });
  Shoot(windows.Play(), QStringLiteral("6-play-question"));
  Shoot(windows.Chart(), QStringLiteral("7-key-chart"));
  {
    // Both windows in one picture, to see the chart hang from the play window.
    const QRect both = OuterRect(windows.Play()).united(OuterRect(windows.Chart()));
    QGuiApplication::primaryScreen()
        ->grabWindow(0, both.x(), both.y(), both.width(), both.height())
        .save(QDir(g_folder).filePath(QStringLiteral("8-play-with-chart.png")));
  }
  // Paused with Escape: the word line says so, the chart lights no key.
  windows.Play().Engine().OnEscape();
  Shoot(windows.Play(), QStringLiteral("8b-play-paused"));
  windows.Play().Engine().OnEscape();
  // Raised directly instead of by closing the play window, so whichever button is clicked has no
  // effect on the play in progress.
  ShootModal(QStringLiteral("9-close-question"), [&] {
    services.MessageBox(QStringLiteral(u"中断しますか？"), MsgButtons::YesNo, MsgIcon::None);
  });
  windows.Play().Engine().Stop();
  windows.Play().hide();
  windows.Chart().hide();

  // A score of 10000 lies below 12345 but above the places at 0, so this result earns a rank.
  game.Counters.Score = 10000;
  game.Counters.MaxCombo = 321;
  game.Counters.TypedKeys = 700;
  game.Counters.CorrectKeys = 690;
  game.PlayerName = QStringLiteral(u"じろう");
  // Comes after the counters are set and before the boxes, whose texts are made from the same game
  // state.
  ComputeStatistics(game);
  ShootModal(QStringLiteral("10-score-box"), [&] {
    services.MessageBox(RankingScoreText(game), MsgButtons::Ok, MsgIcon::Information);
  });
  ShootModal(QStringLiteral("11-verdict-box"),
             [&] { services.MessageBox(ChooseVerdict(game), MsgButtons::Ok, MsgIcon::None); });
  ShootModal(QStringLiteral("12-custom-summary"), [&] {
    services.MessageBox(CustomSummaryText(game), MsgButtons::YesNo, MsgIcon::Information);
  });
  windows.Result().Open();
  Shoot(windows.Result(), QStringLiteral("13-end-dialog-placed"));
  windows.Result().hide();
  // Below even the places at 0, so this result earns no rank.
  game.Counters.Score = -40;
  game.Counters.MaxCombo = 3;
  windows.Result().Open();
  Shoot(windows.Result(), QStringLiteral("14-end-dialog-not-placed"));
  windows.Result().hide();

  // The play window's options, one picture each with the chart below.
  struct Option {
    const char* name;
    // A pointer to member lets the loop below switch on a different setting each round with the
    // same code.
    bool GameSettings::*field;
  };
  const Option playOptions[] = {{"15-play-reading", &GameSettings::ShowReading},
                                {"16-play-romaji-hidden", &GameSettings::HideRomaji},
                                {"17-play-mistakes", &GameSettings::ShowMistakes}};
  // Shortened only now: the countdown picture above needed one long enough to outlast the settling
  // time. It stays short for all later plays.
  services.ShortenCountDown(100);
  for (const Option& option : playOptions) {
    // Each round starts from default settings and cleared counters, so a picture shows its one
    // option and nothing left over from the round before.
    game.Settings = GameSettings{};
    game.Settings.*option.field = true;
    game.Counters.Reset();
    windows.StartPlay();
    rt::WaitUntil([&] { return windows.Play().Engine().GameTimer().IsRunning(); });
    // Both windows settle before any key is typed, because the pictures after the typing are taken
    // almost at once.
    Settle(windows.Play());
    Settle(windows.Chart());
    // Nine correct keys of toukyoutokkyo..., which leaves k as the next one.
    Type(windows.Play(), u"toukyouto");
    // With k due, x is a mistake, and only this option has one to show.
    if (option.field == &GameSettings::ShowMistakes) Type(windows.Play(), u"x");
    ShootNow(windows.Play(), QString::fromLatin1(option.name));
    ShootPlayWithChart(windows, QString::fromLatin1(option.name) + QStringLiteral("-with-chart"));
    windows.Play().Engine().Stop();
    windows.Play().hide();
    windows.Chart().hide();
  }

  // Every box ticked, in the mode selection window and in play; then the
  // custom retry's countdown.
  game.Settings.ShowReading = game.Settings.HideRomaji = game.Settings.ShowMistakes = true;
  // Saved before the window opens, so that the settings on disk agree with the ones in memory.
  SaveGameSettings(game.Settings, services.DataFolder());
  windows.ModeSelection().Open();
  Shoot(windows.ModeSelection(), QStringLiteral("18-sel-mode-boxes-ticked"));
  windows.ModeSelection().hide();
  windows.StartPlay();
  rt::WaitUntil([&] { return windows.Play().Engine().GameTimer().IsRunning(); });
  Settle(windows.Play());
  // The last key is wrong: after toukyouto the next one is k, not q.
  Type(windows.Play(), u"toukyoutoq");
  ShootNow(windows.Play(), QStringLiteral("19-play-all-options"));
  // A retry keeps the play window open: the engine stops, the counters are cleared and the
  // countdown runs again, in that order. It is shot at once because the countdown is short by now.
  windows.Play().Engine().Stop();
  game.Counters.Reset();
  windows.Play().Engine().RestartCountdown();
  ShootNow(windows.Play(), QStringLiteral("20-play-retry-countdown"));
  ShootPlayWithChart(windows, QStringLiteral("20-play-retry-countdown-with-chart"));
  windows.Play().Engine().Stop();
  windows.Play().hide();
  windows.Chart().hide();
  // The statistics window over the mode selection window: without a history,
  // then with months of sessions, and its question before emptying it.
  rt::CopyChartsModule(folder);
  windows.ShowModeSelection();
  // The statistics window is placed over this one, so its frame has to be there first.
  rt::WaitUntil([&] { return IsFramed(windows.ModeSelection()); });
  windows.ShowStats(windows.ModeSelection());
  Shoot(windows.Stats(), QStringLiteral("21-stats-no-history"));
  windows.Stats().hide();
  // Created only after the picture without a history has been taken.
  rt::HistoryFile history(folder.Path());
  rt::AddPracticeSessions(history, 300);
  windows.ShowStats(windows.ModeSelection());
  // Rows can still be on their way after the window shows, and a picture taken earlier could have
  // a half-filled list.
  rt::WaitUntil([&] { return !windows.Stats().RowsPending(); });
  Shoot(windows.Stats(), QStringLiteral("22-stats"));
  // Only the message box is raised here, not the window's own clear button, so clicking its first
  // button deletes nothing.
  ShootModal(QStringLiteral("23-stats-clear-question"), [&] {
    services.MessageBox(QStringLiteral(u"記録をすべて消しますか？\r\n消した記録は元に戻せません。"),
                        MsgButtons::YesNoDefaultNo, MsgIcon::Question);
  });
  windows.Stats().hide();

  // The help (F1) and a first run's welcome, over the mode selection window.
  windows.ShowHelp(&windows.ModeSelection());
  // The help does not block its caller as the modal windows do, so it is shot directly and then
  // hidden by hand; the welcome below is handled the same way.
  rt::WaitUntil([&] { return IsFramed(windows.Help()); });
  Shoot(windows.Help(), QStringLiteral("24-help"));
  windows.Help().hide();
  windows.ShowWelcomeOnFirstRun();
  rt::WaitUntil([&] { return IsFramed(windows.Welcome()); });
  Shoot(windows.Welcome(), QStringLiteral("25-welcome"));
  windows.Welcome().hide();
  return 0;
}
