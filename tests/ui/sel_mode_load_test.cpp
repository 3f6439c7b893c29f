// How the mode selection window shows a set loading, now that the loader
// knows no window: the busy cursor from before the file is opened until the
// keys are rewritten, " - Now Loading..." in the caption once the file is
// read (painted once, before the parse), and both put back however the load
// ends.
#include <vector>

#include <gtest/gtest.h>
#include <QListWidget>
#include <QRadioButton>

#include "core/cp932.h"
#include "tests/ui/sel_mode_fixture.h"
#include "ui/sel_mode.h"

namespace romaflux {
namespace {

using testing::CrLfLines;

struct SetLoading : testing::SelModeTest {};

TEST_F(SetLoading, ShowsInTheCaptionAndTheCursorUntilItEndsWellOrBadly) {
  folder.WriteCp932(QStringLiteral("Good.RXW"),
                    CrLfLines({QStringLiteral("good"), QString(), QStringLiteral("2"),
                               QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("si"),
                               QStringLiteral("2"), QStringLiteral("b"), QStringLiteral("b")}));
  folder.WriteCp932(QStringLiteral("Bad.RXW"),
                    CrLfLines({QStringLiteral("bad"), QString(), QStringLiteral("x")}));
  std::vector<QString> captions;
  std::vector<bool> busy;
  Run* open = nullptr;
  services.OnProcessEvents([&] {
    captions.push_back(open != nullptr ? open->window.windowTitle() : QStringLiteral("(opening)"));
    busy.push_back(services.BusyCursor());
  });
  Run run(*this);  // loads Words as it opens
  open = &run;
  const QString loading = kSelModeCaption.toString() + kLoadingSuffix.toString();
  EXPECT_EQ(busy, std::vector<bool>{true});
  EXPECT_EQ(run.window.windowTitle(), kSelModeCaption);

  testing::Find<QRadioButton>(run.window, QStringLiteral("ModeC"))->click();
  auto* list = testing::Find<QListWidget>(run.window, QStringLiteral("QFileList"));
  const auto pick = [&](const QString& name) {
    list->setCurrentItem(list->findItems(name, Qt::MatchExactly).front());
  };
  const auto changesBefore = services.BusyCursorChanges().size();
  pick(QStringLiteral("Good.RXW"));
  EXPECT_EQ(captions.back(), loading);
  EXPECT_TRUE(busy.back());
  EXPECT_EQ(run.window.windowTitle(), kSelModeCaption);
  EXPECT_FALSE(services.BusyCursor());
  EXPECT_EQ(run.game.Set.Questions[0].Keys, QStringLiteral("si"));  // rewritten meanwhile

  pick(QStringLiteral("Bad.RXW"));  // reported, and refused
  EXPECT_EQ(captions.back(), loading);
  EXPECT_EQ(run.window.windowTitle(), kSelModeCaption);
  EXPECT_FALSE(services.BusyCursor()) << "the report shows under the normal cursor";
  EXPECT_EQ(services.Asked().back().icon, MsgIcon::Critical);
  EXPECT_EQ(std::vector<bool>(services.BusyCursorChanges().begin() + changesBefore,
                              services.BusyCursorChanges().end()),
            (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(services.ProcessEventsCalls(), 3) << "once a load, never while parsing";
}

}  // namespace
}  // namespace romaflux
