#include "ui/look.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVariant>
#include <QWidget>

namespace romaflux {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr int kFullScale = 100;

// Where a window and its controls keep what scaling needs.
constexpr char kScaleProperty[] = "romafluxScale";
constexpr char kTwipsProperty[] = "romafluxTwips";
constexpr char kClientTwipsProperty[] = "romafluxClientTwips";
constexpr char kDesignFontProperty[] = "romafluxDesignFont";
constexpr char kScaledFontProperty[] = "romafluxScaledFont";
constexpr char kOwnFontProperty[] = "romafluxOwnFont";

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

int ScaledPixels(int twips, double dpi, int percent) {
  // At 100 exactly the pixels of every earlier version.
  const double pixels = twips * dpi / kTwipsPerInch;
  return static_cast<int>(
      std::lround(percent == kFullScale ? pixels : pixels * percent / kFullScale));
}

QRect ScaledTwipsRect(const QRect& twips, int percent) {
  // Edges are converted, not sizes, so neighbouring controls meet exactly.
  const double dpiX = DpiX();
  const double dpiY = DpiY();
  const int x = ScaledPixels(twips.x(), dpiX, percent);
  const int y = ScaledPixels(twips.y(), dpiY, percent);
  return QRect(x, y, ScaledPixels(twips.x() + twips.width(), dpiX, percent) - x,
               ScaledPixels(twips.y() + twips.height(), dpiY, percent) - y);
}

void SetScaledClientSize(QWidget& window, const QSize& twips, int percent) {
  window.setFixedSize(ScaledPixels(twips.width(), DpiX(), percent),
                      ScaledPixels(twips.height(), DpiY(), percent));
}

// A control's own font at percent: its font at 100 is remembered the first
// time, and again whenever its font is no longer the one scaling gave it.
void ScaleFont(QWidget& widget, int percent) {
  if (!widget.testAttribute(Qt::WA_SetFont) || widget.property(kOwnFontProperty).toBool()) return;
  const QVariant scaled = widget.property(kScaledFontProperty);
  if (!scaled.isValid() || scaled.value<QFont>() != widget.font()) {
    widget.setProperty(kDesignFontProperty, widget.font());
  }
  const QFont font = ScaledFont(widget.property(kDesignFontProperty).value<QFont>(), percent);
  widget.setFont(font);
  widget.setProperty(kScaledFontProperty, widget.font());
}

// The control and its children, down to but not into other windows (a box
// the window is the parent of keeps its own look).
void ScaleControls(QWidget& widget, int percent) {
  const QVariant twips = widget.property(kTwipsProperty);
  if (twips.isValid()) widget.setGeometry(ScaledTwipsRect(twips.toRect(), percent));
  // A window drawn inside another (the docked chart) keeps its own size.
  const QVariant client = widget.property(kClientTwipsProperty);
  if (client.isValid()) SetScaledClientSize(widget, client.toSize(), percent);
  ScaleFont(widget, percent);
  for (QObject* child : widget.children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (control != nullptr && !control->isWindow()) ScaleControls(*control, percent);
  }
}

}  // namespace

int TwipsToPixelsX(int twips) {
  return ScaledPixels(twips, DpiX(), kFullScale);
}
int TwipsToPixelsY(int twips) {
  return ScaledPixels(twips, DpiY(), kFullScale);
}

QRect TwipsRect(int left, int top, int width, int height, int percent) {
  return ScaledTwipsRect(QRect(left, top, width, height), percent);
}

void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
  const QRect twips(left, top, width, height);
  widget->setProperty(kTwipsProperty, twips);
  widget->setGeometry(ScaledTwipsRect(twips, WindowScale(*widget)));
}

void SetClientTwips(QWidget& window, int width, int height) {
  const QSize twips(width, height);
  window.setProperty(kClientTwipsProperty, twips);
  SetScaledClientSize(window, twips, WindowScale(window));
}

void ScaleWindow(QWidget& window, int percent) {
  if (percent == WindowScale(window)) return;
  window.setProperty(kScaleProperty, percent);
  const QVariant client = window.property(kClientTwipsProperty);
  if (client.isValid()) SetScaledClientSize(window, client.toSize(), percent);
  // The window's font first: its controls' fonts are resolved against it.
  ScaleFont(window, percent);
  for (QObject* child : window.children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (control != nullptr && !control->isWindow()) ScaleControls(*control, percent);
  }
}

int WindowScale(const QWidget& widget) {
  const QWidget* window = widget.window();
  const QVariant scale = window != nullptr ? window->property(kScaleProperty) : QVariant();
  return scale.isValid() ? scale.toInt() : kFullScale;
}

QFont ScaledFont(const QFont& font, int percent) {
  if (percent == kFullScale) return font;
  QFont scaled = font;
  const double factor = percent / static_cast<double>(kFullScale);
  if (font.pointSizeF() > 0) {
    scaled.setPointSizeF(font.pointSizeF() * factor);
  } else if (font.pixelSize() > 0) {
    scaled.setPixelSize(static_cast<int>(std::lround(font.pixelSize() * factor)));
  }
  if (font.letterSpacingType() == QFont::AbsoluteSpacing) {
    scaled.setLetterSpacing(QFont::AbsoluteSpacing, font.letterSpacing() * factor);
  }
  return scaled;
}

void KeepOwnFont(QWidget& widget) {
  widget.setProperty(kOwnFontProperty, true);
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

void FitCheckBoxCaption(QCheckBox& box) {
  QStyleOptionButton option;
  option.initFrom(&box);
  const QRect text = box.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &box);
  box.setFont(FittingFont(box.font(), box.text(), text.width()));
}

QColor ColorFromBgr(std::uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

namespace {

double Luminance(const QColor& colour) {
  const auto linear = [](double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  const QColor rgb = colour.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
         0.0722 * linear(rgb.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableShade(const QColor& colour, const QColor& background) {
  if (ContrastRatio(colour, background) >= kReadableContrast) return colour;
  // A shade is chosen with room to spare: the thin strokes of small text are
  // drawn in smoothed pixels paler than their colour, and these must keep
  // the contrast too.
  constexpr double kTarget = 5.5;
  const QColor hsl = colour.toHsl();
  // Black or white always reaches 4.5 : 1, so one of the two ways does.
  for (int step = 1; step <= 255; ++step) {
    for (const int lightness : {hsl.lightness() - step, hsl.lightness() + step}) {
      if (lightness < 0 || lightness > 255) continue;
      const QColor shade =
          QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness, hsl.alpha()).toRgb();
      if (ContrastRatio(shade, background) >= kTarget) return shade;
    }
  }
  return Luminance(background) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
}

}  // namespace romaflux
