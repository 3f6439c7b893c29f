// The statistics window's progress plot: correct keys per minute and
// accuracy, per session or per day, oldest to newest. It is drawn with Qt
// Charts in a module of its own beside the program (romaflux_charts), loaded
// when the window is first built, so that the game starts without Qt Charts.
// What the plot shows is made here (PlotBySession, PlotByDay); the module
// only draws it.
#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "stats/stats_figures.h"

class QWidget;

namespace romaflux {

struct PlotPoint {
  double X = 0;
  double KeysPerMinute = 0;
  double Accuracy = 0;  // percent
};

// A label of the bottom axis, at X.
struct PlotTick {
  double X = 0;
  QString Label;
};

struct PlotView {
  std::vector<PlotPoint> Points;  // by X
  std::vector<PlotTick> Ticks;    // by X, each label once
  double From = 0.5;              // the bottom axis' range
  double To = 1.5;
  QString AxisTitle;
};

// One point a session, x its number in view from 1; the axis labels whole
// numbers, each once, at most about ten (1, 2, 3 ... or 5, 10, 15 ...).
PlotView PlotBySession(const std::vector<ProgressPoint>& sessions);
// One point a local day with a session (utcOffsetSeconds east of UTC), at its
// place in the calendar: the day's mean keys per minute and accuracy over its
// sessions; the axis labels days as month/day. A session whose start is no
// time is left out.
PlotView PlotByDay(const std::vector<ProgressPoint>& sessions, int utcOffsetSeconds);

class ProgressPlot {
 public:
  virtual ~ProgressPlot() = default;

  // The plot's widget, a child of the parent it was made in.
  virtual QWidget* Widget() = 0;
  // Points drawn as dots joined by a line, so that a single one shows.
  virtual void Show(const PlotView& view) = 0;
  // The points shown in each of the two lines.
  virtual qsizetype Points() const = 0;
  // The labels of the bottom axis, left to right, as the axis holds them.
  virtual QStringList AxisLabels() const = 0;
};

// What the module exports under kMakeProgressPlotSymbol.
using MakeProgressPlotFunction = ProgressPlot* (*)(QWidget* parent);
inline constexpr char kMakeProgressPlotSymbol[] = "RomafluxMakeProgressPlot";

// The module's path in the program folder, without its platform suffix.
QString ChartsModulePath(const QString& programFolder);

// Loads the module and makes a plot in parent, owned by parent. Null, with
// error set, when the module is missing or does not export the plot.
ProgressPlot* LoadProgressPlot(const QString& modulePath, QWidget* parent, QString& error);

}  // namespace romaflux
