#include "ui/shapes.h"

#include <algorithm>

#include <QApplication>
#include <QPainter>

#include "ui/look.h"

namespace romaflux {

ShapeBox::ShapeBox(QWidget* parent, QColor fill, QColor border)
    : QWidget(parent), fill_(fill), border_(border) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (fill_.isValid()) painter.fillRect(rect(), fill_);
  painter.setPen(border_);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

RuleLine::RuleLine(QWidget* parent, int x1, int y1, int x2, int y2) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAutoFillBackground(true);
  QPalette colours = palette();
  // The ink of the desktop, not of a frame whose caption is coloured.
  colours.setColor(QPalette::Window, QApplication::palette().color(QPalette::WindowText));
  setPalette(colours);
  const int left = TwipsToPixelsX(std::min(x1, x2));
  const int top = TwipsToPixelsY(std::min(y1, y2));
  const int width = std::max(1, TwipsToPixelsX(std::max(x1, x2)) - left);
  const int height = std::max(1, TwipsToPixelsY(std::max(y1, y2)) - top);
  setGeometry(left, top, y1 == y2 ? width : 1, x1 == x2 ? height : 1);
}

CaptionFrame::CaptionFrame(const QString& caption, QWidget* parent)
    : QWidget(parent), caption_(caption) {}

QRect CaptionFrame::CaptionBox() const {
  if (caption_.isEmpty()) return QRect();
  const QFontMetrics metrics(font());
  const QRect ink = metrics.boundingRect(caption_);
  // The substitute fonts draw some glyphs above their own ascent, so the
  // baseline sits low enough for the ink to start inside the frame.
  const int baseline = std::max(metrics.ascent(), -ink.top());
  const int left = metrics.averageCharWidth();
  const int width = std::max(metrics.horizontalAdvance(caption_), ink.right() + 1) + 2;
  return QRect(left, 0, width, baseline + metrics.descent() + 1);
}

void CaptionFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  const QRect caption = CaptionBox();
  const int lineY = caption.isEmpty() ? metrics.height() / 2 : caption.height() / 2;
  // An etched border: a dark line with a light one inside it.
  const QRect box = rect().adjusted(0, lineY, -2, -2);
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(box);
  painter.setPen(palette().color(QPalette::Light));
  painter.drawRect(box.translated(1, 1));
  if (caption_.isEmpty()) return;
  painter.fillRect(caption, palette().color(QPalette::Window));
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(QPoint(caption.left() + 1, caption.height() - metrics.descent() - 1), caption_);
}

}  // namespace romaflux
