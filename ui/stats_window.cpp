/*
 * Shows typing statistics read from the history in two passes. Open calls Refresh, which fills the
 * set choice, then the quick per-session figures, then the notes, in that order because each step
 * uses flags the one before has set. The slower key and kana rows start from paintEvent, from a
 * choice of set or from a timer in Open; they are read in slices on the event loop and end in
 * ShowRowFigures. setInView_ is the filter both passes share, and rowsPending_, rowsScheduled_ and
 * rowsGeneration_ keep a single live chain of slices for it. hideEvent stores the place and the
 * focus that the next Open restores.
 */
#include "ui/stats_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/files.h"
#include "core/game_state.h"
#include "core/services.h"
#include "drill/drill.h"
#include "stats/history_access.h"
#include "stats/sessions_csv.h"
#include "ui/app_icon.h"
#include "ui/handler.h"
#include "ui/history_texts.h"
#include "ui/key_miss_map.h"
#include "ui/look.h"
#include "ui/progress_plot.h"
#include "ui/run_saves.h"
#include "ui/title_bar.h"

namespace romaflux {

namespace {

// How long after reopening a move by the window manager is taken back.
constexpr int kRestoreMs = 1500;

const QString kNoHistoryText =
    QStringLiteral(u"まだ記録がありません。\nゲームを最後まで遊ぶと、ここに成績が表示されます。");

QString Percent(double rate) {
  return QString::number(rate * 100.0, 'f', 1) + QLatin1Char('%');
}

// Rounds to whole seconds before splitting, so 59.6 becomes 60 and reads 1分00秒, not 0分60秒. From
// one hour on the seconds are dropped: 3725 gives 1 hour and 62 % 60 = 2 minutes, 1時間02分. Negative
// input counts as zero.
QString PlayedTime(double seconds) {
  const auto whole = static_cast<long long>(std::llround(std::max(seconds, 0.0)));
  const long long hours = whole / 3600;
  const long long minutes = whole / 60 % 60;
  if (hours > 0) {
    return QStringLiteral(u"%1時間%2分").arg(hours).arg(minutes, 2, 10, QLatin1Char('0'));
  }
  return QStringLiteral(u"%1分%2秒").arg(minutes).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString TitleShown(const QString& title) {
  return title.isEmpty() ? QStringLiteral(u"(題名なし)") : title;
}

// The object name is what findChild finds the list by. Each column is as wide as its contents, and
// a caller that wants one to take up spare room changes that column's mode afterwards, as
// BuildTotals does.
QTreeWidget* FigureList(QWidget* parent, const char* name, const QStringList& headers) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setHeaderLabels(headers);
  list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  list->header()->setStretchLastSection(false);
  return list;
}

// Rows appear in the order given; nothing is sorted here. The column numbers must match
// kanaHeaders in BuildKana.
void FillKanaList(QTreeWidget* list, const std::vector<KanaFigure>& kana) {
  list->clear();
  for (const KanaFigure& figure : kana) {
    // Constructing the item with the list as parent appends it and gives the list ownership, so
    // the clear above also deletes the old items.
    auto* item = new QTreeWidgetItem(list);
    item->setText(0, figure.Kana);
    item->setText(1, Percent(figure.MissRate));
    // A kana only ever typed first in a word, or after a rest, has no time.
    item->setText(2, figure.HasTime() ? QStringLiteral("%1 ms").arg(std::llround(figure.MeanMs))
                                      : QStringLiteral(u"—"));
    item->setText(3, QString::number(figure.Typed));
    for (int column = 1; column < 4; ++column) item->setTextAlignment(column, Qt::AlignRight);
  }
}

QLabel* ValueLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

}  // namespace

// Keeps references to services and history, so both must outlive the window. The controls are
// built first and wired afterwards, because ConnectControls uses pointers that the Build methods
// set. No history is read here; that waits for Open.
StatsWindow::StatsWindow(Services& services, HistoryAccess& history, QString chartsModule)
    : services_(services), history_(history) {
  setObjectName(QStringLiteral("StatsWindow"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(QStringLiteral(u"Romaflux - 成績"));
  setWindowIcon(AppIcon());
  setFont(DefaultWindowFont());
  // The default way to ask for a path. The dialog returns an empty string when cancelled, which
  // OnExport takes as no export.
  askPath_ = [](QWidget& parent, const QString& suggested) {
    return QFileDialog::getSaveFileName(&parent, QStringLiteral(u"CSVに書き出す"), suggested,
                                        QStringLiteral(u"CSV (*.csv)"));
  };

  auto* layout = new QVBoxLayout(this);
  // The window follows its layout's size hint and cannot be resized by hand, so showing or hiding
  // a label or the figures changes the window's size.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  BuildSetChoice(*layout);
  BuildNotes(*layout);
  // Must exist before the four group builders below run, since they use it as parent. Having one
  // parent also lets ShowSessionFigures hide all the groups with a single call.
  figures_ = new QWidget(this);
  figures_->setObjectName(QStringLiteral("Figures"));
  auto* grid = new QGridLayout(figures_);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(BuildProgress(chartsModule), 0, 0);
  grid->addWidget(BuildTotals(), 0, 1);
  grid->addWidget(BuildKeys(), 1, 0);
  grid->addWidget(BuildKana(), 1, 1);
  layout->addWidget(figures_);
  drillTargets_ = new QLabel(this);
  drillTargets_->setObjectName(QStringLiteral("DrillTargets"));
  drillTargets_->setTextFormat(Qt::PlainText);
  drillTargets_->setWordWrap(true);
  // Stays hidden until SetDrillTargets has supplied a text and the history has sessions; Refresh
  // checks both.
  drillTargets_->hide();
  layout->addWidget(drillTargets_);
  BuildButtons(*layout);
  ConnectControls();
  // Comes after setWindowFlags above, because it replaces the flags with a frameless set where Qt
  // would draw the title bar itself; setting the flags later would undo that. Elsewhere it does
  // nothing.
  GiveOwnTitleBar(*this);
}

void StatsWindow::BuildSetChoice(QVBoxLayout& layout) {
  auto* top = new QHBoxLayout;
  auto* setLabel = new QLabel(QStringLiteral(u"問題セット(&T):"), this);
  setChoice_ = new QComboBox(this);
  setChoice_->setObjectName(QStringLiteral("SetChoice"));
  // The width comes from this count of characters and not from the items, so a long set title does
  // not widen the fixed-size window.
  setChoice_->setMinimumContentsLength(24);
  setChoice_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setLabel->setBuddy(setChoice_);
  top->addWidget(setLabel);
  top->addWidget(setChoice_);
  top->addStretch();
  layout.addLayout(top);
}

void StatsWindow::BuildNotes(QVBoxLayout& layout) {
  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("HistoryNote"));
  note_->setTextFormat(Qt::PlainText);
  note_->setWordWrap(true);
  note_->setStyleSheet(QStringLiteral("color: #a00000;"));
  layout.addWidget(note_);

  empty_ = new QLabel(kNoHistoryText, this);
  empty_->setObjectName(QStringLiteral("NoHistory"));
  empty_->setTextFormat(Qt::PlainText);
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setWordWrap(true);
  // This label stands in for the whole block of figures, so its minimum size keeps the window from
  // shrinking around two lines of text.
  empty_->setMinimumSize(TwipsToPixelsX(9000), TwipsToPixelsY(3000));
  layout.addWidget(empty_);
}

// Loads the plot's module. On failure plot_ stays null, which ShowPlot checks, and a label of the
// same minimum size gives the reason in the plot's place, so the grid keeps its shape.
QWidget* StatsWindow::BuildProgress(const QString& chartsModule) {
  auto* progress = new QGroupBox(QStringLiteral(u"上達の記録"), figures_);
  auto* progressLayout = new QVBoxLayout(progress);
  auto* viewRow = new QHBoxLayout;
  auto* viewLabel = new QLabel(QStringLiteral(u"表示(&V):"), progress);
  plotView_ = new QComboBox(progress);
  plotView_->setObjectName(QStringLiteral("PlotView"));
  // The order is fixed by the code that uses it: index 0 is by session and index 1 by day, as
  // Open, ShowPlot and OnPlotViewChosen assume.
  plotView_->addItems({QStringLiteral(u"1回ごと"), QStringLiteral(u"1日ごと")});
  viewLabel->setBuddy(plotView_);
  viewRow->addWidget(viewLabel);
  viewRow->addWidget(plotView_);
  viewRow->addStretch();
  progressLayout->addLayout(viewRow);
  QString loadError;
  plot_ = LoadProgressPlot(chartsModule, progress, loadError);
  if (plot_ != nullptr) {
    plot_->Widget()->setMinimumSize(TwipsToPixelsX(7200), TwipsToPixelsY(3300));
    progressLayout->addWidget(plot_->Widget());
  } else {
    plotMissing_ =
        new QLabel(QStringLiteral(u"グラフを表示できません (%1)").arg(loadError), progress);
    plotMissing_->setObjectName(QStringLiteral("PlotMissing"));
    plotMissing_->setTextFormat(Qt::PlainText);
    plotMissing_->setWordWrap(true);
    plotMissing_->setMinimumSize(TwipsToPixelsX(7200), TwipsToPixelsY(3300));
    progressLayout->addWidget(plotMissing_);
    plotView_->setEnabled(false);
  }
  return progress;
}

QWidget* StatsWindow::BuildTotals() {
  auto* totals = new QGroupBox(QStringLiteral(u"合計"), figures_);
  auto* totalsLayout = new QVBoxLayout(totals);
  auto* form = new QFormLayout;
  totalSessions_ = ValueLabel(totals, "TotalSessions");
  totalTime_ = ValueLabel(totals, "TotalTime");
  totalKeys_ = ValueLabel(totals, "TotalKeys");
  totalDays_ = ValueLabel(totals, "TotalDays");
  form->addRow(QStringLiteral(u"回数"), totalSessions_);
  form->addRow(QStringLiteral(u"練習時間"), totalTime_);
  form->addRow(QStringLiteral(u"打鍵数"), totalKeys_);
  form->addRow(QStringLiteral(u"練習した日数"), totalDays_);
  totalsLayout->addLayout(form);
  bestScores_ = FigureList(totals, "BestScores",
                           {QStringLiteral(u"問題セット"), QStringLiteral(u"最高得点")});
  // Overrides the mode set by FigureList for the title column, so the titles take the spare width
  // and the scores sit at the right edge.
  bestScores_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  totalsLayout->addWidget(bestScores_);
  return totals;
}

QWidget* StatsWindow::BuildKeys() {
  auto* keys = new QGroupBox(QStringLiteral(u"キーごとのミス率"), figures_);
  auto* keysLayout = new QVBoxLayout(keys);
  keyMap_ = new KeyMissMap(keys);
  keysLayout->addWidget(keyMap_);
  keyDetail_ = new QLabel(keys);
  keyDetail_->setObjectName(QStringLiteral("KeyDetail"));
  keyDetail_->setTextFormat(Qt::PlainText);
  keysLayout->addWidget(keyDetail_);
  keysLayout->addStretch();
  return keys;
}

// The limits in the group's title are the same constants that the notes in ShowRowFigures and
// SetDrillTargets quote, so the texts stay in step when a limit changes.
QWidget* StatsWindow::BuildKana() {
  auto* kana = new QGroupBox(QStringLiteral(u"かな (最近%1回の練習で%2回以上打ったもの)")
                                 .arg(kWeaknessSessions)
                                 .arg(kWeaknessLeastTyped),
                             figures_);
  kana->setObjectName(QStringLiteral("KanaFigures"));
  auto* kanaLayout = new QGridLayout(kana);
  const QStringList kanaHeaders = {QStringLiteral(u"かな"), QStringLiteral(u"ミス率"),
                                   QStringLiteral(u"平均時間"), QStringLiteral(u"回数")};
  auto* weakestLabel = new QLabel(QStringLiteral(u"苦手なかな(&W)"), kana);
  weakest_ = FigureList(kana, "WeakestKana", kanaHeaders);
  weakestLabel->setBuddy(weakest_);
  auto* slowestLabel = new QLabel(QStringLiteral(u"遅いかな(&L)"), kana);
  slowest_ = FigureList(kana, "SlowestKana", kanaHeaders);
  slowestLabel->setBuddy(slowest_);
  kanaLayout->addWidget(weakestLabel, 0, 0);
  kanaLayout->addWidget(slowestLabel, 0, 1);
  kanaLayout->addWidget(weakest_, 1, 0);
  kanaLayout->addWidget(slowest_, 1, 1);
  rowsNote_ = new QLabel(kana);
  rowsNote_->setObjectName(QStringLiteral("RowsNote"));
  rowsNote_->setTextFormat(Qt::PlainText);
  rowsNote_->setWordWrap(true);
  // Row 2, spanning both columns, so one note serves both lists.
  kanaLayout->addWidget(rowsNote_, 2, 0, 1, 2);
  return kana;
}

void StatsWindow::BuildButtons(QVBoxLayout& layout) {
  auto* buttons = new QHBoxLayout;
  exportNote_ = new QLabel(this);
  exportNote_->setObjectName(QStringLiteral("ExportNote"));
  exportNote_->setTextFormat(Qt::PlainText);
  // The stretch factor gives the note all the spare width, which keeps the buttons at the right
  // whether or not it has text.
  buttons->addWidget(exportNote_, 1);
  export_ = new QPushButton(QStringLiteral(u"CSVに書き出す"), this);
  export_->setObjectName(QStringLiteral("ExportCsv"));
  clear_ = new QPushButton(QStringLiteral(u"記録を消す"), this);
  clear_->setObjectName(QStringLiteral("ClearHistory"));
  close_ = new QPushButton(QStringLiteral(u"閉じる"), this);
  close_->setObjectName(QStringLiteral("CloseButton"));
  // Enter away from the buttons closes; it never exports or empties.
  close_->setDefault(true);
  for (QPushButton* button : {export_, clear_, close_}) {
    button->setMinimumWidth(TwipsToPixelsX(1500));
    buttons->addWidget(button);
  }
  layout.addLayout(buttons);
}

void StatsWindow::ConnectControls() {
  // Each call places its second widget straight after its first, so the pairs have to form one
  // chain in this order. A new control needs both of its neighbours' calls changed.
  setTabOrder(setChoice_, plotView_);
  setTabOrder(plotView_, weakest_);
  setTabOrder(weakest_, slowest_);
  setTabOrder(slowest_, keyMap_);
  setTabOrder(keyMap_, bestScores_);
  setTabOrder(bestScores_, export_);
  setTabOrder(export_, clear_);
  setTabOrder(clear_, close_);

  connect(setChoice_, &QComboBox::currentIndexChanged, this,
          Guarded(services_, [this] { OnSetChosen(); }));
  connect(plotView_, &QComboBox::currentIndexChanged, this,
          Guarded(services_, [this] { OnPlotViewChosen(); }));
  connect(export_, &QPushButton::clicked, this, Guarded(services_, [this] { OnExport(); }));
  connect(clear_, &QPushButton::clicked, this, Guarded(services_, [this] { OnClear(); }));
  connect(close_, &QPushButton::clicked, this, &QDialog::close);
  keyMap_->OnCurrentKeyChanged(Guarded(services_, [this] { ShowKeyDetail(); }));
}

StatsWindow::~StatsWindow() = default;

// Only the pointer is kept, so game must stay alive while the window is in use. The setting
// reaches the combo box at the next Open.
void StatsWindow::RememberPlotViewIn(GameState& game) {
  game_ = &game;
}

void StatsWindow::Open(QWidget& opener) {
  if (game_ != nullptr) {
    // Without the blocker a changed index would run OnPlotViewChosen and draw the points of the
    // previous opening; Refresh below draws the new ones anyway.
    const QSignalBlocker quiet(plotView_);
    plotView_->setCurrentIndex(game_->Settings.ProgressByDay ? 1 : 0);
  }
  Refresh();
  setWindowModality(Qt::ApplicationModal);
  if (leftAt_) {
    // The client area where it was: the window manager frames it around that
    // as it did before, whatever it knows of the frame yet. A window manager
    // may still place a window that maps again by itself: for a moment after
    // showing, such a move is taken back (moveEvent).
    setGeometry(*leftAt_);
    restoring_ = *leftAt_;
    QTimer::singleShot(kRestoreMs, this, [this] { restoring_.reset(); });
  } else {
    // Centred on the mode selection window, and kept on its screen.
    QPointer<QWidget> over(&opener);
    placement_.Start({this, &opener}, [this, over] {
      if (over == nullptr) return;
      CentreFrameOn(*this, OuterRect(*over));
      const QRect frame = OuterRect(*this);
      const QScreen* screen = over->screen();
      if (screen == nullptr) return;
      const QRect area = screen->availableGeometry();
      // QRect's right() is the last pixel inside, hence the + 1. On a screen area from 0 to 1919 a
      // frame 800 wide may start at 1120 at most, so 1300 becomes 1120. For a frame wider than the
      // area the inner max makes both bounds equal, which keeps std::clamp valid and the left edge
      // visible.
      const int left = std::clamp(frame.left(), area.left(),
                                  std::max(area.left(), area.right() + 1 - frame.width()));
      const int top = std::clamp(frame.top(), area.top(),
                                 std::max(area.top(), area.bottom() + 1 - frame.height()));
      if (left != frame.left() || top != frame.top()) MoveFrameTo(*this, QPoint(left, top));
    });
  }
  show();
  raise();
  activateWindow();
  QWidget* focus = lastFocus_;
  // The control that last had the focus may since have been hidden or disabled, for example when
  // the history was emptied. Then the set choice gets the focus, or the close button when there
  // are no sessions.
  if (focus == nullptr || !focus->isVisibleTo(this) || !focus->isEnabled()) {
    focus = hasSessions_ ? static_cast<QWidget*>(setChoice_) : close_;
  }
  focus->setFocus(Qt::OtherFocusReason);
  // Should the window not be painted soon (hidden behind another, say), the
  // rows are read all the same.
  QTimer::singleShot(500, this, Guarded(services_, [this] { ScheduleRows(); }));
}

// The cases run from the most specific to the least: targets exist, some kana is weak but gave no
// drill, kana were counted but none is weak, and finally too little has been typed.
void StatsWindow::SetDrillTargets(const DrillUpdate& drill) {
  if (!drill.Targets.isEmpty()) {
    drillTargets_->setText(
        QStringLiteral(u"いまの苦手練習の対象: %1 (カスタムモードの苦手練習で練習できます)")
            .arg(drill.Targets.join(QStringLiteral(u"、"))));
  } else if (drill.AnyWeak) {
    drillTargets_->setText(
        QStringLiteral(u"苦手なかなを多く含む言葉が足りないので、苦手練習は作られませんでした。"));
  } else if (drill.Counted) {
    drillTargets_->setText(QStringLiteral(u"いまは苦手なかながないので、苦手練習はありません。"));
  } else {
    drillTargets_->setText(
        QStringLiteral(u"苦手練習は、最近%1回の練習でどれかのかなを%2回以上打つと作られます。")
            .arg(kWeaknessSessions)
            .arg(kWeaknessLeastTyped));
  }
  // Remembers that there is a text, so a later Refresh can show the line once there are sessions.
  drillTargetsSet_ = true;
  drillTargets_->setVisible(hasSessions_);
}

// The order matters: FillSetChoice settles hasSessions_, readable_ and setInView_ for
// ShowSessionFigures, which in turn sets sessionsLeftOut_ for ShowNote. The row cache goes first,
// as its figures may predate sessions played or removed since.
void StatsWindow::Refresh() {
  rowCache_.clear();
  exportNote_->clear();
  FillSetChoice();
  ShowSessionFigures();
  ShowNote();
  drillTargets_->setVisible(drillTargetsSet_ && hasSessions_);
}

void StatsWindow::FillSetChoice() {
  const HistoryReader reader = history_.Reader();
  HistoryAnswer<QStringList> answer;
  if (reader.IsOpen()) {
    answer = reader.SetTitles();
  } else {
    // A history that is not open counts as an empty list and not as a failed read. readable_ is
    // then true and hasSessions_ false, so the window says there are no records, while ShowNote
    // reports any failure of the history itself.
    answer.Value.emplace();
  }
  const std::optional<QStringList>& titles = answer.Value;
  titlesFailure_ = answer.Failure;
  readable_ = titles.has_value();
  hasSessions_ = readable_ && !titles->isEmpty();

  // Clearing and refilling the box changes its current index. Unblocked, that would run
  // OnSetChosen and reset setInView_ before the loop below could look for it.
  const QSignalBlocker quiet(setChoice_);
  setChoice_->clear();
  setChoice_->addItem(QStringLiteral(u"すべての問題セット"));
  int chosen = 0;
  if (titles) {
    for (const QString& title : *titles) {
      setChoice_->addItem(TitleShown(title), title);
      // Item 0 stands for all sets, so the title just added is at count() - 1. With the second
      // title in view the count is then 3 and chosen becomes 2.
      if (setInView_ && *setInView_ == title) chosen = setChoice_->count() - 1;
    }
  }
  // A set no longer in the history gives way to all sets.
  setChoice_->setCurrentIndex(chosen);
  if (chosen == 0) setInView_.reset();
}

// Fills everything that needs no rows and resets the row figures for the set in view. Without
// sessions it skips the read and shows the figures' default values, hidden along with their
// groups.
void StatsWindow::ShowSessionFigures() {
  SessionFigures figures;
  if (hasSessions_) {
    const SessionFilter filter{setInView_};
    figures =
        ReadSessionFigures(history_.Reader(), filter, QDateTime::currentDateTime().offsetFromUtc());
    readable_ = figures.Readable;
  }
  sessionsLeftOut_ = figures.LeftOut;
  if (!readable_) {
    // When the titles could not be read, hasSessions_ is false and no figures were read, so their
    // failure text is empty and the one from FillSetChoice is used.
    const QString why = figures.Failure.isEmpty() ? titlesFailure_ : figures.Failure;
    empty_->setText(QStringLiteral(u"記録を読めませんでした。\n%1").arg(why));
  } else {
    empty_->setText(kNoHistoryText);
  }
  const bool showFigures = hasSessions_ && readable_;
  empty_->setVisible(!showFigures);
  figures_->setVisible(showFigures);
  setChoice_->setEnabled(showFigures);
  export_->setEnabled(showFigures);
  // Depends on the titles and not on the figures, so a history whose figures cannot be read can
  // still be emptied if it is writable.
  clear_->setEnabled(hasSessions_ && history_.Writable());

  // Kept as a member so that changing the plot's view redraws it without reading the history
  // again.
  progress_ = std::move(figures.Progress);
  ShowPlot();

  const StatsTotals& totals = figures.Totals;
  totalSessions_->setText(QStringLiteral(u"%1回").arg(totals.Sessions));
  totalTime_->setText(PlayedTime(totals.Seconds));
  totalKeys_->setText(QString::number(totals.KeysTyped));
  totalDays_->setText(QStringLiteral(u"%1日").arg(totals.Days));
  bestScores_->clear();
  for (const SetBest& best : totals.BestScores) {
    auto* item = new QTreeWidgetItem(bestScores_);
    item->setText(0, TitleShown(best.Title));
    item->setText(1, QString::number(best.Score));
    item->setTextAlignment(1, Qt::AlignRight);
  }

  // The rows follow once this has been painted.
  ++rowsGeneration_;
  // Drops a reader left halfway through the previous set. Its queued slice finds a changed
  // generation and stops, and the next chain makes a reader with the new filter.
  rowReader_.reset();
  keyMap_->Show({});
  weakest_->clear();
  slowest_->clear();
  rowsPending_ = showFigures;
  // Cleared even if an old slice is still queued, since otherwise ScheduleRows would refuse to
  // start the chain for this set.
  rowsScheduled_ = false;
  rowsNote_->setText(QStringLiteral(u"キーとかなの成績を集計しています…"));
  rowsNote_->setVisible(rowsPending_);
  ShowKeyDetail();
  if (rowsPending_) {
    // A set already counted since the last Refresh is shown at once. ShowRowFigures clears
    // rowsPending_, so no slices are read for it.
    const auto cached = rowCache_.find(setInView_);
    if (cached != rowCache_.end()) ShowRowFigures(cached->second);
  }
}

void StatsWindow::ShowPlot() {
  if (plot_ == nullptr) return;
  plot_->Show(plotView_->currentIndex() == 1
                  ? PlotByDay(progress_, QDateTime::currentDateTime().offsetFromUtc())
                  : PlotBySession(progress_));
}

void StatsWindow::OnPlotViewChosen() {
  ShowPlot();
  if (game_ == nullptr) return;
  const bool byDay = plotView_->currentIndex() == 1;
  // Skips the write when the setting already has this value. With no game set, the choice lasts
  // only as long as the window object.
  if (game_->Settings.ProgressByDay == byDay) return;
  game_->Settings.ProgressByDay = byDay;
  SaveSettingsForRun(*game_, services_);
}

// May be called any number of times, as each paint does: the two flags let only the first call
// after a reset start a chain.
void StatsWindow::ScheduleRows() {
  if (!rowsPending_ || rowsScheduled_) return;
  rowsScheduled_ = true;
  StepRowsLater(rowsGeneration_);
}

void StatsWindow::StepRowsLater(int generation) {
  // A slice per pass of the event loop, so the window paints and takes keys
  // meanwhile; a chain started for another set stops.
  QTimer::singleShot(0, this, Guarded(services_, [this, generation] {
                       // If the set changes while generation 4 is being read, the counter becomes
                       // 5 and the slice still queued for 4 returns here. The second test ends a
                       // chain whose rows ReadPendingRows has meanwhile finished.
                       if (generation != rowsGeneration_ || !rowsPending_) return;
                       if (!rowReader_)
                         rowReader_.emplace(history_.Reader(), SessionFilter{setInView_});
                       rowReader_->Step();
                       if (rowReader_->Done()) {
                         FinishRows();
                       } else {
                         StepRowsLater(generation);
                       }
                     }));
}

// Carries on with the reader of a running chain, if there is one, so slices already read are not
// read twice. It blocks until the last row is in.
void StatsWindow::ReadPendingRows() {
  if (!rowsPending_) return;
  if (!rowReader_) rowReader_.emplace(history_.Reader(), SessionFilter{setInView_});
  while (rowReader_->Step()) {
  }
  FinishRows();
}

// Needs a reader that has finished. The figures are taken out before the reader is dropped, and
// are cached under the set in view even when they report a failure, so the same set is not read
// again until Refresh.
void StatsWindow::FinishRows() {
  const RowFigures rows = rowReader_->Figures();
  rowReader_.reset();
  rowCache_[setInView_] = rows;
  ShowRowFigures(rows);
}

// Reached both from a finished read and from the cache, so it clears the flags itself. The note
// gives only the first case that applies, with read failures ahead of remarks about the player's
// results.
void StatsWindow::ShowRowFigures(const RowFigures& rows) {
  rowsPending_ = false;
  rowsScheduled_ = false;
  keyMap_->Show(rows.Keys);
  FillKanaList(weakest_, rows.Weakest);
  FillKanaList(slowest_, rows.Slowest);
  if (!rows.Readable) {
    rowsNote_->setText(
        QStringLiteral(u"キーとかなの記録を読めませんでした。\n%1").arg(rows.Failure));
  } else if (!rows.Complete()) {
    rowsNote_->setText(
        QStringLiteral(u"キーとかなの記録に読めないものが %1 件あり、それを除いて集計しています。")
            .arg(rows.LeftOut));
  } else if (!rows.AnyKanaCounted) {
    rowsNote_->setText(QStringLiteral(u"最近%1回の練習で%2回以上打ったかながまだありません。")
                           .arg(kWeaknessSessions)
                           .arg(kWeaknessLeastTyped));
  } else if (rows.Weakest.empty()) {
    rowsNote_->setText(QStringLiteral(
        u"苦手なかなはありません: どのかなもミスがなく、平均より遅くもありません。"));
  }
  // If no case above applied, the label still holds the text about counting in progress, so hiding
  // it is what takes that message away.
  rowsNote_->setVisible(!rows.Complete() || !rows.AnyKanaCounted || rows.Weakest.empty());
  ShowKeyDetail();
}

// Puts the history's own failure first, or else the read-only remark, and then one line for each
// kind of missing session. A read-only history with 2 unreadable sessions therefore gives two
// lines. It has to run after ShowSessionFigures, which sets the count.
void StatsWindow::ShowNote() {
  QString note = HistoryFailureNote(history_.Failure());
  if (note.isEmpty() && hasSessions_ && !history_.Writable()) {
    note = QStringLiteral(
        u"この記録は読み取り専用です。新しい成績は記録されず、消すこともできません。");
  }
  // What is shown is never presented as all there is when it is not.
  QStringList missing;
  if (history_.MissesSessions()) {
    missing << QStringLiteral(
        u"History.sqlite-wal に残っている回は読めないため、表示していません。");
  }
  if (readable_ && sessionsLeftOut_ > 0) {
    missing << QStringLiteral(u"読めない記録が %1 回分あり、それを除いて表示しています。")
                   .arg(sessionsLeftOut_);
  }
  if (!missing.isEmpty()) {
    if (!note.isEmpty()) missing.prepend(note);
    note = missing.join(QLatin1Char('\n'));
  }
  note_->setText(note);
  note_->setVisible(!note.isEmpty());
}

// Has to be called after each change of the map's figures or current key, since the label holds a
// copy of the text.
void StatsWindow::ShowKeyDetail() {
  keyDetail_->setText(keyMap_->Detail());
}

void StatsWindow::OnSetChosen() {
  const int index = setChoice_->currentIndex();
  // Index 0 is all sets and -1 an empty box; both mean no filter.
  if (index <= 0) {
    setInView_.reset();
  } else {
    // Takes the stored title and not the visible text, which differs for a set without a title.
    setInView_ = setChoice_->itemData(index).toString();
  }
  ShowSessionFigures();
  ShowNote();
  // Already shown: the rows are read once the new figures are painted.
  ScheduleRows();
}

// Writes the sessions without passing on the set in view, so the file is not narrowed to the
// chosen set. The path is asked for first, and cancelling ends it before the history is read.
void StatsWindow::OnExport() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Falls back to the home folder when the system names no documents folder or the named one does
  // not exist.
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  const QString path = askPath_(*this, JoinPath(folder, QStringLiteral("romaflux-sessions.csv")));
  if (path.isEmpty()) return;
  const std::optional<QByteArray> csv = SessionsCsv(history_.Reader());
  if (!csv) {
    services_.MessageBox(QStringLiteral(u"記録を読めませんでした。"), MsgButtons::Ok,
                         MsgIcon::Warning);
    return;
  }
  if (const std::optional<RuntimeError> failed = WriteCsvFile(path, *csv)) {
    services_.MessageBox(QStringLiteral(u"CSVを書き出せませんでした。\r\n%1\r\n%2")
                             .arg(path, RuntimeErrorBoxText(*failed)),
                         MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  exportNote_->setText(QStringLiteral(u"書き出しました: %1").arg(QDir::toNativeSeparators(path)));
}

void StatsWindow::OnClear() {
  const MsgAnswer answer = services_.MessageBox(
      QStringLiteral(u"記録をすべて消しますか？\r\n消した記録は元に戻せません。"),
      MsgButtons::YesNoDefaultNo, MsgIcon::Question);
  if (answer != MsgAnswer::Yes) return;
  // The history goes first and the drill made from it only after that succeeds. If removing the
  // drill then fails, the records are already gone, so the player is told just that the file
  // remains.
  if (!history_.Clear()) {
    services_.MessageBox(QStringLiteral(u"記録を消せませんでした。"), MsgButtons::Ok,
                         MsgIcon::Warning);
  } else {
    // The drill and its targets came from the history just emptied; a
    // player's own file of the drill's name stays.
    SetDrillTargets(DrillUpdate{});
    QString failure;
    if (!RemoveGameDrill(services_.DataFolder(), &failure)) {
      std::fprintf(stderr, "%s\n", failure.toLocal8Bit().constData());
      services_.MessageBox(
          QStringLiteral(u"記録は消しましたが、%1 を消せませんでした。").arg(kDrillFileName),
          MsgButtons::Ok, MsgIcon::Warning);
    }
  }
  // Runs after a failed attempt too, so the window shows what the history holds now.
  Refresh();
  // With no sessions left the clear button is disabled and cannot keep the focus, so the close
  // button takes it.
  if (!clear_->isEnabled()) close_->setFocus(Qt::OtherFocusReason);
}

void StatsWindow::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  // Painted once with the quick figures: now the slow ones.
  ScheduleRows();
}

void StatsWindow::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  // The setGeometry call can cause another move event; once the window is back in place the
  // positions match and the exchange ends. After restoring_ is reset, the player's own moves are
  // left alone.
  if (restoring_ && geometry().topLeft() != restoring_->topLeft()) setGeometry(*restoring_);
}

// Stores the place and the focus for the next Open, in memory only. It stops a placement still in
// progress, which would otherwise go on acting on a hidden window.
void StatsWindow::hideEvent(QHideEvent* event) {
  restoring_.reset();
  leftAt_ = geometry();
  lastFocus_ = focusWidget();
  placement_.Stop();
  QDialog::hideEvent(event);
}

}  // namespace romaflux
