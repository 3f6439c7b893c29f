// The keyboard chart: 49 keys of a Japanese layout below the play window; the
// key of the next character is light red, light blue when it needs Shift.
// With the finger colours on, every other key has the pale colour of the
// finger that types it, the home keys F and J a bar along their bottom edge,
// and a line beside the space bar names the next key's finger. Keys typed on
// the chart go on to the play window: characters, Shift and Escape alike.
#pragma once

#include <array>
#include <cstdint>

#include <QWidget>

#include "core/types.h"
#include "ui/frame_placement.h"
#include "ui/key_layout.h"

class QPushButton;

namespace romaflux {

class FingerLine;
class Operation;

inline constexpr std::uint32_t kKeyWhite = 0xFFFFFF;
inline constexpr std::uint32_t kKeyLightRed = 0x8080FF;   // typed without Shift
inline constexpr std::uint32_t kKeyLightBlue = 0xFF8080;  // typed with Shift
inline constexpr std::uint32_t kKeyMistake = 0x3030D0;    // a wrong key, for a moment
// By Finger, left little finger first: pale, so that black letters and the
// next key's colours stand out on every one of them.
inline constexpr std::uint32_t kFingerColours[kFingerCount] = {
    0x9AEBF5,  // left little: yellow
    0xA0EFC9,  // left ring: lime
    0xC6E9A4,  // left middle: mint
    0xF0DDA4,  // left index: sky
    0xE0E0E0,  // thumbs: grey
    0x9AC4F8,  // right index: peach
    0xF5C7D9,  // right middle: lavender
    0xD4C0F6,  // right ring: rose
    0xBEE0F3,  // right little: sand
};

class KeyAssister final : public QWidget {
 public:
  KeyAssister();

  // Colours the key that types nextChar; every other key white, or its
  // finger's colour with the finger colours on. Never shows the chart.
  void RecieveKey(const QString& nextChar);
  void RecieveShift(Bool16 shiftOn);  // does nothing
  // The finger colours on or off (off when built); takes effect at once.
  void ShowFingerColours(bool on);
  // Colours the key that types typed as a wrong key, over the next key's
  // colour; empty ends it.
  void FlashMistake(const QString& typed);

  // Shows the chart below the play window, centred under it (the two
  // centred together on the screen where the chart would run off its
  // bottom under the window's own place); keys typed on
  // the chart go to play.RemoteKey. Where the window system does
  // not let the game place its windows (a Wayland compositor), the chart
  // cannot be kept off the play window as a window of its own: it is drawn
  // inside the play window instead, below its controls, with no focus.
  void Open(Operation& play);
  // Whether the chart is drawn inside the play window.
  bool Docked() const;
  // Hangs the chart under the play window at each opening, once both are
  // framed.
  const FramePlacement& Placement() const { return placement_; }

  // What the finger line says: the next key's finger, empty when there is
  // no next key or the finger colours are off.
  QString FingerText() const;

  // The background of KeyButton(index), as 0x00BBGGRR.
  std::uint32_t ButtonColor(int index) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void Recolour();
  void SetButtonColor(int index, std::uint32_t bgr, bool homeMark);
  void PlaceUnder(Operation& play);
  void OpenDocked(Operation& play);

  Operation* play_ = nullptr;
  FramePlacement placement_{this};
  std::array<QPushButton*, kKeyButtonCount> buttons_{};
  std::array<std::uint32_t, kKeyButtonCount> colors_{};
  std::array<bool, kKeyButtonCount> homeMarks_{};
  FingerLine* fingerLine_ = nullptr;
  bool fingerColours_ = false;
  QString nextKey_;
  QString mistake_;
};

}  // namespace romaflux
