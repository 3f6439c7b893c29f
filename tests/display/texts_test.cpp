// Texts as the installed fonts draw them on a real display: frame captions
// whole, the result window's statistics clear of its buttons, and the keys
// of a long question all in view.
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "core/finish.h"
#include "core/game_state.h"
#include "tests/display/display_fixture.h"
#include "ui/end_dialog.h"
#include "ui/game_windows.h"
#include "ui/operation.h"
#include "ui/option_key.h"
#include "ui/option_set.h"
#include "ui/sel_mode.h"
#include "ui/shapes.h"

namespace romaflux {
namespace {

using testing::Find;
using testing::WaitUntil;

// The number of rows of region that hold pixels clearly unlike the
// background, from the first such row to the last: the height of the ink.
int InkHeight(const QImage& image, const QRect& region, QColor background) {
  int first = -1;
  int last = -1;
  const QRect inside = region.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      const int diff =
          std::max({std::abs(c.red() - background.red()), std::abs(c.green() - background.green()),
                    std::abs(c.blue() - background.blue())});
      if (diff > 40) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  }
  return first < 0 ? 0 : last - first + 1;
}

// Whether the frame draws its caption as tall as the same caption drawn
// with room to spare: a caption cut at the top loses rows.
bool CaptionWhole(CaptionFrame& frame, int* drawnHeight, int* fullHeight) {
  const QColor background = frame.palette().color(QPalette::Window);
  const QColor ink = frame.palette().color(QPalette::WindowText);
  const QFontMetrics metrics(frame.font());
  // In device pixels: at 2x the glyphs have twice the rows.
  const QImage drawn = frame.grab().toImage();
  const qreal ratio = drawn.devicePixelRatio();
  const auto device = [ratio](int logical) { return qRound(logical * ratio); };
  // The caption's columns, above the frame's line (which runs at half the
  // caption's height, and is cut out behind the caption).
  const QRect region(device(metrics.averageCharWidth() + 1), 0,
                     device(metrics.horizontalAdvance(frame.Caption())),
                     device(metrics.height() + 2));
  QImage reference(region.width() + device(20), device(metrics.height() * 3), QImage::Format_RGB32);
  reference.setDevicePixelRatio(ratio);
  reference.fill(background);
  {
    QPainter painter(&reference);
    painter.setFont(frame.font());
    painter.setPen(ink);
    painter.drawText(QPoint(4, metrics.height() + metrics.ascent()), frame.Caption());
  }
  *drawnHeight = InkHeight(drawn, region, background);
  *fullHeight = InkHeight(reference, reference.rect(), background);
  return *fullHeight > 0 && *drawnHeight >= *fullHeight;
}

struct Texts : testing::DisplayTest {
  Texts() {
    services.Folder().WriteCp932(
        "Words",
        testing::CrLfLines({QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("2"),
                            QStringLiteral("1"), QStringLiteral(u"赤"), QStringLiteral("aka"),
                            QStringLiteral("2"), QStringLiteral(u"青"), QStringLiteral("ao")}));
  }
  // Every caption frame of the window draws its caption whole.
  void ExpectWholeCaptions(QWidget& window) {
    window.show();
    ASSERT_TRUE(WaitUntil([&] { return window.isVisible(); }));
    // CaptionFrame has no meta-object of its own: findChildren would take
    // every widget for one.
    int frames = 0;
    for (QWidget* child : window.findChildren<QWidget*>()) {
      auto* frame = dynamic_cast<CaptionFrame*>(child);
      if (frame == nullptr || !frame->isVisible()) continue;
      ++frames;
      int drawn = 0;
      int full = 0;
      EXPECT_TRUE(CaptionWhole(*frame, &drawn, &full))
          << window.objectName().toStdString() << " " << frame->Caption().toStdString()
          << " is cut: " << drawn << " of " << full << " rows";
    }
    EXPECT_GT(frames, 0) << window.objectName().toStdString();
    window.hide();
  }

  testing::DisplayServices services;
  GameState game;
  GameWindows windows{game, services};
};

TEST_F(Texts, EveryFrameCaptionIsDrawnWhole) {
  windows.ShowModeSelection();
  ExpectWholeCaptions(windows.ModeSelection());
  ExpectWholeCaptions(windows.ShowStartOptions());
  ExpectWholeCaptions(windows.KeySettings());
  windows.Result().Open();
  ExpectWholeCaptions(windows.Result());
}

TEST_F(Texts, TheResultStatisticsEndBeforeTheButtons) {
  // The widest statistics a session can give.
  game.Counters.CorrectKeys = 9999;
  game.Counters.TypedKeys = 9999;
  ComputeStatistics(game);
  EndDialog& result = windows.Result();
  result.Open();
  ASSERT_TRUE(WaitUntil([&] { return result.isVisible(); }));
  const int buttonsLeft = Find<QPushButton>(result, QStringLiteral("ReBattle"))->x();
  for (const char* name : {"CaptSpeed", "CaptSpeedMin", "CaptSucsessRate"}) {
    auto* label = Find<QLabel>(result, QString::fromLatin1(name));
    const int textWidth = QFontMetrics(label->font()).horizontalAdvance(label->text());
    EXPECT_LT(label->x() + textWidth, buttonsLeft)
        << name << " \"" << label->text().toStdString() << "\" runs under the buttons";
    EXPECT_LE(textWidth, label->contentsRect().width()) << name << " is cut";
  }
}

struct LongKeys : Texts, ::testing::WithParamInterface<const char*> {};

TEST_P(LongKeys, TheKeysAlwaysFitAndAreNeverLargerThanTheLabelsSize) {
  Operation& play = windows.Play();
  play.Open();
  ASSERT_TRUE(WaitUntil([&] { return play.isVisible(); }));
  auto* keys = Find<QLabel>(play, QStringLiteral("AssignmentKey"));
  SessionDisplay view = play.Engine().Display();
  for (const QString& text :
       {QStringLiteral("aka"), QString::fromLatin1(GetParam()), QStringLiteral("ao")}) {
    view.AssignmentKey = text;
    play.Show(view);
    const QFontMetrics metrics(keys->font());
    EXPECT_LE(metrics.horizontalAdvance(text), keys->contentsRect().width())
        << text.toStdString() << " does not fit";
    EXPECT_LE(keys->font().pointSizeF(), 32.25);
    if (text.size() <= 3) {
      EXPECT_EQ(keys->font().pointSizeF(), 32.25) << text.toStdString();
    }
  }
  play.Engine().Stop();
}

INSTANTIATE_TEST_SUITE_P(Questions, LongKeys,
                         ::testing::Values("toukyoutokkyokyokakyoku",
                                           "supercalifragilisticexpialidocious-and-more",
                                           "WWWWWWWWWWWWWWWW"));

}  // namespace
}  // namespace romaflux
