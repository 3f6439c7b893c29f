// What the statistics window needs of the session history: the open
// database, whether it may be written, a note on what went wrong, and
// emptying it. The history itself implements it; until a history is
// recorded, ReadOnlyHistoryFile shows an existing History.sqlite.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace romaflux {

inline constexpr char16_t kHistoryFileName[] = u"History.sqlite";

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

// History.sqlite of a folder, opened read only on first use when it exists.
// Never writable: Clear refuses.
class ReadOnlyHistoryFile final : public HistoryAccess {
 public:
  explicit ReadOnlyHistoryFile(QString folder);
  ~ReadOnlyHistoryFile() override;
  ReadOnlyHistoryFile(const ReadOnlyHistoryFile&) = delete;
  ReadOnlyHistoryFile& operator=(const ReadOnlyHistoryFile&) = delete;

  QSqlDatabase Connection() override;
  bool Writable() override { return false; }
  QString FailureNote() override { return {}; }
  bool Clear() override { return false; }

 private:
  QString folder_;
  QString connectionName_;
};

}  // namespace romaflux
