#include "ranking/ranking_files.h"

#include <array>
#include <cerrno>
#include <memory>
#include <string>
#include <string_view>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

  QString Line(const char* what) {
    if (lines_.AtEnd()) {
      const int read = lines_.LinesRead();
      Fail(ErrorNumber::kInputPastEnd, read + 1,
           QStringLiteral("the %1 is missing; %2")
               .arg(QLatin1String(what),
                    read == 0 ? QStringLiteral("the file is empty")
                              : QStringLiteral("the file ends after line %1").arg(read)));
    }
    return lines_.ReadLine();
  }

  std::int32_t Number(const char* what) {
    const QString line = Line(what);
    const std::optional<double> value = ParseDecimal(line);
    if (!value) {
      Fail(ErrorNumber::kTypeMismatch, lines_.LinesRead(),
           QStringLiteral("the %1 was expected as a number, found \"%2\"")
               .arg(QLatin1String(what), line));
    }
    const double rounded = RoundHalfEven(*value);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) {
      Fail(ErrorNumber::kOverflow, lines_.LinesRead(),
           QStringLiteral("the %1 \"%2\" lies outside -2147483648 to 2147483647")
               .arg(QLatin1String(what), line));
    }
    return CheckedNarrow<std::int32_t>(rounded);
  }

 private:
  [[noreturn]] void Fail(ErrorNumber number, int line, const QString& what) const {
    ErrorPlace place;
    place.File = name_;
    place.Line = line;
    place.What = what;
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
  std::array<std::unique_ptr<QFileDevice>, 3> files;
  for (size_t i = 0; i < files.size(); ++i) {
    const QString path = RankFilePath(folder, i);
    QIODevice::OpenMode mode = QIODevice::Unbuffered;
    if (QFileInfo::exists(path)) {
      files[i] = std::make_unique<QFile>(path);
      mode |= QIODevice::Append;
    } else {
      files[i] = std::make_unique<QSaveFile>(path);
      mode |= QIODevice::WriteOnly;
    }
    errno = 0;
    if (!files[i]->open(mode)) {
      ThrowFileFailure(*files[i], errno, QStringLiteral("the file could not be opened for writing"));
    }
  }
  for (auto& file : files) WriteAllBytes(*file, kDefaultBlock);
  for (auto& file : files) {
    auto* created = dynamic_cast<QSaveFile*>(file.get());
    errno = 0;
    if (created && !created->commit()) {
      ThrowFileFailure(*created, errno, QStringLiteral("the new file could not be put in place"));
    }
  }
}

}  // namespace

void LoadRanking(GameState& game, const QString& folder) {
  bool allThere = true;
  for (size_t i = 0; i < kRankFileNames.size(); ++i) {
    allThere = allThere && QFileInfo::exists(RankFilePath(folder, i));
  }
  if (!allThere) AppendDefaultBlocks(folder);

  std::array<RankEntry, 3> table;
  for (size_t i = 0; i < table.size(); ++i) {
    table[i] = ParseRankEntry(ReadFileBytes(RankFilePath(folder, i)), kRankFileNames[i]);
  }
  game.Ranking = std::move(table);
}

void SaveRanking(const GameState& game, const QString& folder) {
  std::array<std::string, 3> contents;
  for (size_t i = 0; i < contents.size(); ++i) contents[i] = EncodeRankEntry(game.Ranking[i]);

  // All three are written in full to temporaries beside the targets before
  // any target is replaced; a failure throws, and the destructors remove the
  // uncommitted temporaries, so no file is ever left empty or half written.
  // Unbuffered, because a buffered QSaveFile reports a small write onto a
  // full disk as committed and leaves an empty target.
  std::array<std::unique_ptr<QSaveFile>, 3> files;
  for (size_t i = 0; i < files.size(); ++i) {
    files[i] = std::make_unique<QSaveFile>(RankFilePath(folder, i));
    errno = 0;
    if (!files[i]->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
      ThrowFileFailure(*files[i], errno, QStringLiteral("the file could not be opened for writing"));
    }
    WriteAllBytes(*files[i], contents[i]);
  }
  for (auto& file : files) {
    errno = 0;
    if (!file->commit()) {
      ThrowFileFailure(*file, errno, QStringLiteral("the new content could not be put in place"));
    }
  }
}

RankEntry ParseRankEntry(std::string_view bytes, QStringView fileName) {
  const QString text = DecodeCp932(bytes);
  EntryReader reader(fileName, text);
  RankEntry entry;
  entry.Name = reader.Line("name");
  entry.Score = reader.Number("score");
  entry.MaxCombo = reader.Number("best combo");
  return entry;
}

std::string EncodeRankEntry(const RankEntry& entry) {
  return EncodeCp932(NameLine(entry.Name)) + "\r\n" + PrintForm(entry.Score) + "\r\n" +
         PrintForm(entry.MaxCombo) + "\r\n";
}

}  // namespace romaflux
