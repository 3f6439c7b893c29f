// Which windows a running Japanese input method reaches, on a real display
// with ibus typing hiragana (tools/input_method.sh wraps every test here):
// the play window must get the romaji keys themselves, while the name box of
// the start options converts them like any other text box. Each test first
// sees kana typed into a plain text box, so none can pass with no input
// method running.
#include <X11/keysym.h>

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/game_state.h"
#include "tests/display/display_fixture.h"
#include "ui/game_windows.h"
#include "ui/operation.h"
#include "ui/option_set.h"
#include "ui/sel_mode.h"

namespace romaflux {
namespace {

using testing::WaitUntil;

// The last pre-edit text an input method showed in a control.
class PreeditSeen final : public QObject {
 public:
  explicit PreeditSeen(QWidget& control) { control.installEventFilter(this); }
  QString text;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::InputMethod) {
      const QString now = static_cast<QInputMethodEvent*>(event)->preeditString();
      if (!now.isEmpty()) text = now;
    }
    return false;
  }
};

struct InputMethod : testing::DisplayTest {
  InputMethod() { services.ShortenCountDown(50); }
  ~InputMethod() override {
    if (windows.Play().Engine().GameTimer().IsRunning()) windows.Play().Engine().Stop();
  }

  // Types romaji into the focused control with the window active, and ends
  // the input method's composition with Return, which hands over the
  // hiragana as they are. True once the control holds `want`.
  ::testing::AssertionResult TypeKana(QWidget& window, QLineEdit& box, const char* romaji,
                                      const QString& want) {
    if (!WaitActive(window)) return ::testing::AssertionFailure() << "the window is not active";
    box.setFocus();
    if (!WaitUntil([&] { return box.hasFocus(); })) {
      return ::testing::AssertionFailure() << "the box has no focus";
    }
    PreeditSeen preedit(box);
    x.Type(romaji);
    if (!WaitUntil([&] { return preedit.text == want; })) {
      return ::testing::AssertionFailure()
             << "no pre-edit " << want.toStdString() << " while typing " << romaji
             << "; pre-edit " << preedit.text.toStdString() << ", text "
             << box.text().toStdString();
    }
    x.Tap(XK_Return);
    if (!WaitUntil([&] { return box.text() == want; })) {
      return ::testing::AssertionFailure()
             << "Return left " << box.text().toStdString() << " in the box";
    }
    return ::testing::AssertionSuccess();
  }

  // The proof that the input method is running in this test: a plain text
  // box turns romaji into kana.
  void ExpectLiveInputMethod() {
    QWidget window;
    window.setWindowTitle(QStringLiteral("plain box"));
    auto* box = new QLineEdit(&window);
    box->resize(300, 30);
    window.resize(320, 50);
    window.show();
    ASSERT_TRUE(TypeKana(window, *box, "ka", QStringLiteral(u"か")))
        << "the input method is not running";
    window.hide();
  }

  testing::DisplayServices services;
  GameState game;
  GameWindows windows{game, services};
};

TEST_F(InputMethod, PlayWindowJudgesTheRomajiKeysThemselves) {
  ASSERT_NO_FATAL_FAILURE(ExpectLiveInputMethod());
  services.Folder().WriteCp932(
      "Words", testing::CrLfLines({QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("2"),
                                   QStringLiteral("1E"), QStringLiteral(u"一"),
                                   QStringLiteral("kaki"), QStringLiteral("2E"),
                                   QStringLiteral(u"二"), QStringLiteral("kaki")}));
  windows.ShowModeSelection();
  windows.ModeSelection().hide();
  Operation& play = windows.Play();
  windows.StartPlay();
  ASSERT_TRUE(WaitUntil([&] { return play.Engine().GameTimer().IsRunning(); }));
  ASSERT_TRUE(WaitActive(play));

  // Each key is judged as it is pressed; converted into kana, the keys
  // would reach the window as one text at the end, or never.
  ASSERT_TRUE(TapHandled(XK_k, Qt::Key_K));
  EXPECT_EQ(game.Counters.TypedKeys, 1);
  EXPECT_EQ(game.Counters.CorrectKeys, 1);
  ASSERT_TRUE(TapHandled(XK_a, Qt::Key_A));
  EXPECT_EQ(game.Counters.TypedKeys, 2);
  EXPECT_EQ(game.Counters.CorrectKeys, 2);
  // A wrong key is judged wrong, as a raw key.
  ASSERT_TRUE(TapHandled(XK_u, Qt::Key_U));
  EXPECT_EQ(game.Counters.TypedKeys, 3);
  EXPECT_EQ(game.Counters.CorrectKeys, 2);
  EXPECT_EQ(game.Counters.Combo, 0);
}

TEST_F(InputMethod, NameBoxOfTheStartOptionsTakesKana) {
  ASSERT_NO_FATAL_FAILURE(ExpectLiveInputMethod());
  OptionSet& options = windows.ShowStartOptions();
  auto* name = testing::Find<QLineEdit>(options, QStringLiteral("NameIn"));
  ASSERT_NE(name, nullptr);
  ASSERT_TRUE(TypeKana(options, *name, "tanaka", QStringLiteral(u"たなか")));
  EXPECT_EQ(game.PlayerName, QStringLiteral(u"たなか"));
  // The input method took the Return that ended the composition; the
  // start button, the window's default, never saw it.
  EXPECT_TRUE(options.isVisible());
  EXPECT_FALSE(windows.Play().isVisible());
  options.hide();
}

}  // namespace
}  // namespace romaflux
