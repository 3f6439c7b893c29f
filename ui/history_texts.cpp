/*
 * Turns the history's failure and notice values into Japanese text, as a one-line note or as a
 * message box's text and icon. Both functions depend on their argument alone and show nothing
 * themselves.
 */
#include "ui/history_texts.h"

namespace romaflux {

// Built from the inside out: the reason for the problem, then the detail, then the prefix for a
// lost session. kNone returns at once, so its Detail and SessionLost are ignored.
QString HistoryFailureNote(const HistoryFailure& failure) {
  QString reason;
  switch (failure.Problem) {
    case HistoryProblem::kNone:
      return {};
    case HistoryProblem::kCannotOpen:
      reason = QStringLiteral(u"History.sqlite を開けません");
      break;
    case HistoryProblem::kCannotRead:
      reason = QStringLiteral(u"History.sqlite を読めません");
      break;
    case HistoryProblem::kCannotCreate:
      reason = QStringLiteral(u"History.sqlite を作れません");
      break;
    case HistoryProblem::kNewerVersion:
      reason = QStringLiteral(u"History.sqlite は新しい版の記録なので書き込みません");
      break;
    case HistoryProblem::kUnwritable:
      reason = QStringLiteral(u"History.sqlite かそのフォルダーに書き込めません");
      break;
    case HistoryProblem::kCannotSetAside:
      reason = QStringLiteral(u"壊れた History.sqlite の名前を変えられません");
      break;
    case HistoryProblem::kNotWritten:
      reason = QStringLiteral(u"History.sqlite に書き込めません");
      break;
    case HistoryProblem::kCannotClear:
      reason = QStringLiteral(u"記録を消せませんでした");
      break;
  }
  // SQLite's own words stay as they are: they name the cause exactly.
  if (!failure.Detail.isEmpty()) reason += QStringLiteral(": ") + failure.Detail;
  // With kCannotRead, the detail "disk I/O error" and SessionLost set, the note reads
  // "この回の成績は記録されませんでした: History.sqlite を読めません: disk I/O error".
  return failure.SessionLost ? QStringLiteral(u"この回の成績は記録されませんでした: ") + reason
                             : reason;
}

// Only kSetAside warns, as the player's file got a new name, which AsideName puts in place of %1.
HistoryBox HistoryNoticeBox(const HistoryNotice& notice) {
  switch (notice.Kind) {
    case HistoryNoticeKind::kSetAside:
      return {QStringLiteral(u"成績の記録 History.sqlite は壊れているか、Romaflux の"
                             u"記録ではないため、%1 という名前で残しました。"
                             u"新しい記録を始めます。")
                  .arg(notice.AsideName),
              MsgIcon::Warning};
    case HistoryNoticeKind::kNewerReadOnly:
      return {QStringLiteral(u"成績の記録 History.sqlite は新しい版の Romaflux で"
                             u"書かれています。この版では見るだけにして、"
                             u"記録は書き込みません。"),
              MsgIcon::Information};
    case HistoryNoticeKind::kNewerUnreadable:
      return {QStringLiteral(u"成績の記録 History.sqlite は新しい版の Romaflux で"
                             u"書かれていて、この版では読めません。"
                             u"記録は書き込みません。"),
              MsgIcon::Information};
  }
  // Reached only by a kind without a case above; the box then has no text and the default
  // Information icon.
  return {};
}

}  // namespace romaflux
