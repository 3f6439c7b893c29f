#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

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

void WriteBytes(const QString& path, std::string_view bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) Fail("cannot write fixture");
  if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
      static_cast<qint64>(bytes.size())) {
    Fail("short fixture write");
  }
}

std::string ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) Fail("cannot read back");
  const QByteArray bytes = file.readAll();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void RemoveFile(const QString& path) {
  QFile::remove(path);
}

std::string_view AsBytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace romaflux::fuzz
