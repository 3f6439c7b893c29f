// Texts as the installed fonts draw them on a real display: frame captions
// whole, the result window's statistics clear of its buttons, and the keys
// and the reading of every question, shipped or long, all in view.
#include <set>
#include <utility>

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "core/finish.h"
#include "core/game_state.h"
#include "core/spelling_follower.h"
#include "questions/key_rewrite.h"
#include "tests/display/display_fixture.h"
#include "tests/sets/load_set.h"
#include "tests/sets/shipped_sets.h"
#include "ui/end_dialog.h"
#include "ui/game_windows.h"
#include "ui/operation.h"
#include "ui/option_key.h"
#include "ui/option_set.h"
#include "ui/parts_label.h"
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

// The width text takes when drawn in font at the scale of the screen that
// widget is on: its advance, or its ink where a glyph reaches past that.
int DrawnWidth(const QString& text, const QFont& font, const QWidget& widget) {
  const QFontMetrics metrics(font, &widget);
  const int advance = metrics.horizontalAdvance(text);
  const qreal ratio = widget.devicePixelRatioF();
  const int margin = metrics.height();
  QImage image((QSizeF(advance + 2 * margin, 3 * metrics.height()) * ratio).toSize(),
               QImage::Format_Grayscale8);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(margin, metrics.height() + metrics.ascent()), text);
  }
  int lastInk = -1;
  for (int x = image.width() - 1; x >= 0 && lastInk < 0; --x) {
    for (int y = 0; y < image.height(); ++y) {
      if (qGray(image.pixel(x, y)) < 192) {
        lastInk = x;
        break;
      }
    }
  }
  const int inkRight =
      lastInk < 0 ? 0 : static_cast<int>(std::ceil((lastInk + 1) / ratio)) - margin;
  return std::max(advance, inkRight);
}

// Whether the line's whole text is drawn inside the label, in the label's
// own font: the room from where the text starts to the frame holds it.
::testing::AssertionResult LineFits(const PartsLabel& line, double fullPoints) {
  const QRect room = line.TextRect();
  const int drawn = DrawnWidth(line.text(), line.font(), line);
  if (!line.contentsRect().contains(room)) {
    return ::testing::AssertionFailure() << "the text starts outside the frame";
  }
  if (drawn > room.width()) {
    return ::testing::AssertionFailure()
           << '"' << line.text().toStdString() << "\" takes " << drawn << " px of " << room.width()
           << " at " << line.font().pointSizeF() << " pt";
  }
  if (line.font().pointSizeF() > fullPoints) {
    return ::testing::AssertionFailure() << "drawn larger than the line's own size";
  }
  return ::testing::AssertionSuccess();
}

// The first and one past the last column of image, within region, that hold
// pixels clearly unlike background; {0, 0} when none do.
std::pair<int, int> InkColumns(const QImage& image, const QRect& region, QColor background) {
  int first = -1;
  int last = -1;
  const QRect inside = region.intersected(image.rect());
  for (int x = inside.left(); x <= inside.right(); ++x) {
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
      const QColor c = image.pixelColor(x, y);
      const int diff =
          std::max({std::abs(c.red() - background.red()), std::abs(c.green() - background.green()),
                    std::abs(c.blue() - background.blue())});
      if (diff > 80) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  }
  return first < 0 ? std::pair{0, 0} : std::pair{first, last + 1};
}

// Whether the line as the window paints it shows as many columns of ink as
// its text drawn with room to spare, all inside the line's room: a line cut
// at its frame loses columns. In device pixels.
::testing::AssertionResult PaintedWhole(PartsLabel& line) {
  const QColor background = line.palette().color(QPalette::Window);
  const QColor ink = line.palette().color(QPalette::WindowText);
  const QImage painted = line.grab().toImage();
  const qreal ratio = painted.devicePixelRatio();
  const auto device = [ratio](int logical) { return qRound(logical * ratio); };
  const QRect room = line.TextRect();
  const QRect inside(device(line.contentsRect().left()), device(room.top()),
                     device(line.contentsRect().width()), device(room.height()));
  const auto [first, end] = InkColumns(painted, inside, background);

  const QFontMetrics metrics(line.font(), &line);
  QImage spare(device(metrics.horizontalAdvance(line.text()) + 4 * metrics.height()),
               device(3 * metrics.height()), QImage::Format_RGB32);
  spare.setDevicePixelRatio(ratio);
  spare.fill(background);
  {
    QPainter painter(&spare);
    painter.setFont(line.font());
    painter.setPen(ink);
    painter.drawText(QPoint(2 * metrics.height(), metrics.height() + metrics.ascent()),
                     line.text());
  }
  const auto [spareFirst, spareEnd] = InkColumns(spare, spare.rect(), background);
  if (end - first < spareEnd - spareFirst) {
    return ::testing::AssertionFailure() << '"' << line.text().toStdString() << "\" shows "
                                         << end - first << " columns of " << spareEnd - spareFirst;
  }
  if (first < device(room.left()) || end > device(room.right() + 1)) {
    return ::testing::AssertionFailure() << "painted outside the line's room";
  }
  return ::testing::AssertionSuccess();
}

struct Texts : testing::DisplayTest {
  Texts() { services.Folder().WriteCp932("Words", testing::TwoQuestionSet(QStringLiteral("T"))); }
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
  auto* keys = Find<PartsLabel>(play, QStringLiteral("AssignmentKey"));
  SessionDisplay view = play.Engine().Display();
  for (const QString& text :
       {QStringLiteral("aka"), QString::fromLatin1(GetParam()), QStringLiteral("ao")}) {
    view.AssignmentKey = text;
    play.Show(view);
    EXPECT_TRUE(LineFits(*keys, 32.25));
    EXPECT_TRUE(PaintedWhole(*keys));
    if (text.size() <= 3) {
      EXPECT_EQ(keys->font().pointSizeF(), 32.25) << text.toStdString();
    }
  }
  play.Engine().Stop();
}

TEST_F(Texts, EveryShippedQuestionsKeysAndReadingAreDrawnWholeInEverySpelling) {
  // Each distinct key string of the shipped sets, rewritten in turn to every
  // preference setting as the game rewrites a loaded set, and its reading.
  std::set<QString> lines;
  std::set<QString> readings;
  for (const testing::Shipped& set : testing::AllSets()) {
    GameState loaded = testing::LoadSetBytes(testing::ReadData(set.file), KeyPrefs{});
    for (const KeyPrefs& prefs : testing::PreferenceSettings()) {
      for (QuestionEntry& question : loaded.Set.Questions) {
        if (!IsTrue(question.NoRewrite)) RewriteKeys(question.Keys, prefs);
        lines.insert(question.Keys);
        if (IsTrue(question.NoRewrite)) continue;
        if (const auto units = ReadKanaUnits(question.Keys)) {
          QString reading;
          for (const KanaUnit& unit : *units) reading += unit.Kana;
          readings.insert(reading);
        }
      }
    }
  }
  ASSERT_GT(lines.size(), 1500u);
  ASSERT_GT(readings.size(), 1000u);

  game.Settings.ShowReading = true;
  Operation& play = windows.Play();
  play.Open();
  ASSERT_TRUE(WaitUntil([&] { return play.isVisible(); }));
  auto* keys = Find<PartsLabel>(play, QStringLiteral("AssignmentKey"));
  auto* reading = Find<PartsLabel>(play, QStringLiteral("ReadingLine"));
  SessionDisplay view = play.Engine().Display();
  int cut = 0;
  for (const QString& line : lines) {
    view.AssignmentKey = line;
    play.Show(view);
    const auto fits = LineFits(*keys, 32.25);
    EXPECT_TRUE(fits);
    if (!fits) ++cut;
  }
  view.AssignmentKey.clear();
  for (const QString& kana : readings) {
    view.Reading = kana;
    play.Show(view);
    const auto fits = LineFits(*reading, 15.75);
    EXPECT_TRUE(fits);
    if (!fits) ++cut;
  }
  EXPECT_EQ(cut, 0) << "of " << lines.size() << " key lines and " << readings.size() << " readings";
  play.Engine().Stop();
}

INSTANTIATE_TEST_SUITE_P(Questions, LongKeys,
                         ::testing::Values("syu-kuri-mu", "mirukusyeiku", "okonomiyaki",
                                           "toukyoutokkyokyokakyoku",
                                           "supercalifragilisticexpialidocious-and-more",
                                           "WWWWWWWWWWWWWWWW"));

}  // namespace
}  // namespace romaflux
