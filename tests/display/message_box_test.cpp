// The message boxes titled "RX" on a real display: how each kind may be
// answered from the keyboard and the window manager's close box, and the
// face its text is drawn in.
#include <X11/keysym.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QRawFont>
#include <QTextLayout>
#include <QTimer>

#include "tests/display/display_fixture.h"

namespace romaflux {
namespace {

using testing::WaitUntil;

// Counts the events of one type that reach a window (before it handles them).
class Seen final : public QObject {
 public:
  Seen(QEvent::Type type, int key = 0) : type_(type), key_(key) {}
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_ && (key_ == 0 || static_cast<QKeyEvent*>(event)->key() == key_)) {
      ++count;
    }
    return false;
  }

 private:
  QEvent::Type type_;
  int key_;
};

enum class Way { Escape, CloseBox };

struct BoxCase {
  const char* name;
  MsgButtons buttons;
  Way way;
  bool closes;  // whether that way answers the box
};

const BoxCase kBoxCases[] = {
    {"YesNoIgnoresEscape", MsgButtons::YesNo, Way::Escape, false},
    {"YesNoIgnoresTheCloseBox", MsgButtons::YesNo, Way::CloseBox, false},
    {"OkClosesOnEscape", MsgButtons::Ok, Way::Escape, true},
    {"OkClosesFromTheCloseBox", MsgButtons::Ok, Way::CloseBox, true},
};

void PrintTo(const BoxCase& c, std::ostream* out) {
  *out << c.name;
}

struct MessageBoxWays : testing::DisplayTest, ::testing::WithParamInterface<BoxCase> {
  testing::DisplayServices services;
};

TEST_P(MessageBoxWays, EscapeAndTheCloseBoxAnswerOnlyABoxWithJustOk) {
  const BoxCase& c = GetParam();
  bool stillOpen = false;
  bool driven = false;
  QTimer::singleShot(0, [&] {
    QWidget* box = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
      box = QApplication::activeModalWidget();
      return box != nullptr && WaitActive(*box);
    }));
    Seen seen(c.way == Way::Escape ? QEvent::KeyPress : QEvent::Close,
              c.way == Way::Escape ? Qt::Key_Escape : 0);
    box->installEventFilter(&seen);
    if (c.way == Way::Escape) {
      x.Tap(XK_Escape);
    } else {
      x.RequestClose(IdOf(*box));
    }
    EXPECT_TRUE(WaitUntil([&] { return seen.count > 0; })) << "the box never heard of it";
    box->removeEventFilter(&seen);
    stillOpen = box->isVisible();
    driven = true;
    // Answer it with its default button, from the keyboard.
    if (stillOpen) x.Tap(XK_Return);
  });
  const MsgAnswer answer = services.MessageBox(QStringLiteral(u"ランキングを記録しますか？"),
                                               c.buttons, MsgIcon::Question);
  ASSERT_TRUE(driven);
  EXPECT_EQ(stillOpen, !c.closes);
  EXPECT_EQ(answer, c.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes)
      << "Enter answers with the default button";
}

INSTANTIATE_TEST_SUITE_P(Boxes, MessageBoxWays, ::testing::ValuesIn(kBoxCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct MessageBoxKeys : testing::DisplayTest {
  // Opens a Yes/No box, lets drive act on it, and returns the answer.
  MsgAnswer Answer(const std::function<void(QWidget&)>& drive) {
    QTimer::singleShot(0, [&] {
      QWidget* box = nullptr;
      ASSERT_TRUE(WaitUntil([&] {
        box = QApplication::activeModalWidget();
        return box != nullptr && WaitActive(*box);
      }));
      drive(*box);
    });
    return services.MessageBox(QStringLiteral(u"再戦しますか？"), MsgButtons::YesNo,
                               MsgIcon::Information);
  }
  testing::DisplayServices services;
};

TEST_F(MessageBoxKeys, TabThenSpaceAnswersNo) {
  EXPECT_EQ(Answer([&](QWidget& box) {
              QWidget* before = QApplication::focusWidget();
              x.Tap(XK_Tab);
              ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() != before; }));
              auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
              ASSERT_NE(focused, nullptr);
              EXPECT_EQ(focused->text(), QStringLiteral(u"いいえ"));
              EXPECT_TRUE(box.isAncestorOf(focused));
              x.Tap(XK_space);
            }),
            MsgAnswer::No);
}

TEST_F(MessageBoxKeys, SpaceOnTheFirstFocusedButtonAnswersYes) {
  EXPECT_EQ(Answer([&](QWidget&) { x.Tap(XK_space); }), MsgAnswer::Yes);
}

// Whether every character of text has a glyph in the one font the label
// draws with, so that no character falls back to another face.
bool OneFaceDraws(const QLabel& label) {
  const QRawFont raw = QRawFont::fromFont(label.font());
  for (const QChar c : label.text()) {
    if (c.isSpace()) continue;
    if (!raw.supportsCharacter(c)) return false;
  }
  return true;
}

TEST_F(MessageBoxKeys, ABoxDrawsDigitsAndKanaOfOneLineInOneFace) {
  bool oneFace = false;
  QString family;
  QTimer::singleShot(0, [&] {
    QWidget* box = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
      box = QApplication::activeModalWidget();
      return box != nullptr;
    }));
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    oneFace = OneFaceDraws(*label);
    family = QRawFont::fromFont(label->font()).familyName();
    static_cast<QMessageBox*>(box)->buttons().constFirst()->click();
  });
  services.MessageBox(QStringLiteral(u"10000点突破！ 次は20000点を目指そう。"), MsgButtons::Ok,
                      MsgIcon::None);
  EXPECT_TRUE(oneFace) << "drawn in " << family.toStdString() << " with fallbacks";
}

}  // namespace
}  // namespace romaflux
