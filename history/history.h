// The session history, History.sqlite in the data folder, opened on first
// use only: when a session is recorded or the statistics window asks.
//
// Faults never end the game and never lose a file:
// - a damaged file, or a file of that name that is not a Romaflux history, is
//   renamed aside (History.sqlite.damaged-YYYY-MM-DD, with -2, -3... when
//   that name is taken), its -wal and -shm beside it byte for byte as they
//   were found (nothing is checkpointed into a file judged damaged), a new
//   history is started, and one notice says so;
// - a history of a newer schema version is opened read-only when its
//   columns can be read (one notice; it is never written);
// - a folder that cannot be written: the history is read with its -wal
//   (from a private copy when SQLite cannot read it in place), never written;
// - an unwritable folder or file, a full disk, or a lock held by another copy
//   of the game past one second: the session is not recorded, one English
//   line goes to stderr, and LastFailure() keeps the reason, typed, for the
//   statistics window.
// The history shows no box: notices go to the listener that ui/ sets.
// Each session is written in one transaction, in write-ahead mode
// (History.sqlite-wal and -shm beside it while it is open), so a kill at any
// moment leaves it whole or absent.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QString>

#include "history/history_failure.h"
#include "history/history_reader.h"

class QTemporaryDir;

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

  // Why the last recording or opening failed, or why the history is only
  // read; None() when the last one succeeded.
  const HistoryFailure& LastFailure() const { return failure_; }

  // Whether what is shown may lack sessions: a -wal that could not be read.
  bool MissesSessions() const { return missesSessions_; }

  // Told once per notice, when it happens; without a listener nobody is told.
  void SetNoticeListener(std::function<void(const HistoryNotice&)> listener) {
    listener_ = std::move(listener);
  }

  // Writes one finished session, creating the file when there is none. False
  // when it was not recorded (see above).
  bool Record(const SessionRecord& record);

  // Empties the history in one transaction. False, with nothing removed, when
  // it cannot be written.
  bool Clear();

 private:
  enum class Opening { kRead, kWrite };
  bool OpenAs(Opening opening);
  // mode is SQLite's URI mode (ro, rw or rwc), with any further parameters;
  // path is the file's, or a private copy's.
  bool Connect(const char* mode, const QString& path);
  bool Connect(const char* mode);
  bool ConnectReadOnly();
  bool ConnectToCopy();
  void Disconnect();
  bool SetAsideAndStartAnew();
  bool StartSchema();
  bool MayWrite() const;
  void TuneForWriting();
  QSqlError WriteSession(const SessionRecord& record);
  void Fail(HistoryProblem problem, const QString& detail, bool toStderr);
  bool FailRecording(HistoryProblem problem, const QString& detail);
  void Tell(const HistoryNotice& notice);
  QString FilePath() const;
  QSqlDatabase Database() const;

  Services& services_;
  QString folder_;
  QString connection_;
  bool writable_ = false;
  bool newerToldOnce_ = false;
  bool checked_ = false;  // the open file was read through whole
  bool missesSessions_ = false;
  // The -shm as it was before this game first opened the file: SQLite
  // rebuilds it on opening, and a file set aside keeps the one it had.
  std::optional<QByteArray> shmFound_;
  std::unique_ptr<QTemporaryDir> copy_;  // a read-only folder's history, copied

  HistoryFailure failure_;
  std::function<void(const HistoryNotice&)> listener_;
};

}  // namespace romaflux
