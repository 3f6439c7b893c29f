#include "ui/key_assister.h"

#include <cmath>

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPushButton>

#include "ui/app_icon.h"
#include "ui/frame_placement.h"
#include "ui/look.h"
#include "ui/operation.h"

namespace romaflux {

namespace {

constexpr int kClientWidth = 6480;
constexpr int kClientHeight = 2610;
constexpr int kKeySize = 495;
constexpr int kSpaceBar = 48;
constexpr char16_t kNone = 0;

struct KeyFace {
  char16_t unshifted;
  char16_t shifted;  // kNone: the key has no shifted character
};

// Japanese layout, by button index: four rows, then the space bar.
constexpr KeyFace kKeys[kKeyButtonCount] = {
    {u'1', u'!'},  {u'2', u'"'}, {u'3', u'#'}, {u'4', u'$'},  {u'5', u'%'}, {u'6', u'&'},
    {u'7', u'\''}, {u'8', u'('}, {u'9', u')'}, {u'0', kNone}, {u'-', u'='}, {u'^', u'~'},
    {u'\\', u'|'}, {u'q', u'Q'}, {u'w', u'W'}, {u'e', u'E'},  {u'r', u'R'}, {u't', u'T'},
    {u'y', u'Y'},  {u'u', u'U'}, {u'i', u'I'}, {u'o', u'O'},  {u'p', u'P'}, {u'@', u'`'},
    {u'[', u'{'},  {u'a', u'A'}, {u's', u'S'}, {u'd', u'D'},  {u'f', u'F'}, {u'g', u'G'},
    {u'h', u'H'},  {u'j', u'J'}, {u'k', u'K'}, {u'l', u'L'},  {u';', u'+'}, {u':', u'*'},
    {u']', u'}'},  {u'z', u'Z'}, {u'x', u'X'}, {u'c', u'C'},  {u'v', u'V'}, {u'b', u'B'},
    {u'n', u'N'},  {u'm', u'M'}, {u',', u'<'}, {u'.', u'>'},  {u'/', u'?'}, {u'\\', u'_'},
    {u' ', kNone},
};

QRect KeyTwips(int index) {
  if (index == kSpaceBar) return QRect(2040, 2040, 1455, kKeySize);
  if (index <= 12) return QRect(120 + 480 * index, 120, kKeySize, kKeySize);
  if (index <= 24) return QRect(360 + 480 * (index - 13), 600, kKeySize, kKeySize);
  if (index <= 36) return QRect(480 + 480 * (index - 25), 1080, kKeySize, kKeySize);
  return QRect(720 + 480 * (index - 37), 1560, kKeySize, kKeySize);
}

QString Caption(int index) {
  if (index == kSpaceBar) return QStringLiteral("Space");
  if (index == 5) return QStringLiteral("&&  6");
  if (index == 9) return QStringLiteral("   0");
  const KeyFace& key = kKeys[index];
  return QString(QChar(key.shifted)) + QStringLiteral("  ") + QChar(key.unshifted);
}

QString ButtonStyle(std::uint32_t bgr) {
  // A style sheet with its own border: every style, Fusion and the
  // offscreen one included, then paints the background colour.
  return QStringLiteral(
             "QPushButton { background-color: %1; color: black;"
             " border: 1px solid #808080; }"
             " QPushButton:focus { border: 1px dotted black; }")
      .arg(ColorFromBgr(bgr).name());
}

}  // namespace

KeyAssister::KeyAssister()
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("KeyAssister"));
  setWindowTitle(QStringLiteral(u"キーボード表"));
  setWindowIcon(AppIcon());
  setFixedSize(TwipsToPixelsX(kClientWidth), TwipsToPixelsY(kClientHeight));
  setAttribute(Qt::WA_InputMethodEnabled, false);
  // The chart itself takes the focus only to hand it on to the play window.
  setFocusPolicy(Qt::StrongFocus);
  installEventFilter(this);

  QWidget* previous = nullptr;
  for (int i = 0; i < kKeyButtonCount; ++i) {
    auto* button = new QPushButton(Caption(i), this);
    button->setObjectName(QStringLiteral("KeyButton%1").arg(i));
    button->setFont(i == kSpaceBar ? MsGothic(15.75, true) : MsGothic(9.75));
    button->setAutoDefault(false);
    button->setAttribute(Qt::WA_InputMethodEnabled, false);
    const QRect twips = KeyTwips(i);
    PlaceTwips(button, twips.x(), twips.y(), twips.width(), twips.height());
    button->installEventFilter(this);
    if (previous != nullptr) setTabOrder(previous, button);
    previous = button;
    buttons_[static_cast<std::size_t>(i)] = button;
    colors_[static_cast<std::size_t>(i)] = ~kKeyWhite;  // forces the first paint
    SetButtonColor(i, kKeyWhite);
  }
}

void KeyAssister::SetButtonColor(int index, std::uint32_t bgr) {
  const auto at = static_cast<std::size_t>(index);
  // Style sheets are costly to apply; this runs after every key.
  if (colors_[at] == bgr) return;
  colors_[at] = bgr;
  buttons_[at]->setStyleSheet(ButtonStyle(bgr));
}

std::uint32_t KeyAssister::ButtonColor(int index) const {
  return colors_.at(static_cast<std::size_t>(index));
}

void KeyAssister::RecieveKey(const QString& nextChar) {
  nextKey_ = nextChar;
  Recolour();
}

void KeyAssister::FlashMistake(const QString& typed) {
  if (typed == mistake_) return;
  mistake_ = typed;
  Recolour();
}

void KeyAssister::Recolour() {
  std::array<std::uint32_t, kKeyButtonCount> wanted;
  wanted.fill(kKeyWhite);
  const auto light = [&](const QString& text, std::uint32_t unshifted, std::uint32_t shifted) {
    if (text.size() != 1) return;
    const char16_t c = text.at(0).unicode();
    for (int i = 0; i < kKeyButtonCount; ++i) {
      const KeyFace& key = kKeys[i];
      if (c == key.unshifted) {
        wanted[static_cast<std::size_t>(i)] = unshifted;
      } else if (key.shifted != kNone && c == key.shifted) {
        wanted[static_cast<std::size_t>(i)] = shifted;
      }
    }
  };
  light(nextKey_, kKeyLightRed, kKeyLightBlue);
  light(mistake_, kKeyMistake, kKeyMistake);
  for (int i = 0; i < kKeyButtonCount; ++i) SetButtonColor(i, wanted[static_cast<std::size_t>(i)]);
}

void KeyAssister::RecieveShift(Bool16 shiftOn) {
  (void)shiftOn;
}

void KeyAssister::Open(Operation& play) {
  play_ = &play;
  // Both frames are known only once the window manager has framed the two
  // windows; until then the placement is repeated as they move.
  placement_.Start(
      {this, &play}, [this] { PlaceUnder(*play_); }, &play.Placement());
  show();
  raise();
  activateWindow();
  buttons_[0]->setFocus(Qt::OtherFocusReason);
}

void KeyAssister::PlaceUnder(Operation& play) {
  const QRect playFrame = OuterRect(play);
  const QRect ownFrame = OuterRect(*this);
  const float top = static_cast<float>(playFrame.y()) + static_cast<float>(playFrame.height());
  const float left =
      static_cast<float>(playFrame.x()) +
      (static_cast<float>(playFrame.width()) - static_cast<float>(ownFrame.width())) / 2.0f;
  MoveFrameTo(*this,
              QPoint(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top))));
}

void KeyAssister::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (play_ != nullptr && play_->isVisible()) play_->activateWindow();
}

bool KeyAssister::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // Only characters go on; Shift typed here does not reach the play
    // window's Shift state.
    if (play_ != nullptr) {
      for (const std::uint16_t code : TypedCodes(static_cast<QKeyEvent*>(event)->text())) {
        play_->RemoteInput(code);
      }
    }
    return true;
  }
  if (event->type() == QEvent::KeyRelease) return true;
  return QWidget::eventFilter(watched, event);
}

}  // namespace romaflux
