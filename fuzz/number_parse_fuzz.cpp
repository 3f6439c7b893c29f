// The number reader of the data files over arbitrary text: a number or
// nothing, never a crash, and rounding that stays within half a unit.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <QString>

#include "core/cp932.h"
#include "core/number_parse.h"
#include "fuzz/fuzz_support.h"

using romaflux::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString text = romaflux::DecodeCp932(romaflux::fuzz::AsBytes(data, size));
  const std::optional<double> value = romaflux::ParseDecimal(text);
  if (!value) return 0;
  Check(!std::isnan(*value), "a number line read as NaN");
  Check(!text.trimmed().isEmpty(), "blank text read as a number");
  if (std::isinf(*value)) return 0;
  const double rounded = romaflux::RoundHalfEven(*value);
  Check(rounded == std::floor(rounded), "rounding left a fraction");
  Check(std::fabs(rounded - *value) <= 0.5, "rounding moved more than a half");
  if (std::fabs(rounded - *value) == 0.5) {
    Check(std::fmod(rounded, 2.0) == 0.0, "a half went to the odd neighbour");
  }
  return 0;
}
