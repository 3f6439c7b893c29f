#include "ui/rank_table.h"

#include <QApplication>
#include <QLabel>
#include "ui/shapes.h"

#include "core/game_state.h"
#include "ui/look.h"

namespace romaflux {

namespace {

// The system's active-border colour of the classic desktop.
constexpr std::uint32_t kActiveBorder = 0xB4B4B4;

}  // namespace

CaptionFrame* RankFrame(QWidget* parent, int left, int top, int width, int height) {
  auto* frame = new CaptionFrame(QStringLiteral(u"ただいまのスコアランキング"), parent);
  frame->setObjectName(QStringLiteral("Frame1"));
  PlaceTwips(frame, left, top, width, height);
  frame->setAutoFillBackground(true);
  QPalette colours = frame->palette();
  colours.setColor(QPalette::Window, ColorFromBgr(kActiveBorder));
  colours.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::Highlight));
  frame->setPalette(colours);
  return frame;
}

QLabel* TableLabel(QWidget* parent, const QString& name, const QString& text, int left, int top,
                   int width, int height) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  // The frame's caption colour is not the cells' colour.
  QPalette colours = label->palette();
  colours.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
  label->setPalette(colours);
  PlaceTwips(label, left, top, width, height);
  return label;
}

QLabel* RowHead(QWidget* parent, const QString& name, const QString& text, int left, int top) {
  QLabel* head = TableLabel(parent, name, text, left, top, 375, 255);
  QPalette colours = head->palette();
  colours.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::Highlight));
  head->setPalette(colours);
  head->setFont(MsGothic(9));
  return head;
}

void ShowRankEntry(const RankEntry& entry, QLabel* name, QLabel* score, QLabel* combo) {
  name->setText(entry.Name);
  score->setText(QString::number(entry.Score));
  combo->setText(QString::number(entry.MaxCombo));
}

}  // namespace romaflux
