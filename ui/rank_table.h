// The top-three table drawn in the start options and result windows: a frame
// in the active-border grey with its caption in the highlight colour, row
// heads in the highlight colour, and the cells as labels.
#pragma once

#include <array>

#include <QString>

class QFont;
class QLabel;
class QWidget;

namespace romaflux {

class CaptionFrame;
struct RankEntry;

// Frame1 with its colours, placed at its twip rectangle.
CaptionFrame* RankFrame(QWidget* parent, int left, int top, int width, int height);

// A see-through table label holding data text (never rich text).
QLabel* TableLabel(QWidget* parent, const QString& name, const QString& text, int left, int top,
                   int width, int height);

// A row head ("1st:") in the highlight colour.
QLabel* RowHead(QWidget* parent, const QString& name, const QString& text, int left, int top);

// Fills one row of labels from an entry, numbers as plain decimal text.
void ShowRankEntry(const RankEntry& entry, QLabel* name, QLabel* score, QLabel* combo);

inline constexpr std::array<const char16_t*, 3> kRowHeads = {u"1st:", u"2nd:", u"3rd:"};

}  // namespace romaflux
