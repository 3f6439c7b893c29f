#include "prefs/key_prefs_file.h"

#include <array>
#include <cerrno>
#include <string_view>

#include <QFile>
#include <QFileInfo>

#include "core/errors.h"
#include "core/files.h"
#include "core/game_state.h"

namespace romaflux {

namespace {

using Record = std::array<char, kKeyPrefsRecordSize>;

// Opens read/write without truncating, creating an empty file when missing.
void OpenRecordFile(QFile& file) {
  // Cleared so that an error left by an earlier call is not reported as the cause of this one.
  errno = 0;
  if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
    ThrowFileFailure(file, errno,
                     {QStringLiteral("the file could not be opened for reading and writing"),
                      QStringLiteral(u"読み書き用に開けませんでした")});
  }
}

// An existing file is only read, so that a folder the game cannot write
// still gives its preferences; a missing one is created empty, unless the
// run saves nothing, when it reads as all False.
bool OpenForLoading(QFile& file, bool savesNothing) {
  if (!QFileInfo::exists(file.fileName())) {
    if (savesNothing) return false;
    OpenRecordFile(file);
    return true;
  }
  errno = 0;
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    ThrowFileFailure(file, errno,
                     {QStringLiteral("the file could not be opened for reading"),
                      QStringLiteral(u"読み込み用に開けませんでした")});
  }
  return true;
}

}  // namespace

void LoadKeyPrefs(GameState& game, const QString& folder) {
  QFile file(JoinPath(folder, kKeyPrefsFileName.toString()));
  Record bytes{};  // what the file lacks reads as 0
  qint64 got = OpenForLoading(file, game.SavesNothing) ? 0 : kKeyPrefsRecordSize;
  while (got < kKeyPrefsRecordSize) {
    errno = 0;
    const qint64 n = file.read(bytes.data() + got, kKeyPrefsRecordSize - got);
    if (n < 0) {
      ThrowFileFailure(file, errno,
                       {QStringLiteral("reading the record failed"),
                        QStringLiteral(u"レコードを読めませんでした")},
                       got);
    }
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
  if (game.SavesNothing) return;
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
  WriteAllBytes(file, std::string_view(bytes.data(), bytes.size()));
}

}  // namespace romaflux
