// The session history, History.sqlite in the data folder, opened on first
// use only: when a session is recorded or the statistics window asks.
//
// Faults never end the game and never lose a file:
// - a damaged file, or a file of that name that is not a Romaflux history, is
//   renamed aside (History.sqlite.damaged-YYYY-MM-DD, with -2, -3... when
//   that name is taken; its journal goes with it), a new history is started,
//   and one message box says so;
// - a history of a newer schema version is opened read-only when its listed
//   columns can be read (one message box; it is never written);
// - an unwritable folder or file, a full disk, or a lock held by another copy
//   of the game past one second: the session is not recorded, one line goes
//   to stderr, and LastFailure() keeps the reason for the statistics window.
// Each session is written in one transaction, in write-ahead mode
// (History.sqlite-wal and -shm beside it while it is open), so a kill at any
// moment leaves it whole or absent.
#pragma once

#include <QString>

#include "history/history_reader.h"

class QSqlDatabase;
class QSqlError;

namespace romaflux {

class Services;
struct SessionRecord;

inline constexpr const char* kHistoryFileName = "History.sqlite";

class History {
 public:
  // Opens nothing yet. folder is the data folder.
  History(Services& services, QString folder);
  ~History();
  History(const History&) = delete;
  History& operator=(const History&) = delete;

  // Opens the history for reading if it is not open yet. False when there is
  // none to read: no file yet (LastFailure() empty), or it could not be
  // opened (LastFailure() says why). Creates nothing.
  bool Open();

  // The reader of the open history, or one of nothing when Open() has not
  // succeeded. Ask for it at each use: a failed recording closes the
  // connection, to open it afresh the next time.
  HistoryReader Reader() const;

  // Whether this game may write the open history (false for a newer
  // version's, and before it is open).
  bool Writable() const { return writable_; }

  // Why the last recording or opening failed, for the player; empty when
  // the last one succeeded.
  const QString& LastFailure() const { return failure_; }

  // Writes one finished session, creating the file when there is none. False
  // when it was not recorded (see above).
  bool Record(const SessionRecord& record);

  // Empties the history in one transaction. False, with nothing removed, when
  // it cannot be written.
  bool Clear();

 private:
  enum class Opening { kRead, kWrite };
  bool OpenAs(Opening opening);
  // mode is SQLite's URI mode (ro, rw or rwc), with any further parameters.
  bool Connect(const char* mode);
  void Disconnect();
  bool SetAsideAndStartAnew();
  bool StartSchema();
  bool MayWrite() const;
  void TuneForWriting();
  QSqlError WriteSession(const SessionRecord& record);
  void Fail(const QString& reason, bool toStderr);
  QString FilePath() const;
  QSqlDatabase Database() const;

  Services& services_;
  QString folder_;
  QString connection_;
  bool writable_ = false;
  bool newerToldOnce_ = false;
  bool checked_ = false;  // the open file was read through whole

  QString failure_;
};

}  // namespace romaflux
