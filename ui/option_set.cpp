#include "ui/option_set.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include "ui/shapes.h"

#include "core/game_state.h"
#include "core/services.h"
#include "ui/look.h"
#include "ui/rank_table.h"
#include "ui/shapes.h"
#include "ui/window_flow.h"

namespace romaflux {

OptionSet::OptionSet(GameState& game, Services& services, WindowFlow& flow)
    : FixedWindow(QStringLiteral(u"Romaflux - スタートオプション"), 5295, 2205),
      game_(game),
      services_(services),
      flow_(flow) {
  setObjectName(QStringLiteral("OptionSet"));

  CaptionFrame* frame = RankFrame(this, 0, 0, 5295, 1695);
  const QPalette plain = QApplication::palette();

  // Back to front: the table's box, its rules, then the labels.
  auto* shape = new ShapeBox(frame, plain.color(QPalette::Base), plain.color(QPalette::WindowText));
  shape->setObjectName(QStringLiteral("Shape1"));
  PlaceTwips(shape, 240, 240, 4815, 975);
  for (int y : {480, 720, 960}) new RuleLine(frame, 240, y, 5040, y);
  for (int x : {720, 2640, 4080}) new RuleLine(frame, x, 240, x, 1200);

  TableLabel(frame, QStringLiteral("Label3"), QStringLiteral("Name"), 840, 240, 1695, 255);
  TableLabel(frame, QStringLiteral("Label1"), QStringLiteral("Score"), 2760, 240, 1215, 255);
  TableLabel(frame, QStringLiteral("Label4"), QStringLiteral("Max-C"), 4200, 240, 855, 255);
  for (int i = 0; i < 3; ++i) {
    const int y = 480 + 240 * i;
    const auto index = static_cast<size_t>(i);
    RowHead(frame, QStringLiteral("Label2(%1)").arg(i), QString::fromUtf16(kRowHeads[index]), 360,
            y);
    lankN_[index] = TableLabel(frame, QStringLiteral("LankN(%1)").arg(i), QStringLiteral("Label4"),
                               840, y, 1695, 255);
    lankS_[index] = TableLabel(frame, QStringLiteral("LankS(%1)").arg(i), QStringLiteral("Label4"),
                               2760, y, 1215, 255);
    lankC_[index] = TableLabel(frame, QStringLiteral("LankC(%1)").arg(i), QStringLiteral("Label5"),
                               4200, y, 855, 255);
    for (QLabel* cell : {lankN_[index], lankS_[index], lankC_[index]}) cell->setFont(MsGothic(9));
  }

  QLabel* nameHead =
      TableLabel(frame, QStringLiteral("Label5"), QStringLiteral(u"名前："), 240, 1320, 615, 255);
  nameHead->setAutoFillBackground(true);
  QPalette face = nameHead->palette();
  face.setColor(QPalette::Window, plain.color(QPalette::Button));
  nameHead->setPalette(face);

  nameIn_ = new QLineEdit(frame);
  nameIn_->setObjectName(QStringLiteral("NameIn"));
  QPalette box = nameIn_->palette();
  box.setColor(QPalette::Text, plain.color(QPalette::Text));
  box.setColor(QPalette::WindowText, plain.color(QPalette::WindowText));
  nameIn_->setPalette(box);
  PlaceTwips(nameIn_, 720, 1320, 4335, 270);
  nameIn_->setMaxLength(32767);

  startGame_ = new QPushButton(QStringLiteral(u"開始(&S)"), this);
  startGame_->setObjectName(QStringLiteral("StartGame"));
  PlaceTwips(startGame_, 480, 1800, 1335, 375);
  startGame_->setDefault(true);
  auto* endApplicate = new QPushButton(QStringLiteral(u"閉じる(&Q)"), this);
  endApplicate->setObjectName(QStringLiteral("EndApplicate"));
  PlaceTwips(endApplicate, 2040, 1800, 1335, 375);
  auto* keyAssign = new QPushButton(QStringLiteral(u"キー設定"), this);
  keyAssign->setObjectName(QStringLiteral("KeyAssign"));
  PlaceTwips(keyAssign, 3600, 1800, 1335, 375);

  setTabOrder(startGame_, endApplicate);
  setTabOrder(endApplicate, nameIn_);
  setTabOrder(nameIn_, keyAssign);

  connect(nameIn_, &QLineEdit::textChanged, this,
          [this](const QString& text) { game_.PlayerName = text; });
  connect(startGame_, &QPushButton::clicked, this, &OptionSet::OnStartGame);
  connect(keyAssign, &QPushButton::clicked, this, [this] { flow_.ShowKeySettings(*this); });
  connect(endApplicate, &QPushButton::clicked, this, [this] { services_.EndProgram(0); });

  MoveClientToTwips(4410, 5430);
}

void OptionSet::Open() {
  for (size_t i = 0; i < 3; ++i) ShowRankEntry(game_.Ranking[i], lankN_[i], lankS_[i], lankC_[i]);
  {
    // The box starts empty without touching PlayerName; the result window
    // fills it by code right after.
    const QSignalBlocker quiet(nameIn_);
    nameIn_->clear();
  }
  startGame_->setFocus();
  show();
  startGame_->setFocus();
}

void OptionSet::SetNameText(const QString& name) {
  nameIn_->setText(name);
}

void OptionSet::OnStartGame() {
  if (game_.PlayerName.isEmpty()) {
    services_.MessageBox(QStringLiteral(u"名前を入力してください"), MsgButtons::Ok,
                         MsgIcon::Warning);
    return;
  }
  flow_.StartPlay();
  close();
}

}  // namespace romaflux
