// The statistics window's keyboard: the keyboard chart's keys, each coloured
// from white (no misses) to red (a miss rate of kFullRedRate or more) by the
// misses of the characters it types, with a legend below; a key with fewer
// than kFewestKeyPresses presses is drawn neutral. The arrow keys pick a key,
// whose figures the detail line tells.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include <QColor>
#include <QWidget>

#include "stats/stats_figures.h"
#include "ui/key_layout.h"

namespace romaflux {

inline constexpr double kFullRedRate = 0.2;
// The colour of a key whose presses are too few to tell.
inline const QColor kFewPressesColor{0xD8, 0xD8, 0xD8};

// White to red by rate, neutral with few presses.
QColor MissColor(const MissCount& count);

class KeyMissMap final : public QWidget {
 public:
  explicit KeyMissMap(QWidget* parent);

  // The figures of the wanted keys; each key sums those of its characters.
  void Show(const std::vector<KeyFigure>& keys);

  MissCount KeyCount(int index) const { return counts_.at(static_cast<std::size_t>(index)); }
  QColor KeyColor(int index) const { return MissColor(KeyCount(index)); }
  int CurrentKey() const { return current_; }
  // What the detail line says of the current key.
  QString Detail() const;
  void OnCurrentKeyChanged(std::function<void()> changed) {
    onCurrentChanged_ = std::move(changed);
  }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QRect KeyRect(int index) const;
  int KeyAt(QPoint point) const;
  void SetCurrent(int index);
  int Neighbour(int index, int rowStep) const;

  std::array<MissCount, kKeyButtonCount> counts_{};
  int current_ = 25;  // a
  std::function<void()> onCurrentChanged_;
};

}  // namespace romaflux
