/*
 * Reads and writes whole files and cuts text into lines, reporting failures as a RuntimeError with
 * a number and a place. To replace files, Stage writes and syncs new content apart from its
 * target, and Commit then puts all that was staged in place; WriteFileWhole does both for one
 * file. Line cutting has a single core, NextLineIn, and SplitLines, CountLineEnds and LineReader
 * walk on by the Next it returns. Around file calls errno is set to 0 before and read straight
 * after, because FileFailureNumber takes 0 to mean that the system gave no code.
 */
#include "core/files.h"

#include <cerrno>
#include <cstdio>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "core/errors.h"

namespace romaflux {

QString JoinPath(const QString& folder, const QString& name) {
  return folder + QLatin1Char('/') + name;
}

bool IsPlainFile(const QString& path) {
  const QFileInfo info(path);
  // QFileInfo follows symbolic links, so a link to a file passes. On Unix a name that starts with
  // a dot counts as hidden.
  return info.exists() && info.isFile() && !info.isHidden();
}

ErrorNumber FileFailureNumber(const QFileDevice& file, int savedErrno) {
  if (file.error() == QFileDevice::ResourceError) return ErrorNumber::kDiskFull;
  // Opens here may create the file, so a missing entry is a missing folder.
  if (savedErrno == ENOENT) return ErrorNumber::kPathNotFound;
  if (savedErrno != 0) return FileErrorNumber(savedErrno);
  // Without an errno, the folder is looked up on the disk, so that a missing one is not reported
  // as a mere open or write failure by the switch below.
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

namespace {

// What WriteAllBytes throws, returned.
std::optional<RuntimeError> WriteFailure(QFileDevice& file, std::string_view bytes) {
  // Kept so that the place can give the offset in the whole file while the text counts within this
  // write: 100 bytes written from position 200 that stop after 40 give offset 240 and "writing 100
  // bytes stopped after 40".
  const qint64 start = file.pos();
  errno = 0;
  const qint64 written = file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  if (written == static_cast<qint64>(bytes.size())) return std::nullopt;
  // A short write without an error code has only one likely cause.
  const bool shortWrite = written >= 0 && errno == 0;
  const ErrorNumber number = shortWrite ? ErrorNumber::kDiskFull : FileFailureNumber(file, errno);
  // A failed write returns -1, which must not move the offset back, so it counts as 0 bytes.
  const qint64 reached = start + (written > 0 ? written : 0);
  return RuntimeError(number,
                      FilePlace(file.fileName(),
                                {QStringLiteral("writing %1 bytes stopped after %2")
                                     .arg(bytes.size())
                                     .arg(reached - start),
                                 QStringLiteral(u"%1 バイトの書き込みが %2 バイトで止まりました")
                                     .arg(bytes.size())
                                     .arg(reached - start)},
                                reached));
}

// The file's data on the disk. QSaveFile syncs before its rename too, but
// ignores a failed sync, which would put a file in place that the disk may
// not hold; this platform call is here for that reason alone.
bool SyncToDisk(QFileDevice& file) {
  const int handle = file.handle();
  if (handle < 0) return true;  // no descriptor of its own to sync
#if defined(_WIN32)
  return _commit(handle) == 0;
#elif defined(__linux__)
  // Leaves out metadata such as the timestamps but still flushes the file size, which is needed to
  // read the data back.
  return fdatasync(handle) == 0;
#else
  return fsync(handle) == 0;
#endif
}

}  // namespace

// The throwing form, for a device the caller has opened. Part of the bytes may already be written
// when it throws.
void WriteAllBytes(QFileDevice& file, std::string_view bytes) {
  if (std::optional<RuntimeError> failed = WriteFailure(file, bytes)) throw *failed;
}

WholeFiles::WholeFiles() = default;
// An uncommitted QSaveFile removes its temporary as it is destroyed.
WholeFiles::~WholeFiles() = default;

// The target keeps its old content throughout. Each early return destroys the local QSaveFile and
// its temporary with it, so files_ holds only files that were written in full and synced.
std::optional<RuntimeError> WholeFiles::Stage(const QString& path, std::string_view bytes) {
  auto file = std::make_unique<QSaveFile>(path);
  errno = 0;
  // Unbuffered: a buffered QSaveFile takes a small write onto a full disk into
  // its buffer, and its commit then reports success over an empty target.
  if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    return RuntimeError(FileFailureNumber(*file, errno),
                        FilePlace(path, {QStringLiteral("the file could not be opened for writing"),
                                         QStringLiteral(u"書き込み用に開けませんでした")}));
  }
  if (std::optional<RuntimeError> failed = WriteFailure(*file, bytes)) return failed;
  errno = 0;
  // The sync reaches only bytes already handed to the system, so it too depends on the unbuffered
  // open above.
  if (!SyncToDisk(*file)) {
    // Copied first, since building the error texts may change errno.
    const int saved = errno;
    return RuntimeError(
        saved != 0 ? FileErrorNumber(saved) : ErrorNumber::kDeviceIo,
        FilePlace(path, {QStringLiteral("the new content could not be synced to the disk"),
                         QStringLiteral(u"新しい内容をディスクに書き込めませんでした")}));
  }
  files_.push_back(std::move(file));
  return std::nullopt;
}

std::optional<RuntimeError> WholeFiles::Commit() {
  for (auto& file : files_) {
    errno = 0;
    // Files go in place in the order they were staged, up to the first failure. If the second of
    // three fails, the first already has its new content while the other two keep their old.
    if (!file->commit()) {
      return RuntimeError(
          FileFailureNumber(*file, errno),
          FilePlace(file->fileName(), {QStringLiteral("the new content could not be put in place"),
                                       QStringLiteral(u"新しい内容を置けませんでした")}));
    }
  }
  files_.clear();
  return std::nullopt;
}

std::optional<RuntimeError> WriteFileWhole(const QString& path, std::string_view bytes) {
  WholeFiles files;
  if (std::optional<RuntimeError> failed = files.Stage(path, bytes)) return failed;
  return files.Commit();
}

std::string ReadFileBytes(const QString& path) {
  QFile file(path);
  errno = 0;
  if (!file.open(QIODevice::ReadOnly)) {
    const int saved = errno;
    const ErrorPlace place = FilePlace(path, {QStringLiteral("the file could not be opened"),
                                              QStringLiteral(u"ファイルを開けませんでした")});
    // A missing entry is the file itself here, unlike in FileFailureNumber, because opening to
    // read creates nothing. Both path checks come before errno, so a missing file and a folder get
    // the same number whatever code the system gave.
    if (!QFileInfo::exists(path)) throw RuntimeError(ErrorNumber::kFileNotFound, place);
    if (QFileInfo(path).isDir()) throw RuntimeError(ErrorNumber::kPathFileAccess, place);
    throw RuntimeError(saved != 0 ? FileErrorNumber(saved) : ErrorNumber::kPathFileAccess, place);
  }
  const QByteArray bytes = file.readAll();
  // readAll gives back what it got even when it fails, so only error() tells a cut-off read from a
  // complete one. The bytes got so far serve as the offset.
  if (file.error() != QFileDevice::NoError) {
    throw RuntimeError(ErrorNumber::kDeviceIo,
                       FilePlace(path,
                                 {QStringLiteral("reading the file failed"),
                                  QStringLiteral(u"ファイルを読めませんでした")},
                                 bytes.size()));
  }
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

namespace {

char16_t CodeAt(QStringView text, qsizetype i) {
  return text[i].unicode();
}
char16_t CodeAt(std::string_view bytes, qsizetype i) {
  // A plain char may be signed, and 0x81 would then widen to 0xFF81. Searching undecoded code page
  // 932 is sound because its trail bytes start at 0x40, so a CR or LF byte is never half of a
  // character.
  return static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
}

// For "ab\r\ncd" from 0 this gives Start 0, Length 2, Next 4, and from 4 it gives Length 2, Next
// 6, the end. Next is past from whenever from is before the end, which the callers' loops need in
// order to finish.
template <typename View>
LineSpan NextLineIn(View text, qsizetype from, LineEnds ends) {
  const auto size = static_cast<qsizetype>(text.size());
  LineSpan span;
  span.Start = from;
  qsizetype end = from;
  for (; end < size; ++end) {
    const char16_t c = CodeAt(text, end);
    if (c == u'\n' && ends != LineEnds::kCr) break;
    if (c == u'\r' && ends != LineEnds::kLf) break;
    // Under kLf a CR ends a line only with the LF after it, or at the end.
    if (c == u'\r' && (end + 1 == size || CodeAt(text, end + 1) == u'\n')) break;
  }
  span.Length = end - from;
  span.Next = end;
  if (end < size) {
    // CR LF is one end; so is a CR or, where it ends lines, an LF alone.
    const bool cr = CodeAt(text, end) == u'\r';
    ++span.Next;
    // The LF after a CR is taken along under kCr too, so it never starts the next line. A CR that
    // is the last character has nothing after it and counts as lone.
    if (cr && span.Next < size && CodeAt(text, span.Next) == u'\n') {
      ++span.Next;
    } else {
      span.LoneCr = cr;
    }
  }
  return span;
}

}  // namespace

LineSpan NextLine(QStringView text, qsizetype from, LineEnds ends) {
  return NextLineIn(text, from, ends);
}

LineSpan NextLine(std::string_view bytes, qsizetype from, LineEnds ends) {
  return NextLineIn(bytes, from, ends);
}

// The views point into bytes, which must outlive them. A line end at the very end adds no empty
// line: "a\r\nb\r\n" gives two lines, and empty input gives none.
std::vector<std::string_view> SplitLines(std::string_view bytes, LineEnds ends) {
  std::vector<std::string_view> lines;
  for (qsizetype at = 0; at < static_cast<qsizetype>(bytes.size());) {
    const LineSpan span = NextLine(bytes, at, ends);
    lines.push_back(
        bytes.substr(static_cast<std::size_t>(span.Start), static_cast<std::size_t>(span.Length)));
    at = span.Next;
  }
  return lines;
}

LineEndCounts CountLineEnds(std::string_view bytes) {
  LineEndCounts counts;
  int line = 0;
  for (qsizetype at = 0; at < static_cast<qsizetype>(bytes.size());) {
    const LineSpan span = NextLine(bytes, at, LineEnds::kCr);
    ++line;
    const std::string_view text =
        bytes.substr(static_cast<std::size_t>(span.Start), static_cast<std::size_t>(span.Length));
    for (const char c : text) {
      if (c == '\n' && ++counts.BareLfs == 1) counts.FirstBareLfLine = line;
    }
    if (span.Next > span.Start + span.Length) ++counts.Crs;  // kCr ends lines only at a CR
    if (span.LoneCr && ++counts.LoneCrs == 1) counts.FirstLoneCrLine = line;
    at = span.Next;
  }
  return counts;
}

QString LineReader::ReadLine() {
  if (AtEnd()) throw RuntimeError(ErrorNumber::kInputPastEnd);
  const LineSpan span = NextLine(text_, pos_, ends_);
  pos_ = span.Next;
  // Counted only after a line was taken, so a read past the end leaves both the count and the
  // position as they were.
  ++lines_;
  return text_.sliced(span.Start, span.Length).toString();
}

}  // namespace romaflux
