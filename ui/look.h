// Shared look of the windows: twips to pixels, the Japanese fonts the windows
// name, and colours written as 0x00BBGGRR values.
#pragma once

#include <cstdint>

#include <QColor>
#include <QFont>
#include <QRect>

class QWidget;

namespace romaflux {

// 1440 twips per inch, at the screen's logical DPI.
int TwipsToPixelsX(int twips);
int TwipsToPixelsY(int twips);
QRect TwipsRect(int left, int top, int width, int height);

// Places a child at its twip rectangle.
void PlaceTwips(QWidget* widget, int left, int top, int width, int height);

// "ＭＳ ゴシック" and "ＭＳ Ｐゴシック", substituted by the installed Japanese
// fonts (IPAGothic, IPAPGothic, then Noto CJK).
QFont MsGothic(double points, bool bold = false);
QFont MsPGothic(double points, bool bold = false);
// The font a control has when its window names none.
QFont DefaultWindowFont();

// A colour given as 0x00BBGGRR (blue in the high byte).
QColor ColorFromBgr(std::uint32_t bgr);

}  // namespace romaflux
