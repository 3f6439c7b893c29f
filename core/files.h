// Small file helpers shared by the loaders. Failures throw the numbered
// RuntimeError of the failed operation (53 missing, 70 no permission, ...).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <QString>

#include "core/errors.h"

class QFileDevice;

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

// The whole content of a file, read in binary.
std::string ReadFileBytes(const QString& path);

// Which characters end a line. kCr: CR LF or a lone CR ends a line and a lone
// LF is part of the text, as the question sets are read. kAny: CR LF, a lone
// CR and a lone LF each end one, so ranking files edited anywhere read alike.
enum class LineEnds { kCr, kAny };

// Splits text into lines; the last line needs no end. Reading past the last
// line is error 62.
class LineReader {
 public:
  LineReader(QStringView text, LineEnds ends) : text_(text), ends_(ends) {}
  QString ReadLine();
  bool AtEnd() const { return pos_ >= text_.size(); }
  // How many lines ReadLine has returned: the number of the last one read.
  int LinesRead() const { return lines_; }

 private:
  bool EndsLine(QChar c) const;

  QStringView text_;
  LineEnds ends_;
  qsizetype pos_ = 0;
  int lines_ = 0;
};

}  // namespace romaflux
