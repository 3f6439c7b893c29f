// The numbered run-time errors. A RuntimeError is thrown where the error
// arises and the game cannot go on. The window handler that led there
// catches it (ui/handler.h) and, before the event loop runs, main; both
// report it and end the program (ReportExceptionAndEnd in services.h). The
// mode selection window catches that of a custom set that fails to load (the
// same report, only that set refused) and that of a setting it cannot save
// (said once, kept for the run). The set tool prints those of the files it
// reads, and the drill leaves out a shipped set that fails to load instead
// of ending. Where a caller can go on, a layer returns the error instead of
// throwing it (WriteFileWhole).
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

// Where in which data file an error arose, for the line the report adds so
// that the player can find and mend the fault. Every part is optional.
struct ErrorPlace {
  QString File;              // the file's name, without its folder
  int Line = 0;              // 1 for the first line; 0 when no line applies
  std::int64_t Offset = -1;  // a byte offset, for files of records; -1 when none
  QString What;              // what that place should have held, or what failed there
  QString Hint;              // how to mend the file; may hold several lines
  // What and Hint in Japanese, for the game's message box, whose other texts
  // are Japanese; stderr and the set tool keep the English ones.
  QString WhatJapanese = {};
  QString HintJapanese = {};
};

// A text of an error place in both languages.
struct PlaceText {
  QString English;
  QString Japanese;
};

class RuntimeError final : public std::exception {
 public:
  explicit RuntimeError(ErrorNumber number, ErrorPlace place = {})
      : number_(number), place_(std::move(place)) {}
  ErrorNumber Number() const { return number_; }
  const ErrorPlace& Place() const { return place_; }
  const char* what() const noexcept override { return "romaflux run-time error"; }

 private:
  ErrorNumber number_;
  ErrorPlace place_;
};

// The one-line report: "実行時エラー '13': 型が一致しません。"
QString RuntimeErrorReport(ErrorNumber number);

// "Food.RXW, line 7: the question number 3 was expected, found "4"", from
// whichever parts of the place are known; empty when none is.
QString ErrorPlaceLine(const ErrorPlace& place);

// The whole report: the numbered line, then the place line and the hint, each
// on lines of their own when known.
QString RuntimeErrorReport(const RuntimeError& error);

// The report as the message box shows it: the place line ("Food.RXW、7 行目：
// ...") and the hint in Japanese where the place gives them, else as in
// RuntimeErrorReport.
QString RuntimeErrorBoxText(const RuntimeError& error);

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
