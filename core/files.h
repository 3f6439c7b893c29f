// Small file helpers shared by the loaders. Failures throw the numbered
// RuntimeError of the failed operation (53 missing, 70 no permission, ...).
#pragma once

#include <string>

#include <QString>

namespace romaflux {

// folder + separator + name; the folder carries no trailing separator.
QString JoinPath(const QString& folder, const QString& name);

// True only for an existing regular file that is not hidden: a folder of that
// name, or a hidden file, counts as missing.
bool IsPlainFile(const QString& path);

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
