// The keyboard chart: 49 keys of a Japanese layout below the play window; the
// key of the next character is light red, light blue when it needs Shift.
// Characters typed on the chart go on to the play window.
#pragma once

#include <array>
#include <cstdint>

#include <QWidget>

#include "core/types.h"
#include "ui/frame_placement.h"
#include "ui/key_layout.h"

class QPushButton;

namespace romaflux {

class Operation;

inline constexpr std::uint32_t kKeyWhite = 0xFFFFFF;
inline constexpr std::uint32_t kKeyLightRed = 0x8080FF;   // typed without Shift
inline constexpr std::uint32_t kKeyLightBlue = 0xFF8080;  // typed with Shift
inline constexpr std::uint32_t kKeyMistake = 0x3030D0;    // a wrong key, for a moment

class KeyAssister final : public QWidget {
 public:
  KeyAssister();

  // Colours the key that types nextChar; every other key white. Never shows
  // the chart.
  void RecieveKey(const QString& nextChar);
  void RecieveShift(Bool16 shiftOn);  // does nothing
  // Colours the key that types typed as a wrong key, over the next key's
  // colour; empty ends it.
  void FlashMistake(const QString& typed);

  // Shows the chart below the play window, centred under it; characters
  // typed on the chart go to play.RemoteInput. Where the window system does
  // not let the game place its windows (a Wayland compositor), the chart
  // cannot be kept off the play window as a window of its own: it is drawn
  // inside the play window instead, below its controls, with no focus.
  void Open(Operation& play);
  // Whether the chart is drawn inside the play window.
  bool Docked() const;
  // Hangs the chart under the play window at each opening, once both are
  // framed.
  const FramePlacement& Placement() const { return placement_; }

  // The background of KeyButton(index), as 0x00BBGGRR.
  std::uint32_t ButtonColor(int index) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void Recolour();
  void SetButtonColor(int index, std::uint32_t bgr);
  void PlaceUnder(Operation& play);
  void OpenDocked(Operation& play);

  Operation* play_ = nullptr;
  FramePlacement placement_{this};
  std::array<QPushButton*, kKeyButtonCount> buttons_{};
  std::array<std::uint32_t, kKeyButtonCount> colors_{};
  QString nextKey_;
  QString mistake_;
};

}  // namespace romaflux
