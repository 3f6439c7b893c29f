/*
 * Reads and writes file contents through Qt, turning failures into a RuntimeError with a number
 * and a place, and splits text into lines. The reading and writing functions clear errno before
 * the operation, since a stale value would be taken for the cause of a failure. FileFailureNumber
 * then weighs Qt's resource error first, errno second, and the folder and Qt's other error codes
 * last.
 */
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
  // This outranks errno: a resource error gives 61 whatever savedErrno holds.
  if (file.error() == QFileDevice::ResourceError) return ErrorNumber::kDiskFull;
  // Opens here may create the file, so a missing entry is a missing folder.
  if (savedErrno == ENOENT) return ErrorNumber::kPathNotFound;
  if (savedErrno != 0) return FileErrorNumber(savedErrno);
  // Reached only without an errno. The folder is tested before Qt's codes, else an OpenError
  // caused by a missing folder would come out as 75 instead of 76.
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

ErrorPlace FilePlace(const QString& path, const PlaceText& what, std::int64_t offset) {
  ErrorPlace place;
  place.File = QFileInfo(path).fileName();
  place.Offset = offset;
  place.What = what.English;
  place.WhatJapanese = what.Japanese;
  return place;
}

void ThrowFileFailure(const QFileDevice& file, int savedErrno, const PlaceText& what,
                      std::int64_t offset) {
  throw RuntimeError(FileFailureNumber(file, savedErrno), FilePlace(file.fileName(), what, offset));
}

// Returning means that the device accepted the bytes. QFileDevice may still hold them in its
// buffer, so a later flush or commit can fail on its own.
void WriteAllBytes(QFileDevice& file, std::string_view bytes) {
  const qint64 start = file.pos();
  errno = 0;
  const qint64 written = file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  if (written != static_cast<qint64>(bytes.size())) {
    // A short write without an error code has only one likely cause.
    const bool shortWrite = written >= 0 && errno == 0;
    const ErrorNumber number = shortWrite ? ErrorNumber::kDiskFull : FileFailureNumber(file, errno);
    // A result of -1 counts as nothing written. From position 100, a write of 64 bytes that stops
    // after 40 reports offset 140 and "40"; a result of -1 reports offset 100 and "0".
    const qint64 reached = start + (written > 0 ? written : 0);
    throw RuntimeError(
        number, FilePlace(file.fileName(),
                          {QStringLiteral("writing %1 bytes stopped after %2")
                               .arg(bytes.size())
                               .arg(reached - start),
                           QStringLiteral(u"%1 バイトの書き込みが %2 バイトで止まりました")
                               .arg(bytes.size())
                               .arg(reached - start)},
                          reached));
  }
}

std::string ReadFileBytes(const QString& path) {
  QFile file(path);
  errno = 0;
  if (!file.open(QIODevice::ReadOnly)) {
    // Saved at once, because building the place and the QFileInfo checks below may change errno.
    const int saved = errno;
    const ErrorPlace place = FilePlace(path, {QStringLiteral("the file could not be opened"),
                                              QStringLiteral(u"ファイルを開けませんでした")});
    if (!QFileInfo::exists(path)) throw RuntimeError(ErrorNumber::kFileNotFound, place);
    // A folder opened as a file gives 75 whatever errno says about it.
    if (QFileInfo(path).isDir()) throw RuntimeError(ErrorNumber::kPathFileAccess, place);
    throw RuntimeError(saved != 0 ? FileErrorNumber(saved) : ErrorNumber::kPathFileAccess, place);
  }
  // readAll returns what it got even when it fails, so only error() tells a broken read from a
  // short or empty file. The size reached then serves as the offset.
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    throw RuntimeError(ErrorNumber::kDeviceIo,
                       FilePlace(path,
                                 {QStringLiteral("reading the file failed"),
                                  QStringLiteral(u"ファイルを読めませんでした")},
                                 bytes.size()));
  }
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool LineReader::EndsLine(QChar c) const {
  return c == QLatin1Char('\r') || (ends_ == LineEnds::kAny && c == QLatin1Char('\n'));
}

// "a\r\nb" gives "a", leaves pos_ at 3 and then gives "b". An end at the very end of the text adds
// no empty line: "a\r\n" is one line, while "a\r\r" is "a" and an empty one.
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
  ++lines_;
  // toString copies the characters, so the line stays valid after the text is gone; the reader
  // itself holds only a view, and the text must outlive it.
  return text_.sliced(start, end - start).toString();
}

}  // namespace romaflux
