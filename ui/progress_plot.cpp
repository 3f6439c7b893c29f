#include "ui/progress_plot.h"

#include <QLibrary>

#include "core/files.h"

namespace romaflux {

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
