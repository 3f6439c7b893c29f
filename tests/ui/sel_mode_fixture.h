// The mode selection window's fixture: a program folder holding a
// two-question Words set, and runs of the window over it, each a fresh game
// state and window opened as start-up opens it.
#pragma once

#include <QCheckBox>
#include <QString>

#include "core/game_state.h"
#include "tests/support/scripted_services.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/window_fixture.h"
#include "ui/sel_mode.h"

namespace romaflux::testing {

struct SelModeTest : WindowTest {
  SelModeTest() {
    services.SetProgramFolder(folder.Path());
    folder.WriteCp932(
        "Words", CrLfLines({QStringLiteral(u"組み込み"), QString(), QStringLiteral("2"),
                            QStringLiteral("1"), QStringLiteral(u"あか"), QStringLiteral("aka"),
                            QStringLiteral("2"), QStringLiteral(u"あお"), QStringLiteral("ao")}));
  }

  struct Run {
    explicit Run(SelModeTest& test) : window(game, test.services, flow) { window.Open(); }
    ~Run() { window.hide(); }
    QCheckBox* Box(const char* name) { return Find<QCheckBox>(window, QString::fromLatin1(name)); }
    GameState game;
    RecordingFlow flow;
    SelMode window;
  };

  TempFolder folder;
  ScriptedServices services;
};

}  // namespace romaflux::testing
