// Shared look of the windows: twips to pixels, the Japanese fonts the windows
// name, and colours written as 0x00BBGGRR values.
#pragma once

#include <cstdint>

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QWidget;

namespace romaflux {

// 1440 twips per inch, at the screen's logical DPI.
int TwipsToPixelsX(int twips);
int TwipsToPixelsY(int twips);
QRect TwipsRect(int left, int top, int width, int height);

// Places a child at its twip rectangle.
void PlaceTwips(QWidget* widget, int left, int top, int width, int height);

// "ＭＳ ゴシック" and "ＭＳ Ｐゴシック", or where they are not installed the
// first installed stand-in (the faces' English names, IPAGothic, IPAPGothic,
// then Noto CJK), chosen once per run.
QFont MsGothic(double points, bool bold = false);
QFont MsPGothic(double points, bool bold = false);
// The font a control has when its window names none.
QFont DefaultWindowFont();

// The font in which text is at most width pixels wide: font itself when it
// fits, else with its letters tightened by up to 1 pixel, else also at the
// largest smaller size (in quarter points) that fits. The substitute Japanese
// fonts run wider than the ones the windows were laid out for.
QFont FittingFont(const QFont& font, const QString& text, int width);

// A colour given as 0x00BBGGRR (blue in the high byte).
QColor ColorFromBgr(std::uint32_t bgr);

}  // namespace romaflux
