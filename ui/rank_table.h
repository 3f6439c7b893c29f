// The top-three table of the start options and result windows: Frame1 in the
// palette's frame shade (the active border's system colour) with its caption
// in the highlight colour, holding the
// box Shape1, the row rules Line2..Line4, the column rules Line5, Line1,
// Line6, the column heads, the row heads Label2(0..2) and the cells
// LankN, LankS, LankC (0..2), stacked back to front in that order.
#pragma once

#include <array>

#include <QString>

#include "ui/shapes.h"

class QColor;
class QLabel;
class QWidget;

namespace romaflux {

struct RankEntry;

class RankTable final : public CaptionFrame {
 public:
  // Whether the max-combo cells use the table's font or the window's own.
  enum class ComboFont { kTable, kWindow };

  // The frame at its twip rectangle in parent. Inside it everything lies at
  // the result window's places moved right by shift twips (the start options
  // window's table is 120 twips further right).
  RankTable(QWidget* parent, int left, int top, int width, int height, int shift,
            ComboFont comboFont);

  // Fills the three rows, the numbers as plain decimal text.
  void ShowEntries(const std::array<RankEntry, 3>& ranking);

  // The texts of row (0 to 2; any other: none) drawn readably on the bar,
  // the others on the rows' box. Highlight and text colours that would keep
  // too little contrast there take their nearest readable shade.
  void MarkRow(int row, const QColor& bar);

  // Restacks a child of the table above the box and the row rules and
  // below the column rules and every label.
  void StackUnderColumns(QWidget* child);

 private:
  QWidget* firstColumnRule_ = nullptr;
  std::array<QLabel*, 3> heads_{};
  std::array<QLabel*, 3> lankN_{};
  std::array<QLabel*, 3> lankS_{};
  std::array<QLabel*, 3> lankC_{};
};

// Sets the colour a label's text is drawn in.
void SetTextColour(QLabel* label, const QColor& colour);

// A see-through table label holding data text (never rich text).
QLabel* TableLabel(QWidget* parent, const QString& name, const QString& text, int left, int top,
                   int width, int height);

// A row head ("1st:") in the highlight colour, or its nearest shade that is
// readable on the rows' box.
QLabel* RowHead(QWidget* parent, const QString& name, const QString& text, int left, int top);

}  // namespace romaflux
