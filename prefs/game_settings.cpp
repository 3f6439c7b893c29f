#include "prefs/game_settings.h"

#include <cerrno>
#include <string>
#include <string_view>

#include <QFile>
#include <QSaveFile>

#include "core/files.h"

namespace romaflux {

namespace {

constexpr std::string_view kAnySpelling = "AnySpelling";
// A settings file is a few lines; anything far larger is not one.
constexpr qint64 kMostBytes = 64 * 1024;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

std::string GameSettingsText(const GameSettings& settings) {
  std::string text;
  text += kAnySpelling;
  text += settings.AnySpelling ? "=1\r\n" : "=0\r\n";
  return text;
}

GameSettings ParseGameSettings(std::string_view bytes) {
  GameSettings settings;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = Trimmed(line.substr(0, equals));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    if (key == kAnySpelling) {
      if (value == "1") settings.AnySpelling = true;
      if (value == "0") settings.AnySpelling = false;
    }
  }
  return settings;
}

GameSettings LoadGameSettings(const QString& folder) {
  QFile file(JoinPath(folder, kGameSettingsFileName.toString()));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.read(kMostBytes + 1);
  if (file.error() != QFileDevice::NoError || bytes.size() > kMostBytes) return {};
  return ParseGameSettings(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

void SaveGameSettings(const GameSettings& settings, const QString& folder) {
  QSaveFile file(JoinPath(folder, kGameSettingsFileName.toString()));
  errno = 0;
  // Unbuffered: a buffered QSaveFile reports a small write onto a full disk
  // as committed and leaves an empty file.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    ThrowFileFailure(file, errno, QStringLiteral("the file could not be opened for writing"));
  }
  WriteAllBytes(file, GameSettingsText(settings));
  errno = 0;
  if (!file.commit()) {
    ThrowFileFailure(file, errno, QStringLiteral("the new content could not be put in place"));
  }
}

}  // namespace romaflux
