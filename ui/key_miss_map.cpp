/*
 * Paints the key map of misses and lets the user pick a key by arrow or mouse. Show turns
 * per-character figures into per-key counts, from which paintEvent takes each colour and Detail
 * its text. Key presses and clicks both end in SetCurrent, which moves current_, repaints and
 * tells the listener. KeyRect gives the geometry that painting, hit testing and row movement
 * share, so they agree on where a key is.
 */
#include "ui/key_miss_map.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "ui/look.h"

namespace romaflux {

namespace {

// The legend's band below the keys, in twips.
constexpr int kLegendTwips = 480;

QString Percent(double rate) {
  return QString::number(rate * 100.0, 'f', 1) + QLatin1Char('%');
}

// Built from the key's face, not from KeyCaption, whose ampersand is doubled for buttons.
QString KeyName(int index) {
  if (index == kSpaceBar) return QStringLiteral("Space");
  const KeyFace& face = KeyFaceAt(index);
  QString name(QChar(face.unshifted));
  if (face.shifted != kNoShifted) name += QLatin1Char(' ') + QChar(face.shifted);
  return name;
}

}  // namespace

// Red stays at 255 while green and blue fade together. A rate of 0.05 is a quarter of
// kFullRedRate, so fade is 255 * 0.75 = 191.25, rounded to 191. Rates above kFullRedRate are
// capped, which keeps fade from going negative.
QColor MissColor(const MissCount& count) {
  if (count.FewPresses()) return kFewPressesColor;
  const double share = std::min(count.Rate() / kFullRedRate, 1.0);
  const int fade = static_cast<int>(std::lround(255.0 * (1.0 - share)));
  return QColor(255, fade, fade);
}

KeyMissMap::KeyMissMap(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("KeyMap"));
  setFocusPolicy(Qt::StrongFocus);
  setFont(MsGothic(9.75));
  setFixedSize(sizeHint());
}

QSize KeyMissMap::sizeHint() const {
  return QSize(TwipsToPixelsX(kKeyChartWidth), TwipsToPixelsY(kKeyChartHeight + kLegendTwips));
}

// Replaces the earlier figures. Those of "a" and "A" add up on key 25, and an entry whose key is
// not a single character is skipped. The listener is not called, so a caller that displays
// Detail() has to read it again.
void KeyMissMap::Show(const std::vector<KeyFigure>& keys) {
  counts_.fill({});
  for (const KeyFigure& key : keys) {
    if (key.Key.size() != 1) continue;
    // The backslash is on two keys, and both show its figures, as the chart lights both.
    for (int i = 0; i < kKeyButtonCount; ++i) {
      if (KeyTypes(i, key.Key.at(0))) counts_[static_cast<std::size_t>(i)] += key.Count;
    }
  }
  update();
}

QString KeyMissMap::Detail() const {
  const MissCount& count = KeyCount(current_);
  const QString name = KeyName(current_);
  if (count.Presses == 0) return name + QStringLiteral(u": 記録なし");
  QString text = name + QStringLiteral(u": %1回中 %2回ミス (%3)")
                            .arg(count.Presses)
                            .arg(count.Misses)
                            .arg(Percent(count.Rate()));
  if (count.FewPresses()) text += QStringLiteral(u"、打鍵が少なく色は付けません");
  return text;
}

QRect KeyMissMap::KeyRect(int index) const {
  const QRect twips = KeyTwips(index);
  return TwipsRect(twips.x(), twips.y(), twips.width(), twips.height());
}

// Neighbouring keys overlap slightly; on the shared edge the lower index wins, which is the key to
// the left or above.
int KeyMissMap::KeyAt(QPoint point) const {
  for (int i = 0; i < kKeyButtonCount; ++i) {
    if (KeyRect(i).contains(point)) return i;
  }
  return -1;
}

void KeyMissMap::SetCurrent(int index) {
  // A click beside the keys arrives as -1 and leaves the current key as it was.
  if (index < 0 || index == current_) return;
  current_ = index;
  update();
  // Called after current_ has changed, so the listener can read the new key's Detail().
  if (onCurrentChanged_) onCurrentChanged_();
}

int KeyMissMap::Neighbour(int index, int rowStep) const {
  // The key of the next row up or down whose centre is nearest.
  const QRect from = KeyRect(index);
  // Returned unchanged when there is no row in that direction, and SetCurrent then does nothing.
  int best = index;
  int bestDistance = std::numeric_limits<int>::max();
  for (int i = 0; i < kKeyButtonCount; ++i) {
    const QRect to = KeyRect(i);
    const bool nextRow = rowStep > 0 ? to.top() > from.top() : to.top() < from.top();
    if (!nextRow) continue;
    const int rows = std::abs(to.top() - from.top());
    // The factor of 1000 makes the row gap outweigh any sideways distance, so the adjacent row
    // wins. At 96 dpi, going up from a (centre x 48) gives q 32 * 1000 + 8 = 32008 and w 32024, so
    // q is chosen.
    const int distance = rows * 1000 + std::abs(to.center().x() - from.center().x());
    // On a tie the lower index stays: q lies midway between 1 and 2, and Up goes to 1.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

void KeyMissMap::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
      // Left and Right follow the index, so they run on from row to row and wrap between the 1 key
      // and the space bar.
      SetCurrent(current_ == 0 ? kKeyButtonCount - 1 : current_ - 1);
      return;
    case Qt::Key_Right:
      SetCurrent(current_ == kKeyButtonCount - 1 ? 0 : current_ + 1);
      return;
    case Qt::Key_Up:
      SetCurrent(Neighbour(current_, -1));
      return;
    case Qt::Key_Down:
      SetCurrent(Neighbour(current_, +1));
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

void KeyMissMap::mousePressEvent(QMouseEvent* event) {
  SetCurrent(KeyAt(event->position().toPoint()));
  QWidget::mousePressEvent(event);
}

bool KeyMissMap::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int key = KeyAt(help->pos());
    if (key < 0) {
      QToolTip::hideText();
    } else {
      const int kept = current_;
      // Detail() describes current_, so the hovered key is put there just for the call. SetCurrent
      // would repaint and call the listener.
      current_ = key;
      QToolTip::showText(help->globalPos(), Detail(), this);
      current_ = kept;
    }
    return true;
  }
  return QWidget::event(event);
}

void KeyMissMap::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  const QPen border(QColor(0x80, 0x80, 0x80));
  for (int i = 0; i < kKeyButtonCount; ++i) {
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's size each way,
    // hence the smaller rectangle.
    const QRect key = KeyRect(i).adjusted(0, 0, -1, -1);
    painter.fillRect(key, KeyColor(i));
    painter.setPen(border);
    painter.drawRect(key);
    painter.setPen(Qt::black);
    // A caption doubles its ampersand for a button; drawn text takes it as it is.
    painter.drawText(key, Qt::AlignCenter,
                     KeyCaption(i).replace(QStringLiteral("&&"), QStringLiteral("&")));
  }
  // Drawn after all the keys, since a neighbour painted later would cover part of the frame.
  if (hasFocus()) {
    QPen focus(Qt::black);
    focus.setWidth(2);
    painter.setPen(focus);
    painter.drawRect(KeyRect(current_).adjusted(1, 1, -2, -2));
  }

  // The legend: the scale from no misses to kFullRedRate, and the neutral colour.
  const int top = TwipsToPixelsY(kKeyChartHeight);
  const int height = TwipsToPixelsY(200);
  const QRect scale(TwipsToPixelsX(120), top, TwipsToPixelsX(2400), height);
  // Runs evenly from white to red as MissColor does, so the middle of the bar matches a rate of
  // half kFullRedRate.
  QLinearGradient gradient(scale.topLeft(), scale.topRight());
  gradient.setColorAt(0, Qt::white);
  gradient.setColorAt(1, QColor(255, 0, 0));
  painter.fillRect(scale, gradient);
  painter.setPen(border);
  painter.drawRect(scale.adjusted(0, 0, -1, -1));
  painter.setPen(palette().windowText().color());
  const QFontMetrics metrics(font());
  const int textTop = scale.bottom() + 2;
  painter.drawText(QRect(scale.left(), textTop, scale.width(), metrics.height()), Qt::AlignLeft,
                   QStringLiteral(u"ミス 0%"));
  painter.drawText(QRect(scale.left(), textTop, scale.width(), metrics.height()), Qt::AlignRight,
                   Percent(kFullRedRate) + QStringLiteral(u"以上"));
  const QRect few(TwipsToPixelsX(2760), top, TwipsToPixelsX(300), height);
  painter.fillRect(few, kFewPressesColor);
  painter.setPen(border);
  painter.drawRect(few.adjusted(0, 0, -1, -1));
  painter.setPen(palette().windowText().color());
  painter.drawText(QRect(few.right() + TwipsToPixelsX(90), top, width(), height),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral(u"打鍵が%1回未満").arg(kFewestKeyPresses));
}

}  // namespace romaflux
