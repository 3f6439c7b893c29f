#include "ui/option_key.h"

#include <algorithm>
#include <utility>

#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include "ui/shapes.h"

#include "core/services.h"
#include "prefs/game_settings.h"
#include "prefs/key_prefs_file.h"
#include "questions/key_rewrite.h"
#include "ui/frame_placement.h"
#include "ui/handler.h"
#include "ui/look.h"
#include "ui/run_saves.h"

namespace romaflux {

namespace {

// Where each frame stands, in record order: Frame(i) edits field i of
// KeyPrefs, captioned and its buttons named from romaji/spelling_preferences.h.
struct FramePlace {
  int left;
  int top;
};
constexpr std::array<FramePlace, kKeyPrefCount> kFramePlaces = {{
    {2520, 0},   {2520, 720}, {2520, 1440}, {2520, 2160}, {2520, 2880}, {0, 0},
    {0, 720},    {0, 1440},   {0, 2160},    {0, 2880},    {0, 3600},    {0, 720},
    {2520, 0},   {2520, 720}, {2520, 1440}, {2520, 2160}, {2520, 2880}, {0, 0},
    {0, 1440},   {0, 2160},   {0, 2880},    {0, 3600},
}};

constexpr int kPageOneCount = 11;

// The page-two frame that lies over each page-one frame, by page-one index.
constexpr std::array<int, kPageOneCount> kCoveredBy = {12, 13, 14, 15, 16, 17, 11, 18, 19, 20, 21};

QString Capitalised(std::u16string_view spelling) {
  QString text = QString::fromUtf16(spelling.data(), static_cast<qsizetype>(spelling.size()));
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

// A button is named and captioned with its spelling ("Shi", "Si"); the small
// kana's, which choose a leading letter, are named "XSmall" and "LSmall" and
// captioned "X-" and "L-".
QRadioButton* OptionButton(CaptionFrame* frame, int preference, bool trueButton, int left) {
  const SpellingPreference& row = kSpellingPreferences[static_cast<size_t>(preference)];
  const QString spelling = Capitalised(trueButton ? row.TrueSpelling : row.FalseSpelling);
  const bool leadingLetter = preference == kXSmallPreference;
  auto* button = new QRadioButton(leadingLetter ? spelling + u'-' : spelling, frame);
  button->setObjectName(leadingLetter ? spelling + QStringLiteral("Small") : spelling);
  PlaceTwips(button, left, 240, 735, 255);
  return button;
}

}  // namespace

OptionKey::OptionKey(GameState& game, Services& services)
    : FixedWindow(QStringLiteral(u"キー設定"), 5070, 4905, Border::Tool),
      game_(game),
      services_(services) {
  setObjectName(QStringLiteral("OptionKey"));
  setModal(true);

  // Created in index order, so the page-two frames lie in front.
  for (int i = 0; i < kKeyPrefCount; ++i) {
    const std::u16string_view caption = kSpellingPreferences[static_cast<size_t>(i)].Caption;
    const FramePlace& place = kFramePlaces[static_cast<size_t>(i)];
    auto* frame = new CaptionFrame(
        QString::fromUtf16(caption.data(), static_cast<qsizetype>(caption.size())), this);
    frame->setObjectName(QStringLiteral("Frame(%1)").arg(i));
    frame->setAutoFillBackground(true);
    PlaceTwips(frame, place.left, place.top, 2415, 615);
    auto* group = new QButtonGroup(frame);
    QRadioButton* yes = OptionButton(frame, i, true, 120);
    QRadioButton* no = OptionButton(frame, i, false, 1200);
    group->addButton(yes);
    group->addButton(no);
    yes->setChecked(true);

    Bool16 KeyPrefs::*field = kKeyPrefFields[static_cast<size_t>(i)];
    connect(yes, &QRadioButton::clicked, this, [this, field] { game_.Prefs.*field = kTrue; });
    connect(no, &QRadioButton::clicked, this, [this, field] { game_.Prefs.*field = kFalse; });
    frames_[static_cast<size_t>(i)] = frame;
    trueButtons_[static_cast<size_t>(i)] = yes;
    falseButtons_[static_cast<size_t>(i)] = no;
  }

  auto* changePage = new QPushButton(QStringLiteral(u"ページ切り替え(&C)"), this);
  changePage->setObjectName(QStringLiteral("ChangePage"));
  PlaceTwips(changePage, 2880, 3720, 1695, 375);
  auto* closeOption = new QPushButton(QStringLiteral(u"閉じる(&C)"), this);
  closeOption->setObjectName(QStringLiteral("CloseOption"));
  PlaceTwips(closeOption, 1868, 4440, 1335, 375);
  closeOption->setDefault(true);
  // In the free corners of the bottom row, either side of 閉じる.
  auto* hepburn = new QPushButton(QStringLiteral(u"ヘボン式"), this);
  hepburn->setObjectName(QStringLiteral("Hepburn"));
  PlaceTwips(hepburn, 293, 4440, 1335, 375);
  auto* kunrei = new QPushButton(QStringLiteral(u"訓令式"), this);
  kunrei->setObjectName(QStringLiteral("Kunrei"));
  PlaceTwips(kunrei, 3443, 4440, 1335, 375);

  // In the free room right of the last frame of the left column, under the
  // page button; its caption is long for the room, so it is drawn to fit.
  skipBeforeCustom_ = new QCheckBox(QStringLiteral(u"次回からカスタムモードで表示しない"), this);
  skipBeforeCustom_->setObjectName(QStringLiteral("SkipBeforeCustom"));
  PlaceTwips(skipBeforeCustom_, 2475, 4110, 2565, 285);
  FitCheckBoxCaption(*skipBeforeCustom_);
  connect(skipBeforeCustom_, &QCheckBox::clicked, this, Guarded(services_, [this](bool ticked) {
            game_.Settings.SkipKeySettings = ticked;
            SaveSettingsForRun(game_, services_);
          }));

  connect(changePage, &QPushButton::clicked, this, &OptionKey::OnChangePage);
  connect(closeOption, &QPushButton::clicked, this, &OptionKey::close);
  connect(hepburn, &QPushButton::clicked, this, [this] { OnStyle(SpellingStyle::kHepburn); });
  connect(kunrei, &QPushButton::clicked, this, [this] { OnStyle(SpellingStyle::kKunrei); });

  // Tab runs down the left column, then the right one, then the page button
  // and the bottom row from left to right; of each pair of stacked frames
  // only the one in front is a stop.
  std::array<int, kKeyPrefCount> order{};
  for (int i = 0; i < kKeyPrefCount; ++i) order[static_cast<size_t>(i)] = i;
  std::stable_sort(order.begin(), order.end(), [](int a, int b) {
    const FramePlace& ra = kFramePlaces[static_cast<size_t>(a)];
    const FramePlace& rb = kFramePlaces[static_cast<size_t>(b)];
    return std::pair(ra.left, ra.top) < std::pair(rb.left, rb.top);
  });
  QWidget* previous = nullptr;
  for (const int i : order) {
    for (QRadioButton* button :
         {trueButtons_[static_cast<size_t>(i)], falseButtons_[static_cast<size_t>(i)]}) {
      if (previous != nullptr) setTabOrder(previous, button);
      previous = button;
      connect(button, &QRadioButton::toggled, this, &OptionKey::UpdateFocusStops);
    }
  }
  setTabOrder(previous, changePage);
  setTabOrder(changePage, hepburn);
  setTabOrder(hepburn, closeOption);
  setTabOrder(closeOption, kunrei);
  setTabOrder(kunrei, skipBeforeCustom_);
}

bool OptionKey::InFront(int frame) const {
  if (!frames_[static_cast<size_t>(frame)]->isVisibleTo(this)) return false;
  if (frame >= kPageOneCount) return true;
  return !frames_[static_cast<size_t>(kCoveredBy[static_cast<size_t>(frame)])]->isVisibleTo(this);
}

void OptionKey::UpdateFocusStops() {
  // As option buttons behave on the desktop: Tab stops on the selected
  // button of each frame the player sees, the arrow keys move within it.
  for (int i = 0; i < kKeyPrefCount; ++i) {
    const bool front = InFront(i);
    for (QRadioButton* button :
         {trueButtons_[static_cast<size_t>(i)], falseButtons_[static_cast<size_t>(i)]}) {
      Qt::FocusPolicy policy = Qt::NoFocus;
      if (front) policy = button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus;
      button->setFocusPolicy(policy);
    }
  }
}

void OptionKey::FocusFirstFrame() {
  for (QWidget* widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain()) {
    auto* button = qobject_cast<QRadioButton*>(widget);
    if (button != nullptr && button->focusPolicy() == Qt::StrongFocus) {
      button->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

void OptionKey::OpenModal(QWidget& opener) {
  Load();
  // Frame centred over frame, placed again once the window manager has
  // framed this window.
  placement_.Start({this, &opener}, [this, &opener] { CentreFrameOn(*this, OuterRect(opener)); });
  exec();
  placement_.Stop();
}

void OptionKey::Load() {
  // Each opening starts from the design layout: every frame shown, page two
  // in front, the True buttons selected; then the record corrects them.
  // Setting a button from code writes nothing, so Prefs stays exactly as it
  // is, values other than -1 included.
  for (CaptionFrame* frame : frames_) frame->setVisible(true);
  SelectFromPrefs();
  skipBeforeCustom_->setChecked(game_.Settings.SkipKeySettings);
  // On a control the player can see: the page in front.
  FocusFirstFrame();
}

void OptionKey::SelectFromPrefs() {
  for (size_t i = 0; i < kKeyPrefFields.size(); ++i) {
    const bool on = IsTrue(game_.Prefs.*kKeyPrefFields[i]);
    (on ? trueButtons_ : falseButtons_)[i]->setChecked(true);
  }
  UpdateFocusStops();
}

void OptionKey::OnStyle(SpellingStyle style) {
  // Like 22 clicks: in force at once, saved and applied when the window
  // closes. The page shown stays.
  game_.Prefs = StylePrefs(style);
  SelectFromPrefs();
}

void OptionKey::OnChangePage() {
  pageFlag_ = ToBool16(!IsTrue(pageFlag_));
  const bool pageOne = IsTrue(pageFlag_);
  for (int i = 0; i < kKeyPrefCount; ++i) {
    frames_[static_cast<size_t>(i)]->setVisible(i < kPageOneCount ? pageOne : !pageOne);
  }
  UpdateFocusStops();
}

void OptionKey::keyPressEvent(QKeyEvent* event) {
  // Escape closes as 閉じる does (the two buttons share Alt+C).
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    close();
    return;
  }
  FixedWindow::keyPressEvent(event);
}

void OptionKey::done(int result) {
  // Every way of closing (the button, Enter, the close box) passes here, and
  // none is refused.
  RunHandler(services_, [this] {
    SaveKeyPrefs(game_, services_.DataFolder());
    ApplyKeyPrefs(game_);
  });
  FixedWindow::done(result);
}

}  // namespace romaflux
