/*
 * Checks the key settings window by driving its real widgets: buttons found by object name are
 * clicked, and the results are read from the game's key record, from the widgets and from the
 * files written to a temporary folder. Because the window runs modally, a test hands its steps to
 * the fixture, which runs them inside the window's event loop and closes the window afterwards.
 * What closing does, such as saving the record and rewriting the questions' keys, is therefore
 * checked once that helper has returned. One window object serves several openings within a test,
 * so state it keeps between them, such as the page flag, can be seen.
 */
#include "ui/option_key.h"

#include <functional>

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include "ui/shapes.h"

#include "core/game_state.h"
#include "prefs/key_prefs_file.h"
#include "prefs/spelling_style.h"
#include "tests/support/scripted_services.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/window_fixture.h"
#include "ui/look.h"

namespace romaflux {
namespace {

// The True and False buttons of each frame, in record order.
const char* const kButtonNames[kKeyPrefCount][2] = {
    {"Shi", "Si"},  {"Sha", "Sya"},       {"Shu", "Syu"}, {"She", "Sye"}, {"Sho", "Syo"},
    {"Ji", "Zi"},   {"Ja", "Zya"},        {"Jyi", "Zyi"}, {"Ju", "Zyu"},  {"Je", "Zye"},
    {"Jo", "Zyo"},  {"Chi", "Ti"},        {"Cha", "Tya"}, {"Cyi", "Tyi"}, {"Chu", "Tyu"},
    {"Che", "Tye"}, {"Cho", "Tyo"},       {"Tsu", "Tu"},  {"Fu", "Hu"},   {"Fi", "Fyi"},
    {"Fe", "Fye"},  {"XSmall", "LSmall"},
};

// Members are built in the order declared: the window takes the game and the services, so both
// stand before it and outlive it. The services are pointed at the temporary folder, which is where
// the tests read Keys.RXC and Romaflux.ini back.
struct OptionKeyWindow : testing::WindowTest {
  OptionKeyWindow() { services.SetProgramFolder(folder.Path()); }

  // Opens the window modally; whileOpen runs inside its event loop, and the
  // window is closed from its title bar afterwards if still open.
  void WhileOpen(const std::function<void()>& whileOpen) {
    // The steps are queued before the window opens, since OpenModal does not return until the
    // window is closed. Capturing by reference holds because this function is still on the stack
    // while the modal loop runs them.
    QTimer::singleShot(0, &window, [&] {
      whileOpen();
      // This also runs when a failed ASSERT leaves whileOpen early; without it the modal loop
      // would go on and the test would hang.
      if (window.isVisible()) window.close();
    });
    window.OpenModal(opener);
    EXPECT_FALSE(window.isVisible());
  }
  QRadioButton* Option(const char* name) const {
    return testing::Find<QRadioButton>(window, QString::fromLatin1(name));
  }
  CaptionFrame* Frame(int i) const {
    return testing::Find<CaptionFrame>(window, QStringLiteral("Frame(%1)").arg(i));
  }
  // Which frames are shown: "1" for frames 0..10 only, "2" for 11..21 only,
  // "both" when all are.
  std::string PageShown() const {
    int first = 0;
    int second = 0;
    for (int i = 0; i < kKeyPrefCount; ++i) {
      // isVisibleTo asks whether a frame would show along with the window, so the answer depends
      // on the frame's own state and not on the window being on screen. A half-switched page, say
      // 11 and 4, falls through to "mixed".
      if (Frame(i)->isVisibleTo(&window)) ++(i < 11 ? first : second);
    }
    if (first == 11 && second == 11) return "both";
    if (first == 11 && second == 0) return "1";
    if (first == 0 && second == 11) return "2";
    return "mixed";
  }
  void ChangePage() const { testing::Find<QPushButton>(window, "ChangePage")->click(); }

  testing::TempFolder folder;
  testing::ScriptedServices services;
  GameState game;
  QWidget opener;
  OptionKey window{game, services};
};

// The default record is false throughout, so the second name of each pair is the selected one. The
// first click on ChangePage sets the flag to kTrue and leaves page one; the second leads to page
// two.
TEST_F(OptionKeyWindow, FirstOpeningShowsTheFalseButtonsAndPageTwoInFront) {
  WhileOpen([&] {
    EXPECT_EQ(window.windowTitle(), QStringLiteral(u"キー設定"));
    EXPECT_TRUE(window.isModal());
    for (const auto& names : kButtonNames) {
      EXPECT_TRUE(Option(names[1])->isChecked()) << names[1];
      EXPECT_FALSE(Option(names[0])->isChecked()) << names[0];
    }
    EXPECT_EQ(PageShown(), "both");
    // Each page-two frame lies at the place of a page-one frame, in front.
    const QObjectList& stack = window.children();
    // Siblings later in children() are drawn over earlier ones, so a page-two frame is in front
    // when its partner's index is lower. covers stays false when no page-one frame has the same
    // geometry, which fails the check too.
    for (int i = 11; i < kKeyPrefCount; ++i) {
      const auto front = stack.indexOf(Frame(i));
      bool covers = false;
      for (int j = 0; j < 11; ++j) {
        if (Frame(j)->geometry() == Frame(i)->geometry()) covers = stack.indexOf(Frame(j)) < front;
      }
      EXPECT_TRUE(covers) << "Frame(" << i << ")";
    }
    EXPECT_EQ(window.PageFlag(), kFalse);
    ChangePage();
    EXPECT_EQ(window.PageFlag(), kTrue);
    EXPECT_EQ(PageShown(), "1");
    ChangePage();
    EXPECT_EQ(PageShown(), "2");
  });
  EXPECT_EQ(game.Prefs, KeyPrefs{});
}

// One click leaves the flag at kTrue, and reopening keeps it although both pages are shown again.
// The next click therefore goes to page two, where the same click on a first opening goes to page
// one.
TEST_F(OptionKeyWindow, PageFlagCarriesOverToTheNextOpening) {
  WhileOpen([&] { ChangePage(); });  // closed showing page one
  WhileOpen([&] {
    EXPECT_EQ(window.PageFlag(), kTrue);
    EXPECT_EQ(PageShown(), "both") << "each opening starts from the design layout";
    ChangePage();
    EXPECT_EQ(window.PageFlag(), kFalse);
    EXPECT_EQ(PageShown(), "2");
    ChangePage();
    EXPECT_EQ(PageShown(), "1");
  });
}

TEST_F(OptionKeyWindow, EveryButtonWritesOnlyItsOwnField) {
  WhileOpen([&] {
    for (int i = 0; i < kKeyPrefCount; ++i) {
      // The True button comes first because the window opened on a default record, with the False
      // buttons selected; in this order both clicks move the selection. For i = 0 and side = 1 the
      // record is true throughout, and clicking Si may turn only Shi false.
      for (int side = 0; side < 2; ++side) {
        // Start from the opposite value everywhere, so a stray write shows.
        KeyPrefs before;
        for (auto field : kKeyPrefFields) before.*field = side == 0 ? kFalse : kTrue;
        game.Prefs = before;
        Frame(i)->show();
        Option(kButtonNames[i][side])->click();
        KeyPrefs expected = before;
        expected.*kKeyPrefFields[static_cast<size_t>(i)] = side == 0 ? kTrue : kFalse;
        EXPECT_EQ(game.Prefs, expected) << kButtonNames[i][side];
      }
    }
  });
}

// Fi starts false, so Fyi is already selected and clicking it has to keep the field false. Fe, the
// field after Fi, is set true beforehand so that a false written to it by mistake would show.
TEST_F(OptionKeyWindow, FyiThenFiLeavesFiTrueAndFeUnchanged) {
  game.Prefs.Fe = kTrue;
  WhileOpen([&] {
    Option("Fyi")->click();
    EXPECT_EQ(game.Prefs.Fi, kFalse);
    Option("Fi")->click();
  });
  EXPECT_EQ(game.Prefs.Fi, kTrue);
  EXPECT_EQ(game.Prefs.Fe, kTrue);
}

TEST_F(OptionKeyWindow, OpeningSelectsFromPrefsWithoutChangingThem) {
  game.Prefs.Shi = kTrue;
  game.Prefs.XSmall = 5;  // a stored value other than -1
  const KeyPrefs before = game.Prefs;
  WhileOpen([&] {
    EXPECT_TRUE(Option("Shi")->isChecked());
    EXPECT_TRUE(Option("XSmall")->isChecked());
    EXPECT_TRUE(Option("Tu")->isChecked());
    EXPECT_EQ(Option("XSmall")->text(), QStringLiteral("X-"));
    EXPECT_EQ(Option("LSmall")->text(), QStringLiteral("L-"));
  });
  EXPECT_EQ(game.Prefs, before);
  // XSmall is field 21 of two-byte fields, so it sits at offset 42. The 5 is written as it was,
  // low byte first, and not turned into -1. The length is passed because the string holds a zero
  // byte.
  EXPECT_EQ(folder.Read("Keys.RXC").substr(42, 2), std::string("\x05\x00", 2));
}

TEST_F(OptionKeyWindow, EveryWayOfClosingSavesTheRecordAndRewritesTheQuestions) {
  struct Case {
    const char* name;
    std::function<void(OptionKey&)> close;
  };
  const Case cases[] = {
      {"CloseOption", [](OptionKey& w) { testing::Find<QPushButton>(w, "CloseOption")->click(); }},
      {"Enter", [](OptionKey& w) { QTest::keyClick(&w, Qt::Key_Return); }},
      {"Escape", [](OptionKey& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
      {"title bar", [](OptionKey& w) { w.close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The record and the question are put back for each way of closing, so the rewritten keys must
    // come from this closing and not from the one before.
    game.Prefs = KeyPrefs{};
    game.Set.Questions = {QuestionEntry{QStringLiteral(u"し"), QStringLiteral("si"), kFalse}};
    WhileOpen([&] {
      Option("Shi")->click();
      c.close(window);
    });
    const std::string record = folder.Read("Keys.RXC");
    ASSERT_EQ(record.size(), 44u);
    // A true field is stored as -1, thus FF FF, and Shi comes first. The other 21 fields, still
    // false, take the remaining 42 bytes.
    EXPECT_EQ(record.substr(0, 2), "\xFF\xFF");
    EXPECT_EQ(record.substr(2), std::string(42, '\0'));
    EXPECT_EQ(game.Set.Questions[0].Keys, QStringLiteral("shi"));
  }
}

// Each style button sets all 22 choices; the record and the rewritten keys
// follow when the window closes. The page shown and the other controls stay.
TEST_F(OptionKeyWindow, EachStyleButtonSetsTheWholeRecordOfItsStyle) {
  struct Case {
    const char* button;
    QString caption;
    int left;
    std::string record;
    QString keys;  // of しゃちつふじゃぁ, whatever the choices before
  };
  std::string kunrei(44, '\0');
  kunrei[42] = kunrei[43] = '\xFF';  // XSmall: small kana with x in both
  const Case cases[] = {
      {"Hepburn", QStringLiteral(u"ヘボン式"), 293, std::string(44, '\xFF'),
       QStringLiteral("shachitsufujaxa")},
      {"Kunrei", QStringLiteral(u"訓令式"), 3443, kunrei, QStringLiteral("syatituhuzyaxa")},
  };
  // Both starting records are needed: from the false one Hepburn has to turn fields on, from the
  // Hepburn one Kunrei has to turn them off.
  for (const KeyPrefs& before : {KeyPrefs{}, StylePrefs(SpellingStyle::kHepburn)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.button);
      game.Prefs = before;
      // With XSmall false at the start of each run, ぁ has to change from la to xa, which shows
      // that the style button sets this field as well.
      game.Prefs.XSmall = kFalse;
      game.Set.Questions = {QuestionEntry{QStringLiteral(u"しゃちつふじゃぁ"),
                                          QStringLiteral("syatituhuzyala"), kFalse}};
      const Bool16 page = window.PageFlag();
      WhileOpen([&] {
        auto* button = testing::Find<QPushButton>(window, QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), c.caption);
        EXPECT_EQ(button->geometry(), TwipsRect(c.left, 4440, 1335, 375));
        button->click();
        EXPECT_EQ(game.Prefs, StylePrefs(c.button[0] == 'H' ? SpellingStyle::kHepburn
                                                            : SpellingStyle::kKunrei));
        for (int i = 0; i < kKeyPrefCount; ++i) {
          // Column 0 of the name table holds the True button, so the button expected to be
          // selected is looked up from the field the style has just written.
          const bool on = IsTrue(game.Prefs.*kKeyPrefFields[static_cast<size_t>(i)]);
          EXPECT_TRUE(Option(kButtonNames[i][on ? 0 : 1])->isChecked()) << kButtonNames[i][0];
        }
        EXPECT_EQ(PageShown(), "both") << "the page in front stays";
      });
      EXPECT_EQ(window.PageFlag(), page);
      EXPECT_EQ(folder.Read("Keys.RXC"), c.record);
      EXPECT_EQ(game.Set.Questions[0].Keys, c.keys);
    }
  }
  // The window's own controls keep their places.
  EXPECT_EQ(testing::Find<QPushButton>(window, "ChangePage")->geometry(),
            TwipsRect(2880, 3720, 1695, 375));
  // The bottom row in twips: Hepburn runs from 293 to 1628, CloseOption from 1868 to 3203 and
  // Kunrei from 3443 to 4778, with gaps of 240 between them, inside the window's width of 5070.
  EXPECT_EQ(testing::Find<QPushButton>(window, "CloseOption")->geometry(),
            TwipsRect(1868, 4440, 1335, 375));
  EXPECT_EQ(window.size(), TwipsRect(0, 0, 5070, 4905).size());
}

TEST_F(OptionKeyWindow, EscapeWithAModifierDoesNotCloseTheWindow) {
  WhileOpen([&] {
    QTest::keyClick(&window, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(window.isVisible());
  });
}

// 次回からカスタムモードで表示しない: off on a first run, in the free room
// under the page button, saved in the settings file as soon as it is clicked.
TEST_F(OptionKeyWindow, TheSkipBoxIsOffClearOfTheFramesAndRememberedWhenClicked) {
  const QString settings = QStringLiteral("Romaflux.ini");
  WhileOpen([&] {
    auto* box = testing::Find<QCheckBox>(window, QStringLiteral("SkipBeforeCustom"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral(u"次回からカスタムモードで表示しない"));
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(window.rect().contains(box->geometry()));
    // Geometry is relative to the parent, so only the window's direct children can be compared
    // with the box. Frames of both pages are in the list, whether shown or not.
    for (QWidget* other : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (other != box) {
        EXPECT_FALSE(other->geometry().intersects(box->geometry()))
            << other->objectName().toStdString();
      }
    }
    // The whole caption is drawn.
    QStyleOptionButton option;
    // The style works out the room left for the caption beside the check mark, and it needs the
    // option filled with the box's own rectangle and state first.
    option.initFrom(box);
    const QRect text = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), text.width());
    box->click();
  });
  EXPECT_TRUE(game.Settings.SkipKeySettings);
  EXPECT_EQ(folder.Read(settings), "AnySpelling=0\r\nSkipKeySettings=1\r\n");
  WhileOpen([&] {
    auto* box = testing::Find<QCheckBox>(window, QStringLiteral("SkipBeforeCustom"));
    EXPECT_TRUE(box->isChecked());
    box->click();
  });
  EXPECT_FALSE(game.Settings.SkipKeySettings);
  // Switching the box off drops its line rather than writing SkipKeySettings=0, while the
  // AnySpelling line is there in both states.
  EXPECT_EQ(folder.Read(settings), "AnySpelling=0\r\n");
}

}  // namespace
}  // namespace romaflux
