// What the statistics window needs of the session history: the open
// database, whether it may be written, a note on what went wrong, and
// emptying it. GameHistoryAccess gives it the game's own History; the
// window's tests give it a history file of their own.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace romaflux {

class History;

class HistoryAccess {
 public:
  virtual ~HistoryAccess() = default;

  // The open history, or an invalid connection (QSqlDatabase()) when there
  // is none: no file yet, or one that could not be opened.
  virtual QSqlDatabase Connection() = 0;
  // Whether sessions are recorded into it and Clear may empty it.
  virtual bool Writable() = 0;
  // For the player: why the last session was not recorded, or why the
  // history is read only; empty when all is well.
  virtual QString FailureNote() = 0;
  // Removes every session with its rows; false, with the history unchanged,
  // when it could not.
  virtual bool Clear() = 0;
};

// The game's History (history/history.h), opened on first use.
class GameHistoryAccess final : public HistoryAccess {
 public:
  explicit GameHistoryAccess(History& history) : history_(history) {}

  QSqlDatabase Connection() override;
  bool Writable() override;
  QString FailureNote() override;
  bool Clear() override;

 private:
  History& history_;
};

}  // namespace romaflux
