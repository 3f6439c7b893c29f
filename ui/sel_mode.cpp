#include "ui/sel_mode.h"

#include <map>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include "ui/shapes.h"

#include "core/files.h"
#include "core/game_state.h"
#include "core/services.h"
#include "prefs/game_settings.h"
#include "ranking/ranking_files.h"
#include "ui/look.h"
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
    : FixedWindow(kSelModeCaption.toString(), 6030, 2310),
      game_(game),
      services_(services),
      flow_(flow) {
  setObjectName(QStringLiteral("SelMode"));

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

  auto* frame = new CaptionFrame(QStringLiteral(u"その他設定"), this);
  frame->setObjectName(QStringLiteral("Frame1"));
  PlaceTwips(frame, 120, 1320, 2895, 975);
  useKeyAssist_ = new QCheckBox(QStringLiteral(u"キーボード表を表示する"), frame);
  useKeyAssist_->setObjectName(QStringLiteral("UseKeyAssist"));
  PlaceTwips(useKeyAssist_, 240, 240, 2295, 255);
  anySpelling_ = new QCheckBox(QStringLiteral(u"どの綴りでも正解にする"), frame);
  anySpelling_->setObjectName(QStringLiteral("UseAnySpelling"));
  PlaceTwips(anySpelling_, 240, 600, 2295, 255);

  quit_ = new QPushButton(QStringLiteral(u"終了"), this);
  quit_->setObjectName(QStringLiteral("QuitButton"));
  PlaceTwips(quit_, 3120, 1440, 1215, 375);
  stats_ = new QPushButton(QStringLiteral(u"成績(&S)"), this);
  stats_->setObjectName(QStringLiteral("StatsButton"));
  PlaceTwips(stats_, 3120, 1920, 1215, 375);

  setTabOrder(ok_, modeL_);
  setTabOrder(modeL_, modeC_);
  setTabOrder(modeC_, fileList_);
  setTabOrder(fileList_, useKeyAssist_);
  setTabOrder(useKeyAssist_, anySpelling_);
  setTabOrder(anySpelling_, quit_);
  setTabOrder(quit_, stats_);
  ok_->setFocus();

  connect(modeL_, &QRadioButton::clicked, this, &SelMode::OnModeL);
  connect(modeC_, &QRadioButton::clicked, this, &SelMode::OnModeC);
  // A file is picked when the player selects it (a click, the arrow keys);
  // the focus arriving in the list gives it a current row but selects
  // nothing, and loads nothing.
  connect(fileList_, &QListWidget::itemSelectionChanged, this, &SelMode::OnFilePicked);
  connect(ok_, &QPushButton::clicked, this, &SelMode::OnOk);
  connect(quit_, &QPushButton::clicked, this, [this] { services_.EndProgram(0); });
  connect(stats_, &QPushButton::clicked, this, [this] { flow_.ShowStats(*this); });
  connect(useKeyAssist_, &QCheckBox::clicked, this, &SelMode::OnUseKeyAssist);
  connect(anySpelling_, &QCheckBox::clicked, this, &SelMode::OnAnySpelling);

  MoveToTwips(2760, 3750);
}

QString SelMode::Caption() const {
  return windowTitle();
}
void SelMode::SetCaption(const QString& caption) {
  setWindowTitle(caption);
}

void SelMode::Open() {
  const QString own = services_.DataFolder();
  LoadRanking(game_, own);
  game_.Settings = LoadGameSettings(own);
  anySpelling_->setChecked(game_.Settings.AnySpelling);
  // The status of the first load is not examined: a failing load throws.
  LoadQuestion(game_, JoinPath(services_.ProgramFolder(), QStringLiteral("Words")), services_,
               *this);
  FillFileList();
  ShowSetLabels();
  show();
  ok_->setFocus();
}

void SelMode::OnModeL() {
  fileList_->setEnabled(false);
  Load(JoinPath(services_.ProgramFolder(), QStringLiteral("Words")));
}

void SelMode::OnModeC() {
  fileList_->setEnabled(true);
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
  Load(picked.front()->data(Qt::UserRole).toString());
}

void SelMode::OnOk() {
  if (game_.Set.QuestionTitle.isEmpty()) {
    services_.MessageBox(
        QStringLiteral(u"問題セットを選択するか、ランキングモードを選択してください"),
        MsgButtons::Ok, MsgIcon::None);
    return;
  }
  if (modeC_->isChecked()) game_.CustomMode = kTrue;
  if (IsTrue(game_.CustomMode)) {
    flow_.ShowKeySettings(*this);
    flow_.StartPlay();
  } else {
    flow_.ShowStartOptions();
  }
  close();
}

void SelMode::OnUseKeyAssist(bool ticked) {
  game_.KeyAssistOn = ToBool16(ticked);
}

void SelMode::OnAnySpelling(bool ticked) {
  game_.Settings.AnySpelling = ticked;
  // Saved at once: the quit button ends the program without saving anything.
  SaveGameSettings(game_.Settings, services_.DataFolder());
}

void SelMode::Load(const QString& setPath) {
  // The status is always 0: every failure of the load throws its own number.
  LoadQuestion(game_, setPath, services_, *this);
  ShowSetLabels();
}

void SelMode::ShowSetLabels() {
  title_->setText(game_.Set.QuestionTitle);
  title_->adjustSize();
  comment_->setText(game_.Set.QuestionComment);
  comment_->adjustSize();
}

void SelMode::FillFileList() {
  // The sets of the program folder, and those of the player's own data folder
  // when the game writes elsewhere; a name in the player's folder wins. Name
  // filters match without regard to case; hidden files stay out.
  std::map<QString, QString> paths;  // name -> path
  const auto add = [&](const QString& folderPath) {
    const QDir folder(folderPath);
    for (const QString& name : folder.entryList({QStringLiteral("*.RXW")}, QDir::Files)) {
      paths[name] = JoinPath(folderPath, name);
    }
  };
  const QString program = services_.ProgramFolder();
  const QString own = services_.DataFolder();
  add(program);
  if (QDir(own) != QDir(program)) add(own);

  QStringList names;
  for (const auto& entry : paths) names << entry.first;
  names.sort(Qt::CaseInsensitive);
  const QSignalBlocker quiet(fileList_);
  fileList_->clear();
  for (const QString& name : names) {
    auto* item = new QListWidgetItem(name, fileList_);
    item->setData(Qt::UserRole, paths[name]);
  }
}

}  // namespace romaflux
