/*
 * Builds the ranking table inside plain parent widgets and reads it back through its named child
 * controls, so object names link the table to these checks. Geometry is compared after TwipsRect
 * has converted the expected twips, text is compared row by row after ShowEntries, and fonts are
 * compared between labels rather than with a fixed font.
 */
#include "ui/rank_table.h"

#include <array>

#include <gtest/gtest.h>
#include <QLabel>
#include <QWidget>

#include "core/game_state.h"
#include "tests/ui/window_fixture.h"
#include "ui/look.h"

namespace romaflux {
namespace {

using testing::Find;

struct Placed {
  const char* name;
  // A zero width or height stands for a line; for such an entry just the position is compared.
  int left, top, width, height;  // twips, in the result window's table
};

// The result window's table; the start options window's lies 120 twips right.
constexpr Placed kPlaces[] = {
    {"Shape1", 120, 240, 4815, 975},   {"Label3", 720, 240, 1695, 255},
    {"Label1", 2640, 240, 1215, 255},  {"Label4", 4080, 240, 855, 255},
    {"Label2(0)", 240, 480, 375, 255}, {"Label2(2)", 240, 960, 375, 255},
    {"LankN(0)", 720, 480, 1695, 255}, {"LankS(1)", 2640, 720, 1215, 255},
    {"LankC(2)", 4080, 960, 855, 255}, {"Line2", 120, 480, 4800, 0},
    {"Line5", 600, 240, 0, 960},       {"Line6", 3960, 240, 0, 960},
};

class RankTableTest : public testing::WindowTest {
 protected:
  QWidget window;
};

TEST_F(RankTableTest, BothWindowsGetTheSameTableAtTheirOwnShift) {
  for (const int shift : {0, 120}) {
    SCOPED_TRACE(shift);
    QWidget parent;
    auto* table = new RankTable(&parent, 0, 480, 5055, 1695, shift, RankTable::ComboFont::kWindow);
    EXPECT_EQ(table->objectName(), QStringLiteral("Frame1"));
    EXPECT_EQ(table->Caption(), QStringLiteral(u"ただいまのスコアランキング"));
    for (const Placed& p : kPlaces) {
      auto* control = Find<QWidget>(*table, QString::fromLatin1(p.name));
      // Find has already recorded the failure, so skipping avoids a null dereference and lets the
      // remaining places be checked.
      if (control == nullptr) continue;
      // The shift is added in twips before the conversion and moves the left edge alone: Label1 is
      // expected at 2640 + 120 = 2760, its top still at 240.
      const QRect want = TwipsRect(p.left + shift, p.top, p.width, p.height);
      EXPECT_EQ(control->pos(), want.topLeft()) << p.name;
      if (p.width > 0 && p.height > 0) {
        EXPECT_EQ(control->size(), want.size()) << p.name;
      }
    }
  }
}

TEST_F(RankTableTest, ShowEntriesFillsEveryRowAsPlainText) {
  auto* table = new RankTable(&window, 0, 0, 5295, 1695, 120, RankTable::ComboFont::kTable);
  // Markup, zeros and negative numbers must all come through unchanged.
  const std::array<RankEntry, 3> ranking = {RankEntry{QStringLiteral("<b>A&B</b>"), 1234, 56},
                                            RankEntry{QStringLiteral("二位"), 0, 0},
                                            RankEntry{QStringLiteral("No Entry"), -5, -1}};
  table->ShowEntries(ranking);
  const char* want[3][3] = {
      {"<b>A&B</b>", "1234", "56"}, {"二位", "0", "0"}, {"No Entry", "-5", "-1"}};
  for (int i = 0; i < 3; ++i) {
    const QString row = QString::number(i);
    EXPECT_EQ(Find<QLabel>(*table, "LankN(" + row + ")")->text(), QString::fromUtf8(want[i][0]));
    EXPECT_EQ(Find<QLabel>(*table, "LankS(" + row + ")")->text(), QString::fromUtf8(want[i][1]));
    EXPECT_EQ(Find<QLabel>(*table, "LankC(" + row + ")")->text(), QString::fromUtf8(want[i][2]));
  }
  // text() returns the markup string in either format, so the loop above cannot tell whether it
  // would be drawn as bold; the format can.
  EXPECT_EQ(Find<QLabel>(*table, "LankN(0)")->textFormat(), Qt::PlainText);
}

TEST_F(RankTableTest, TheComboColumnTakesTheTableFontOnlyWhenAsked) {
  auto* own = new RankTable(&window, 0, 0, 5055, 1695, 0, RankTable::ComboFont::kWindow);
  auto* table = new RankTable(&window, 0, 0, 5295, 1695, 120, RankTable::ComboFont::kTable);
  const QFont names = Find<QLabel>(*table, "LankN(1)")->font();
  EXPECT_EQ(Find<QLabel>(*table, "LankC(1)")->font(), names);
  EXPECT_NE(Find<QLabel>(*own, "LankC(1)")->font(), Find<QLabel>(*own, "LankN(1)")->font());
}

}  // namespace
}  // namespace romaflux
