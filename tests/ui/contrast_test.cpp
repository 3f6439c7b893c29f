// Every text of every window keeps a contrast of 4.5 : 1 to what lies behind
// it, in Fusion's light palette and in a dark one, read from the pixels the
// windows draw: each text is drawn as it is and once more blanked, and the
// pixels that differ are its ink over its own background. The windows and a
// message box of the game, in the states that change their texts' colours.
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTextEdit>
#include <QTest>
#include <QTimer>

#include "core/finish.h"
#include "core/game_state.h"
#include "core/startup.h"
#include "tests/support/scripted_services.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/window_fixture.h"
#include "ui/end_dialog.h"
#include "ui/game_windows.h"
#include "ui/help_window.h"
#include "ui/key_assister.h"
#include "ui/look.h"
#include "ui/operation.h"
#include "ui/option_key.h"
#include "ui/option_set.h"
#include "ui/parts_label.h"
#include "ui/qt_services.h"
#include "ui/sel_mode.h"
#include "ui/shapes.h"
#include "ui/stats_window.h"
#include "ui/title_bar.h"

namespace romaflux {
namespace {

// A dark scheme as qt6ct gives Fusion: its highlight on its window colour is
// about 1.4 : 1.
QPalette DarkPalette() {
  QPalette dark;
  const auto set = [&dark](QPalette::ColorRole role, QColor colour) {
    dark.setColor(QPalette::All, role, colour);
  };
  set(QPalette::Window, QColor(0x42, 0x42, 0x45));
  set(QPalette::WindowText, Qt::white);
  set(QPalette::Base, QColor(0x2e, 0x2e, 0x30));
  set(QPalette::AlternateBase, QColor(0x3a, 0x3a, 0x3d));
  set(QPalette::Text, Qt::white);
  set(QPalette::Button, QColor(0x4a, 0x4a, 0x4e));
  set(QPalette::ButtonText, Qt::white);
  set(QPalette::BrightText, Qt::white);
  set(QPalette::Light, QColor(0x5e, 0x5e, 0x62));
  set(QPalette::Midlight, QColor(0x50, 0x50, 0x54));
  set(QPalette::Mid, QColor(0x36, 0x36, 0x38));
  set(QPalette::Dark, QColor(0x23, 0x23, 0x25));
  set(QPalette::Shadow, QColor(0x14, 0x14, 0x14));
  set(QPalette::Highlight, QColor(0x12, 0x60, 0x8a));
  set(QPalette::HighlightedText, Qt::white);
  set(QPalette::ToolTipBase, QColor(0x2e, 0x2e, 0x30));
  set(QPalette::ToolTipText, Qt::white);
  set(QPalette::PlaceholderText, QColor(0xa0, 0xa0, 0xa0));
  set(QPalette::Link, QColor(0x5d, 0xa9, 0xe9));
  dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
  dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
  dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
  return dark;
}

struct Ink {
  double contrast = 1;  // the strongest ink pixel against its own background
  int pixels = 0;       // pixels the text changes
};

Ink InkBetween(const QImage& with, const QImage& without) {
  Ink ink;
  for (int y = 0; y < with.height() && y < without.height(); ++y) {
    for (int x = 0; x < with.width() && x < without.width(); ++x) {
      const QColor drawn = with.pixelColor(x, y);
      const QColor behind = without.pixelColor(x, y);
      if (drawn == behind) continue;
      ++ink.pixels;
      ink.contrast = std::max(ink.contrast, ContrastRatio(drawn, behind));
    }
  }
  return ink;
}

// A caption drawn on a plain strip of its own: the background is the
// commonest colour of the strip, the ink every other pixel.
Ink InkOnPlainStrip(const QImage& strip) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < strip.height(); ++y) {
    for (int x = 0; x < strip.width(); ++x) ++counts[strip.pixel(x, y)];
  }
  QRgb background = 0;
  int most = 0;
  for (const auto& [colour, count] : counts) {
    if (count > most) std::tie(background, most) = std::tie(colour, count);
  }
  Ink ink;
  for (const auto& [colour, count] : counts) {
    if (colour == background) continue;
    ink.pixels += count;
    ink.contrast = std::max(ink.contrast, ContrastRatio(QColor(colour), QColor(background)));
  }
  return ink;
}

// Checks every enabled, visible text of a window.
class ContrastCheck {
 public:
  ContrastCheck(QWidget& window, std::string state) : window_(window), state_(std::move(state)) {}

  void All() {
    int texts = 0;
    for (QWidget* child : window_.findChildren<QWidget*>()) {
      if (!child->isVisibleTo(&window_) || !child->isEnabled()) continue;
      texts += One(*child);
    }
    EXPECT_GT(texts, 0) << state_;
  }

 private:
  QImage Grab(const QWidget& widget, const QRect& local) {
    return window_.grab(QRect(widget.mapTo(&window_, local.topLeft()), local.size()))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }

  // The ink of a text drawn in area of widget, blanked and put back by the
  // two functions.
  void Measure(QWidget& widget, const QRect& area, const QString& text,
               const std::function<void()>& blank, const std::function<void()>& restore) {
    if (text.trimmed().isEmpty()) return;
    const QImage with = Grab(widget, area);
    blank();
    const QImage without = Grab(widget, area);
    const QImage ownWithout = widget.grab(area).toImage();
    restore();
    Ink ink = InkBetween(with, without);
    if (ink.pixels == 0) {
      // Covered by another control (as Dummy lies under the status bar), or
      // drawn in the colour of its background.
      if (InkBetween(widget.grab(area).toImage(), ownWithout).pixels > 0) return;
    }
    ++measured_;
    EXPECT_GT(ink.pixels, 0) << Where(widget, text) << " is not seen at all";
    EXPECT_GE(ink.contrast, kReadableContrast) << Where(widget, text);
  }

  std::string Where(const QWidget& widget, const QString& text) const {
    return state_ + ": " + widget.objectName().toStdString() + " \"" + text.toStdString() +
           "\"";
  }

  int One(QWidget& widget) {
    measured_ = 0;
    if (auto* parts = dynamic_cast<PartsLabel*>(&widget)) {
      const std::vector<PartsLabel::Part> kept = parts->Parts();
      Measure(widget, widget.rect(), parts->text(), [&] { parts->SetParts({}); },
              [&] { parts->SetParts(kept); });
    } else if (auto* label = qobject_cast<QLabel*>(&widget)) {
      const QString kept = label->text();
      Measure(widget, widget.rect(), kept, [&] { label->setText(QString()); },
              [&] { label->setText(kept); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
      const QString kept = button->text();
      Measure(widget, widget.rect(), kept, [&] { button->setText(QString()); },
              [&] { button->setText(kept); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
      const QString kept = edit->text();
      Measure(widget, widget.rect(), kept, [&] { edit->setText(QString()); },
              [&] { edit->setText(kept); });
    } else if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
      const QString kept = combo->currentText();
      const int at = combo->currentIndex();
      Measure(widget, widget.rect(), kept, [&] { combo->setItemText(at, QString()); },
              [&] { combo->setItemText(at, kept); });
    } else if (auto* list = qobject_cast<QListWidget*>(&widget)) {
      for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        const QString kept = item->text();
        const QRect area = list->visualItemRect(item).intersected(list->viewport()->rect());
        if (area.isEmpty()) continue;
        Measure(*list->viewport(), area, kept, [&] { item->setText(QString()); },
                [&] { item->setText(kept); });
      }
    } else if (auto* page = qobject_cast<QTextEdit*>(&widget)) {
      // The help's page: all its text at once, as far as the view shows it.
      const QString kept = page->toHtml();
      Measure(*page->viewport(), page->viewport()->rect(), page->toPlainText(),
              [&] { page->clear(); }, [&] { page->setHtml(kept); });
    } else if (auto* frame = dynamic_cast<CaptionFrame*>(&widget)) {
      const Ink ink = InkOnPlainStrip(Grab(widget, frame->CaptionBox()));
      ++measured_;
      EXPECT_GT(ink.pixels, 0) << Where(widget, frame->Caption()) << " is not seen at all";
      EXPECT_GE(ink.contrast, kReadableContrast) << Where(widget, frame->Caption());
    }
    return measured_;
  }

  QWidget& window_;
  std::string state_;
  int measured_ = 0;
};

enum class Scheme { kLight, kDark };

struct Contrast : testing::WindowTest, ::testing::WithParamInterface<Scheme> {
  Contrast() : saved(QApplication::palette()) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(GetParam() == Scheme::kDark
                                 ? DarkPalette()
                                 : QApplication::style()->standardPalette());
    services.SetProgramFolder(folder.Path());
    folder.WriteCp932("Words", testing::CrLfLines({QStringLiteral(u"色の問題"), QStringLiteral(u"色"),
                                                   QStringLiteral("2"), QStringLiteral("1"),
                                                   QStringLiteral(u"赤"), QStringLiteral("aka"),
                                                   QStringLiteral("2"), QStringLiteral(u"青"),
                                                   QStringLiteral("ao")}));
  }
  ~Contrast() override {
    for (QWidget* widget : QApplication::topLevelWidgets()) widget->hide();
    QApplication::setPalette(saved);
  }
  std::string Scheme() const { return GetParam() == Scheme::kDark ? "dark" : "light"; }
  void Check(QWidget& window, const char* state) {
    ContrastCheck(window, Scheme() + " " + window.objectName().toStdString() + " " + state).All();
  }

  QPalette saved;
  testing::TempFolder folder;
  testing::ScriptedServices services;
};

TEST_P(Contrast, EveryTextOfEveryWindowKeepsItsContrast) {
  GameState game;
  game.Settings.KeyAssistOn = true;
  {
    GameWindows windows(game, services);
    Main(services, windows.Startup());
    Check(windows.ModeSelection(), "opened");
    Check(windows.KeySettings(), "built");

    OptionSet& start = windows.ShowStartOptions();
    start.SetNameText(QStringLiteral("Taro"));
    Check(start, "with a name");

    windows.StartPlay();
    Operation& play = windows.Play();
    Check(play, "counting down");
    Check(windows.Chart(), "counting down");
    for (int i = 0; i < 4; ++i) play.Engine().OnCountDown();
    play.RemoteInput(u'a');
    Check(play, "playing");
    Check(windows.Chart(), "playing");
    // A wrong key shown: in red in the key line, on the chart's dark red key.
    game.Settings.ShowMistakes = true;
    play.RemoteInput(u'q');
    Check(play, "showing a wrong key");
    Check(windows.Chart(), "showing a wrong key");

    // A first place, on the yellow bar, then a result that did not place.
    game.Counters.Score = 120;
    game.Counters.MaxCombo = 12;
    game.PlayerName = QStringLiteral("Taro");
    ComputeStatistics(game);
    windows.Result().Open();
    Check(windows.Result(), "placed first");
    windows.Result().hide();
    game.Counters.Score = -30;
    game.Counters.MaxCombo = 0;
    windows.Result().Open();
    Check(windows.Result(), "not placed");
    windows.Result().hide();

    windows.ShowStats(windows.ModeSelection());
    Check(windows.Stats(), "opened");
    windows.Stats().hide();

    windows.ShowHelp(&windows.ModeSelection());
    Check(windows.Help(), "opened");
    windows.Help().hide();
    windows.Welcome().OpenOver(windows.ModeSelection());
    Check(windows.Welcome(), "opened");
    windows.Welcome().hide();
  }

  // A message box of the game, checked while it asks, then answered.
  QtServices boxes;
  bool checked = false;
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    Check(*box, "asking");
    checked = true;
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
      if (button->text() == QStringLiteral(u"はい")) button->click();
    }
  });
  EXPECT_EQ(boxes.MessageBox(QStringLiteral(u"ランキングを記録しますか？"), MsgButtons::YesNo,
                             MsgIcon::Question),
            MsgAnswer::Yes);
  EXPECT_TRUE(checked);
}

// The game's own title bar (drawn where Qt would draw its own, on a Wayland
// compositor that draws none), while its window is active and after.
TEST_P(Contrast, TheGamesOwnTitleBarKeepsItsContrastActiveAndInactive) {
  QWidget window;
  window.setObjectName(QStringLiteral("Titled"));
  window.setWindowTitle(QStringLiteral(u"Romaflux - モード選択"));
  window.resize(400, 200);
  auto* bar = new TitleBar(window);
  QWidget other;
  for (QWidget* shown : {&window, &other}) {
    shown->show();
    shown->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
    const char* state = shown == &window ? "active" : "inactive";
    Check(window, state);
    // The close button's cross, on its own strip of the bar.
    const QRect cross(bar->CloseButton().mapTo(&window, QPoint(0, 0)), bar->CloseButton().size());
    const Ink ink = InkOnPlainStrip(window.grab(cross).toImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_GT(ink.pixels, 0) << Scheme() << " " << state;
    EXPECT_GE(ink.contrast, kReadableContrast) << Scheme() << " " << state;
  }
}

INSTANTIATE_TEST_SUITE_P(Palettes, Contrast, ::testing::Values(Scheme::kLight, Scheme::kDark),
                         [](const auto& row) {
                           return std::string(row.param == Scheme::kDark ? "Dark" : "Light");
                         });

}  // namespace
}  // namespace romaflux
