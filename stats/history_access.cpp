#include "stats/history_access.h"

#include "history/history.h"

namespace romaflux {

HistoryReader GameHistoryAccess::Reader() {
  // No file yet, or one that cannot be opened: no history to show.
  if (!history_.Open()) return {};
  return history_.Reader();
}

bool GameHistoryAccess::Writable() {
  return history_.Writable();
}

HistoryFailure GameHistoryAccess::Failure() {
  return history_.LastFailure();
}

bool GameHistoryAccess::MissesSessions() {
  return history_.MissesSessions();
}

bool GameHistoryAccess::Clear() {
  return history_.Clear();
}

}  // namespace romaflux
