// Shared checks of the fuzz targets. A broken property aborts, which
// libFuzzer reports as a crash with the input that caused it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <QString>

namespace romaflux {
class RuntimeError;
enum class ErrorNumber : int;
}  // namespace romaflux

namespace romaflux::fuzz {

[[noreturn]] void Fail(const char* what);

inline void Check(bool holds, const char* what) {
  if (!holds) Fail(what);
}

// A numbered error is an accepted end only when it is one the module names.
void ExpectNumber(const RuntimeError& error, std::initializer_list<ErrorNumber> allowed);

// One temporary folder for the whole process, removed at exit.
const QString& FuzzFolder();

void WriteBytes(const QString& path, std::string_view bytes);
std::string ReadBytes(const QString& path);
void RemoveFile(const QString& path);

std::string_view AsBytes(const std::uint8_t* data, std::size_t size);

}  // namespace romaflux::fuzz
