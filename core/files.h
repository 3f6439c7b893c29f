// Small file helpers shared by the loaders. Failures throw the numbered
// RuntimeError of the failed operation (53 missing, 70 no permission, ...).
#pragma once

#include <string>
#include <string_view>

#include <QString>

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
int FileFailureNumber(const QFileDevice& file, int savedErrno);

// Writes all of bytes to the open file or throws its FileFailureNumber; a
// short write without an error code counts as a full disk.
void WriteAllBytes(QFileDevice& file, std::string_view bytes);

// The whole content of a file, read in binary.
std::string ReadFileBytes(const QString& path);

// Splits text into lines the way the data files end them: CR LF or a lone CR
// ends a line, a lone LF does not. Reading past the last line is error 62.
class LineReader {
 public:
  explicit LineReader(QStringView text) : text_(text) {}
  QString ReadLine();
  bool AtEnd() const { return pos_ >= text_.size(); }

 private:
  QStringView text_;
  qsizetype pos_ = 0;
};

}  // namespace romaflux
