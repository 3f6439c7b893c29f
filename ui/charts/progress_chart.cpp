// The progress plot drawn with Qt Charts: two lines over the sessions, keys
// per minute on the left axis and accuracy on the right. Built as the module
// romaflux_charts, which the game loads only when the statistics window is
// first built.
#include <algorithm>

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
    auto* chart = new QChart;
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignBottom);
    speed_->setName(QStringLiteral(u"正しい打鍵/分"));
    accuracy_->setName(QStringLiteral(u"正確さ (%)"));
    chart->addSeries(speed_);
    chart->addSeries(accuracy_);
    sessions_->setTitleText(QStringLiteral(u"回"));
    sessions_->setLabelFormat(QStringLiteral("%d"));
    speedAxis_->setTitleText(QStringLiteral(u"打鍵/分"));
    speedAxis_->setLabelFormat(QStringLiteral("%d"));
    accuracyAxis_->setTitleText(QStringLiteral("%"));
    accuracyAxis_->setRange(0, 100);
    accuracyAxis_->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(sessions_, Qt::AlignBottom);
    chart->addAxis(speedAxis_, Qt::AlignLeft);
    chart->addAxis(accuracyAxis_, Qt::AlignRight);
    speed_->attachAxis(sessions_);
    speed_->attachAxis(speedAxis_);
    accuracy_->attachAxis(sessions_);
    accuracy_->attachAxis(accuracyAxis_);
    setChart(chart);
  }

  QWidget* Widget() override { return this; }

  void Show(const QList<QPointF>& keysPerMinute, const QList<QPointF>& accuracy) override {
    // One replace per line: appending point by point redraws each time.
    speed_->replace(keysPerMinute);
    accuracy_->replace(accuracy);
    const qsizetype count = std::max(keysPerMinute.size(), accuracy.size());
    sessions_->setRange(1, std::max<double>(2, static_cast<double>(count)));
    double fastest = 0;
    for (const QPointF& point : keysPerMinute) fastest = std::max(fastest, point.y());
    speedAxis_->setRange(0, std::max(10.0, fastest * 1.1));
    speedAxis_->applyNiceNumbers();
  }

  qsizetype Points() const override { return speed_->count(); }

 private:
  // The chart takes them over in addSeries and addAxis.
  QLineSeries* speed_ = new QLineSeries;
  QLineSeries* accuracy_ = new QLineSeries;
  QValueAxis* sessions_ = new QValueAxis;
  QValueAxis* speedAxis_ = new QValueAxis;
  QValueAxis* accuracyAxis_ = new QValueAxis;
};

}  // namespace
}  // namespace romaflux

extern "C" Q_DECL_EXPORT romaflux::ProgressPlot* RomafluxMakeProgressPlot(QWidget* parent) {
  return new romaflux::ProgressChart(parent);
}
