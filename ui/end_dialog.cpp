#include "ui/end_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "core/finish.h"
#include "core/game_state.h"
#include "core/number_text.h"
#include "core/services.h"
#include "ranking/placement.h"
#include "ranking/ranking_files.h"
#include "ui/handler.h"
#include "ui/look.h"
#include "ui/option_set.h"
#include "ui/rank_table.h"
#include "ui/shapes.h"
#include "ui/window_flow.h"

namespace romaflux {

namespace {

constexpr std::uint32_t kYellow = 0x00FFFF;

QLabel* Statistic(QWidget* parent, const char* name, const QString& text, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setFont(MsPGothic(12));
  label->move(TwipsToPixelsX(left), TwipsToPixelsY(top));
  label->adjustSize();
  return label;
}

// A statistic sizes itself to its text, yet must end before the buttons'
// column, which starts at 3120 twips.
constexpr int kStatisticLeft = 1440;
constexpr int kButtonsLeft = 3120;
constexpr int kStatisticGap = 60;

// The three statistics in one font, the one in which the widest fits.
void SetStatistics(const std::array<QLabel*, 3>& labels, const std::array<QString, 3>& texts) {
  const int room = TwipsToPixelsX(kButtonsLeft - kStatisticGap) - TwipsToPixelsX(kStatisticLeft);
  const QFont font = MsPGothic(12);
  const QFontMetrics metrics(font);
  QString widest;
  for (const QString& text : texts) {
    if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest)) widest = text;
  }
  const QFont fitting = FittingFont(font, widest, room);
  for (size_t i = 0; i < labels.size(); ++i) {
    labels[i]->setFont(fitting);
    labels[i]->setText(texts[i]);
    labels[i]->adjustSize();
  }
}

}  // namespace

EndDialog::EndDialog(GameState& game, Services& services, WindowFlow& flow)
    : FixedWindow(QStringLiteral(u"Romaflux - ランキング"), 5055, 3330),
      game_(game),
      services_(services),
      flow_(flow) {
  setObjectName(QStringLiteral("EndDialog"));
  const QPalette plain = QApplication::palette();
  const QColor window = plain.color(QPalette::Base);
  const QColor ink = plain.color(QPalette::WindowText);

  mes_ = new QLabel(QStringLiteral(u"(ここにメッセージを入力)"), this);
  mes_->setObjectName(QStringLiteral("Mes"));
  PlaceTwips(mes_, 120, 120, 3495, 255);

  table_ = new RankTable(this, 0, 480, 5055, 1695, 0, RankTable::ComboFont::kWindow);

  // Stacking, back to front: Shp; the table's box and row rules; HereBar;
  // the column rules and the labels. The bar thus lies over a row's box and
  // rules and behind its texts.
  hereBar_ = new ShapeBox(table_, ColorFromBgr(kYellow), ink);
  hereBar_->setObjectName(QStringLiteral("HereBar"));
  PlaceTwips(hereBar_, 120, 1320, 4815, 255);
  table_->StackUnderColumns(hereBar_);

  // The fourth row, for a result that did not place.
  auto* shp = new ShapeBox(table_, window, ink);
  shp->setObjectName(QStringLiteral("Shp"));
  PlaceTwips(shp, 120, 1320, 4815, 255);
  shp->lower();
  fourthRow_.push_back(shp);
  int lineNo = 7;
  for (int x : {600, 2520, 3960}) {
    auto* line = new RuleLine(table_, x, 1320, x, 1560);
    line->setObjectName(QStringLiteral("Line%1").arg(lineNo++));
    fourthRow_.push_back(line);
  }
  fourthRow_.push_back(
      RowHead(table_, QStringLiteral("Label2(3)"), QStringLiteral("---:"), 240, 1320));
  lankN3_ = TableLabel(table_, QStringLiteral("LankN(3)"), QStringLiteral("Label4"), 720, 1320,
                       1695, 255);
  lankS3_ = TableLabel(table_, QStringLiteral("LankS(3)"), QStringLiteral("Label4"), 2640, 1320,
                       1215, 255);
  lankC3_ = TableLabel(table_, QStringLiteral("LankC(3)"), QStringLiteral("Label5"), 4080, 1320,
                       855, 255);
  lankN3_->setFont(MsGothic(9));
  lankS3_->setFont(MsGothic(9));
  for (QWidget* cell : {lankN3_, lankS3_, lankC3_}) fourthRow_.push_back(cell);
  for (QWidget* part : fourthRow_) part->hide();

  auto* speedHead = new QLabel(QStringLiteral(u"キー入力速度："), this);
  speedHead->setObjectName(QStringLiteral("Label5"));
  speedHead->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  PlaceTwips(speedHead, 120, 2400, 1215, 255);
  captSpeed_ = Statistic(this, "CaptSpeed", QStringLiteral("#####"), kStatisticLeft, 2280);
  captSpeedMin_ = Statistic(this, "CaptSpeedMin", QStringLiteral("#####"), kStatisticLeft, 2520);
  auto* rateHead = new QLabel(QStringLiteral(u"正確性(％)："), this);
  rateHead->setObjectName(QStringLiteral("Label6"));
  rateHead->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  PlaceTwips(rateHead, 120, 3000, 1215, 255);
  captSucsessRate_ =
      Statistic(this, "CaptSucsessRate", QStringLiteral("###%"), kStatisticLeft, 3000);

  reBattle_ = new QPushButton(QStringLiteral(u"再戦(&R)"), this);
  reBattle_->setObjectName(QStringLiteral("ReBattle"));
  PlaceTwips(reBattle_, kButtonsLeft, 2280, 1695, 375);
  auto* quitGame = new QPushButton(QStringLiteral(u"終了(&Q)"), this);
  quitGame->setObjectName(QStringLiteral("QuitGame"));
  PlaceTwips(quitGame, 3120, 2880, 1695, 375);
  setTabOrder(reBattle_, quitGame);

  connect(reBattle_, &QPushButton::clicked, this, Guarded(services_, [this] { OnReBattle(); }));
  connect(quitGame, &QPushButton::clicked, this, Guarded(services_, [this] { OnQuitGame(); }));
}

void EndDialog::Open() {
  closingByCode_ = false;
  rankPlace_ = PlaceResult(game_);
  const bool placed = rankPlace_ != 0;
  if (placed) {
    hereBar_->move(hereBar_->x(), TwipsToPixelsY((rankPlace_ + 1) * 240));
    mes_->setText(QStringLiteral(u"おめでとうございます！ ランキング入りです！"));
  } else {
    mes_->setText(QStringLiteral(u"ただいまのランキング"));
    lankN3_->setText(game_.PlayerName);
    lankS3_->setText(ScoreText(game_.Counters.Score));
    lankC3_->setText(ComboText(game_.Counters.MaxCombo));
  }
  hereBar_->setVisible(placed);
  table_->MarkRow(placed ? rankPlace_ - 1 : -1, ColorFromBgr(kYellow));
  for (QWidget* part : fourthRow_) part->setVisible(!placed);

  table_->ShowEntries(game_.Ranking);
  SetStatistics({captSpeed_, captSpeedMin_, captSucsessRate_},
                {KeysPerSecondText(game_), KeysPerMinuteText(game_), CorrectRateText(game_)});

  reBattle_->setFocus();
  // At every opening, the player may have moved it last time; centred like
  // the play window it follows, and again once the window manager framed it.
  placement_.Start({this}, [this] {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      CentreFrameOn(*this, screen->availableGeometry());
    }
  });
  show();
  reBattle_->setFocus();
}

void EndDialog::AskToSave() {
  const MsgAnswer answer = services_.MessageBox(QStringLiteral(u"ランキングを記録しますか？"),
                                                MsgButtons::YesNo, MsgIcon::Question);
  if (answer == MsgAnswer::Yes) SaveRanking(game_, services_.DataFolder());
}

void EndDialog::closeEvent(QCloseEvent* event) {
  RunHandler(services_, [&] {
    // Closed by the player: a placed result may be saved; the close goes on
    // whatever the answer, and the table is not reloaded.
    if (!closingByCode_ && rankPlace_ != 0) AskToSave();
    // The return option: the mode selection window (which reloads the
    // ranking) opens before this, the last window, closes.
    if (!closingByCode_ && game_.Settings.ReturnToSelMode) flow_.ReturnToModeSelection();
  });
  FixedWindow::closeEvent(event);
}

void EndDialog::OnQuitGame() {
  if (game_.Settings.ReturnToSelMode) {
    // Saved as quit does, then back instead of the end; the mode selection
    // window reloads the ranking as quit would.
    if (rankPlace_ != 0) AskToSave();
    flow_.ReturnToModeSelection();
    closingByCode_ = true;
    close();
    return;
  }
  if (rankPlace_ == 0) services_.EndProgram(0);
  AskToSave();
  LoadRanking(game_, services_.DataFolder());
  services_.EndProgram(0);
}

void EndDialog::OnReBattle() {
  if (rankPlace_ != 0) AskToSave();
  // After a No the placement is dropped: the next table is the stored one.
  LoadRanking(game_, services_.DataFolder());
  // The play window sets TicksLeft when it next opens.
  game_.Counters.Reset();
  flow_.ShowStartOptions().SetNameText(game_.PlayerName);
  closingByCode_ = true;
  close();
}

}  // namespace romaflux
