// The follower on the spellings an input method takes that it once refused
// or read otherwise: kwu, gwu, swu, zwa-zwo, hwyu, "t" before "ch", and no
// っっ from "www".
#include <string>

#include <gtest/gtest.h>
#include <QStringList>

#include "core/spelling_follower.h"

namespace romaflux {
namespace {

// The line after each typed key joined by "|", "x" after a refused key, and
// "." at the end when the question is finished.
std::string Typed(const char16_t* keys, const char* typed) {
  SpellingFollower follower;
  if (!follower.Start(QString::fromUtf16(keys))) return "not followed";
  QStringList lines;
  for (const char key : std::string(typed)) {
    lines << (follower.Accept(static_cast<char16_t>(key)) ? follower.Remaining()
                                                          : QStringLiteral("x"));
  }
  return (lines.join(u'|') + (follower.Finished() ? QStringLiteral(".") : QString()))
      .toStdString();
}

TEST(SpellingFollowerForms, FollowsTheInputMethodsSpellings) {
  const struct {
    const char* name;
    const char16_t* keys;
    const char* typed;
    const char* lines;
  } kCases[] = {
      {"kwu for くぅ written apart", u"kulu", "kwu", "ulu|u|."},
      {"gwu", u"gwu", "gulu", "wu|xu|u|."},
      {"swu", u"swu", "suxu", "wu|xu|u|."},
      {"zwa", u"zwa", "zula", "wa|xa|a|."},
      {"zwo", u"zuxo", "zwo", "uxo|o|."},
      {"hwyu", u"fyu", "hwyu", "wyu|yu|u|."},
      {"t before ch for っ", u"mattya", "matcha", "attya|ttya|tya|ha|a|."},
      {"written tch is shown as written", u"matcha", "matcha", "atcha|tcha|cha|ha|a|."},
      {"っわ typed ww", u"altuwa", "awwa", "ltuwa|wa|a|."},
      // An input method types "www" as "w" and "ww": no っっ, so no first w.
      {"www is no っっ", u"axtuwwa", "awwwa", "xtuwwa|x|x|x|x"},
      {"but kkk is", u"axtukka", "akkka", "xtukka|kka|ka|a|."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Typed(c.keys, c.typed), c.lines);
  }
}

}  // namespace
}  // namespace romaflux
