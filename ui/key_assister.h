// The keyboard chart: 49 keys of a Japanese layout below the play window; the
// key of the next character is light red, light blue when it needs Shift.
#pragma once

#include <cstdint>

#include <QWidget>

#include "core/types.h"

namespace romaflux {

class Operation;

class KeyAssister final : public QWidget {
 public:
  KeyAssister();

  // Colours the key that types nextChar; every other key white.
  void RecieveKey(const QString& nextChar);
  void RecieveShift(Bool16 shiftOn);  // does nothing

  // Shows the chart below the play window, centred under it; characters
  // typed on the chart go to play.RemoteInput.
  void Open(Operation& play);

  // The background of KeyButton(index), as 0x00BBGGRR.
  std::uint32_t ButtonColor(int index) const;
};

}  // namespace romaflux
