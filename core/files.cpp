#include "core/files.h"

#include <cerrno>
#include <cstdio>

#include <QFile>
#include <QFileInfo>

#include "core/errors.h"

namespace romaflux {

QString JoinPath(const QString& folder, const QString& name) {
  return folder + QLatin1Char('/') + name;
}

bool IsPlainFile(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && info.isFile() && !info.isHidden();
}

ErrorNumber FileFailureNumber(const QFileDevice& file, int savedErrno) {
  if (file.error() == QFileDevice::ResourceError) return ErrorNumber::kDiskFull;
  // Opens here may create the file, so a missing entry is a missing folder.
  if (savedErrno == ENOENT) return ErrorNumber::kPathNotFound;
  if (savedErrno != 0) return FileErrorNumber(savedErrno);
  if (!QFileInfo(QFileInfo(file.fileName()).absolutePath()).isDir())
    return ErrorNumber::kPathNotFound;
  switch (file.error()) {
    case QFileDevice::PermissionsError:
    case QFileDevice::WriteError:  // e.g. a read-only target
      return ErrorNumber::kPermissionDenied;
    case QFileDevice::OpenError:
      return ErrorNumber::kPathFileAccess;
    default:
      return ErrorNumber::kDeviceIo;
  }
}

void WriteAllBytes(QFileDevice& file, std::string_view bytes) {
  errno = 0;
  const qint64 written = file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  if (written != static_cast<qint64>(bytes.size())) {
    // A short write without an error code has only one likely cause.
    const bool shortWrite = written >= 0 && errno == 0;
    throw RuntimeError(shortWrite ? ErrorNumber::kDiskFull : FileFailureNumber(file, errno));
  }
}

std::string ReadFileBytes(const QString& path) {
  QFile file(path);
  errno = 0;
  if (!file.open(QIODevice::ReadOnly)) {
    const int saved = errno;
    if (!QFileInfo::exists(path)) throw RuntimeError(ErrorNumber::kFileNotFound);
    if (QFileInfo(path).isDir()) throw RuntimeError(ErrorNumber::kPathFileAccess);
    throw RuntimeError(saved != 0 ? FileErrorNumber(saved) : ErrorNumber::kPathFileAccess);
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) throw RuntimeError(ErrorNumber::kDeviceIo);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool LineReader::EndsLine(QChar c) const {
  return c == QLatin1Char('\r') || (ends_ == LineEnds::kAny && c == QLatin1Char('\n'));
}

QString LineReader::ReadLine() {
  if (AtEnd()) throw RuntimeError(ErrorNumber::kInputPastEnd);
  const qsizetype start = pos_;
  qsizetype end = start;
  while (end < text_.size() && !EndsLine(text_[end])) ++end;
  pos_ = end;
  if (pos_ < text_.size()) {
    // CR LF is one end; so is a CR or, where it ends lines, an LF alone.
    const bool cr = text_[pos_] == QLatin1Char('\r');
    ++pos_;
    if (cr && pos_ < text_.size() && text_[pos_] == QLatin1Char('\n')) ++pos_;
  }
  return text_.sliced(start, end - start).toString();
}

}  // namespace romaflux
