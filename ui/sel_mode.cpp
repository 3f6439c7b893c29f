#include "ui/sel_mode.h"

#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include "ui/shapes.h"

#include "core/errors.h"
#include "core/files.h"
#include "core/game_state.h"
#include "core/services.h"
#include "drill/drill.h"
#include "prefs/game_settings.h"
#include "questions/question_loader.h"
#include "questions/set_list.h"
#include "ranking/ranking_files.h"
#include "ui/handler.h"
#include "ui/look.h"
#include "ui/run_saves.h"
#include "ui/window_flow.h"

namespace romaflux {

namespace {

QLabel* SetLabel(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* label = new QLabel(QStringLiteral("Label1"), parent);
  label->setObjectName(QString::fromLatin1(name));
  // Set titles are data: never read as rich text.
  label->setTextFormat(Qt::PlainText);
  PlaceTwips(label, left, top, width, height);
  return label;
}

}  // namespace

SelMode::SelMode(GameState& game, Services& services, WindowFlow& flow)
    : FixedWindow(kSelModeCaption.toString(), 6030, 4110),
      game_(game),
      services_(services),
      flow_(flow) {
  setObjectName(QStringLiteral("SelMode"));
  // Built in the order of the window's controls, OK first: the order of
  // building is the order of stacking.
  BuildModeAndSetControls();
  BuildOptionFrame();
  BuildButtons();
  BuildSessionLength();
  BuildDisplayScale();
  SetTabOrder();
  ConnectControls();
  MoveToTwips(2760, 3750);
}

void SelMode::BuildModeAndSetControls() {
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("OKButton"));
  PlaceTwips(ok_, 4440, 1440, 1215, 375);
  ok_->setDefault(true);

  modeL_ = new QRadioButton(QStringLiteral(u"ランキングモード"), this);
  modeL_->setObjectName(QStringLiteral("ModeL"));
  PlaceTwips(modeL_, 120, 120, 1695, 255);
  modeL_->setChecked(true);
  modeC_ = new QRadioButton(QStringLiteral(u"カスタムモード"), this);
  modeC_->setObjectName(QStringLiteral("ModeC"));
  PlaceTwips(modeC_, 120, 480, 1695, 255);

  fileList_ = new QListWidget(this);
  fileList_->setObjectName(QStringLiteral("QFileList"));
  PlaceTwips(fileList_, 2040, 0, 3855, 810);
  fileList_->setEnabled(false);
  fileList_->setToolTip(QStringLiteral(u"外部問題ファイルのリスト"));

  title_ = SetLabel(this, "LQTitle", 120, 840, 600, 180);
  title_->setFont(MsPGothic(9, true));
  comment_ = SetLabel(this, "LQComment", 120, 1080, 495, 180);
}

void SelMode::BuildOptionFrame() {
  auto* frame = new CaptionFrame(QStringLiteral(u"その他設定"), this);
  frame->setObjectName(QStringLiteral("Frame1"));
  PlaceTwips(frame, 120, 1320, 2895, 2775);
  useKeyAssist_ = new QCheckBox(QStringLiteral(u"キーボード表を表示する"), frame);
  useKeyAssist_->setObjectName(QStringLiteral("UseKeyAssist"));
  PlaceTwips(useKeyAssist_, 240, 240, 2295, 255);
  anySpelling_ = new QCheckBox(QStringLiteral(u"どの綴りでも正解にする"), frame);
  anySpelling_->setObjectName(QStringLiteral("UseAnySpelling"));
  PlaceTwips(anySpelling_, 240, 600, 2295, 255);
  returnToSelMode_ = new QCheckBox(QStringLiteral(u"終わったらモード選択に戻る"), frame);
  returnToSelMode_->setObjectName(QStringLiteral("ReturnToSelMode"));
  PlaceTwips(returnToSelMode_, 240, 960, 2295, 255);
  // Its caption is the longest of the frame: in the substitute Japanese
  // fonts it needs a little more room than the box has.
  FitCheckBoxCaption(*returnToSelMode_);
  // The play window's options, each remembered as soon as it is clicked.
  const auto playOption = [&](const char16_t* caption, const char* name, int top,
                              bool GameSettings::*field) {
    auto* box = new QCheckBox(QString::fromUtf16(caption), frame);
    box->setObjectName(QString::fromLatin1(name));
    PlaceTwips(box, 240, top, 2295, 255);
    connect(box, &QCheckBox::clicked, this, [this, field](bool ticked) {
      game_.Settings.*field = ticked;
      SaveSettingsForRun(game_, services_);
    });
    return box;
  };
  showReading_ = playOption(u"読みを表示する", "ShowReading", 1320, &GameSettings::ShowReading);
  hideRomaji_ = playOption(u"ローマ字を隠す", "HideRomaji", 1680, &GameSettings::HideRomaji);
  showMistakes_ = playOption(u"ミスを表示する", "ShowMistakes", 2040, &GameSettings::ShowMistakes);
  fingerColours_ =
      playOption(u"指の色を表示する", "FingerColours", 2400, &GameSettings::FingerColours);
}

void SelMode::BuildButtons() {
  quit_ = new QPushButton(QStringLiteral(u"終了"), this);
  quit_->setObjectName(QStringLiteral("QuitButton"));
  PlaceTwips(quit_, 3120, 1440, 1215, 375);
  stats_ = new QPushButton(QStringLiteral(u"成績(&S)"), this);
  stats_->setObjectName(QStringLiteral("StatsButton"));
  PlaceTwips(stats_, 3120, 1920, 1215, 375);
}

void SelMode::BuildSessionLength() {
  // Under the buttons, in the free room right of the frame; a custom
  // session's length only, so it waits for custom mode like the list.
  auto* label = new QLabel(QStringLiteral(u"練習時間"), this);
  label->setObjectName(QStringLiteral("SessionLengthLabel"));
  PlaceTwips(label, 3120, 2520, 1215, 255);
  sessionLength_ = new QComboBox(this);
  sessionLength_->setObjectName(QStringLiteral("SessionLength"));
  PlaceTwips(sessionLength_, 4440, 2460, 1215, 375);
  for (const int minutes : kSessionMinuteChoices) {
    sessionLength_->addItem(QStringLiteral(u"%1分").arg(minutes), minutes);
  }
  label->setBuddy(sessionLength_);
  sessionLength_->setEnabled(false);
}

void SelMode::BuildDisplayScale() {
  // Under the session length: the play window's and the chart's size.
  auto* label = new QLabel(QStringLiteral(u"表示の大きさ"), this);
  label->setObjectName(QStringLiteral("DisplayScaleLabel"));
  PlaceTwips(label, 3120, 3000, 1215, 255);
  displayScale_ = new QComboBox(this);
  displayScale_->setObjectName(QStringLiteral("DisplayScale"));
  PlaceTwips(displayScale_, 4440, 2940, 1215, 375);
  for (const int percent : kDisplayScales) {
    displayScale_->addItem(QStringLiteral("%1%").arg(percent), percent);
  }
  label->setBuddy(displayScale_);
}

void SelMode::SetTabOrder() {
  setTabOrder(ok_, modeL_);
  setTabOrder(modeL_, modeC_);
  setTabOrder(modeC_, fileList_);
  setTabOrder(fileList_, useKeyAssist_);
  setTabOrder(useKeyAssist_, anySpelling_);
  setTabOrder(anySpelling_, returnToSelMode_);
  setTabOrder(returnToSelMode_, showReading_);
  setTabOrder(showReading_, hideRomaji_);
  setTabOrder(hideRomaji_, showMistakes_);
  setTabOrder(showMistakes_, fingerColours_);
  setTabOrder(fingerColours_, quit_);
  setTabOrder(quit_, stats_);
  setTabOrder(stats_, sessionLength_);
  setTabOrder(sessionLength_, displayScale_);
  ok_->setFocus();
}

void SelMode::ConnectControls() {
  connect(modeL_, &QRadioButton::clicked, this, Guarded(services_, [this] { OnModeL(); }));
  connect(modeC_, &QRadioButton::clicked, this, Guarded(services_, [this] { OnModeC(); }));
  // A file is picked when the player selects it (a click, the arrow keys);
  // the focus arriving in the list gives it a current row but selects
  // nothing, and loads nothing.
  connect(fileList_, &QListWidget::itemSelectionChanged, this,
          Guarded(services_, [this] { OnFilePicked(); }));
  connect(ok_, &QPushButton::clicked, this, Guarded(services_, [this] { OnOk(); }));
  connect(quit_, &QPushButton::clicked, this, [this] { services_.EndProgram(0); });
  connect(stats_, &QPushButton::clicked, this,
          Guarded(services_, [this] { flow_.ShowStats(*this); }));
  connect(useKeyAssist_, &QCheckBox::clicked, this,
          Guarded(services_, [this](bool ticked) { OnUseKeyAssist(ticked); }));
  connect(anySpelling_, &QCheckBox::clicked, this,
          Guarded(services_, [this](bool ticked) { OnAnySpelling(ticked); }));
  connect(returnToSelMode_, &QCheckBox::clicked, this,
          Guarded(services_, [this](bool ticked) { OnReturnToSelMode(ticked); }));
  // Chosen by the player only: setting it from the file saves nothing.
  connect(sessionLength_, &QComboBox::activated, this, Guarded(services_, [this](int index) {
            game_.Settings.SessionMinutes = sessionLength_->itemData(index).toInt();
            SaveSettingsForRun(game_, services_);
          }));
  connect(displayScale_, &QComboBox::activated, this, Guarded(services_, [this](int index) {
            game_.Settings.DisplayScale = displayScale_->itemData(index).toInt();
            SaveSettingsForRun(game_, services_);
          }));
}

void SelMode::Open() {
  const QString own = services_.DataFolder();
  LoadRanking(game_, own);
  game_.Settings = LoadGameSettings(own);
  anySpelling_->setChecked(game_.Settings.AnySpelling);
  showReading_->setChecked(game_.Settings.ShowReading);
  fingerColours_->setChecked(game_.Settings.FingerColours);
  displayScale_->setCurrentIndex(displayScale_->findData(game_.Settings.DisplayScale));
  hideRomaji_->setChecked(game_.Settings.HideRomaji);
  showMistakes_->setChecked(game_.Settings.ShowMistakes);
  useKeyAssist_->setChecked(game_.Settings.KeyAssistOn);
  returnToSelMode_->setChecked(game_.Settings.ReturnToSelMode);
  sessionLength_->setCurrentIndex(sessionLength_->findData(game_.Settings.SessionMinutes));
  // The status of the first load is not examined: a failing load throws.
  Load(JoinPath(services_.ProgramFolder(), QStringLiteral("Words")));
  FillFileList();
  show();
  ok_->setFocus();
}

void SelMode::OpenAgain() {
  // As the result window leaves it after quit: the ranking as stored.
  LoadRanking(game_, services_.DataFolder());
  // The last session's counters, GaveUp included, must not reach the next
  // game in either mode.
  game_.Counters.Reset();
  // The game may have written a set meanwhile (the drill): listed again, the
  // picked one still picked.
  FillFileList();
  show();
  raise();
  activateWindow();
  ok_->setFocus();
  // Once the window that led here has closed: loading lets events run.
  if (modeC_->isChecked()) {
    QTimer::singleShot(0, this, Guarded(services_, [this] { PickAfterGame(); }));
  }
}

void SelMode::PickAfterGame() {
  const QList<QListWidgetItem*> picked = fileList_->selectedItems();
  if (picked.size() != 1) return;
  // The session just recorded rewrote the drill: the one in memory is stale.
  if (picked.front()->text() == kDrillFileName) {
    OnFilePicked();
    return;
  }
  const std::optional<int> played = CoursePlace(picked.front()->text());
  if (!played || *played == 20) return;
  for (int row = 0; row < fileList_->count(); ++row) {
    QListWidgetItem* item = fileList_->item(row);
    if (CoursePlace(item->text()) == *played + 1) {
      fileList_->scrollToItem(item);
      fileList_->setCurrentItem(item);  // selects it, which loads it
      return;
    }
  }
}

void SelMode::OnModeL() {
  fileList_->setEnabled(false);
  sessionLength_->setEnabled(false);
  Load(JoinPath(services_.ProgramFolder(), QStringLiteral("Words")));
}

void SelMode::OnModeC() {
  fileList_->setEnabled(true);
  sessionLength_->setEnabled(true);
  ShowNoSetChosen();
}

void SelMode::ShowNoSetChosen() {
  title_->setText(QStringLiteral(u"(ファイルを選択してください)"));
  title_->adjustSize();
  comment_->clear();
  comment_->adjustSize();
  game_.Set.QuestionTitle.clear();
  // No set is chosen now, so no file shows as picked; picking any file,
  // the last one included, loads it.
  const QSignalBlocker quiet(fileList_);
  fileList_->clearSelection();
  fileList_->setCurrentRow(-1);
}

void SelMode::OnFilePicked() {
  const QList<QListWidgetItem*> picked = fileList_->selectedItems();
  if (picked.size() != 1) return;
  // The one place that catches a numbered error before the event loop
  // does: a damaged set of the player's gets the same report, but only that
  // set is refused, so the player can pick another instead of losing the
  // run. Any other failure, the built-in set's included, still ends it.
  std::optional<RuntimeError> failed;
  try {
    Load(picked.front()->data(Qt::UserRole).toString());
  } catch (const RuntimeError& error) {
    failed = error;
  }
  if (!failed) return;
  ShowNoSetChosen();
  // Reported outside the handler: the message box runs an event loop.
  ReportRuntimeError(services_, *failed);
}

void SelMode::OnOk() {
  if (game_.Set.QuestionTitle.isEmpty()) {
    services_.MessageBox(
        QStringLiteral(u"問題セットを選択するか、ランキングモードを選択してください"),
        MsgButtons::Ok, MsgIcon::None);
    return;
  }
  // Set at every OK: with the return option the next game may be in the
  // other mode.
  game_.CustomMode = ToBool16(modeC_->isChecked());
  if (IsTrue(game_.CustomMode)) {
    // 次回からカスタムモードで表示しない: straight to the game.
    if (!game_.Settings.SkipKeySettings) flow_.ShowKeySettings(*this);
    flow_.StartPlay();
  } else {
    flow_.ShowStartOptions();
  }
  close();
}

void SelMode::OnUseKeyAssist(bool ticked) {
  game_.Settings.KeyAssistOn = ticked;
  SaveSettingsForRun(game_, services_);
}

void SelMode::OnAnySpelling(bool ticked) {
  game_.Settings.AnySpelling = ticked;
  // Saved at once: the quit button ends the program without saving anything.
  SaveSettingsForRun(game_, services_);
}

void SelMode::OnReturnToSelMode(bool ticked) {
  game_.Settings.ReturnToSelMode = ticked;
  SaveSettingsForRun(game_, services_);
}

void SelMode::Load(const QString& setPath) {
  // The busy cursor from before the file is opened until its keys are
  // rewritten, and the caption says so once the file is read; both are put
  // back however the load ends, so no error report shows under them.
  struct Loading {
    SelMode& window;
    ~Loading() {
      window.setWindowTitle(kSelModeCaption.toString());
      window.services_.SetBusyCursor(false);
    }
  } loading{*this};
  services_.SetBusyCursor(true);
  // The status is always 0: every failure of the load throws its own number.
  LoadQuestion(game_, setPath, [this] {
    setWindowTitle(windowTitle() + kLoadingSuffix.toString());
    // Painted before the parse, which yields to nothing; the player's
    // input waits for the load's end.
    services_.ProcessEvents();
  });
  ShowSetLabels();
}

void SelMode::ShowSetLabels() {
  title_->setText(game_.Set.QuestionTitle);
  title_->adjustSize();
  comment_->setText(game_.Set.QuestionComment);
  comment_->adjustSize();
}

void SelMode::FillFileList() {
  // The sets of the program folder, and those of the player's own folder
  // when it exists, whether or not the game writes there; a name in the
  // player's folder wins. A game that writes elsewhere writes there.
  const QString program = services_.ProgramFolder();
  const QString writes = services_.DataFolder();
  const QString own = QDir(writes) != QDir(program) ? writes : services_.PlayerFolder();
  const QList<QListWidgetItem*> before = fileList_->selectedItems();
  const QString picked = before.size() == 1 ? before.front()->text() : QString();
  const QSignalBlocker quiet(fileList_);
  fileList_->clear();
  for (const QuestionSetFile& set : ListQuestionSets(program, own.isEmpty() ? program : own)) {
    auto* item = new QListWidgetItem(set.Name, fileList_);
    item->setData(Qt::UserRole, set.Path);
    if (set.Name == picked) {
      fileList_->setCurrentItem(item);
      fileList_->scrollToItem(item);
    }
  }
}

}  // namespace romaflux
