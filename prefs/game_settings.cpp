#include "prefs/game_settings.h"

#include <cerrno>
#include <string>
#include <string_view>

#include <QFile>
#include <QSaveFile>
#include <QStringView>

#include "core/files.h"

namespace romaflux {

namespace {

constexpr std::string_view kAnySpelling = "AnySpelling";

// The settings added after AnySpelling, in file order. Each is written only
// when it is on, so a player who never uses them keeps the file's bytes.
struct LaterSetting {
  std::string_view key;
  bool GameSettings::*field;
};
constexpr LaterSetting kLaterSettings[] = {
    {"ShowReading", &GameSettings::ShowReading},
    {"HideRomaji", &GameSettings::HideRomaji},
    {"ShowMistakes", &GameSettings::ShowMistakes},
};
// A settings file is a few lines; anything far larger is not one.
constexpr qint64 kMostBytes = 64 * 1024;

bool IsBlank(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QStringView Trimmed(QStringView text) {
  while (!text.isEmpty() && IsBlank(text.front())) text = text.sliced(1);
  while (!text.isEmpty() && IsBlank(text.back())) text.chop(1);
  return text;
}

}  // namespace

std::string GameSettingsText(const GameSettings& settings) {
  std::string text;
  text += kAnySpelling;
  text += settings.AnySpelling ? "=1\r\n" : "=0\r\n";
  for (const LaterSetting& later : kLaterSettings) {
    if (settings.*later.field == GameSettings{}.*later.field) continue;
    text += later.key;
    text += settings.*later.field ? "=1\r\n" : "=0\r\n";
  }
  return text;
}

GameSettings ParseGameSettings(std::string_view bytes) {
  GameSettings settings;
  // Latin-1 keeps each byte one character, so damaged bytes stay apart.
  const QString text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  const QLatin1String anySpelling(kAnySpelling.data(), static_cast<qsizetype>(kAnySpelling.size()));
  LineReader lines(text, LineEnds::kAny);
  while (!lines.AtEnd()) {
    const QString line = lines.ReadLine();
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0) continue;
    const QStringView key = Trimmed(QStringView(line).first(equals));
    const QStringView value = Trimmed(QStringView(line).sliced(equals + 1));
    bool* field = nullptr;
    if (key == anySpelling) field = &settings.AnySpelling;
    for (const LaterSetting& later : kLaterSettings) {
      if (key == QLatin1String(later.key.data(), static_cast<qsizetype>(later.key.size())))
        field = &(settings.*later.field);
    }
    if (field == nullptr) continue;
    if (value == QLatin1String("1")) *field = true;
    if (value == QLatin1String("0")) *field = false;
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
    ThrowFileFailure(file, errno, {QStringLiteral("the file could not be opened for writing"),
                        QStringLiteral(u"書き込み用に開けませんでした")});
  }
  WriteAllBytes(file, GameSettingsText(settings));
  errno = 0;
  if (!file.commit()) {
    ThrowFileFailure(file, errno, {QStringLiteral("the new content could not be put in place"),
                        QStringLiteral(u"新しい内容を置けませんでした")});
  }
}

}  // namespace romaflux
