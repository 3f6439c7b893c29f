// The statistics window's progress plot: correct keys per minute and
// accuracy per session, oldest to newest. It is drawn with Qt Charts in a
// module of its own beside the program (romaflux_charts), loaded when the
// window is first built, so that the game starts without Qt Charts.
#pragma once

#include <QList>
#include <QPointF>
#include <QString>

class QWidget;

namespace romaflux {

class ProgressPlot {
 public:
  virtual ~ProgressPlot() = default;

  // The plot's widget, a child of the parent it was made in.
  virtual QWidget* Widget() = 0;
  // x is the session's number in view from 1; y keys per minute, and
  // accuracy in percent.
  virtual void Show(const QList<QPointF>& keysPerMinute, const QList<QPointF>& accuracy) = 0;
  // The points shown in each of the two lines.
  virtual qsizetype Points() const = 0;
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
