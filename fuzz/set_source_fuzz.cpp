// romaflux-sets over arbitrary bytes: a source either fails with its
// findings or makes a set that the game's loader reads back question by
// question and the check passes without an error; every key string it writes
// reads back with the game's reader to the kana it came from (its signs,
// digits and blanks as themselves); and a check of the same bytes taken as a
// set file never fails itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/errors.h"
#include "fuzz/fuzz_support.h"
#include "questions/question_loader.h"
#include "romaji/kana_reader.h"
#include "sets/set_check.h"
#include "sets/set_source.h"

namespace {

using romaflux::fuzz::Check;

void CheckMade(const romaflux::SetSource& source) {
  const std::string bytes = romaflux::BuildSetFile(source);
  Check(!romaflux::HasError(romaflux::CheckSetFile(bytes, QStringLiteral("F.RXW"))),
        "a made set fails the check");
  romaflux::QuestionSet set;
  try {
    set = romaflux::ParseQuestionFile(bytes);
  } catch (const romaflux::RuntimeError&) {
    romaflux::fuzz::Fail("a made set does not load");
  }
  Check(set.QuestionTitle == source.title, "the title changed");
  Check(set.QuestionComment == source.comment, "the comment changed");
  Check(set.Questions.size() == source.questions.size(), "the count changed");
  for (std::size_t i = 0; i < set.Questions.size(); ++i) {
    const romaflux::SourceQuestion& q = source.questions[i];
    Check(set.Questions[i].Word == q.word, "a word changed");
    Check(set.Questions[i].Keys == q.keys, "keys changed");
    Check(romaflux::IsTrue(set.Questions[i].NoRewrite) == q.keepSpelling, "a marker changed");
    if (!q.keepSpelling) {
      const auto units = romaflux::ReadKanaUnits(q.keys);
      Check(units && romaflux::KanaOf(*units) == romaflux::ToHiragana(q.kana),
            "keys that do not read as their kana");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = romaflux::fuzz::AsBytes(data, size);
  std::vector<romaflux::Finding> findings;
  const romaflux::SetSource source = romaflux::ParseSetSource(bytes, &findings);
  for (const romaflux::Finding& f : findings) Check(f.line >= 0, "a finding before line 1");
  if (!romaflux::HasError(findings)) CheckMade(source);

  // The game raises one numbered error at most; the check's own errors are
  // keys that no key types and control characters in a word or keys.
  int errors = 0;
  for (const romaflux::Finding& f : romaflux::CheckSetFile(bytes, QStringLiteral("F.RXW"))) {
    if (f.kind == romaflux::Finding::Kind::Warning) continue;
    errors += f.number > 0;
    Check(f.number > 0 || f.message.contains(QStringLiteral("which no key of the keyboard types")) ||
              f.message.contains(QStringLiteral("; take it out")),
          "an error without a number");
  }
  Check(errors <= 1, "more than the one error the game raises");
  return 0;
}
