/*
 * Builds a frame with a three-row score table out of separate child widgets: a filled box, ruled
 * lines and labels laid over it. The constructor creates them from the bottom up, as later
 * siblings lie on top, and keeps the row labels in arrays that share one row index. ShowEntries
 * then puts the ranking into those labels and MarkRow recolours them, so neither creates or moves
 * a widget. Positions are in twips, and text colours are derived from the application's palette.
 */
#include "ui/rank_table.h"

#include <QApplication>
#include <QLabel>

#include "core/game_state.h"
#include "ui/look.h"

namespace romaflux {

namespace {

// The length sets how many rows the constructor builds, so it must agree with the three entries
// ShowEntries writes.
constexpr std::array<const char16_t*, 3> kRowHeads = {u"1st:", u"2nd:", u"3rd:"};

}  // namespace

// shift moves the box, rules and labels together to the right inside the frame: with the 120
// OptionSet passes, the box starts at 240 and the first column rule stands at 720.
RankTable::RankTable(QWidget* parent, int left, int top, int width, int height, int shift,
                     ComboFont comboFont)
    : CaptionFrame(QStringLiteral(u"ただいまのスコアランキング"), parent) {
  setObjectName(QStringLiteral("Frame1"));
  PlaceTwips(this, left, top, width, height);
  // A child widget leaves its background unpainted by default; without this the Window colour set
  // below would not show.
  setAutoFillBackground(true);
  const QPalette plain = QApplication::palette();
  QPalette colours = palette();
  // The active border's system colour: the palette's frame shade, the
  // classic grey in a light palette and dark in a dark one.
  colours.setColor(QPalette::Window, plain.color(QPalette::Mid));
  colours.setColor(QPalette::WindowText,
                   ReadableShade(plain.color(QPalette::Highlight), plain.color(QPalette::Mid)));
  setPalette(colours);

  // Made before the rules and labels, or its fill would cover them.
  auto* shape = new ShapeBox(this, plain.color(QPalette::Base), plain.color(QPalette::WindowText));
  shape->setObjectName(QStringLiteral("Shape1"));
  PlaceTwips(shape, 120 + shift, 240, 4815, 975);
  int lineNo = 2;
  for (int y : {480, 720, 960}) {
    auto* rule = new RuleLine(this, 120 + shift, y, 4920 + shift, y);
    rule->setObjectName(QStringLiteral("Line%1").arg(lineNo++));
  }
  const std::array<int, 3> columns = {600, 2520, 3960};
  const std::array<int, 3> columnLines = {5, 1, 6};
  for (size_t c = 0; c < columns.size(); ++c) {
    auto* rule = new RuleLine(this, columns[c] + shift, 240, columns[c] + shift, 1200);
    rule->setObjectName(QStringLiteral("Line%1").arg(columnLines[c]));
    // Kept as the stacking mark for StackUnderColumns: the box and the row rules lie below it, the
    // other column rules and all labels above.
    if (c == 0) firstColumnRule_ = rule;
  }

  TableLabel(this, QStringLiteral("Label3"), QStringLiteral("Name"), 720 + shift, 240, 1695, 255);
  TableLabel(this, QStringLiteral("Label1"), QStringLiteral("Score"), 2640 + shift, 240, 1215, 255);
  TableLabel(this, QStringLiteral("Label4"), QStringLiteral("Max-C"), 4080 + shift, 240, 855, 255);
  for (size_t i = 0; i < kRowHeads.size(); ++i) {
    // Rows are 240 apart, each starting at its rule: row 2 gives 480 + 480 = 960, the last y of
    // the loop above.
    const int y = 480 + 240 * static_cast<int>(i);
    heads_[i] = RowHead(this, QStringLiteral("Label2(%1)").arg(i),
                        QString::fromUtf16(kRowHeads[i]), 240 + shift, y);
    // The cell texts given here are placeholders that stay until ShowEntries, which must run
    // before the table is seen.
    lankN_[i] = TableLabel(this, QStringLiteral("LankN(%1)").arg(i), QStringLiteral("Label4"),
                           720 + shift, y, 1695, 255);
    lankS_[i] = TableLabel(this, QStringLiteral("LankS(%1)").arg(i), QStringLiteral("Label4"),
                           2640 + shift, y, 1215, 255);
    lankC_[i] = TableLabel(this, QStringLiteral("LankC(%1)").arg(i), QStringLiteral("Label5"),
                           4080 + shift, y, 855, 255);
    lankN_[i]->setFont(MsGothic(9));
    lankS_[i]->setFont(MsGothic(9));
    if (comboFont == ComboFont::kTable) lankC_[i]->setFont(MsGothic(9));
  }
}

// Entry i goes to row i unsorted, so the ranking must arrive with the best first.
void RankTable::ShowEntries(const std::array<RankEntry, 3>& ranking) {
  for (size_t i = 0; i < ranking.size(); ++i) {
    lankN_[i]->setText(ranking[i].Name);
    lankS_[i]->setText(QString::number(ranking[i].Score));
    lankC_[i]->setText(QString::number(ranking[i].MaxCombo));
  }
}

// Changes text colours only; the bar itself is not drawn here. Every row is set anew, so the row
// marked before goes back to its colours on Base, and a row outside 0 to 2, such as -1, leaves
// none marked.
void RankTable::MarkRow(int row, const QColor& bar) {
  const QPalette plain = QApplication::palette();
  const QColor base = plain.color(QPalette::Base);
  for (std::size_t i = 0; i < heads_.size(); ++i) {
    const QColor behind = static_cast<int>(i) == row ? bar : base;
    SetTextColour(heads_[i], ReadableShade(plain.color(QPalette::Highlight), behind));
    for (QLabel* cell : {lankN_[i], lankS_[i], lankC_[i]}) {
      SetTextColour(cell, ReadableShade(plain.color(QPalette::WindowText), behind));
    }
  }
}

// The child must already have this table as its parent, since stackUnder works between siblings
// only. It then covers the box and row rules but not the texts.
void RankTable::StackUnderColumns(QWidget* child) {
  child->stackUnder(firstColumnRule_);
}

void SetTextColour(QLabel* label, const QColor& colour) {
  // Starts from the label's own palette so that its other colours are kept.
  QPalette colours = label->palette();
  colours.setColor(QPalette::WindowText, colour);
  label->setPalette(colours);
}

QLabel* TableLabel(QWidget* parent, const QString& name, const QString& text, int left, int top,
                   int width, int height) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  // The frame's caption colour is not the cells' colour.
  SetTextColour(label, QApplication::palette().color(QPalette::WindowText));
  PlaceTwips(label, left, top, width, height);
  return label;
}

QLabel* RowHead(QWidget* parent, const QString& name, const QString& text, int left, int top) {
  QLabel* head = TableLabel(parent, name, text, left, top, 375, 255);
  // The rows' box has the window background of the system (Base).
  const QPalette plain = QApplication::palette();
  SetTextColour(head,
                ReadableShade(plain.color(QPalette::Highlight), plain.color(QPalette::Base)));
  head->setFont(MsGothic(9));
  return head;
}

}  // namespace romaflux
