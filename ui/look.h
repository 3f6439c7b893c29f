// Shared look of the windows: twips to pixels, the Japanese fonts the windows
// name, and colours written as 0x00BBGGRR values.
#pragma once

#include <cstdint>

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QCheckBox;

class QWidget;

namespace romaflux {

// 1440 twips per inch, at the screen's logical DPI.
int TwipsToPixelsX(int twips);
int TwipsToPixelsY(int twips);
// At percent of the layout's size: see ScaleWindow.
QRect TwipsRect(int left, int top, int width, int height, int percent = 100);

// Places a child at its twip rectangle, at its window's scale.
void PlaceTwips(QWidget* widget, int left, int top, int width, int height);
// Gives a window, or a control that holds others, its fixed size in twips at
// its window's scale.
void SetClientTwips(QWidget& window, int width, int height);

// 表示の大きさ: a window drawn at percent of its twips layout, as a logical
// DPI that many percent of the screen's would draw it: every control placed
// by PlaceTwips, the client size of SetClientTwips and every font a control
// names. The window's scale is its own (100 until set); the controls
// remember their twips, so a built window is laid out again in place. A font
// set on a control after a scaling is taken for one at 100 at the next.
void ScaleWindow(QWidget& window, int percent);
// The scale of widget's window, in percent.
int WindowScale(const QWidget& widget);
// font drawn at percent: its size, and letter spacing given in pixels.
QFont ScaledFont(const QFont& font, int percent);
// Marks a control that sets its own font from ScaledFont (a line fitted to
// its room): ScaleWindow leaves its font alone.
void KeepOwnFont(QWidget& widget);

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
// A check box's caption drawn in the font that fits the room beside its box.
void FitCheckBoxCaption(QCheckBox& box);

// A colour given as 0x00BBGGRR (blue in the high byte).
QColor ColorFromBgr(std::uint32_t bgr);

// The contrast of two colours as the web's accessibility guidelines reckon
// it, from 1 (alike) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);
// The text of every window keeps at least this contrast to its background.
inline constexpr double kReadableContrast = 4.5;
// A system colour for text on background: the colour itself when it keeps
// kReadableContrast, else its nearest shade that keeps it with room to spare
// (5.5 : 1; the same hue and saturation, lighter or darker, whichever lies
// nearer). A dark palette can
// give its highlight colour nearly the window's lightness.
QColor ReadableShade(const QColor& colour, const QColor& background);

}  // namespace romaflux
