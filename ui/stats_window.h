// The statistics window, "Romaflux - 成績", opened from the mode selection
// window over it: the progress of every session (Qt Charts, loaded with the
// window), the keyboard coloured by miss rate, the weakest and slowest kana
// and the totals, for all sets or one set title; the sessions as CSV, and
// emptying the history. With no history it says so. The key and kana
// figures read every row of the sessions in view, so they are read after
// the window's first paint, a slice of sessions at a time. It reopens where
// the player left it.
#pragma once

#include <functional>
#include <map>
#include <optional>

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include "stats/stats_figures.h"
#include "ui/frame_placement.h"

class QComboBox;
class QLabel;
class QMoveEvent;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;

namespace romaflux {

struct DrillUpdate;
struct GameState;
class HistoryAccess;
class KeyMissMap;
class ProgressPlot;
class Services;

class StatsWindow final : public QDialog {
 public:
  // Asks the player where to write the CSV; an empty answer cancels.
  using SavePathAsker = std::function<QString(QWidget& parent, const QString& suggested)>;

  StatsWindow(Services& services, HistoryAccess& history, QString chartsModule);
  ~StatsWindow() override;

  // Reads the history afresh and shows the window modal over opener: the
  // first time centred on it, after that where it was left, with the set and
  // the focus it had.
  void Open(QWidget& opener);

  // The kana that custom mode's 苦手練習 drills now (drill.Targets), on a
  // line of their own; with none, why there is no drill: too little history,
  // no kana weak, or no words for them. No line without a history; emptying
  // the history clears it.
  void SetDrillTargets(const DrillUpdate& drill);

  void SetSavePathAsker(SavePathAsker asker) { askPath_ = std::move(asker); }

  // The plot's view (by session or by day) is then game's setting, shown
  // at each opening and saved when the player changes it.
  void RememberPlotViewIn(GameState& game);

  // The set in view: none for all sets.
  std::optional<QString> SetInView() const { return setInView_; }
  // Whether the key and kana figures are still to be read; ReadPendingRows
  // reads them at once.
  bool RowsPending() const { return rowsPending_; }
  void ReadPendingRows();
  // The plot, null when its module could not be loaded.
  ProgressPlot* Plot() const { return plot_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void BuildSetChoice(QVBoxLayout& layout);
  void BuildNotes(QVBoxLayout& layout);
  QWidget* BuildProgress(const QString& chartsModule);
  QWidget* BuildTotals();
  QWidget* BuildKeys();
  QWidget* BuildKana();
  void BuildButtons(QVBoxLayout& layout);
  void ConnectControls();
  void Refresh();
  void FillSetChoice();
  void ShowSessionFigures();
  void ShowRowFigures(const RowFigures& rows);
  void ShowNote();
  void ShowKeyDetail();
  void ScheduleRows();
  void StepRowsLater(int generation);
  void FinishRows();
  void OnSetChosen();
  void ShowPlot();
  void OnPlotViewChosen();
  void OnExport();
  void OnClear();

  Services& services_;
  HistoryAccess& history_;
  SavePathAsker askPath_;
  FramePlacement placement_{this};
  std::optional<QRect> leftAt_;     // where the player left the window's client area
  std::optional<QRect> restoring_;  // where it goes back to, just after reopening
  QPointer<QWidget> lastFocus_;
  std::optional<QString> setInView_;
  bool hasSessions_ = false;
  bool readable_ = true;
  QString titlesFailure_;             // why the set titles could not be read
  std::int64_t sessionsLeftOut_ = 0;  // sessions in view whose figures cannot be counted
  bool rowsPending_ = false;
  bool rowsScheduled_ = false;
  // The rows being read, a slice per pass of the event loop; the generation
  // tells a chain of slices for a set no longer in view.
  std::optional<RowFigureReader> rowReader_;
  int rowsGeneration_ = 0;
  // The row figures read since the window opened, by set in view: the
  // history changes only when it is emptied, while the window is open.
  std::map<std::optional<QString>, RowFigures> rowCache_;

  QComboBox* setChoice_ = nullptr;
  QLabel* note_ = nullptr;
  QLabel* empty_ = nullptr;
  QWidget* figures_ = nullptr;
  GameState* game_ = nullptr;
  std::vector<ProgressPoint> progress_;  // the sessions in view
  QComboBox* plotView_ = nullptr;
  ProgressPlot* plot_ = nullptr;
  QLabel* plotMissing_ = nullptr;
  KeyMissMap* keyMap_ = nullptr;
  QLabel* keyDetail_ = nullptr;
  QLabel* rowsNote_ = nullptr;
  QTreeWidget* weakest_ = nullptr;
  QTreeWidget* slowest_ = nullptr;
  QLabel* totalSessions_ = nullptr;
  QLabel* totalTime_ = nullptr;
  QLabel* totalKeys_ = nullptr;
  QLabel* totalDays_ = nullptr;
  QTreeWidget* bestScores_ = nullptr;
  QLabel* drillTargets_ = nullptr;
  bool drillTargetsSet_ = false;
  QLabel* exportNote_ = nullptr;
  QPushButton* export_ = nullptr;
  QPushButton* clear_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace romaflux
