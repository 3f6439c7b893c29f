// The set tool and the judge read keys alike: on key strings the old readers
// read differently, make keeps exactly the readings the follower follows and
// types the kana it reads, and check warns exactly where the follower falls
// back to the keys as written; keys no key types are an error.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cp932.h"
#include "core/spelling_follower.h"
#include "romaji/kana_romaji.h"
#include "sets/set_check.h"
#include "sets/set_source.h"

namespace romaflux {
namespace {

// The findings of check for a set whose second question has keys.
std::string Checked(const char16_t* keys) {
  const QString text = QStringLiteral(u"t\r\nc\r\n2\r\n1\r\na\r\na\r\n2\r\nw\r\n") +
                       QString::fromUtf16(keys) + QStringLiteral("\r\n");
  std::string shown;
  for (const Finding& f : CheckSetFile(EncodeCp932(text), QStringLiteral("F.RXW"))) {
    shown += FormatFinding(QStringLiteral("F.RXW"), f).toStdString() + "\n";
  }
  return shown;
}

TEST(JudgeAgreement, MakeAndCheckTakeWhatTheFollowerFollows) {
  const char16_t* const kKeys[] = {
      // Once read differently by the set tool and the judge.
      u"xnka", u"whu", u"qaqo", u"hwahwo", u"matcha", u"xyilye", u"vyivye", u"pan-", u"pa-t'i-",
      u"d'yuetto", u"kwugwuswu", u"zwazwo", u"hwyu", u"awwa", u"nihon",
      // Read alike, and refused alike.
      u"wwwa", u"kaq", u"t'a", u"nyk", u"sakur",
  };
  for (const char16_t* keys : kKeys) {
    const QString text = QString::fromUtf16(keys);
    SCOPED_TRACE(text.toStdString());
    SpellingFollower follower;
    const bool followed = follower.Start(text);
    EXPECT_EQ(Checked(keys).empty(), followed) << Checked(keys);

    std::vector<Finding> findings;
    const SetSource made =
        ParseSetSource("t\nc\nw\t" + text.toStdString() + "\nw\tあ\n", &findings);
    EXPECT_EQ(!HasError(findings), followed);
    if (followed && !HasError(findings)) {
      EXPECT_EQ(made.questions[0].kana, KanaOf(*ReadKanaUnits(text)));
      // The keys made type the same kana with the judge.
      EXPECT_EQ(KanaOf(*ReadKanaUnits(made.questions[0].keys)), made.questions[0].kana);
    }
  }
}

TEST(JudgeAgreement, CheckFindsEachProblemOfTheKeys) {
  const struct {
    const char* name;
    const char16_t* keys;
    const char* report;
  } kCases[] = {
      {"romaji with signs and digits", u"ringo 3ko.", ""},
      {"kana keys", u"いちご",
       "F.RXW:9: error: the keys \"いちご\" hold \"い\", which no key of the keyboard types, so "
       "the question can never be typed; write them in romaji: \"itigo\"\n"},
      {"kanji keys", u"ab水",
       "F.RXW:9: error: the keys \"ab水\" hold \"水\", which no key of the keyboard types, so "
       "the question can never be typed\n"},
      {"a full-width blank", u"a\u3000i",
       "F.RXW:9: error: the keys \"a\u3000i\" hold a blank \"\u3000\" (U+3000), which no key of "
       "the keyboard types, so the question can never be typed\n"},
      {"www", u"wwwa",
       "F.RXW:9: warning: the keys \"wwwa\" do not read as romaji from \"wwwa\" on; if they are "
       "to be typed as written, put \"E\" after the number on line 7\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Checked(c.keys), c.report);
  }
}

TEST(JudgeAgreement, CheckSaysThatTheMarkIsACapitalE) {
  const std::string bytes = EncodeCp932(u"t\r\nc\r\n2\r\n1e\r\nw\r\nk\r\n2\r\nw\r\nk\r\n");
  std::string shown;
  for (const Finding& f : CheckSetFile(bytes, QStringLiteral("F.RXW"))) {
    shown += FormatFinding(QStringLiteral("F.RXW"), f).toStdString() + "\n";
  }
  EXPECT_EQ(shown,
            "F.RXW:4: error 13: the question number 1 was expected, found \"1e\"; the mark of "
            "keys typed as written is a capital \"E\"\n");
}

}  // namespace
}  // namespace romaflux
