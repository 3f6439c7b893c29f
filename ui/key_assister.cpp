#include "ui/key_assister.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStaticText>

#include "ui/app_icon.h"
#include "ui/frame_placement.h"
#include "ui/key_layout.h"
#include "ui/look.h"
#include "ui/operation.h"

namespace romaflux {

namespace {

// The bar of a home key, along its bottom edge as the bumps of F and J are
// felt at the bottom of their keys.
constexpr int kHomeBarPixels = 4;
const QColor kKeyBorder(0x80, 0x80, 0x80);
const QColor kHomeBar(0x30, 0x30, 0x30);

// A key of the chart, drawn here: its face colour changes at every key, and
// a style sheet per colour cost more than all the rest of a key's work, as
// setting one polishes the button anew. Drawn alike in every style: the face
// colour, a grey border (dotted black with the focus), a home key's bar, the
// caption in black (white on a face too dark for black).
class KeyFaceButton final : public QPushButton {
 public:
  using QPushButton::QPushButton;

  void SetFace(const QColor& face, bool homeMark) {
    if (face == face_ && homeMark == homeMark_) return;
    face_ = face;
    homeMark_ = homeMark;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), face_);
    QPen border(hasFocus() ? QColor(Qt::black) : kKeyBorder);
    if (hasFocus()) border.setStyle(Qt::DotLine);
    painter.setPen(border);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (homeMark_) {
      painter.fillRect(QRect(0, height() - kHomeBarPixels, width(), kHomeBarPixels), kHomeBar);
    }
    // Black letters, as on the white keys, unless the face is too dark for
    // them (the flash of a wrong key).
    painter.setPen(ContrastRatio(Qt::black, face_) >= kReadableContrast ? Qt::black : Qt::white);
    // "&&" shows one "&", as on any button.
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
  }

 private:
  QColor face_{Qt::white};
  bool homeMark_ = false;
};

// The next key's finger, and the one that holds Shift for it: the little
// finger of the other hand.
QString FingerLineText(int index, bool shifted) {
  const Finger finger = FingerOf(index);
  QString line = FingerName(finger);
  if (shifted) {
    line += QStringLiteral(u"（Shift は%1）")
                .arg(FingerName(IsLeftHand(finger) ? Finger::kRightLittle : Finger::kLeftLittle));
  }
  return line;
}

}  // namespace

// The line that names the next key's finger: a line of a few texts, each laid
// out once and kept, since it changes with nearly every key and laying out
// Japanese text anew cost a key a sixth more than the chart's recolouring.
class FingerLine final : public QWidget {
 public:
  using QWidget::QWidget;

  const QString& Text() const { return text_; }
  void SetText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    update();
  }

 protected:
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::FontChange) laidOut_.clear();
    QWidget::changeEvent(event);
  }
  void paintEvent(QPaintEvent*) override {
    if (text_.isEmpty()) return;
    auto found = laidOut_.find(text_);
    if (found == laidOut_.end()) {
      QStaticText line(text_);
      line.setTextFormat(Qt::PlainText);
      line.prepare(QTransform(), font());
      found = laidOut_.insert(text_, line);
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QSizeF size = found->size();
    painter.drawStaticText(QPointF(0, (height() - size.height()) / 2), *found);
  }

 private:
  QString text_;
  QHash<QString, QStaticText> laidOut_;
};

KeyAssister::KeyAssister()
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("KeyAssister"));
  setWindowTitle(QStringLiteral(u"キーボード表"));
  setWindowIcon(AppIcon());
  SetClientTwips(*this, kKeyChartWidth, kKeyChartHeight);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  // The chart itself takes the focus only to hand it on to the play window.
  setFocusPolicy(Qt::StrongFocus);
  installEventFilter(this);

  QWidget* previous = nullptr;
  for (int i = 0; i < kKeyButtonCount; ++i) {
    auto* button = new KeyFaceButton(KeyCaption(i), this);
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
    SetButtonColor(i, kKeyWhite, false);
  }
  // Right of the space bar, in the window's own colours, clear of the keys
  // above: its repaint after each key would repaint any key it overlapped.
  fingerLine_ = new FingerLine(this);
  fingerLine_->setObjectName(QStringLiteral("FingerLine"));
  PlaceTwips(fingerLine_, 3600, 2070, 2760, 465);
  // One size for every line, the widest whole.
  const QFont full = MsPGothic(11.25);
  const QFontMetrics metrics(full);
  QString widest;
  for (int i = 0; i < kKeyButtonCount; ++i) {
    const QString line = FingerLineText(i, KeyFaceAt(i).shifted != kNoShifted);
    if (metrics.horizontalAdvance(line) > metrics.horizontalAdvance(widest)) widest = line;
  }
  fingerLine_->setFont(FittingFont(full, widest, fingerLine_->width()));
  fingerLine_->hide();
}

void KeyAssister::ShowFingerColours(bool on) {
  if (on == fingerColours_) return;
  fingerColours_ = on;
  fingerLine_->setVisible(on);
  Recolour();
}

QString KeyAssister::FingerText() const {
  return fingerColours_ ? fingerLine_->Text() : QString();
}

void KeyAssister::SetButtonColor(int index, std::uint32_t bgr, bool homeMark) {
  const auto at = static_cast<std::size_t>(index);
  if (colors_[at] == bgr && homeMarks_[at] == homeMark) return;
  colors_[at] = bgr;
  homeMarks_[at] = homeMark;
  static_cast<KeyFaceButton*>(buttons_[at])->SetFace(ColorFromBgr(bgr), homeMark);
}

std::uint32_t KeyAssister::ButtonColor(int index) const {
  return colors_.at(static_cast<std::size_t>(index));
}

void KeyAssister::RecieveKey(const QString& nextChar) {
  nextKey_ = nextChar;
  Recolour();
}

// Stays in force until a call with another text; RecieveKey does not clear it.
void KeyAssister::FlashMistake(const QString& typed) {
  if (typed == mistake_) return;
  mistake_ = typed;
  Recolour();
}

void KeyAssister::Recolour() {
  std::array<std::uint32_t, kKeyButtonCount> wanted;
  for (int i = 0; i < kKeyButtonCount; ++i) {
    wanted[static_cast<std::size_t>(i)] =
        fingerColours_ ? kFingerColours[static_cast<int>(FingerOf(i))] : kKeyWhite;
  }
  QString fingerLine;
  // The colours of the keys that type text, over the fingers' own.
  const auto light = [&](const QString& text, std::uint32_t unshifted, std::uint32_t shifted) {
    if (text.size() != 1) return;
    const char16_t c = text.at(0).unicode();
    for (int i = 0; i < kKeyButtonCount; ++i) {
      const KeyFace& key = KeyFaceAt(i);
      const bool plain = c == key.unshifted;
      if (!plain && (key.shifted == kNoShifted || c != key.shifted)) continue;
      wanted[static_cast<std::size_t>(i)] = plain ? unshifted : shifted;
      if (fingerLine.isEmpty()) fingerLine = FingerLineText(i, !plain);
    }
  };
  light(nextKey_, kKeyLightRed, kKeyLightBlue);
  if (fingerColours_) fingerLine_->SetText(fingerLine);
  light(mistake_, kKeyMistake, kKeyMistake);
  for (int i = 0; i < kKeyButtonCount; ++i) {
    SetButtonColor(i, wanted[static_cast<std::size_t>(i)], fingerColours_ && IsHomeKey(i));
  }
}

void KeyAssister::RecieveShift(Bool16 shiftOn) {
  (void)shiftOn;
}

void KeyAssister::Open(Operation& play) {
  play_ = &play;
  // As large as the play window it hangs from.
  ScaleWindow(*this, WindowScale(play));
  if (!CanPlaceWindows()) {
    OpenDocked(play);
    return;
  }
  // Both frames are known only once the window manager has framed the two
  // windows; until then the placement is repeated as they move.
  placement_.Start(
      {this, &play}, [this] { PlaceUnder(*play_); }, &play.Placement());
  show();
  raise();
  activateWindow();
  buttons_[0]->setFocus(Qt::OtherFocusReason);
}

void KeyAssister::OpenDocked(Operation& play) {
  if (parentWidget() != &play) {
    setParent(&play, Qt::Widget);
    // Inside the play window the chart only shows: the focus and every key
    // stay with the play window's controls.
    setFocusPolicy(Qt::NoFocus);
    for (QPushButton* button : buttons_) button->setFocusPolicy(Qt::NoFocus);
  }
  play.DockChart(this);
  show();
}

bool KeyAssister::Docked() const {
  return !isWindow();
}

void KeyAssister::PlaceUnder(Operation& play) {
  const QRect playFrame = OuterRect(play);
  const QRect ownFrame = OuterRect(*this);
  const float top = static_cast<float>(playFrame.y()) + static_cast<float>(playFrame.height());
  const float left =
      static_cast<float>(playFrame.x()) +
      (static_cast<float>(playFrame.width()) - static_cast<float>(ownFrame.width())) / 2.0f;
  QPoint place(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
  // Under the window centred on the screen, a larger display scale can run
  // the chart off the screen's bottom (150% on a screen of 720 lines). Then
  // the two are centred together, the chart still under the window, and
  // where even together they are taller than the screen, the window is at
  // its top. The play window is moved only once its own placement is done,
  // so that the two placements do not take turns.
  const QScreen* screen = play.screen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
  if (area.isValid() && !play.Placement().Pending() &&
      place.y() + ownFrame.height() > area.y() + area.height()) {
    const int pairHeight = playFrame.height() + ownFrame.height();
    const int playTop = area.y() + std::max(0, (area.height() - pairHeight) / 2);
    MoveFrameTo(play, QPoint(playFrame.x(), playTop));
    place.setY(playTop + playFrame.height());
  }
  MoveFrameTo(*this, place);
}

// Runs when the chart itself gets the focus, not one of its buttons.
void KeyAssister::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (play_ != nullptr && play_->isVisible()) play_->activateWindow();
}

bool KeyAssister::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    // Every key goes on, not the characters alone: Shift held while the
    // chart is active doubles the score as on the play window, and Escape
    // pauses.
    if (play_ != nullptr) play_->RemoteKey(static_cast<QKeyEvent*>(event));
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace romaflux
