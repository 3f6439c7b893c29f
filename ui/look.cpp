#include "ui/look.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace romaflux {

namespace {

constexpr double kTwipsPerInch = 1440.0;

double DpiX() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->logicalDotsPerInchX() : 96.0;
}

double DpiY() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
}

void InstallSubstitutions() {
  static const bool installed = [] {
    QFont::insertSubstitutions(
        QStringLiteral(u"ＭＳ ゴシック"),
        {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
         QStringLiteral("Noto Sans CJK JP")});
    QFont::insertSubstitutions(QStringLiteral(u"ＭＳ Ｐゴシック"),
                               {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                                QStringLiteral("IPAGothic")});
    return true;
  }();
  (void)installed;
}

QFont Named(const QString& family, double points, bool bold) {
  InstallSubstitutions();
  QFont font(family);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

}  // namespace

int TwipsToPixelsX(int twips) {
  return static_cast<int>(std::lround(twips * DpiX() / kTwipsPerInch));
}
int TwipsToPixelsY(int twips) {
  return static_cast<int>(std::lround(twips * DpiY() / kTwipsPerInch));
}

QRect TwipsRect(int left, int top, int width, int height) {
  // Edges are converted, not sizes, so neighbouring controls meet exactly.
  const int x = TwipsToPixelsX(left);
  const int y = TwipsToPixelsY(top);
  return QRect(x, y, TwipsToPixelsX(left + width) - x, TwipsToPixelsY(top + height) - y);
}

void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
  widget->setGeometry(TwipsRect(left, top, width, height));
}

QFont MsGothic(double points, bool bold) {
  return Named(QStringLiteral(u"ＭＳ ゴシック"), points, bold);
}
QFont MsPGothic(double points, bool bold) {
  return Named(QStringLiteral(u"ＭＳ Ｐゴシック"), points, bold);
}
QFont DefaultWindowFont() {
  return MsPGothic(9);
}

QFont FittingFont(const QFont& font, const QString& text, int width) {
  const auto fits = [&](const QFont& f) {
    return QFontMetrics(f).horizontalAdvance(text) <= width;
  };
  if (fits(font)) return font;
  QFont tight = font;
  for (double spacing = -0.25; spacing >= -1.0; spacing -= 0.25) {
    tight.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    if (fits(tight)) return tight;
  }
  // Start near the size the width allows, then step down until it fits.
  const double points = font.pointSizeF();
  const int advance = std::max(1, QFontMetrics(tight).horizontalAdvance(text));
  double size = std::floor(points * width / advance * 4.0) / 4.0;
  size = std::clamp(size, 1.0, points);
  QFont smaller = tight;
  for (; size >= 1.0; size -= 0.25) {
    smaller.setPointSizeF(size);
    if (fits(smaller)) return smaller;
  }
  return smaller;
}

QColor ColorFromBgr(std::uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

}  // namespace romaflux
