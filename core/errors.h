// The numbered run-time errors. A RuntimeError is thrown where the error
// arises and caught once, at the event-dispatch boundary, which reports it and
// ends the program (ReportRuntimeErrorAndEnd in services.h). Nothing else
// catches it.
#pragma once

#include <cstdint>
#include <exception>

#include <QString>

namespace romaflux {

enum ErrorNumber : int {
  kErrOverflow = 6,
  kErrTypeMismatch = 13,
  kErrFileNotFound = 53,
  kErrBadFileMode = 54,
  kErrDeviceIo = 57,
  kErrDiskFull = 61,
  kErrInputPastEnd = 62,
  kErrPermissionDenied = 70,
  kErrPathFileAccess = 75,
  kErrPathNotFound = 76,
};

class RuntimeError final : public std::exception {
 public:
  explicit RuntimeError(int number) : number_(number) {}
  int Number() const { return number_; }
  const char* what() const noexcept override { return "romaflux run-time error"; }

 private:
  int number_;
};

// The one-line report: "実行時エラー '13': 型が一致しません。"
QString RuntimeErrorReport(int number);

// The error number of a failed file operation, from the C errno value.
int FileErrorNumber(int errnoValue);

// Narrowing that the data model demands: out of range is error 6.
std::int16_t CheckedInt16(long long value);
std::int32_t CheckedInt32(long long value);

}  // namespace romaflux
