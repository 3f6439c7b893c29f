#include "ui/parts_label.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/look.h"

namespace romaflux {

PartsLabel::PartsLabel(QWidget* parent, const QFont& fullFont, Qt::Alignment alignment)
    : QLabel(parent), fullFont_(fullFont), scaledFull_(fullFont) {
  setTextFormat(Qt::PlainText);
  setAlignment(alignment | Qt::AlignVCenter);
  setFont(fullFont);
  // Its window's scale reaches the line through its size (resizeEvent).
  KeepOwnFont(*this);
  SetIndentFor(fullFont);
}

void PartsLabel::SetIndentFor(const QFont& full) {
  // A framed label left to itself indents by half an "x" of its current font,
  // which the fitting must know: fixed here, the shrunk keys keep it too.
  setIndent(alignment().testFlag(Qt::AlignHCenter)
                ? 0
                : QFontMetrics(full).horizontalAdvance(QLatin1Char('x')) / 2);
}

void PartsLabel::Fit(const QString& whole) {
  const QFont fitting = FittingFont(scaledFull_, whole, TextRect().width());
  fullFontFits_ = fitting == scaledFull_;
  setFont(fitting);
}

void PartsLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  // Placed anew, perhaps at another scale of its window.
  const QFont full = ScaledFont(fullFont_, WindowScale(*this));
  if (full == scaledFull_) return;
  scaledFull_ = full;
  SetIndentFor(full);
  QString whole;
  for (const Part& part : parts_) whole += part.Text;
  Fit(whole);
}

QRect PartsLabel::TextRect() const {
  QRect rect = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  if (alignment().testFlag(Qt::AlignLeft)) rect.setLeft(rect.left() + indent());
  return rect;
}

void PartsLabel::SetParts(std::vector<Part> parts) {
  if (parts == parts_) return;
  parts_ = std::move(parts);
  QString whole;
  for (const Part& part : parts_) whole += part.Text;
  // The keys left lose their first key at every right key: the end of a
  // line that fitted in the full font fits too, and measuring the line
  // again would cost as much as drawing it.
  if (!fullFontFits_ || !text().endsWith(whole)) Fit(whole);
  // Also repaints; the same text still needs it when only a colour changed.
  if (text() == whole) update();
  setText(whole);
}

void PartsLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  const QRect area = TextRect();
  const QFontMetrics metrics(font(), this);
  painter.setFont(font());
  painter.setClipRect(area);
  int x = area.left();
  if (alignment().testFlag(Qt::AlignHCenter)) {
    x += (area.width() - metrics.horizontalAdvance(text())) / 2;
  }
  const QColor ownColor =
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole());
  for (const Part& part : parts_) {
    if (part.Text.isEmpty()) continue;
    const int advance = metrics.horizontalAdvance(part.Text);
    const QRect box(x, area.top(), advance, area.height());
    if (part.Back.isValid()) painter.fillRect(box, part.Back);
    painter.setPen(part.Color.isValid() ? part.Color : ownColor);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, part.Text);
    x += advance;
  }
}

}  // namespace romaflux
