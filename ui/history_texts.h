// The history's failures and notices in the player's words (Japanese): the
// statistics window's note and the boxes the game shows for the history.
#pragma once

#include <QString>

#include "core/services.h"
#include "history/history_failure.h"

namespace romaflux {

// The note for a failure, its "not recorded" prefix once; empty for none.
QString HistoryFailureNote(const HistoryFailure& failure);

struct HistoryBox {
  QString Text;
  MsgIcon Icon = MsgIcon::Information;
};
HistoryBox HistoryNoticeBox(const HistoryNotice& notice);

}  // namespace romaflux
