/*
 * Answers every question about a key from its button index alone: the rows are numbered left to
 * right, top to bottom, with the space bar last. The character table, the positions, the row
 * starts and the home keys all rest on that numbering, so a key added or moved in one must be
 * moved in the others. Nothing here keeps state.
 */
#include "ui/key_layout.h"

#include <algorithm>
#include <iterator>

namespace romaflux {

namespace {

// 15 twips more than the 480 between neighbouring keys, so each key overlaps the next by that
// much, across and down.
constexpr int kKeySize = 495;

// Japanese layout, by button index: four rows, then the space bar.
constexpr KeyFace kKeys[kKeyButtonCount] = {
    {u'1', u'!'},       {u'2', u'"'}, {u'3', u'#'}, {u'4', u'$'},       {u'5', u'%'}, {u'6', u'&'},
    {u'7', u'\''},      {u'8', u'('}, {u'9', u')'}, {u'0', kNoShifted}, {u'-', u'='}, {u'^', u'~'},
    {u'\\', u'|'},      {u'q', u'Q'}, {u'w', u'W'}, {u'e', u'E'},       {u'r', u'R'}, {u't', u'T'},
    {u'y', u'Y'},       {u'u', u'U'}, {u'i', u'I'}, {u'o', u'O'},       {u'p', u'P'}, {u'@', u'`'},
    {u'[', u'{'},       {u'a', u'A'}, {u's', u'S'}, {u'd', u'D'},       {u'f', u'F'}, {u'g', u'G'},
    {u'h', u'H'},       {u'j', u'J'}, {u'k', u'K'}, {u'l', u'L'},       {u';', u'+'}, {u':', u'*'},
    {u']', u'}'},       {u'z', u'Z'}, {u'x', u'X'}, {u'c', u'C'},       {u'v', u'V'}, {u'b', u'B'},
    {u'n', u'N'},       {u'm', u'M'}, {u',', u'<'}, {u'.', u'>'},       {u'/', u'?'}, {u'\\', u'_'},
    {u' ', kNoShifted},
};

// By column from the row's first key: rows start further right going down,
// so the fingers' columns are slanted as on a keyboard. A row's keys beyond
// the little finger's first column are the little finger's too.
constexpr Finger kColumnFingers[] = {
    Finger::kLeftLittle, Finger::kLeftRing,    Finger::kLeftMiddle, Finger::kLeftIndex,
    Finger::kLeftIndex,  Finger::kRightIndex,  Finger::kRightIndex, Finger::kRightMiddle,
    Finger::kRightRing,  Finger::kRightLittle,
};
// The indexes of 1, q, a and z.
constexpr int kRowStarts[] = {0, 13, 25, 37};
constexpr int kHomeF = 28;
constexpr int kHomeJ = 31;

}  // namespace

// The reference is to the constant table, so it stays valid; index is not checked.
const KeyFace& KeyFaceAt(int index) {
  return kKeys[index];
}

QRect KeyTwips(int index) {
  if (index == kSpaceBar) return QRect(2040, 2040, 1455, kKeySize);
  if (index <= 12) return QRect(120 + 480 * index, 120, kKeySize, kKeySize);
  if (index <= 24) return QRect(360 + 480 * (index - 13), 600, kKeySize, kKeySize);
  if (index <= 36) return QRect(480 + 480 * (index - 25), 1080, kKeySize, kKeySize);
  return QRect(720 + 480 * (index - 37), 1560, kKeySize, kKeySize);
}

QString KeyCaption(int index) {
  if (index == kSpaceBar) return QStringLiteral("Space");
  // A button takes a single & as a shortcut mark; the doubled one is shown as one &.
  if (index == 5) return QStringLiteral("&&  6");
  // A blank stands where the shifted character would be, as kNoShifted is no printable character.
  if (index == 9) return QStringLiteral("   0");
  const KeyFace& key = kKeys[index];
  return QString(QChar(key.shifted)) + QStringLiteral("  ") + QChar(key.unshifted);
}

// More than one key can match: a backslash is typed by both 12 and 47. Without the kNoShifted test
// a null character would match 0 and the space bar.
bool KeyTypes(int index, QChar c) {
  const KeyFace& key = kKeys[index];
  return c.unicode() == key.unshifted || (key.shifted != kNoShifted && c.unicode() == key.shifted);
}

// The last row start not above index gives the row. For example, 36 starts from 25, so its column
// 11 is cut to 9, the right little finger.
Finger FingerOf(int index) {
  if (index == kSpaceBar) return Finger::kThumb;
  int start = 0;
  for (const int rowStart : kRowStarts) {
    if (index >= rowStart) start = rowStart;
  }
  const int column = std::min(index - start, static_cast<int>(std::size(kColumnFingers)) - 1);
  return kColumnFingers[column];
}

QString FingerName(Finger finger) {
  switch (finger) {
    case Finger::kLeftLittle:
      return QStringLiteral(u"左手小指");
    case Finger::kLeftRing:
      return QStringLiteral(u"左手薬指");
    case Finger::kLeftMiddle:
      return QStringLiteral(u"左手中指");
    case Finger::kLeftIndex:
      return QStringLiteral(u"左手人差し指");
    case Finger::kThumb:
      return QStringLiteral(u"親指");
    case Finger::kRightIndex:
      return QStringLiteral(u"右手人差し指");
    case Finger::kRightMiddle:
      return QStringLiteral(u"右手中指");
    case Finger::kRightRing:
      return QStringLiteral(u"右手薬指");
    case Finger::kRightLittle:
      return QStringLiteral(u"右手小指");
  }
  return {};
}

// Relies on Finger listing the left hand's fingers before kThumb.
bool IsLeftHand(Finger finger) {
  return finger < Finger::kThumb;
}

bool IsHomeKey(int index) {
  return index == kHomeF || index == kHomeJ;
}

}  // namespace romaflux
