// The chart's finger colours and 表示の大きさ as the X server shows them: the
// faces read back from the screen, the home bars of F and J, the next key
// over its finger's colour, the finger line in a dark palette, and the play
// window and the chart at 150% and 200%, the chart under the window and no
// text cut.
#include <algorithm>
#include <optional>
#include <vector>

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

#include "core/game_state.h"
#include "tests/display/display_fixture.h"
#include "ui/frame_placement.h"
#include "ui/key_assister.h"
#include "ui/look.h"
#include "ui/operation.h"
#include "ui/parts_label.h"

namespace romaflux {
namespace {

using testing::WaitUntil;

// Relative luminance, as contrast ratios are reckoned.
double Luminance(QColor c) {
  const auto channel = [](double v) {
    v /= 255;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
double Contrast(QColor a, QColor b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor FingerColour(int key) {
  return ColorFromBgr(kFingerColours[static_cast<int>(FingerOf(key))]);
}

struct FingerChart : testing::DisplayTest {
  FingerChart() {
    game.Set.Questions = {{QStringLiteral(u"赤"), QStringLiteral("aka"), kFalse}};
    game.Set.QuestionTitle = QStringLiteral(u"色の名前");
    game.Set.QuestionComment = QStringLiteral(u"短い言葉");
  }
  ~FingerChart() override {
    play.Engine().Stop();
    play.hide();
    chart.hide();
  }
  void OpenBoth() {
    play.Open();
    chart.ShowFingerColours(game.Settings.FingerColours);
    chart.Open(play);
  }
  // The chart's client area as the screen shows it, in device pixels.
  QImage Screen() const {
    return QGuiApplication::primaryScreen()->grabWindow(chart.winId()).toImage();
  }
  QPushButton* Key(int index) const {
    return testing::Find<QPushButton>(chart, QStringLiteral("KeyButton%1").arg(index));
  }
  // A point of the key's face clear of its caption and its bottom bar; and
  // one in the bottom bar's rows.
  QPoint Face(int index) const {
    const QRect key = Key(index)->geometry();
    return Device(QPoint(key.left() + key.width() / 2, key.bottom() - key.height() / 5));
  }
  QPoint Bar(int index) const {
    const QRect key = Key(index)->geometry();
    return Device(QPoint(key.left() + key.width() / 2, key.bottom() - 1));
  }
  QPoint Device(QPoint logical) const {
    return (QPointF(logical) * chart.devicePixelRatioF()).toPoint();
  }
  bool Shows(int index, QColor colour) const { return Screen().pixelColor(Face(index)) == colour; }
  bool Placed() {
    const auto playFrame = x.FrameRect(IdOf(play));
    const auto chartFrame = x.FrameRect(IdOf(chart));
    return !play.Placement().Pending() && !chart.Placement().Pending() && playFrame && chartFrame &&
           chartFrame->y == playFrame->Bottom() &&
           std::abs(chartFrame->CentreX2() - playFrame->CentreX2()) <= 2;
  }

  testing::DisplayServices services;
  GameState game;
  KeyAssister chart;
  Operation play{game, services, chart};
};

TEST_F(FingerChart, EachKeyShowsItsFingersColourAndNeighboursOfOtherFingersDiffer) {
  game.Settings.FingerColours = true;
  OpenBoth();
  // Before the first question no key is lit.
  ASSERT_TRUE(WaitUntil([&] { return Shows(28, FingerColour(28)) && Shows(48, FingerColour(48)); }))
      << "the chart shows F in its finger's colour";
  const QImage screen = Screen();
  int differing = 0;
  for (int i = 0; i < kKeyButtonCount; ++i) {
    EXPECT_EQ(screen.pixelColor(Face(i)), FingerColour(i)) << "key " << i;
    // The next key in its row, where there is one.
    const bool rowEnds = i == 12 || i == 24 || i == 36 || i == 47 || i == kSpaceBar;
    if (rowEnds || FingerOf(i) == FingerOf(i + 1)) continue;
    EXPECT_NE(screen.pixelColor(Face(i)), screen.pixelColor(Face(i + 1))) << i << " and " << i + 1;
    ++differing;
  }
  EXPECT_EQ(differing, 4 * 7);  // seven finger changes along each row
}

TEST_F(FingerChart, TheHomeKeysCarryADarkBarAndTheNextKeyIsLitOverItsFingersColour) {
  game.Settings.FingerColours = true;
  OpenBoth();
  ASSERT_TRUE(WaitUntil([&] { return Shows(28, FingerColour(28)); }));
  {
    const QImage screen = Screen();
    for (const int home : {28, 31}) {  // f, j
      EXPECT_LT(qGray(screen.pixelColor(Bar(home)).rgb()), 0x60) << home;
    }
    // Their neighbours of the same fingers have none.
    for (const int plain : {29, 30}) {  // g, h
      EXPECT_EQ(screen.pixelColor(Bar(plain)), FingerColour(plain)) << plain;
    }
  }
  struct Case {
    const char* next;
    int key;
    std::uint32_t lit;
    const char16_t* finger;
  };
  const Case cases[] = {
      {"f", 28, kKeyLightRed, u"左手人差し指"},
      {"J", 31, kKeyLightBlue, u"右手人差し指（Shift は左手小指）"},
      {"k", 32, kKeyLightRed, u"右手中指"},
  };
  QWidget* line = chart.findChild<QWidget*>(QStringLiteral("FingerLine"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next);
    chart.RecieveKey(QString::fromLatin1(c.next));
    // Waited for whole: the lit face and, on a home key, its bar over it
    // (a screen read between the two drawings saw the face alone).
    EXPECT_TRUE(WaitUntil([&] {
      return Shows(c.key, ColorFromBgr(c.lit)) &&
             (!IsHomeKey(c.key) || qGray(Screen().pixelColor(Bar(c.key)).rgb()) < 0x60);
    })) << "the next key is lit over its finger's colour, under the home bar";
    const QImage screen = Screen();
    EXPECT_EQ(screen.pixelColor(Face(c.key - 1)), FingerColour(c.key - 1));
    if (IsHomeKey(c.key)) {
      EXPECT_LT(qGray(screen.pixelColor(Bar(c.key)).rgb()), 0x60) << "the bar stays on top";
    }
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(chart.FingerText(), QString::fromUtf16(c.finger));
  }
}

TEST_F(FingerChart, OffTheKeysAreWhiteWithNoBarAndNoFingerLine) {
  OpenBoth();
  ASSERT_TRUE(WaitUntil([&] { return Shows(28, Qt::white); }));
  const QImage screen = Screen();
  for (const int key : {0, 25, 28, 31, 47, kSpaceBar}) {
    EXPECT_EQ(screen.pixelColor(Face(key)), QColor(Qt::white)) << key;
  }
  EXPECT_EQ(screen.pixelColor(Bar(28)), QColor(Qt::white));
  EXPECT_FALSE(chart.findChild<QWidget*>(QStringLiteral("FingerLine"))->isVisible());
  EXPECT_EQ(chart.FingerText(), QString());
}

// In a dark palette the faces keep their pale colours and black letters, and
// the finger line its contrast against the dark window.
TEST_F(FingerChart, ADarkPaletteKeepsTheFacesAndTheFingerLineReadable) {
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
  dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
  chart.setPalette(dark);
  game.Settings.FingerColours = true;
  OpenBoth();
  chart.RecieveKey(QStringLiteral("d"));
  ASSERT_TRUE(WaitUntil([&] { return Shows(27, ColorFromBgr(kKeyLightRed)); }));
  const QImage screen = Screen();
  EXPECT_EQ(screen.pixelColor(Face(26)), FingerColour(26));
  // The darkest pixel of a face is its letters', black.
  for (const int key : {13, 27, 40}) {
    const QRect face = Key(key)->geometry().adjusted(2, 2, -2, -2);
    int darkest = 255;
    for (int y = face.top(); y <= face.bottom(); ++y) {
      for (int x0 = face.left(); x0 <= face.right(); ++x0) {
        darkest = std::min(darkest, qGray(screen.pixel(Device(QPoint(x0, y)))));
      }
    }
    EXPECT_LT(darkest, 0x30) << key;
  }
  // The finger line: its brightest ink against the window behind it.
  QWidget* line = chart.findChild<QWidget*>(QStringLiteral("FingerLine"));
  ASSERT_EQ(chart.FingerText(), QStringLiteral(u"左手中指"));
  const QRect area = line->geometry();
  const QColor back = screen.pixelColor(Device(area.topLeft() + QPoint(1, 1)));
  double best = 1;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x0 = area.left(); x0 <= area.right(); ++x0) {
      best = std::max(best, Contrast(screen.pixelColor(Device(QPoint(x0, y))), back));
    }
  }
  EXPECT_GE(best, 4.5);
}

struct AtScale : FingerChart, ::testing::WithParamInterface<int> {};

// The widest text each control of the play window can show at the scale is
// drawn inside it, the key line at its scaled size, and the chart hangs from
// the window as at 100%.
TEST_P(AtScale, ThePlayWindowAndTheChartGrowTheirTextsWholeAndTheChartHangsUnderTheWindow) {
  const int percent = GetParam();
  game.Settings.DisplayScale = percent;
  game.Settings.FingerColours = true;
  OpenBoth();
  ASSERT_TRUE(WaitUntil([&] { return Placed(); }))
      << "play " << Show(x.FrameRect(IdOf(play))) << ", chart " << Show(x.FrameRect(IdOf(chart)));
  const auto playFrame = x.FrameRect(IdOf(play));
  const auto chartFrame = x.FrameRect(IdOf(chart));
  const qreal ratio = play.devicePixelRatioF();
  EXPECT_GE(playFrame->width, qRound(TwipsToPixelsX(3750) * percent / 100 * ratio));
  EXPECT_GE(chartFrame->width, qRound(TwipsToPixelsX(6480) * percent / 100 * ratio));

  SessionDisplay view = play.Engine().Display();
  view.AssignmentWord = QStringLiteral(u"お題は最大２０文字程度でお願い");
  view.AssignmentKey = QStringLiteral("kyoukasyo");
  view.ComboCounter = QStringLiteral("9999");
  view.ScoreShower = QStringLiteral("99999999");
  play.Show(view);
  auto* keys = testing::Find<PartsLabel>(play, QStringLiteral("AssignmentKey"));
  EXPECT_DOUBLE_EQ(keys->font().pointSizeF(), 32.25 * percent / 100);
  EXPECT_LE(QFontMetrics(keys->font(), keys).horizontalAdvance(keys->text()),
            keys->TextRect().width());
  for (const char* name : {"AssignmentWord", "Label0", "Label1", "Label2", "ComboCounter",
                           "ScoreShower", "SBarPanel1", "SBarPanel2"}) {
    auto* label = testing::Find<QLabel>(play, QString::fromLatin1(name));
    const QFontMetrics metrics(label->font(), label);
    EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width())
        << name << " \"" << label->text().toStdString() << "\" is cut";
    EXPECT_LE(metrics.height(), label->height()) << name;
  }
  // The word line: a 9-point line at 100 is at least 13.5 points at 150.
  EXPECT_GE(testing::Find<QLabel>(play, QStringLiteral("AssignmentWord"))->font().pointSizeF(),
            9.0 * percent / 100);
  // Every key's caption, and the finger line's longest text.
  for (int i = 0; i < kKeyButtonCount; ++i) {
    const QFontMetrics metrics(Key(i)->font(), Key(i));
    EXPECT_LE(metrics.horizontalAdvance(
                  Key(i)->text().replace(QStringLiteral("&&"), QStringLiteral("&"))),
              Key(i)->width() - 2)
        << "key " << i;
  }
  chart.RecieveKey(QStringLiteral("!"));
  QWidget* line = chart.findChild<QWidget*>(QStringLiteral("FingerLine"));
  EXPECT_LE(QFontMetrics(line->font(), line).horizontalAdvance(chart.FingerText()), line->width())
      << chart.FingerText().toStdString();
  // Drawn as large: the screen shows the lit key's face at its scaled place.
  EXPECT_TRUE(WaitUntil([&] { return Shows(0, ColorFromBgr(kKeyLightBlue)); }));
}

INSTANTIATE_TEST_SUITE_P(Scales, AtScale, ::testing::Values(100, 150, 200));

struct OnTheScreen : FingerChart, ::testing::WithParamInterface<int> {
  static std::string Text(const std::optional<QRect>& r) {
    return r ? Show(testing::XRect{r->x(), r->y(), r->width(), r->height()}) : "not framed";
  }
};

// Whatever the scale, where the screen is tall enough for both windows the
// chart hangs under the window and both stay whole on the screen; the
// window keeps its own centred place where that leaves room for the chart,
// else the two are centred together. A second run on a screen of 720
// logical lines (tests/CMakeLists.txt) reaches the centring together at
// 150% and 200%.
TEST_P(OnTheScreen, TheChartUnderTheWindowStaysWholeOnTheScreen) {
  game.Settings.DisplayScale = GetParam();
  OpenBoth();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const qreal ratio = play.devicePixelRatioF();
  // The frame as the X server shows it, in the screen's logical pixels.
  const auto frame = [&](QWidget& window) -> std::optional<QRect> {
    const auto r = x.FrameRect(IdOf(window));
    if (!r) return std::nullopt;
    return QRectF(r->x / ratio, r->y / ratio, r->width / ratio, r->height / ratio).toRect();
  };
  std::optional<QRect> playFrame;
  std::optional<QRect> chartFrame;
  // Read until the X server shows the last placement made.
  EXPECT_TRUE(WaitUntil([&] {
    playFrame = frame(play);
    chartFrame = frame(chart);
    if (play.Placement().Pending() || chart.Placement().Pending() || !playFrame ||
        !chartFrame) {
      return false;
    }
    // Under the window, centred: to a pixel, as the window manager's title
    // bar at twice the size can be an odd number of device pixels.
    if (std::abs(chartFrame->y() - (playFrame->y() + playFrame->height())) > 1 ||
        std::abs(chartFrame->center().x() - playFrame->center().x()) > 1) {
      return false;
    }
    const QRect pair = playFrame->united(*chartFrame);
    const int centredTop = area.y() + (area.height() - playFrame->height()) / 2;
    const bool roomUnderCentred = centredTop + pair.height() <= area.y() + area.height();
    const int expectedTop =
        roomUnderCentred ? centredTop : area.y() + (area.height() - pair.height()) / 2;
    return area.contains(pair) && std::abs(playFrame->y() - expectedTop) <= 1;
  })) << "screen " << area.width() << "x" << area.height() << ", play " << Text(playFrame)
      << ", chart " << Text(chartFrame);
}

INSTANTIATE_TEST_SUITE_P(Scales, OnTheScreen, ::testing::Values(100, 150, 200));

}  // namespace
}  // namespace romaflux
