// A real History.sqlite for tests and benchmarks: made with the game's
// schema in a folder, with rows added through bound parameters, and a
// writable HistoryAccess over it.
#pragma once

#include <cstdint>

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include "stats/history_access.h"

namespace romaflux::testing {

struct SessionRow {
  QString Started = QStringLiteral("2026-12-20T10:00:00Z");
  QString Mode = QStringLiteral("custom");
  QString SetTitle = QStringLiteral("Words");
  QString Player;
  std::int64_t Score = 0;
  std::int64_t Typed = 0;
  std::int64_t Correct = 0;
  std::int64_t MaxCombo = 0;
  double Seconds = 120;
  bool GaveUp = false;
  bool AnySpelling = false;
  QString SetFile;
};

class HistoryFile {
 public:
  // Creates folder/History.sqlite with the schema; throws when it cannot.
  explicit HistoryFile(const QString& folder);
  ~HistoryFile();
  HistoryFile(const HistoryFile&) = delete;
  HistoryFile& operator=(const HistoryFile&) = delete;

  // The connection, for tests that write or change the file by SQL.
  QSqlDatabase Db() const;
  // The game's reader of it, as the history hands it out.
  HistoryReader Reader() const { return HistoryReader(connection_); }
  QString Path() const { return path_; }

  // Each returns the new session's id; throws when a statement fails.
  std::int64_t AddSession(const SessionRow& row);
  void AddKey(std::int64_t session, const QString& key, std::int64_t presses, std::int64_t misses,
              std::int64_t ms = 0);
  void AddKana(std::int64_t session, const QString& kana, std::int64_t typed, std::int64_t missed,
               std::int64_t ms);
  // Runs one statement with positional values.
  void Exec(const QString& sql, const QVariantList& values = {});

  bool Begin();
  bool Commit();
  // Closes the connection (so another may open the file); nothing works after.
  void Close();

 private:
  QString path_;
  QString connection_;
};

// Adds count sessions as a player's months of practice would leave them,
// from a fixed seed: five set titles, a session a few hours after the last,
// about 300 keys each with a row for each of 22 wanted keys and 55 kana.
void AddPracticeSessions(HistoryFile& file, int count);

// The history as the game would hand it to the statistics window: writable,
// with a note that a test sets, and Clear emptying every table.
class WritableHistory final : public HistoryAccess {
 public:
  explicit WritableHistory(HistoryFile& file) : file_(file) {}
  HistoryReader Reader() override { return present_ ? file_.Reader() : HistoryReader(); }
  bool Writable() override { return writable_; }
  HistoryFailure Failure() override { return failure_; }
  bool MissesSessions() override { return missesSessions_; }
  bool Clear() override;

  void SetPresent(bool present) { present_ = present; }
  void SetWritable(bool writable) { writable_ = writable; }
  void SetFailure(const HistoryFailure& failure) { failure_ = failure; }
  void SetMissesSessions(bool misses) { missesSessions_ = misses; }
  int Clears() const { return clears_; }

 private:
  HistoryFile& file_;
  bool present_ = true;
  bool writable_ = true;
  HistoryFailure failure_;
  bool missesSessions_ = false;
  int clears_ = 0;
};

}  // namespace romaflux::testing
