// The question-set parser over arbitrary file bytes, decoding included:
// every input loads or ends in error 6, 13 or 62, and a loaded set keeps the
// promises the session engine relies on.
#include <cstddef>
#include <cstdint>

#include "core/errors.h"
#include "fuzz/fuzz_support.h"
#include "questions/question_loader.h"

using romaflux::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int yields = 0;
  try {
    const romaflux::QuestionSet set =
        romaflux::ParseQuestionFile(romaflux::fuzz::AsBytes(data, size), u"F.RXW",
                                    [&] { ++yields; });
    Check(set.Upper >= 1, "a set of fewer than two questions loaded");
    Check(set.Questions.size() == static_cast<std::size_t>(set.Upper) + 1,
          "the table does not match the count");
    Check(yields == set.Upper + 1, "not one yield per question");
    for (const romaflux::QuestionEntry& entry : set.Questions) {
      Check(entry.NoRewrite == romaflux::kTrue || entry.NoRewrite == romaflux::kFalse,
            "a marker that is neither True nor False");
    }
  } catch (const romaflux::RuntimeError& error) {
    romaflux::fuzz::ExpectNumber(
        error, {romaflux::ErrorNumber::kOverflow, romaflux::ErrorNumber::kTypeMismatch,
                romaflux::ErrorNumber::kInputPastEnd});
  }
  return 0;
}
