#include "prefs/key_prefs_file.h"

#include <array>
#include <cerrno>

#include <QFile>
#include <QFileInfo>

#include "core/errors.h"
#include "core/files.h"
#include "core/game_state.h"

namespace romaflux {

namespace {

using Record = std::array<char, kKeyPrefsRecordSize>;

// The number of a failed open that may create the file: a missing folder is
// "path not found", not "file not found".
int OpenFailureNumber(const QString& path, int savedErrno) {
  if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) return kErrPathNotFound;
  if (savedErrno == ENOENT) return kErrPathNotFound;
  return savedErrno != 0 ? FileErrorNumber(savedErrno) : kErrPathFileAccess;
}

int IoFailureNumber(const QFile& file, int savedErrno) {
  if (file.error() == QFileDevice::ResourceError) return kErrDiskFull;
  return savedErrno != 0 ? FileErrorNumber(savedErrno) : kErrDeviceIo;
}

// Opens read/write without truncating, creating an empty file when missing.
void OpenRecordFile(QFile& file) {
  errno = 0;
  if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
    throw RuntimeError(OpenFailureNumber(file.fileName(), errno));
  }
}

}  // namespace

void LoadKeyPrefs(GameState& game, const QString& folder) {
  QFile file(JoinPath(folder, kKeyPrefsFileName.toString()));
  OpenRecordFile(file);
  Record bytes{};  // what the file lacks reads as 0
  qint64 got = 0;
  while (got < kKeyPrefsRecordSize) {
    errno = 0;
    const qint64 n = file.read(bytes.data() + got, kKeyPrefsRecordSize - got);
    if (n < 0) throw RuntimeError(IoFailureNumber(file, errno));
    if (n == 0) break;
    got += n;
  }
  for (int k = 0; k < kKeyPrefCount; ++k) {
    const auto low = static_cast<unsigned char>(bytes[static_cast<size_t>(2 * k)]);
    const auto high = static_cast<unsigned char>(bytes[static_cast<size_t>(2 * k + 1)]);
    game.Prefs.*kKeyPrefFields[static_cast<size_t>(k)] =
        static_cast<Bool16>(static_cast<std::uint16_t>(low | (high << 8)));
  }
}

void SaveKeyPrefs(const GameState& game, const QString& folder) {
  Record bytes{};
  for (int k = 0; k < kKeyPrefCount; ++k) {
    const auto value =
        static_cast<std::uint16_t>(game.Prefs.*kKeyPrefFields[static_cast<size_t>(k)]);
    bytes[static_cast<size_t>(2 * k)] = static_cast<char>(value & 0xFF);
    bytes[static_cast<size_t>(2 * k + 1)] = static_cast<char>(value >> 8);
  }
  QFile file(JoinPath(folder, kKeyPrefsFileName.toString()));
  OpenRecordFile(file);
  // Unbuffered, so a full disk shows up here as a short or failed write and
  // is never reported as a saved record.
  errno = 0;
  const qint64 written = file.write(bytes.data(), kKeyPrefsRecordSize);
  if (written != kKeyPrefsRecordSize) {
    // A short write without an error code has only one likely cause.
    const bool shortWrite = written >= 0 && errno == 0;
    throw RuntimeError(shortWrite ? kErrDiskFull : IoFailureNumber(file, errno));
  }
}

}  // namespace romaflux
