#include "prefs/game_settings.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <string>
#include <string_view>

#include <QFile>
#include <QStringDecoder>
#include <QStringView>

#include "core/files.h"

namespace romaflux {

namespace {

constexpr std::string_view kAnySpelling = "AnySpelling";
constexpr std::string_view kLastName = "LastName";

// The flags added after AnySpelling, in file order: those before LastName,
// then those after it. Each is written only when it is on, so a player who
// never uses them keeps the file's bytes.
struct LaterSetting {
  std::string_view key;
  bool GameSettings::*field;
};
constexpr LaterSetting kFlagsBeforeName[] = {
    {"KeyChart", &GameSettings::KeyAssistOn},
    {"ReturnToSelMode", &GameSettings::ReturnToSelMode},
};
constexpr LaterSetting kFlagsAfterName[] = {
    {"ShowReading", &GameSettings::ShowReading},
    {"HideRomaji", &GameSettings::HideRomaji},
    {"ShowMistakes", &GameSettings::ShowMistakes},
};
constexpr std::string_view kSessionMinutes = "SessionMinutes";
// After SessionMinutes.
constexpr LaterSetting kFlagsAfterMinutes[] = {
    {"SkipKeySettings", &GameSettings::SkipKeySettings},
    {"WelcomeShown", &GameSettings::WelcomeShown},
    {"FingerColours", &GameSettings::FingerColours},
};
// 表示の大きさ, after those: a percent of kDisplayScales, written only when it
// is not 100.
constexpr std::string_view kDisplayScale = "DisplayScale";
// After DisplayScale.
constexpr LaterSetting kFlagsAfterScale[] = {
    {"ProgressByDay", &GameSettings::ProgressByDay},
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

QLatin1String Latin1(std::string_view text) {
  return QLatin1String(text.data(), static_cast<qsizetype>(text.size()));
}

void ReadFlag(QStringView value, bool& flag) {
  if (value == QLatin1String("1")) flag = true;
  if (value == QLatin1String("0")) flag = false;
}

bool IsSessionMinutesChoice(int minutes) {
  for (const int choice : kSessionMinuteChoices) {
    if (choice == minutes) return true;
  }
  return false;
}

// A length that is not one of the choices reads as the default.
int ReadMinutes(QStringView value) {
  bool ok = false;
  const int minutes = value.toInt(&ok);
  return ok && IsSessionMinutesChoice(minutes) && value.size() == 1 ? minutes
                                                                     : kDefaultSessionMinutes;
}

bool IsDisplayScale(int percent) {
  return std::find(std::begin(kDisplayScales), std::end(kDisplayScales), percent) !=
         std::end(kDisplayScales);
}

// A scale that is not offered reads as the default.
int ReadScale(QStringView value) {
  for (const int offered : kDisplayScales) {
    if (value == QString::number(offered)) return offered;
  }
  return GameSettings{}.DisplayScale;
}

template <std::size_t N>
void WriteFlagsIfOn(std::string& text, const GameSettings& settings,
                    const LaterSetting (&flags)[N]) {
  for (const LaterSetting& flag : flags) {
    if (!(settings.*flag.field)) continue;
    text += flag.key;
    text += "=1\r\n";
  }
}

// The value's bytes (one Latin-1 character each) as UTF-8; empty when they
// are not UTF-8.
QString FromUtf8Bytes(QStringView latin1) {
  const QByteArray bytes = latin1.toLatin1();
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder(bytes);
  if (decoder.hasError()) return {};
  return text;
}

}  // namespace

std::string GameSettingsText(const GameSettings& settings) {
  std::string text;
  text += kAnySpelling;
  text += settings.AnySpelling ? "=1\r\n" : "=0\r\n";
  WriteFlagsIfOn(text, settings, kFlagsBeforeName);
  const QString& name = settings.LastName;
  if (!name.isEmpty() && !name.contains(QLatin1Char('\r')) && !name.contains(QLatin1Char('\n'))) {
    text += kLastName;
    text += '=';
    text += name.toStdString();
    text += "\r\n";
  }
  WriteFlagsIfOn(text, settings, kFlagsAfterName);
  if (settings.SessionMinutes != kDefaultSessionMinutes &&
      IsSessionMinutesChoice(settings.SessionMinutes)) {
    text += kSessionMinutes;
    text += '=';
    text += std::to_string(settings.SessionMinutes);
    text += "\r\n";
  }
  WriteFlagsIfOn(text, settings, kFlagsAfterMinutes);
  if (settings.DisplayScale != GameSettings{}.DisplayScale && IsDisplayScale(settings.DisplayScale)) {
    text += kDisplayScale;
    text += '=';
    text += std::to_string(settings.DisplayScale);
    text += "\r\n";
  }
  WriteFlagsIfOn(text, settings, kFlagsAfterScale);
  return text;
}

GameSettings ParseGameSettings(std::string_view bytes) {
  GameSettings settings;
  // Latin-1 keeps each byte one character, so damaged bytes stay apart.
  const QString text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  LineReader lines(text, LineEnds::kAny);
  while (!lines.AtEnd()) {
    const QString line = lines.ReadLine();
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0) continue;
    const QStringView key = Trimmed(QStringView(line).first(equals));
    const QStringView raw = QStringView(line).sliced(equals + 1);
    const QStringView value = Trimmed(raw);
    if (key == Latin1(kAnySpelling)) ReadFlag(value, settings.AnySpelling);
    for (const LaterSetting& later : kFlagsBeforeName) {
      if (key == Latin1(later.key)) ReadFlag(value, settings.*later.field);
    }
    for (const LaterSetting& later : kFlagsAfterName) {
      if (key == Latin1(later.key)) ReadFlag(value, settings.*later.field);
    }
    if (key == Latin1(kSessionMinutes)) settings.SessionMinutes = ReadMinutes(value);
    if (key == Latin1(kDisplayScale)) settings.DisplayScale = ReadScale(value);
    for (const LaterSetting& later : kFlagsAfterMinutes) {
      if (key == Latin1(later.key)) ReadFlag(value, settings.*later.field);
    }
    for (const LaterSetting& later : kFlagsAfterScale) {
      if (key == Latin1(later.key)) ReadFlag(value, settings.*later.field);
    }
    // A name keeps its blanks: a name of blanks only is a name.
    if (key == Latin1(kLastName)) settings.LastName = FromUtf8Bytes(raw);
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
  if (std::optional<RuntimeError> failed =
          WriteFileWhole(JoinPath(folder, kGameSettingsFileName.toString()), GameSettingsText(settings))) {
    throw *failed;
  }
}

}  // namespace romaflux
