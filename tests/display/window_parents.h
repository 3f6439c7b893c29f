// The table of the game's secondary windows that both real platforms run:
// each opened the way the game opens it, the game window it belongs to, and
// where it should stand. The X display tests (xcb under openbox) check the
// parent the window manager is told (WM_TRANSIENT_FOR) and the placement; the
// Wayland tests (weston) the parent the compositor is told (set_parent).
#pragma once

#include <functional>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

#include "core/game_state.h"
#include "tests/display/display_fixture.h"
#include "ui/end_dialog.h"
#include "ui/game_windows.h"
#include "ui/help_window.h"
#include "ui/operation.h"
#include "ui/option_key.h"
#include "ui/option_set.h"
#include "ui/sel_mode.h"
#include "ui/stats_window.h"

namespace romaflux::testing {

struct ParentCase {
  enum class Place {
    OnParent,  // centred on its parent's frame
    OwnPlace,  // at the place it always opens at, whatever its parent
  };
  const char* name;
  Place place;
  std::function<void()> open;        // what the player does
  std::function<QWidget*()> dialog;  // the window that opens
  std::function<QWidget*()> parent;  // the one it belongs to
  std::function<void()> close;
};

inline QMessageBox* OpenMessageBox() {
  return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// The window Qt hands the window system as this one's parent.
inline QWindow* ParentOf(QWidget& window) {
  return window.windowHandle() != nullptr ? window.windowHandle()->transientParent() : nullptr;
}

// In this order, from the mode selection window to the result window; the
// mode selection window is open at the start, with a history to clear and
// the charts module in the program folder.
inline std::vector<ParentCase> ParentCases(GameWindows& windows, GameState& game) {
  using Place = ParentCase::Place;
  SelMode& sel = windows.ModeSelection();
  const auto box = [] { return static_cast<QWidget*>(OpenMessageBox()); };
  const auto closeBox = [] {
    QMessageBox* open = OpenMessageBox();
    if (open == nullptr) return;
    for (QAbstractButton* button : open->buttons()) {
      const QMessageBox::ButtonRole role = open->buttonRole(button);
      if (role == QMessageBox::NoRole || role == QMessageBox::AcceptRole) {
        button->click();
        return;
      }
    }
  };
  const auto window = [](QWidget& w) { return [&w] { return &w; }; };
  return {
      {"the key settings over the mode selection window", Place::OnParent,
       [&] { windows.ShowKeySettings(sel); }, window(windows.KeySettings()), window(sel),
       [&] { windows.KeySettings().close(); }},
      {"the statistics window over the mode selection window", Place::OnParent,
       [&] { windows.ShowStats(sel); }, window(windows.Stats()), window(sel),
       [&] { windows.Stats().close(); }},
      {"the statistics window's question", Place::OnParent,
       [&] {
         windows.ShowStats(sel);
         Find<QPushButton>(windows.Stats(), QStringLiteral("ClearHistory"))->click();
       },
       box, window(windows.Stats()),
       [&, closeBox] {
         closeBox();
         windows.Stats().close();
       }},
      {"the help over the mode selection window", Place::OnParent, [&] { windows.ShowHelp(&sel); },
       window(windows.Help()), window(sel), [&] { windows.Help().close(); }},
      {"the start options from the mode selection window", Place::OwnPlace,
       [&] { windows.ShowStartOptions(); }, window(windows.StartOptions()), window(sel), [] {}},
      {"the start options' message box", Place::OnParent,
       [&] {
         sel.hide();
         Find<QLineEdit>(windows.StartOptions(), QStringLiteral("NameIn"))->clear();
         Find<QPushButton>(windows.StartOptions(), QStringLiteral("StartGame"))->click();
       },
       box, window(windows.StartOptions()), closeBox},
      {"the key settings over the start options", Place::OnParent,
       [&] { windows.ShowKeySettings(windows.StartOptions()); }, window(windows.KeySettings()),
       window(windows.StartOptions()), [&] { windows.KeySettings().close(); }},
      {"the play window's close question", Place::OnParent,
       [&] {
         game.Set.Questions = {{QStringLiteral(u"赤"), QStringLiteral("aka"), kFalse}};
         windows.StartOptions().hide();
         windows.Play().Open();
         windows.Play().close();
       },
       box, window(windows.Play()), closeBox},
      {"the result window over the play window", Place::OwnPlace,
       [&] { windows.Play().ShowEndDialog(); }, window(windows.Result()), window(windows.Play()),
       [] {}},
  };
}

// Runs each case: opens its window, and once shown(dialog) holds checks it
// (inside the window's own event loop, for the modal ones), then closes it.
inline void RunParentCases(const std::vector<ParentCase>& cases,
                           const std::function<bool(QWidget& dialog)>& shown,
                           const std::function<void(const ParentCase&, QWidget& dialog)>& check) {
  for (const ParentCase& c : cases) {
    SCOPED_TRACE(c.name);
    bool checked = false;
    Steps steps;
    steps.Then(
        [&] {
          QWidget* dialog = c.dialog();
          return dialog != nullptr && dialog->isVisible() && shown(*dialog);
        },
        [&] {
          checked = true;
          QWidget& dialog = *c.dialog();
          EXPECT_EQ(ParentOf(dialog), c.parent()->windowHandle());
          EXPECT_TRUE(c.parent()->isVisible()) << "its parent is there";
          check(c, dialog);
          c.close();
        });
    steps.Start();
    c.open();
    EXPECT_TRUE(WaitUntil([&] { return steps.Done(); })) << "the window did not open";
    EXPECT_TRUE(checked);
  }
}

}  // namespace romaflux::testing
