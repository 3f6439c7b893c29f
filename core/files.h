// Small file helpers shared by the loaders. Failures throw the numbered
// RuntimeError of the failed operation (53 missing, 70 no permission, ...).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "core/errors.h"

class QFileDevice;
class QSaveFile;

namespace romaflux {

// folder + separator + name; the folder carries no trailing separator.
QString JoinPath(const QString& folder, const QString& name);

// True only for an existing regular file that is not hidden: a folder of that
// name, or a hidden file, counts as missing.
bool IsPlainFile(const QString& path);

// The error number of a failed open, read, write or commit of file, for the
// files that an open may create. savedErrno is errno right after the failed
// call (0 if it set none): a missing folder on the way is 76, a full disk 61.
ErrorNumber FileFailureNumber(const QFileDevice& file, int savedErrno);

// The place of a file failure for the report: the file's name, what failed
// and, for a file of records, the byte offset.
ErrorPlace FilePlace(const QString& path, const PlaceText& what, std::int64_t offset = -1);

// Throws the FileFailureNumber of file with its place.
[[noreturn]] void ThrowFileFailure(const QFileDevice& file, int savedErrno, const PlaceText& what,
                                   std::int64_t offset = -1);

// Writes all of bytes to the open file or throws its FileFailureNumber, with
// the offset where the writing stopped; a short write without an error code
// counts as a full disk.
void WriteAllBytes(QFileDevice& file, std::string_view bytes);

// Files written whole, the one way the game replaces a file: each is written
// in full to a temporary beside its target and synced to the disk, and only
// then do the targets take the new content, so a kill or a failure at any
// moment leaves each target its old bytes or its new bytes, never a part.
// Several files staged together are all written before the first one is
// replaced (the three ranking files). A failure is returned, not thrown: the
// numbered error of the failed step with its place (61 a full disk, 57 a
// failed sync, 70 no permission, ...). Staged files never committed, and
// those of a failed batch, are removed with their temporaries.
class WholeFiles {
 public:
  WholeFiles();
  ~WholeFiles();
  WholeFiles(const WholeFiles&) = delete;
  WholeFiles& operator=(const WholeFiles&) = delete;

  // Writes bytes to a temporary for path and syncs it; path is untouched.
  [[nodiscard]] std::optional<RuntimeError> Stage(const QString& path, std::string_view bytes);
  // Puts every staged file in place, in the order they were staged.
  [[nodiscard]] std::optional<RuntimeError> Commit();

 private:
  std::vector<std::unique_ptr<QSaveFile>> files_;
};

// One file written whole (WholeFiles with one file).
[[nodiscard]] std::optional<RuntimeError> WriteFileWhole(const QString& path,
                                                         std::string_view bytes);

// The whole content of a file, read in binary.
std::string ReadFileBytes(const QString& path);

// Which characters end a line. kCr: CR LF or a lone CR ends a line and a lone
// LF is part of the text, as the question sets are read. kAny: CR LF, a lone
// CR and a lone LF each end one, so ranking files edited anywhere read alike.
// kLf: LF or CR LF ends a line and a lone CR is part of the text (but for one
// that ends the text), as the set tool reads its UTF-8 sources.
enum class LineEnds { kCr, kAny, kLf };

// The one line splitter of every text format, over decoded text or raw bytes:
// where the line that begins at `from` lies, and where the next one begins.
// The last line needs no end; a line end at the very end starts no line.
struct LineSpan {
  qsizetype Start = 0;
  qsizetype Length = 0;
  qsizetype Next = 0;
  bool LoneCr = false;  // ended by a CR with no LF after it
};
LineSpan NextLine(QStringView text, qsizetype from, LineEnds ends);
LineSpan NextLine(std::string_view bytes, qsizetype from, LineEnds ends);

// Every line of bytes, for readers that take the file at once.
std::vector<std::string_view> SplitLines(std::string_view bytes, LineEnds ends);

// How the lines of a file's bytes end when they are read as the question sets
// are (LineEnds::kCr): the LFs with no CR before them, which stay inside their
// line, the CRs with no LF after them, and the line (from 1) of the first of
// each (0 when there is none).
struct LineEndCounts {
  int Crs = 0;  // every CR, with an LF or alone
  int BareLfs = 0;
  int LoneCrs = 0;
  int FirstBareLfLine = 0;
  int FirstLoneCrLine = 0;
};
LineEndCounts CountLineEnds(std::string_view bytes);

// Splits text into lines (NextLine); reading past the last line is error 62.
class LineReader {
 public:
  LineReader(QStringView text, LineEnds ends) : text_(text), ends_(ends) {}
  QString ReadLine();
  bool AtEnd() const { return pos_ >= text_.size(); }
  // How many lines ReadLine has returned: the number of the last one read.
  int LinesRead() const { return lines_; }

 private:
  QStringView text_;
  LineEnds ends_;
  qsizetype pos_ = 0;
  int lines_ = 0;
};

}  // namespace romaflux
