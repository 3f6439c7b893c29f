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

int FileFailureNumber(const QFileDevice& file, int savedErrno) {
  if (file.error() == QFileDevice::ResourceError) return kErrDiskFull;
  // Opens here may create the file, so a missing entry is a missing folder.
  if (savedErrno == ENOENT) return kErrPathNotFound;
  if (savedErrno != 0) return FileErrorNumber(savedErrno);
  if (!QFileInfo(QFileInfo(file.fileName()).absolutePath()).isDir()) return kErrPathNotFound;
  switch (file.error()) {
    case QFileDevice::PermissionsError:
    case QFileDevice::WriteError:  // e.g. a read-only target
      return kErrPermissionDenied;
    case QFileDevice::OpenError:
      return kErrPathFileAccess;
    default:
      return kErrDeviceIo;
  }
}

void WriteAllBytes(QFileDevice& file, std::string_view bytes) {
  errno = 0;
  const qint64 written = file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  if (written != static_cast<qint64>(bytes.size())) {
    // A short write without an error code has only one likely cause.
    const bool shortWrite = written >= 0 && errno == 0;
    throw RuntimeError(shortWrite ? kErrDiskFull : FileFailureNumber(file, errno));
  }
}

std::string ReadFileBytes(const QString& path) {
  QFile file(path);
  errno = 0;
  if (!file.open(QIODevice::ReadOnly)) {
    const int saved = errno;
    if (!QFileInfo::exists(path)) throw RuntimeError(kErrFileNotFound);
    if (QFileInfo(path).isDir()) throw RuntimeError(kErrPathFileAccess);
    throw RuntimeError(saved != 0 ? FileErrorNumber(saved) : kErrPathFileAccess);
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) throw RuntimeError(kErrDeviceIo);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString LineReader::ReadLine() {
  if (AtEnd()) throw RuntimeError(kErrInputPastEnd);
  const qsizetype start = pos_;
  const qsizetype cr = text_.indexOf(QLatin1Char('\r'), start);
  if (cr < 0) {
    pos_ = text_.size();
    return text_.sliced(start).toString();
  }
  pos_ = cr + 1;
  if (pos_ < text_.size() && text_[pos_] == QLatin1Char('\n')) ++pos_;
  return text_.sliced(start, cr - start).toString();
}

}  // namespace romaflux
