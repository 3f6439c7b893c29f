// The progress plot drawn with Qt Charts: two lines of dots over the sessions
// or days, keys per minute on the left axis and accuracy on the right, the
// bottom axis labelled where the view says. Built as the module
// romaflux_charts, which the game loads only when the statistics window is
// first built.
#include <algorithm>

#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include "ui/progress_plot.h"

namespace romaflux {
namespace {

class ProgressChart final : public QChartView, public ProgressPlot {
 public:
  explicit ProgressChart(QWidget* parent) : QChartView(parent) {
    setObjectName(QStringLiteral("ProgressPlot"));
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::NoFocus);
    // Redrawn whole: dots of the last view were left at the plot's edges
    // after a change of view.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    auto* chart = new QChart;
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignBottom);
    speed_->setName(QStringLiteral(u"正しい打鍵/分"));
    accuracy_->setName(QStringLiteral(u"正確さ (%)"));
    // Dots as well as the line: a single session is a dot alone.
    for (QLineSeries* series : {speed_, accuracy_}) {
      series->setPointsVisible(true);
      series->setMarkerSize(6);
      chart->addSeries(series);
    }
    // Labels only where the view puts them: whole numbers or days, each once.
    bottom_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    bottom_->setLabelFormat(QStringLiteral("%d"));
    speedAxis_->setTitleText(QStringLiteral(u"打鍵/分"));
    speedAxis_->setLabelFormat(QStringLiteral("%d"));
    accuracyAxis_->setTitleText(QStringLiteral("%"));
    accuracyAxis_->setRange(0, 100);
    accuracyAxis_->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(bottom_, Qt::AlignBottom);
    chart->addAxis(speedAxis_, Qt::AlignLeft);
    chart->addAxis(accuracyAxis_, Qt::AlignRight);
    speed_->attachAxis(bottom_);
    speed_->attachAxis(speedAxis_);
    accuracy_->attachAxis(bottom_);
    accuracy_->attachAxis(accuracyAxis_);
    setChart(chart);
  }

  QWidget* Widget() override { return this; }

  void Show(const PlotView& view) override {
    QList<QPointF> speed;
    QList<QPointF> accuracy;
    speed.reserve(static_cast<qsizetype>(view.Points.size()));
    accuracy.reserve(static_cast<qsizetype>(view.Points.size()));
    double fastest = 0;
    for (const PlotPoint& point : view.Points) {
      speed.append(QPointF(point.X, point.KeysPerMinute));
      accuracy.append(QPointF(point.X, point.Accuracy));
      fastest = std::max(fastest, point.KeysPerMinute);
    }
    // The axes first, then the points: points replaced under the old range
    // left dots of the last view at the plot's edges.
    for (const QString& label : bottom_->categoriesLabels()) bottom_->remove(label);
    bottom_->setTitleText(view.AxisTitle);
    bottom_->setStartValue(view.From);
    for (const PlotTick& tick : view.Ticks) bottom_->append(tick.Label, tick.X);
    bottom_->setRange(view.From, view.To);
    speedAxis_->setRange(0, std::max(10.0, fastest * 1.1));
    speedAxis_->applyNiceNumbers();
    // One replace per line: appending point by point redraws each time.
    speed_->replace(speed);
    accuracy_->replace(accuracy);
  }

  qsizetype Points() const override { return speed_->count(); }

  QStringList AxisLabels() const override { return bottom_->categoriesLabels(); }

 private:
  // The chart takes them over in addSeries and addAxis.
  QLineSeries* speed_ = new QLineSeries;
  QLineSeries* accuracy_ = new QLineSeries;
  QCategoryAxis* bottom_ = new QCategoryAxis;
  QValueAxis* speedAxis_ = new QValueAxis;
  QValueAxis* accuracyAxis_ = new QValueAxis;
};

}  // namespace
}  // namespace romaflux

extern "C" Q_DECL_EXPORT romaflux::ProgressPlot* RomafluxMakeProgressPlot(QWidget* parent) {
  return new romaflux::ProgressChart(parent);
}
