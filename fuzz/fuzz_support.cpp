#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/errors.h"

namespace romaflux::fuzz {

void Fail(const char* what) {
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  std::abort();
}

void ExpectNumber(const RuntimeError& error, std::initializer_list<ErrorNumber> allowed) {
  for (ErrorNumber number : allowed) {
    if (error.Number() == number) return;
  }
  std::fprintf(stderr, "unexpected run-time error %d\n", NumberOf(error.Number()));
  std::abort();
}

const QString& FuzzFolder() {
  static const std::unique_ptr<QTemporaryDir> dir = [] {
    // Memory-backed where there is one: the readers under test sync their
    // files, and a disk would make that most of the time per input.
    const bool shm = QFileInfo(QStringLiteral("/dev/shm")).isDir();
    auto made =
        shm ? std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/romaflux-fuzz-XXXXXX"))
            : std::make_unique<QTemporaryDir>();
    if (!made->isValid()) Fail("no temporary folder");
    return made;
  }();
  static const QString path = dir->path();
  return path;
}

// Plain POSIX calls, not QFile or stdio: these run several times per input
// of the file-level targets, and every extra call per file costs runs.
void WriteBytes(const QString& path, std::string_view bytes) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) Fail("cannot write fixture");
  const bool whole = bytes.empty() || ::write(fd, bytes.data(), bytes.size()) ==
                                          static_cast<ssize_t>(bytes.size());
  if (::close(fd) != 0 || !whole) Fail("short fixture write");
}

std::string ReadBytes(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  if (fd < 0) Fail("cannot read back");
  std::string bytes;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) Fail("cannot read back");
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (static_cast<std::size_t>(n) < sizeof buffer) break;  // a regular file reads whole
  }
  ::close(fd);
  return bytes;
}

void RemoveFile(const QString& path) {
  ::unlink(QFile::encodeName(path).constData());
}

std::string_view AsBytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace romaflux::fuzz
