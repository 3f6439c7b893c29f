// The question-set parser over arbitrary file bytes, decoding included:
// every input loads or ends in error 6, 13 or 62, a loaded set keeps the
// promises the session engine relies on, and written back by the set writer
// it parses again to the same set.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/cp932.h"
#include "core/errors.h"
#include "fuzz/fuzz_support.h"
#include "questions/question_loader.h"
#include "questions/question_writer.h"

namespace {

using romaflux::fuzz::Check;

// What a write and a read make of a line's text: "?" for what code page 932
// lacks (the decoder's replacement character among them).
QString Saved(const QString& text) {
  return romaflux::DecodeCp932(romaflux::EncodeCp932(text));
}

void CheckRoundTrip(const romaflux::QuestionSet& set) {
  const std::string written = romaflux::QuestionFileBytes(set);
  romaflux::QuestionSet again;
  try {
    again = romaflux::ParseQuestionFile(written);
  } catch (const romaflux::RuntimeError&) {
    romaflux::fuzz::Fail("a loaded set, written back, does not load");
  }
  Check(again.Questions.size() == set.Questions.size(), "the count changed through a write");
  Check(again.QuestionTitle == Saved(set.QuestionTitle), "the title changed through a write");
  Check(again.QuestionComment == Saved(set.QuestionComment),
        "the comment changed through a write");
  for (std::size_t i = 0; i < set.Questions.size(); ++i) {
    const romaflux::QuestionEntry& before = set.Questions[i];
    const romaflux::QuestionEntry& after = again.Questions[i];
    Check(after.NoRewrite == before.NoRewrite, "a marker changed through a write");
    Check(after.Word == Saved(before.Word), "a word changed through a write");
    Check(after.Keys == Saved(before.Keys), "keys changed through a write");
  }
  Check(romaflux::QuestionFileBytes(again) == written, "a second write differs");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  romaflux::QuestionSet set;
  try {
    set = romaflux::ParseQuestionFile(romaflux::fuzz::AsBytes(data, size), u"F.RXW");
  } catch (const romaflux::RuntimeError& error) {
    romaflux::fuzz::ExpectNumber(
        error, {romaflux::ErrorNumber::kOverflow, romaflux::ErrorNumber::kTypeMismatch, romaflux::ErrorNumber::kInputPastEnd});
    return 0;
  }
  Check(set.QuestionUpper() >= 1, "a set of fewer than two questions loaded");
  for (const romaflux::QuestionEntry& entry : set.Questions) {
    Check(entry.NoRewrite == romaflux::kTrue || entry.NoRewrite == romaflux::kFalse,
          "a marker that is neither True nor False");
  }
  CheckRoundTrip(set);
  return 0;
}
