/*
 * Builds the texts that report a numbered error, and maps C errno values to those numbers. A full
 * report starts with the numbered line; the place line and the hint follow, each after a line feed
 * and only when not empty. The message box text keeps that layout but picks the Japanese wording
 * part by part, and falls back to the plain report when the place has no Japanese at all.
 */
#include "core/errors.h"

#include <cerrno>
#include <ostream>

#include <QStringList>

namespace romaflux {

namespace {

QString Description(ErrorNumber number) {
  switch (number) {
    case ErrorNumber::kOverflow:
      return QStringLiteral(u"オーバーフローしました。");
    case ErrorNumber::kOutOfMemory:
      return QStringLiteral(u"メモリが不足しています。");
    case ErrorNumber::kTypeMismatch:
      return QStringLiteral(u"型が一致しません。");
    case ErrorNumber::kInternal:
      return QStringLiteral(u"内部エラーです。");
    case ErrorNumber::kFileNotFound:
      return QStringLiteral(u"ファイルが見つかりません。");
    case ErrorNumber::kBadFileMode:
      return QStringLiteral(u"ファイル モードが不正です。");
    case ErrorNumber::kDeviceIo:
      return QStringLiteral(u"デバイス I/O エラーです。");
    case ErrorNumber::kDiskFull:
      return QStringLiteral(u"ディスクの空き容量が不足しています。");
    case ErrorNumber::kInputPastEnd:
      return QStringLiteral(u"ファイルにこれ以上データがありません。");
    case ErrorNumber::kPermissionDenied:
      return QStringLiteral(u"書き込みできません。");
    case ErrorNumber::kPathFileAccess:
      return QStringLiteral(u"パス名が無効です。");
    case ErrorNumber::kPathNotFound:
      return QStringLiteral(u"パスが見つかりません。");
  }
  // Reached only by a value that matches no enumerator, such as a number cast to ErrorNumber. The
  // switch has no default label, so a compiler can warn when a new enumerator is left without a
  // text.
  return QStringLiteral(u"アプリケーション定義またはオブジェクト定義のエラーです。");
}

}  // namespace

std::ostream& operator<<(std::ostream& out, ErrorNumber number) {
  return out << NumberOf(number);
}

QString RuntimeErrorReport(ErrorNumber number) {
  // The number goes in first: its digits cannot form a % marker that the second arg would take for
  // its own.
  return QStringLiteral(u"実行時エラー '%1': %2").arg(NumberOf(number)).arg(Description(number));
}

QString ErrorPlaceLine(const ErrorPlace& place) {
  QStringList where;
  if (!place.File.isEmpty()) where.append(place.File);
  if (place.Line > 0) where.append(QStringLiteral("line %1").arg(place.Line));
  // Offset 0 is a real place, the first byte of the file, so the test is >= 0 where the line test
  // is > 0.
  if (place.Offset >= 0) where.append(QStringLiteral("offset %1").arg(place.Offset));
  QString line = where.join(QStringLiteral(", "));
  // The colon separates What from a location before it; when What is the only known part, it
  // stands alone.
  if (!place.What.isEmpty()) line += (line.isEmpty() ? QString() : QStringLiteral(": ")) + place.What;
  return line;
}

QString RuntimeErrorReport(const RuntimeError& error) {
  QString report = RuntimeErrorReport(error.Number());
  const QString where = ErrorPlaceLine(error.Place());
  if (!where.isEmpty()) report += QLatin1Char('\n') + where;
  if (!error.Place().Hint.isEmpty()) report += QLatin1Char('\n') + error.Place().Hint;
  return report;
}

QString RuntimeErrorBoxText(const RuntimeError& error) {
  const ErrorPlace& place = error.Place();
  // One Japanese text is enough to switch the location words to Japanese. The other text then
  // falls back to its English form below, so a box can mix the two languages.
  if (place.WhatJapanese.isEmpty() && place.HintJapanese.isEmpty()) return RuntimeErrorReport(error);
  QStringList where;
  if (!place.File.isEmpty()) where.append(place.File);
  if (place.Line > 0) where.append(QStringLiteral(u"%1 行目").arg(place.Line));
  if (place.Offset >= 0) where.append(QStringLiteral(u"オフセット %1").arg(place.Offset));
  QString line = where.join(QStringLiteral(u"、"));
  const QString& what = place.WhatJapanese.isEmpty() ? place.What : place.WhatJapanese;
  if (!what.isEmpty()) line += (line.isEmpty() ? QString() : QStringLiteral(u"：")) + what;
  QString report = RuntimeErrorReport(error.Number());
  if (!line.isEmpty()) report += QLatin1Char('\n') + line;
  const QString& hint = place.HintJapanese.isEmpty() ? place.Hint : place.HintJapanese;
  if (!hint.isEmpty()) report += QLatin1Char('\n') + hint;
  return report;
}

ErrorNumber FileErrorNumber(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
      return ErrorNumber::kFileNotFound;
    case ENOTDIR:
      return ErrorNumber::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return ErrorNumber::kPermissionDenied;
    // A used-up quota and a file beyond the size limit are reported as a full disk too. EDQUOT is
    // guarded because not every platform defines it.
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
      return ErrorNumber::kDiskFull;
    case EIO:
      return ErrorNumber::kDeviceIo;
    default:
      return ErrorNumber::kPathFileAccess;
  }
}

}  // namespace romaflux
