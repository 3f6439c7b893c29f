#include "ui/look.h"

#include <algorithm>
#include <cmath>

#include <QFontDatabase>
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

// The face itself when it is installed, else its first installed stand-in
// (best first). A font naming an absent face makes Qt ask fontconfig for
// fallbacks anew for every script of every text (kana, kanji, Latin), which
// made the first window slow to show.
QString InstalledFamily(const QString& family, const QStringList& standIns) {
  if (QFontDatabase::hasFamily(family)) return family;
  for (const QString& standIn : standIns) {
    if (QFontDatabase::hasFamily(standIn)) return standIn;
  }
  return family;
}

QFont Named(const QString& family, double points, bool bold) {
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
  static const QString family = InstalledFamily(
      QStringLiteral(u"ＭＳ ゴシック"),
      {QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"),
       QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("Noto Sans CJK JP")});
  return Named(family, points, bold);
}
QFont MsPGothic(double points, bool bold) {
  static const QString family =
      InstalledFamily(QStringLiteral(u"ＭＳ Ｐゴシック"),
                      {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                       QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")});
  return Named(family, points, bold);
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
