#include "ui/option_set.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/game_state.h"
#include "core/services.h"
#include "ui/handler.h"
#include "ui/look.h"
#include "ui/rank_table.h"
#include "ui/run_saves.h"
#include "ui/window_flow.h"

namespace romaflux {

OptionSet::OptionSet(GameState& game, Services& services, WindowFlow& flow)
    : FixedWindow(QStringLiteral(u"Romaflux - スタートオプション"), 5295, 2205),
      game_(game),
      services_(services),
      flow_(flow) {
  setObjectName(QStringLiteral("OptionSet"));

  table_ = new RankTable(this, 0, 0, 5295, 1695, 120, RankTable::ComboFont::kTable);
  const QPalette plain = QApplication::palette();

  QLabel* nameHead =
      TableLabel(table_, QStringLiteral("Label5"), QStringLiteral(u"名前："), 240, 1320, 615, 255);
  nameHead->setAutoFillBackground(true);
  QPalette face = nameHead->palette();
  face.setColor(QPalette::Window, plain.color(QPalette::Button));
  nameHead->setPalette(face);

  nameIn_ = new QLineEdit(table_);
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
  connect(startGame_, &QPushButton::clicked, this, Guarded(services_, [this] { OnStartGame(); }));
  connect(keyAssign, &QPushButton::clicked, this,
          Guarded(services_, [this] { flow_.ShowKeySettings(*this); }));
  connect(endApplicate, &QPushButton::clicked, this,
          Guarded(services_, [this] { OnEndApplicate(); }));
}

void OptionSet::Open() {
  // At every opening: the player may have moved it last time.
  MoveClientToTwips(4410, 5430);
  table_->ShowEntries(game_.Ranking);
  {
    // The box starts empty without touching PlayerName; the result window
    // fills it by code right after.
    const QSignalBlocker quiet(nameIn_);
    nameIn_->clear();
  }
  // The name of the last ranking game, of this run or an earlier one.
  if (!game_.Settings.LastName.isEmpty()) SetNameText(game_.Settings.LastName);
  // In the name box, so that a typed name goes in at once; Enter there
  // still starts the game (StartGame is the default button). A name already
  // there is selected whole, so typing replaces it.
  nameIn_->setFocus();
  show();
  nameIn_->setFocus();
  nameIn_->selectAll();
}

void OptionSet::OnEndApplicate() {
  // With the return option 閉じる leads back, as the other ends of a game do;
  // opened first, so the program never runs out of windows.
  if (game_.Settings.ReturnToSelMode) {
    flow_.ReturnToModeSelection();
    close();
    return;
  }
  services_.EndProgram(0);
}

// Emits textChanged only if the text differs from what the box holds; Open empties the box first,
// so a remembered name counts as a change.
void OptionSet::SetNameText(const QString& name) {
  nameIn_->setText(name);
}

void OptionSet::OnStartGame() {
  if (game_.PlayerName.isEmpty()) {
    services_.MessageBox(QStringLiteral(u"名前を入力してください"), MsgButtons::Ok,
                         MsgIcon::Warning);
    return;
  }
  if (game_.PlayerName != game_.Settings.LastName) {
    // Remembered for the next run's name box; the file changes only when
    // the name does.
    game_.Settings.LastName = game_.PlayerName;
    SaveSettingsForRun(game_, services_);
  }
  flow_.StartPlay();
  close();
}

}  // namespace romaflux
