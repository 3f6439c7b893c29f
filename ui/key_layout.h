// The Japanese keyboard of the keyboard chart: 49 keys in four rows and the
// space bar, each with its place in twips, its caption and the characters it
// types without and with Shift, and the finger that types it in touch typing.
// The chart and the statistics window's miss map both draw it.
#pragma once

#include <QRect>
#include <QString>

namespace romaflux {

inline constexpr int kKeyButtonCount = 49;
inline constexpr int kSpaceBar = 48;
// The chart's client area, which holds every key with its margin.
inline constexpr int kKeyChartWidth = 6480;
inline constexpr int kKeyChartHeight = 2610;
inline constexpr char16_t kNoShifted = 0;

struct KeyFace {
  char16_t unshifted;
  char16_t shifted;  // kNoShifted: the key has no shifted character
};

// By button index, 0 to kKeyButtonCount - 1.
const KeyFace& KeyFaceAt(int index);
QRect KeyTwips(int index);
QString KeyCaption(int index);

// Whether the key types c, with or without Shift.
bool KeyTypes(int index, QChar c);

// The usual touch-typing assignment: each little, ring and middle finger one
// column (the little fingers also every key beyond it), each index finger two
// columns, the thumbs the space bar.
enum class Finger {
  kLeftLittle,
  kLeftRing,
  kLeftMiddle,
  kLeftIndex,
  kThumb,
  kRightIndex,
  kRightMiddle,
  kRightRing,
  kRightLittle,
};
inline constexpr int kFingerCount = 9;

Finger FingerOf(int index);
// As a learner is told it: "左手人差し指".
QString FingerName(Finger finger);
// Whether the finger is on the left hand (the thumbs are on neither).
bool IsLeftHand(Finger finger);
// The F and J keys, where the index fingers rest.
bool IsHomeKey(int index);

}  // namespace romaflux
