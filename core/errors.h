// The numbered run-time errors. A RuntimeError is thrown where the error
// arises and caught once, at the event-dispatch boundary, which reports it and
// ends the program (ReportRuntimeErrorAndEnd in services.h). Nothing else
// catches it.
#pragma once

#include <concepts>
#include <cstdint>
#include <exception>
#include <iosfwd>
#include <limits>
#include <type_traits>
#include <utility>

#include <QString>

namespace romaflux {

// Every number the program can report; the value is the number shown.
enum class ErrorNumber : int {
  kOverflow = 6,
  kOutOfMemory = 7,  // an allocation failed
  kTypeMismatch = 13,
  kInternal = 51,  // a fault of the program itself: an exception of no other kind
  kFileNotFound = 53,
  kBadFileMode = 54,
  kDeviceIo = 57,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kPermissionDenied = 70,
  kPathFileAccess = 75,
  kPathNotFound = 76,
};

constexpr int NumberOf(ErrorNumber number) {
  return static_cast<int>(number);
}

// Written as its plain number, so test failures and logs read "62".
std::ostream& operator<<(std::ostream& out, ErrorNumber number);

class RuntimeError final : public std::exception {
 public:
  explicit RuntimeError(ErrorNumber number) : number_(number) {}
  ErrorNumber Number() const { return number_; }
  const char* what() const noexcept override { return "romaflux run-time error"; }

 private:
  ErrorNumber number_;
};

// The one-line report: "実行時エラー '13': 型が一致しません。"
QString RuntimeErrorReport(ErrorNumber number);

// The error number of a failed file operation, from the C errno value.
ErrorNumber FileErrorNumber(int errnoValue);

// The one narrowing to the data model's widths: a value outside To's range,
// or a floating value that is not a number, is error 6. A floating value's
// fraction is cut off, so readers round first by their own rule.
template <std::integral To, typename From>
requires std::is_arithmetic_v<From>
constexpr To CheckedNarrow(From value) {
  if constexpr (std::is_floating_point_v<From>) {
    static_assert(sizeof(To) <= 4, "the range bounds must be exact as doubles");
    const double wide = static_cast<double>(value);
    if (!(wide >= static_cast<double>(std::numeric_limits<To>::min()) &&
          wide <= static_cast<double>(std::numeric_limits<To>::max()))) {
      throw RuntimeError(ErrorNumber::kOverflow);
    }
  } else {
    if (!std::in_range<To>(value)) throw RuntimeError(ErrorNumber::kOverflow);
  }
  return static_cast<To>(value);
}

}  // namespace romaflux
