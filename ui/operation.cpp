#include "ui/operation.h"

#include <algorithm>

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>

#include "core/game_state.h"
#include "core/services.h"
#include "ui/app_icon.h"
#include "ui/frame_placement.h"
#include "ui/handler.h"
#include "ui/key_assister.h"
#include "ui/look.h"
#include "ui/parts_label.h"
#include "ui/title_bar.h"

namespace romaflux {

namespace {

constexpr int kClientWidth = 3750;
constexpr double kAssignmentKeyPoints = 32.25;
constexpr int kClientHeight = 2100;
// The reading line takes the key line's place, and every control from the
// key line down moves by its row.
constexpr int kReadingTop = 360;
constexpr int kReadingHeight = 375;
constexpr int kReadingRow = 480;
constexpr double kReadingPoints = 15.75;
constexpr int kShiftBit = 1;
constexpr char16_t kYenSign = 0x00A5;
constexpr char16_t kBackslash = 0x005C;
constexpr std::uint16_t kEscapeCode = 0x1B;

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font,
                  int left, int top, int width, int height) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  // Plain text: a question's "&" or "<" is shown as written.
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  label->setFont(font);
  PlaceTwips(label, left, top, width, height);
  return label;
}

// A push button whose caption wraps onto more lines when it is wider than
// the button, as "もういい" must in its narrow, tall button.
class WrappingButton final : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
    const QRect face = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    style()->drawItemText(&painter, face, Qt::AlignCenter | Qt::TextWrapAnywhere, palette(),
                          isEnabled(), caption, QPalette::ButtonText);
  }
};

// The substitute Japanese fonts run a little wider than the ones the
// captions were laid out for.
void FitCaption(QLabel* label) {
  label->setFont(FittingFont(label->font(), label->text(), label->contentsRect().width()));
}

void GiveSingleBorder(QLabel* label) {
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setLineWidth(1);
}

// What has been typed stands back from what is still to come.
QColor Dimmed(const QPalette& palette, QPalette::ColorRole text, QPalette::ColorRole back) {
  const QColor fore = palette.color(text);
  const QColor behind = palette.color(back);
  const auto mix = [](int a, int b) { return (a * 2 + b * 3) / 5; };
  return QColor(mix(fore.red(), behind.red()), mix(fore.green(), behind.green()),
                mix(fore.blue(), behind.blue()));
}

// A status bar panel shows what fits, cut with "…", and the whole text as
// its tooltip when it was cut.
void ShowInPanel(QLabel* panel, const QString& text) {
  const int room = panel->contentsRect().width() - panel->indent() - 2 * panel->margin();
  const QString shown = panel->fontMetrics().elidedText(text, Qt::ElideRight, room);
  panel->setText(shown);
  panel->setToolTip(shown == text ? QString() : text);
}

const QColor kMistakeText(0xE0, 0x00, 0x00);
const QColor kMistakeBack(0xFF, 0xFF, 0xFF);

}  // namespace

std::vector<std::uint16_t> TypedCodes(const QString& text) {
  std::vector<std::uint16_t> codes;
  codes.reserve(static_cast<std::size_t>(text.size()));
  for (const QChar unit : text) {
    const char16_t code = unit.unicode();
    codes.push_back(code == kYenSign ? kBackslash : code);
  }
  return codes;
}

Operation::Operation(GameState& game, Services& services, KeyAssister& chart)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      game_(game),
      services_(services),
      chart_(chart),
      session_(game, services, *this) {
  setObjectName(QStringLiteral("Operation"));
  setWindowTitle(QStringLiteral("Romaflux"));
  setWindowIcon(AppIcon());
  setFont(MsGothic(33.75));
  // An active Japanese input method must not turn romaji into kana.
  setAttribute(Qt::WA_InputMethodEnabled, false);

  GiveOwnTitleBar(*this);
  BuildControls();
  ResetControls();
}

Operation::~Operation() {
  // The docked chart belongs to the window owner, which destroys it itself.
  if (chart_.parentWidget() == this) chart_.setParent(nullptr);
}

void Operation::BuildControls() {
  // Every control lies in the body; a docked keyboard chart goes below it.
  body_ = new QWidget(this);
  body_->setObjectName(QStringLiteral("PlayBody"));
  BuildQuestionLines();
  BuildTimeAndScoreRows();
  BuildStatusBar();
  LayOut(false);

  // Key preview: the window and every control pass their key events here
  // first.
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void Operation::BuildQuestionLines() {
  assignmentWord_ = MakeLabel(body_, "AssignmentWord", QString(), MsGothic(9), 0, 0, 3735, 255);
  GiveSingleBorder(assignmentWord_);
  assignmentWord_->setAlignment(Qt::AlignCenter);

  readingLine_ = new PartsLabel(body_, MsGothic(kReadingPoints), Qt::AlignHCenter);
  readingLine_->setObjectName(QStringLiteral("ReadingLine"));
  GiveSingleBorder(readingLine_);
  readingLine_->hide();

  assignmentKey_ = new PartsLabel(body_, MsGothic(kAssignmentKeyPoints), Qt::AlignLeft);
  assignmentKey_->setObjectName(QStringLiteral("AssignmentKey"));
  GiveSingleBorder(assignmentKey_);
  assignmentKey_->setAutoFillBackground(true);
  QPalette highlight = assignmentKey_->palette();
  // The selection colour, or its nearest shade under which the highlighted
  // text stays readable.
  highlight.setColor(QPalette::Window, ReadableShade(highlight.color(QPalette::Highlight),
                                                     highlight.color(QPalette::HighlightedText)));
  highlight.setColor(QPalette::WindowText, highlight.color(QPalette::HighlightedText));
  assignmentKey_->setPalette(highlight);
}

void Operation::BuildTimeAndScoreRows() {
  labels_[2] = MakeLabel(body_, "Label2", QStringLiteral("Time:"), MsPGothic(9), 0, 1200, 495, 255);
  FitCaption(labels_[2]);
  timeProgress_ = new QProgressBar(body_);
  timeProgress_->setObjectName(QStringLiteral("TimeProgress"));
  timeProgress_->setRange(0, kProgressMax);
  timeProgress_->setTextVisible(false);

  mouii_ = new WrappingButton(body_);
  mouii_->setObjectName(QStringLiteral("Mouii"));
  mouii_->setFont(MsGothic(9.75));
  // Giving up takes a click: the button never holds the focus, so no typed
  // space or Enter can press it.
  mouii_->setFocusPolicy(Qt::NoFocus);
  mouii_->setAutoDefault(false);
  connect(mouii_, &QPushButton::clicked, this, Guarded(services_, [this] { session_.OnGiveUp(); }));

  labels_[1] =
      MakeLabel(body_, "Label1", QStringLiteral("Combo:"), MsPGothic(9), 240, 1560, 615, 255);
  FitCaption(labels_[1]);
  comboCounter_ = MakeLabel(body_, "ComboCounter", QString(), MsGothic(9.75), 840, 1560, 495, 255);
  GiveSingleBorder(comboCounter_);
  comboCounter_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  labels_[0] =
      MakeLabel(body_, "Label0", QStringLiteral("Score:"), MsPGothic(9), 1440, 1560, 495, 255);
  FitCaption(labels_[0]);
  scoreShower_ = MakeLabel(body_, "ScoreShower", QString(), MsGothic(9.75), 2040, 1560, 975, 255);
  GiveSingleBorder(scoreShower_);
  scoreShower_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void Operation::BuildStatusBar() {
  // Dummy only holds the focus; it lies under the status bar.
  dummy_ = new QPushButton(QStringLiteral("Dummy"), body_);
  dummy_->setObjectName(QStringLiteral("Dummy"));
  dummy_->setFont(MsGothic(11.25));
  dummy_->setAutoDefault(false);
  dummy_->setFocusPolicy(Qt::StrongFocus);
  dummy_->setAttribute(Qt::WA_InputMethodEnabled, false);

  sBar_ = new QWidget(body_);
  sBar_->setObjectName(QStringLiteral("SBar"));
  sBar_->setAutoFillBackground(true);
  PlaceTwips(sBar_, 0, kClientHeight - 255, kClientWidth, 255);
  const int panelWidths[2] = {1440, 2160};
  int panelLeft = 0;
  for (int i = 0; i < 2; ++i) {
    auto* panel = new QLabel(sBar_);
    panel->setObjectName(QStringLiteral("SBarPanel%1").arg(i + 1));
    panel->setTextFormat(Qt::PlainText);
    panel->setFont(MsGothic(8.25));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setIndent(2);
    PlaceTwips(panel, panelLeft, 0, panelWidths[i], 255);
    panelLeft += panelWidths[i];
    panels_[i] = panel;
  }
  sBar_->raise();
}

void Operation::LayOut(bool readingLine) {
  const int row = readingLine ? kReadingRow : 0;
  readingLine_->setVisible(readingLine);
  PlaceTwips(readingLine_, 0, kReadingTop, 3735, kReadingHeight);
  PlaceTwips(assignmentKey_, 0, 360 + row, 3735, 735);
  PlaceTwips(labels_[2], 0, 1200 + row, 495, 255);
  PlaceTwips(timeProgress_, 480, 1200 + row, 2655, 255);
  PlaceTwips(mouii_, 3120, 1200 + row, 615, 555);
  PlaceTwips(labels_[1], 240, 1560 + row, 615, 255);
  PlaceTwips(comboCounter_, 840, 1560 + row, 495, 255);
  PlaceTwips(labels_[0], 1440, 1560 + row, 495, 255);
  PlaceTwips(scoreShower_, 2040, 1560 + row, 975, 255);
  PlaceTwips(dummy_, 1560, 1920 + row, 585, 315);
  PlaceTwips(sBar_, 0, kClientHeight + row - 255, kClientWidth, 255);
  SetClientTwips(*body_, kClientWidth, kClientHeight + row);
  FitAroundBody();
}

void Operation::FitAroundBody() {
  // Below the game's own title bar where the window has one.
  const int top = OwnTitleBarHeight(*this);
  QSize size = body_->size();
  int bodyLeft = 0;
  if (docked_ != nullptr) {
    // The chart below the controls, both centred on the wider of the two.
    const int width = std::max(size.width(), docked_->width());
    bodyLeft = (width - size.width()) / 2;
    docked_->move((width - docked_->width()) / 2, top + size.height());
    size = QSize(width, size.height() + docked_->height());
  }
  body_->move(bodyLeft, top);
  setFixedSize(size.width(), top + size.height());
}

void Operation::DockChart(KeyAssister* chart) {
  docked_ = chart;
  FitAroundBody();
}

void Operation::ResetControls() {
  shown_.reset();
  assignmentWord_->setText(QStringLiteral(u"お題は最大２０文字程度でお願い"));
  readingLine_->SetLine(QString());
  assignmentKey_->SetLine(QStringLiteral(u"入力せよ！！"));
  timeProgress_->setValue(0);
  mouii_->setText(QStringLiteral(u"もういい"));
  mouii_->setEnabled(false);
  comboCounter_->setText(QStringLiteral("0"));
  scoreShower_->setText(QStringLiteral("00000000"));
  panels_[0]->setText(QStringLiteral("FileName"));
  panels_[1]->setText(QStringLiteral("FileTitle"));
}

void Operation::Open() {
  ScaleWindow(*this, game_.Settings.DisplayScale);
  // A game without the chart has the window at its own size; the chart
  // docks again when it opens.
  if (docked_ != nullptr) {
    docked_->hide();
    docked_ = nullptr;
  }
  LayOut(ShowsReadingLine(game_.Settings));
  ResetControls();
  // Load
  ShowInPanel(panels_[0], game_.Set.QuestionTitle);
  ShowInPanel(panels_[1], game_.Set.QuestionComment);
  session_.OnSessionStart();  // starts CountDown, shows the ready texts

  placement_.Start({this}, [this] { CentreOnScreen(); });
  show();
  raise();
  activateWindow();
  dummy_->setFocus(Qt::OtherFocusReason);
}

void Operation::CentreOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  CentreFrameOn(*this, screen->availableGeometry());
}

void Operation::RemoteInput(std::uint16_t charCode) {
  TakeCode(charCode);
}

void Operation::TakeCode(std::uint16_t code) {
  // Escape pauses and resumes; it is never judged as a key.
  if (code == kEscapeCode) {
    session_.OnEscape();
    return;
  }
  session_.OnKeyPress(code);
}

void Operation::Show(const SessionDisplay& view) {
  if (shown_ == view) return;
  shown_ = view;
  // Qt skips a label text or progress value that did not change.
  assignmentWord_->setText(view.AssignmentWord);
  // Lines wider than their label are drawn just small enough to show them
  // all; never larger than the label's own size. The parts skip an
  // unchanged line.
  if (!readingLine_->isHidden()) {
    readingLine_->SetParts({{view.Reading.first(view.ReadingTyped),
                             Dimmed(palette(), QPalette::WindowText, QPalette::Window),
                             {}},
                            {view.Reading.sliced(view.ReadingTyped), {}, {}}});
  }
  const QPalette& keys = assignmentKey_->palette();
  assignmentKey_->SetParts(
      {{view.KeysTyped,
        view.TypedDimmed ? Dimmed(keys, QPalette::WindowText, QPalette::Window) : QColor(),
        {}},
       {view.KeyMistake, kMistakeText, kMistakeBack},
       {view.AssignmentKey, {}, {}}});
  comboCounter_->setText(view.ComboCounter);
  scoreShower_->setText(view.ScoreShower);
  timeProgress_->setValue(view.TimeProgress);
  mouii_->setEnabled(view.MouiiEnabled);
  // The chart repaints only the keys whose colour changed.
  chart_.RecieveKey(view.ChartKey);
  chart_.FlashMistake(view.ChartMistake);
  chart_.RecieveShift(view.ChartShift);
}

void Operation::FinishSession() {
  romaflux::FinishSession(game_, session_, services_, *this);
}

void Operation::ShowEndDialog() {
  if (openEndDialog_) openEndDialog_();
}

void Operation::ClosePlayWindow() {
  close();
}

void Operation::RecordSession(const SessionRecord& record) {
  if (recordSession_) recordSession_(record);
}

void Operation::ReturnToModeSelection() {
  // Opened first: were this the last window to close, the program would end.
  if (openModeSelection_) openModeSelection_();
  close();
}

void Operation::RemoteKey(QKeyEvent* event) {
  RunHandler(services_, [&] { HandleKey(event); });
}

bool Operation::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    RemoteKey(static_cast<QKeyEvent*>(event));
    // Handled once here; a control that ignored the key would pass it up to
    // this window's filter a second time.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void Operation::HandleKey(QKeyEvent* event) {
  if (event->type() == QEvent::KeyRelease) {
    // A held key repeats as key-downs only.
    if (!event->isAutoRepeat()) session_.OnKeyUp();
    return;
  }
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  const bool shift = modifiers.testFlag(Qt::ShiftModifier) || event->key() == Qt::Key_Shift;
  int shiftState = shift ? kShiftBit : 0;
  if (modifiers.testFlag(Qt::ControlModifier)) shiftState |= 2;
  if (modifiers.testFlag(Qt::AltModifier)) shiftState |= 4;
  session_.OnKeyDown(shiftState);
  for (const std::uint16_t code : TypedCodes(event->text())) TakeCode(code);
}

void Operation::closeEvent(QCloseEvent* event) {
  RunHandler(services_, [&] { OnCloseAsked(event); });
}

void Operation::OnCloseAsked(QCloseEvent* event) {
  const bool playerClosed = game_.Counters.TicksLeft > 0;
  if (playerClosed) {
    // No tick counts while it is asked; after No the clock catches up.
    session_.Pause();
    const MsgAnswer answer =
        services_.MessageBox(QStringLiteral(u"中断しますか？"), MsgButtons::YesNo, MsgIcon::None);
    session_.Resume();
    if (answer != MsgAnswer::Yes) {
      event->ignore();
      return;
    }
  }
  session_.Stop();
  chart_.close();
  if (playerClosed && game_.Settings.ReturnToSelMode && openModeSelection_) {
    // The return option: the mode selection window opens before this one
    // closes, so the program goes on.
    openModeSelection_();
  } else if (playerClosed) {
    // The player gave up the whole run: no other window is open, so the
    // program ends here, as it would when its last window closes.
    hide();
    services_.EndProgram(0);
  }
  event->accept();
}

}  // namespace romaflux
