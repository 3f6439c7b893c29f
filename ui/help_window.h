// The game's own help, in Japanese (F1 in any of its windows), and the short
// welcome of a first run. Both are dialogs of their own, opened over the
// window they belong to; Escape or 閉じる closes them.
#pragma once

#include <QDialog>

#include "ui/frame_placement.h"

class QKeyEvent;
class QTextBrowser;

namespace romaflux {

inline constexpr QStringView kHelpCaption = u"Romaflux - ヘルプ";
inline constexpr QStringView kWelcomeCaption = u"Romaflux - ようこそ";

// How to play, the modes, the settings, the course, the history and the
// drill, and where the files are kept (dataFolder, the one this run writes
// to, and playerFolder, the player's own).
class HelpWindow final : public QDialog {
 public:
  HelpWindow(const QString& dataFolder, const QString& playerFolder);

  // Shows the help from its top (modal, without waiting), over opener.
  void OpenOver(QWidget* opener);

  // The help's text, as plain text, for tests.
  QString PlainText() const;

 private:
  QTextBrowser* text_ = nullptr;
  FramePlacement placement_{this};
};

// A first run's greeting over the mode selection window: where to begin
// (the course's first set) and that F1 opens the help. Enter, Escape and its
// 閉じる button close it.
class WelcomeWindow final : public QDialog {
 public:
  WelcomeWindow();

  // Shows it (modal, without waiting), centred over opener.
  void OpenOver(QWidget& opener);

 private:
  FramePlacement placement_{this};
};

// The help text as HTML; the folders as in HelpWindow.
QString HelpHtml(const QString& dataFolder, const QString& playerFolder);

}  // namespace romaflux
