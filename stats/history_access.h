// What the statistics window needs of the session history: a reader of the
// open history, whether it may be written, a note on what went wrong, and
// emptying it. GameHistoryAccess gives it the game's own History; the
// window's tests give it a history file of their own.
#pragma once

#include <QString>

#include "history/history_failure.h"
#include "history/history_reader.h"

namespace romaflux {

class History;

class HistoryAccess {
 public:
  virtual ~HistoryAccess() = default;

  // A reader of the open history, or of nothing (IsOpen() false) when there
  // is none: no file yet, or one that could not be opened.
  virtual HistoryReader Reader() = 0;
  // Whether sessions are recorded into it and Clear may empty it.
  virtual bool Writable() = 0;
  // Why the last session was not recorded, or why the history is read
  // only; None() when all is well.
  virtual HistoryFailure Failure() = 0;
  // Whether the history read may lack sessions that the file holds.
  virtual bool MissesSessions() = 0;
  // Removes every session with its rows; false, with the history unchanged,
  // when it could not.
  virtual bool Clear() = 0;
};

// The game's History (history/history.h), opened on first use.
class GameHistoryAccess final : public HistoryAccess {
 public:
  explicit GameHistoryAccess(History& history) : history_(history) {}

  HistoryReader Reader() override;
  bool Writable() override;
  HistoryFailure Failure() override;
  bool MissesSessions() override;
  bool Clear() override;

 private:
  History& history_;
};

}  // namespace romaflux
