#include "ui/progress_plot.h"

#include <map>

#include <QDateTime>
#include <QLibrary>

#include "core/files.h"

namespace romaflux {

namespace {

// Labels at most this many: beyond, they run into each other (dates are
// wider than session numbers).
constexpr int kMostSessionLabels = 10;
constexpr int kMostDayLabels = 6;

// Whole positions from 1 to last, a step of 1, 2, 5, 10, 20, 50 ... apart:
// every step-th, so that no more than most show.
std::vector<int> WholeTicks(int last, int most) {
  int step = 1;
  for (int factor = 1; last / step > most; factor *= 10) {
    for (const int nice : {1, 2, 5}) {
      step = nice * factor;
      if (last / step <= most) break;
    }
  }
  std::vector<int> ticks;
  for (int x = step == 1 ? 1 : step; x <= last; x += step) ticks.push_back(x);
  return ticks;
}

}  // namespace

PlotView PlotBySession(const std::vector<ProgressPoint>& sessions) {
  PlotView view;
  view.AxisTitle = QStringLiteral(u"回");
  double x = 0;
  for (const ProgressPoint& session : sessions) {
    x += 1;
    view.Points.push_back({x, session.KeysPerMinute, session.Accuracy});
  }
  const int count = static_cast<int>(sessions.size());
  view.To = std::max(count, 1) + 0.5;
  for (const int tick : WholeTicks(count, kMostSessionLabels))
    view.Ticks.push_back({tick * 1.0, QString::number(tick)});
  return view;
}

PlotView PlotByDay(const std::vector<ProgressPoint>& sessions, int utcOffsetSeconds) {
  struct Day {
    double Speed = 0;
    double Accuracy = 0;
    int Sessions = 0;
  };
  std::map<QDate, Day> days;
  for (const ProgressPoint& session : sessions) {
    const QDateTime started = QDateTime::fromString(session.Started, Qt::ISODate);
    if (!started.isValid()) continue;
    Day& day = days[started.toUTC().addSecs(utcOffsetSeconds).date()];
    day.Speed += session.KeysPerMinute;
    day.Accuracy += session.Accuracy;
    ++day.Sessions;
  }
  PlotView view;
  view.AxisTitle = QStringLiteral(u"日");
  if (days.empty()) return view;
  const QDate first = days.begin()->first;
  for (const auto& [date, day] : days) {
    view.Points.push_back({static_cast<double>(first.daysTo(date) + 1), day.Speed / day.Sessions,
                           day.Accuracy / day.Sessions});
  }
  const int last = static_cast<int>(first.daysTo(days.rbegin()->first)) + 1;
  view.To = last + 0.5;
  for (const int tick : WholeTicks(last, kMostDayLabels)) {
    const QDate date = first.addDays(tick - 1);
    view.Ticks.push_back({tick * 1.0, QStringLiteral("%1/%2").arg(date.month()).arg(date.day())});
  }
  return view;
}

QString ChartsModulePath(const QString& programFolder) {
  // A folder of its own: a shared object straight in /usr/lib/romaflux
  // would make the package run ldconfig for a module no one links.
  return JoinPath(programFolder, QStringLiteral("modules/romaflux_charts"));
}

ProgressPlot* LoadProgressPlot(const QString& modulePath, QWidget* parent, QString& error) {
  // Never unloaded: the plot's code must stay while its widget lives.
  QLibrary module(modulePath);
  const auto make =
      reinterpret_cast<MakeProgressPlotFunction>(module.resolve(kMakeProgressPlotSymbol));
  if (make == nullptr) {
    error = module.errorString();
    return nullptr;
  }
  return make(parent);
}

}  // namespace romaflux
