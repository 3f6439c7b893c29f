#include "ranking/ranking_files.h"

#include <array>
#include <cerrno>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QFile>
#include <QFileInfo>

#include "core/cp932.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/game_state.h"
#include "core/number_parse.h"

namespace romaflux {

namespace {

constexpr std::array<QStringView, 3> kRankFileNames = {u"RX1.LK", u"RX2.LK", u"RX3.LK"};
constexpr std::string_view kDefaultBlock = "No Entry\r\n 0 \r\n 0 \r\n";

QString RankFilePath(const QString& folder, size_t place) {
  return JoinPath(folder, kRankFileNames[place].toString());
}

// " 5 ", " 0 ", "-5 ": a blank in place of the plus sign, one blank after.
std::string PrintForm(std::int32_t value) {
  return (value < 0 ? "" : " ") + std::to_string(value) + " ";
}

// A line break inside a name would shift every later line of the file, so
// each CR and LF is written as a blank.
QString NameLine(const QString& name) {
  QString line = name;
  line.replace(QLatin1Char('\r'), QLatin1Char(' '));
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return line;
}

// One place's file, read line by line; a failure names the file and the line.
class EntryReader {
 public:
  EntryReader(QStringView fileName, const QString& text)
      : name_(fileName.toString()), lines_(text, LineEnds::kAny) {}

  // what names the line in English and Japanese: "name", "名前".
  QString Line(const char* what, const char16_t* whatJapanese) {
    if (lines_.AtEnd()) {
      const int read = lines_.LinesRead();
      Fail(ErrorNumber::kInputPastEnd, read + 1,
           {QStringLiteral("the %1 is missing; %2")
                .arg(QLatin1String(what),
                     read == 0 ? QStringLiteral("the file is empty")
                               : QStringLiteral("the file ends after line %1").arg(read)),
            QStringLiteral(u"%1がありません。%2")
                .arg(QString::fromUtf16(whatJapanese),
                     read == 0 ? QStringLiteral(u"ファイルが空です")
                               : QStringLiteral(u"ファイルは %1 行目で終わっています").arg(read))});
    }
    return lines_.ReadLine();
  }

  std::int32_t Number(const char* what, const char16_t* whatJapanese) {
    const QString line = Line(what, whatJapanese);
    const std::optional<double> value = ParseDecimal(line);
    if (!value) {
      Fail(ErrorNumber::kTypeMismatch, lines_.LinesRead(),
           {QStringLiteral("the %1 was expected as a number, found \"%2\"")
                .arg(QLatin1String(what), line),
            QStringLiteral(u"%1の数があるはずの所に「%2」があります")
                .arg(QString::fromUtf16(whatJapanese), line)});
    }
    const double rounded = RoundHalfEven(*value);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) {
      Fail(ErrorNumber::kOverflow, lines_.LinesRead(),
           {QStringLiteral("the %1 \"%2\" lies outside -2147483648 to 2147483647")
                .arg(QLatin1String(what), line),
            QStringLiteral(u"%1「%2」が -2147483648 から 2147483647 の範囲の外です")
                .arg(QString::fromUtf16(whatJapanese), line)});
    }
    return CheckedNarrow<std::int32_t>(rounded);
  }

 private:
  [[noreturn]] void Fail(ErrorNumber number, int line, const PlaceText& what) const {
    ErrorPlace place;
    place.File = name_;
    place.Line = line;
    place.What = what.English;
    place.WhatJapanese = what.Japanese;
    throw RuntimeError(number, place);
  }

  QString name_;
  LineReader lines_;
};


// A missing place gives every file the default block: new files hold just
// that, existing files keep their first three lines in front of it. A new
// file comes into being only whole, through a temporary renamed into place:
// created empty and then left so by a full disk or a kill, it would fail
// every later load with error 62.
void AppendDefaultBlocks(const QString& folder) {
  WholeFiles created;
  std::vector<std::unique_ptr<QFile>> existing;
  for (size_t i = 0; i < kRankFileNames.size(); ++i) {
    const QString path = RankFilePath(folder, i);
    if (!QFileInfo::exists(path)) {
      if (std::optional<RuntimeError> failed = created.Stage(path, kDefaultBlock)) throw *failed;
      continue;
    }
    auto file = std::make_unique<QFile>(path);
    errno = 0;
    if (!file->open(QIODevice::Append | QIODevice::Unbuffered)) {
      ThrowFileFailure(*file, errno, {QStringLiteral("the file could not be opened for writing"),
                        QStringLiteral(u"書き込み用に開けませんでした")});
    }
    existing.push_back(std::move(file));
  }
  for (auto& file : existing) WriteAllBytes(*file, kDefaultBlock);
  if (std::optional<RuntimeError> failed = created.Commit()) throw *failed;
}

}  // namespace

void LoadRanking(GameState& game, const QString& folder) {
  bool allThere = true;
  for (size_t i = 0; i < kRankFileNames.size(); ++i) {
    allThere = allThere && QFileInfo::exists(RankFilePath(folder, i));
  }
  if (!allThere && !game.SavesNothing) AppendDefaultBlocks(folder);

  std::array<RankEntry, 3> table;
  for (size_t i = 0; i < table.size(); ++i) {
    const QString path = RankFilePath(folder, i);
    // With nothing written, a missing place reads as the block it would get.
    const std::string bytes = game.SavesNothing && !QFileInfo::exists(path)
                                  ? std::string(kDefaultBlock)
                                  : ReadFileBytes(path);
    table[i] = ParseRankEntry(bytes, kRankFileNames[i]);
  }
  game.Ranking = std::move(table);
}

void SaveRanking(const GameState& game, const QString& folder) {
  if (game.SavesNothing) return;
  std::array<std::string, 3> contents;
  for (size_t i = 0; i < contents.size(); ++i) contents[i] = EncodeRankEntry(game.Ranking[i]);

  // All three are written in full before any target is replaced, so no file
  // is ever left empty or half written.
  WholeFiles files;
  for (size_t i = 0; i < contents.size(); ++i) {
    if (std::optional<RuntimeError> failed = files.Stage(RankFilePath(folder, i), contents[i])) {
      throw *failed;
    }
  }
  if (std::optional<RuntimeError> failed = files.Commit()) throw *failed;
}

RankEntry ParseRankEntry(std::string_view bytes, QStringView fileName) {
  const QString text = DecodeCp932(bytes);
  EntryReader reader(fileName, text);
  RankEntry entry;
  entry.Name = reader.Line("name", u"名前");
  entry.Score = reader.Number("score", u"スコア");
  entry.MaxCombo = reader.Number("best combo", u"最大コンボ");
  return entry;
}

std::string EncodeRankEntry(const RankEntry& entry) {
  return EncodeCp932(NameLine(entry.Name)) + "\r\n" + PrintForm(entry.Score) + "\r\n" +
         PrintForm(entry.MaxCombo) + "\r\n";
}

}  // namespace romaflux
