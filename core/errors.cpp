#include "core/errors.h"

#include <cerrno>
#include <limits>

namespace romaflux {

namespace {

QString Description(int number) {
  switch (number) {
    case kErrOverflow:
      return QStringLiteral(u"オーバーフローしました。");
    case kErrTypeMismatch:
      return QStringLiteral(u"型が一致しません。");
    case kErrFileNotFound:
      return QStringLiteral(u"ファイルが見つかりません。");
    case kErrBadFileMode:
      return QStringLiteral(u"ファイル モードが不正です。");
    case kErrDeviceIo:
      return QStringLiteral(u"デバイス I/O エラーです。");
    case kErrDiskFull:
      return QStringLiteral(u"ディスクの空き容量が不足しています。");
    case kErrInputPastEnd:
      return QStringLiteral(u"ファイルにこれ以上データがありません。");
    case kErrPermissionDenied:
      return QStringLiteral(u"書き込みできません。");
    case kErrPathFileAccess:
      return QStringLiteral(u"パス名が無効です。");
    case kErrPathNotFound:
      return QStringLiteral(u"パスが見つかりません。");
    default:
      return QStringLiteral(u"アプリケーション定義またはオブジェクト定義のエラーです。");
  }
}

}  // namespace

QString RuntimeErrorReport(int number) {
  return QStringLiteral(u"実行時エラー '%1': %2").arg(number).arg(Description(number));
}

int FileErrorNumber(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
      return kErrFileNotFound;
    case ENOTDIR:
      return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return kErrPermissionDenied;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
      return kErrDiskFull;
    case EIO:
      return kErrDeviceIo;
    default:
      return kErrPathFileAccess;
  }
}

std::int16_t CheckedInt16(long long value) {
  if (value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max()) {
    throw RuntimeError(kErrOverflow);
  }
  return static_cast<std::int16_t>(value);
}

std::int32_t CheckedInt32(long long value) {
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    throw RuntimeError(kErrOverflow);
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace romaflux
