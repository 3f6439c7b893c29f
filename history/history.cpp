#include "history/history.h"

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>

#include "core/files.h"
#include "core/services.h"
#include "core/session_log.h"
#include "history/history_reader.h"
#include "history/history_schema.h"

namespace romaflux {

namespace {

// SQLite's result codes that say the file is not a sound database.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

// The files SQLite keeps beside a database; they go wherever it goes.
constexpr const char* kCompanions[] = {"", "-journal", "-wal", "-shm"};

// A lock held by another copy of the game is waited for this long at most.
constexpr const char* kBusyTimeout = "QSQLITE_BUSY_TIMEOUT=1000";

bool IsDamage(const QSqlError& error) {
  // The primary code is the low byte of an extended one.
  const int code = error.nativeErrorCode().toInt() & 0xff;
  return code == kSqliteCorrupt || code == kSqliteNotADatabase;
}

// A null QString is bound as NULL, which the NOT NULL columns refuse.
QString Text(const QString& text) {
  return text.isNull() ? QStringLiteral("") : text;
}

QString Reason(const QSqlError& error) {
  const QString text = error.databaseText();
  return text.isEmpty() ? error.text() : text;
}

enum class FileKind { kEmpty, kOurs, kNewer, kNewerUnreadable, kForeign, kDamaged, kUnavailable };

struct Examined {
  FileKind Kind = FileKind::kUnavailable;
  QSqlError Error;
};

Examined Failed(const QSqlQuery& query) {
  return {IsDamage(query.lastError()) ? FileKind::kDamaged : FileKind::kUnavailable,
          query.lastError()};
}

// The first answer of a one-row statement, or nullopt with the query failed.
std::optional<QVariant> Single(QSqlQuery& query, const char* statement) {
  if (!query.exec(QString::fromLatin1(statement)) || !query.next()) return std::nullopt;
  return query.value(0);
}

// Every column of every table, so that a file that lacks one is found out
// before a recording fails on it.
QString ColumnsProbe(const HistoryTable& table) {
  return QStringLiteral("SELECT %1 FROM %2 LIMIT 0")
      .arg(ColumnNames(table).join(QStringLiteral(", ")), QLatin1String(table.Name));
}

// The whole file read through once: damage anywhere in it shows.
Examined CheckPages(QSqlDatabase& db) {
  QSqlQuery query(db);
  const std::optional<QVariant> check = Single(query, "PRAGMA quick_check");
  if (!check) return Failed(query);
  if (check->toString() != QLatin1String("ok")) return {FileKind::kDamaged, {}};
  return {FileKind::kOurs, {}};
}

// What the file is, from its header and schema; checkPages reads it all.
Examined Examine(QSqlDatabase& db, bool checkPages) {
  QSqlQuery query(db);
  const std::optional<QVariant> version = Single(query, "PRAGMA user_version");
  if (!version) return Failed(query);
  const std::optional<QVariant> objects = Single(query, "SELECT count(*) FROM sqlite_master");
  if (!objects) return Failed(query);
  // An empty file: a first creation that did not get to commit its tables.
  if (version->toInt() == 0 && objects->toInt() == 0) return {FileKind::kEmpty, {}};
  bool listed = true;
  for (const HistoryTable* table : {&SessionsTable(), &KeyStatsTable(), &KanaStatsTable()}) {
    if (query.exec(ColumnsProbe(*table))) continue;
    if (IsDamage(query.lastError())) return Failed(query);
    // "no such table" and "no such column" are plain errors; a lock is not.
    if (query.lastError().nativeErrorCode().toInt() != 1) return Failed(query);
    listed = false;
  }
  if (version->toInt() > kHistorySchemaVersion) {
    return {listed ? FileKind::kNewer : FileKind::kNewerUnreadable, {}};
  }
  if (version->toInt() != kHistorySchemaVersion || !listed) return {FileKind::kForeign, {}};
  return checkPages ? CheckPages(db) : Examined{FileKind::kOurs, {}};
}

}  // namespace

History::History(Services& services, QString folder)
    : services_(services),
      folder_(std::move(folder)),
      connection_(
          QStringLiteral("romaflux-history-%1").arg(reinterpret_cast<quintptr>(this), 0, 16)) {}

History::~History() {
  Disconnect();
}

QString History::FilePath() const {
  return JoinPath(folder_, QString::fromLatin1(kHistoryFileName));
}

QSqlDatabase History::Database() const {
  return QSqlDatabase::database(connection_, false);
}

HistoryReader History::Reader() const {
  return Database().isOpen() ? HistoryReader(connection_) : HistoryReader();
}

bool History::Connect(const char* mode) {
  Disconnect();
  QSqlError error;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    // A URI, so that the mode says whether the file may be created.
    QUrl uri = QUrl::fromLocalFile(FilePath());
    uri.setQuery(QStringLiteral("mode=%1").arg(QLatin1String(mode)));
    db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QString::fromLatin1(kBusyTimeout) + QStringLiteral(";QSQLITE_OPEN_URI"));
    if (db.open()) return true;
    error = db.lastError();
  }
  failure_ = QStringLiteral(u"History.sqlite を開けません: ") + Reason(error);
  Disconnect();
  return false;
}

void History::Disconnect() {
  writable_ = false;
  if (!QSqlDatabase::contains(connection_)) return;
  {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(connection_);
}

void History::Fail(const QString& reason, bool toStderr) {
  failure_ = reason;
  if (!toStderr) return;
  std::fprintf(stderr, "Romaflux: %s\n", reason.toLocal8Bit().constData());
  std::fflush(stderr);
}

bool History::Open() {
  return OpenAs(Opening::kRead);
}

bool History::OpenAs(Opening opening) {
  if (Database().isOpen()) return true;
  const bool exists = QFile::exists(FilePath());
  if (!exists && opening == Opening::kRead) {
    failure_.clear();
    return false;
  }
  // Where nothing can be written, SQLite could not even make the shared
  // memory file that write-ahead reading needs; immutable reads the file
  // alone, which nobody can change there.
  const bool writable = !exists || MayWrite();
  if (!Connect(!exists ? "rwc" : writable ? "rw" : "ro&immutable=1")) return false;
  Examined examined;
  {
    // No handle may outlive Disconnect, or Qt keeps the connection.
    QSqlDatabase db = Database();
    // Reading the whole file costs time in proportion to it; the statistics
    // window only reads, so the check waits for the first recording.
    examined = Examine(db, opening == Opening::kWrite);
    checked_ = opening == Opening::kWrite;
  }
  switch (examined.Kind) {
    case FileKind::kOurs:
      writable_ = MayWrite();
      if (writable_) TuneForWriting();
      failure_.clear();
      return true;
    case FileKind::kEmpty:
      if (opening == Opening::kRead) {
        Disconnect();
        failure_.clear();
        return false;
      }
      return StartSchema();
    case FileKind::kNewer:
    case FileKind::kNewerUnreadable: {
      const bool readable = examined.Kind == FileKind::kNewer;
      Disconnect();
      if (!newerToldOnce_) {
        newerToldOnce_ = true;
        services_.MessageBox(
            readable ? QStringLiteral(u"成績の記録 History.sqlite は新しい版の Romaflux で"
                                      u"書かれています。この版では見るだけにして、"
                                      u"記録は書き込みません。")
                     : QStringLiteral(u"成績の記録 History.sqlite は新しい版の Romaflux で"
                                      u"書かれていて、この版では読めません。"
                                      u"記録は書き込みません。"),
            MsgButtons::Ok, MsgIcon::Information);
      }
      failure_ = QStringLiteral(u"History.sqlite は新しい版の記録なので書き込みません");
      // Opened read-only: nothing this game does can change it.
      return readable && Connect("ro");
    }
    case FileKind::kForeign:
    case FileKind::kDamaged:
      return SetAsideAndStartAnew();
    case FileKind::kUnavailable:
      break;
  }
  failure_ = QStringLiteral(u"History.sqlite を読めません: ") + Reason(examined.Error);
  Disconnect();
  return false;
}

bool History::SetAsideAndStartAnew() {
  Disconnect();
  const QString date = services_.CurrentUtc().date().toString(Qt::ISODate);
  const QString base = FilePath() + QStringLiteral(".damaged-") + date;
  // Never over an older damaged file: a rename over it would delete it.
  QString aside = base;
  for (int n = 2; QFile::exists(aside) || QFile::exists(aside + QStringLiteral("-journal")); ++n) {
    aside = base + QStringLiteral("-%1").arg(n);
  }
  for (const char* companion : kCompanions) {
    const QString from = FilePath() + QLatin1String(companion);
    if (!QFile::exists(from)) continue;
    // A journal left beside a new file would be played back into it.
    if (!QFile::rename(from, aside + QLatin1String(companion))) {
      Fail(QStringLiteral(u"壊れた History.sqlite の名前を変えられません"), true);
      return false;
    }
  }
  services_.MessageBox(QStringLiteral(u"成績の記録 History.sqlite は壊れているか、Romaflux の"
                                      u"記録ではないため、%1 という名前で残しました。"
                                      u"新しい記録を始めます。")
                           .arg(aside.section(QLatin1Char('/'), -1)),
                       MsgButtons::Ok, MsgIcon::Warning);
  return Connect("rwc") && StartSchema();
}

bool History::StartSchema() {
  QSqlError error;
  {
    QSqlDatabase db = Database();
    if (CreateHistorySchema(db)) {
      checked_ = true;
      writable_ = MayWrite();
      if (writable_) TuneForWriting();
      failure_.clear();
      return true;
    }
    error = db.lastError();
  }
  failure_ = QStringLiteral(u"History.sqlite を作れません: ") + Reason(error);
  Disconnect();
  return false;
}

void History::TuneForWriting() {
  // Write-ahead: a commit is one append to History.sqlite-wal, which a kill
  // at any moment leaves whole or ignored. Synced at each checkpoint only,
  // so a power cut may lose the last sessions but never the file.
  QSqlDatabase db = Database();
  QSqlQuery query(db);
  query.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
  query.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
}

bool History::MayWrite() const {
  // SQLite opens a file it cannot write read-only without a word; its
  // journal needs the folder.
  return QFileInfo(FilePath()).isWritable() && QFileInfo(folder_).isWritable();
}

bool History::Record(const SessionRecord& record) {
  const QString notRecorded = QStringLiteral(u"この回の成績は記録されませんでした: ");
  if (!OpenAs(Opening::kWrite)) {
    Fail(notRecorded + failure_, true);
    return false;
  }
  if (!writable_) {
    if (failure_.isEmpty()) {
      failure_ = QStringLiteral(u"History.sqlite かそのフォルダーに書き込めません");
    }
    Fail(notRecorded + failure_, true);
    return false;
  }
  if (!checked_) {
    Examined examined;
    {
      QSqlDatabase db = Database();
      examined = CheckPages(db);
    }
    checked_ = examined.Kind != FileKind::kUnavailable;
    if (examined.Kind == FileKind::kDamaged && !SetAsideAndStartAnew()) {
      Fail(notRecorded + failure_, true);
      return false;
    }
  }
  QSqlError error = WriteSession(record);
  // Damage found only now (quick_check reads no rows): the next history
  // takes the session.
  if (error.isValid() && IsDamage(error) && SetAsideAndStartAnew()) error = WriteSession(record);
  if (!error.isValid()) {
    failure_.clear();
    return true;
  }
  Fail(notRecorded + Reason(error), true);
  // Opened afresh next time: the lock or the disk may be free by then.
  Disconnect();
  return false;
}

namespace {

// Binds values by column name in the table's order and runs the insert; the
// columns not named take their defaults.
bool Insert(QSqlQuery& query, const HistoryTable& table,
            const std::vector<std::pair<const char*, QVariant>>& values) {
  QStringList names;
  for (const auto& [name, value] : values) names << QLatin1String(name);
  const QString statement = InsertStatement(table, names);
  if (query.lastQuery() != statement && !query.prepare(statement)) return false;
  for (const auto& [name, value] : values) query.addBindValue(value);
  return query.exec();
}

}  // namespace

QSqlError History::WriteSession(const SessionRecord& record) {
  QSqlDatabase db = Database();
  if (!db.transaction()) return db.lastError();
  QSqlQuery query(db);
  const auto failed = [&db, &query] {
    QSqlError error = query.lastError();
    db.rollback();
    return error;
  };
  if (!Insert(query, SessionsTable(),
              {{"started", record.Started.toUTC().toString(Qt::ISODate)},
               {"mode", record.Ranking ? QStringLiteral("ranking") : QStringLiteral("custom")},
               {"set_title", Text(record.SetTitle)},
               {"player", Text(record.Player)},
               {"score", static_cast<qlonglong>(record.Score)},
               {"typed", record.Typed},
               {"correct", record.Correct},
               {"max_combo", record.MaxCombo},
               {"seconds", record.Seconds},
               {"gave_up", record.GaveUp ? 1 : 0},
               {"any_spelling", record.AnySpelling ? 1 : 0},
               {"set_file", Text(record.SetFile)}})) {
    return failed();
  }
  const QVariant id = query.lastInsertId();
  for (const KeyStat& stat : record.Keys) {
    if (!Insert(query, KeyStatsTable(),
                {{"session_id", id},
                 {"key", Text(stat.Key)},
                 {"presses", stat.Presses},
                 {"misses", stat.Misses},
                 {"ms", static_cast<qlonglong>(stat.Ms)}})) {
      return failed();
    }
  }
  for (const KanaStat& stat : record.Kana) {
    if (!Insert(query, KanaStatsTable(),
                {{"session_id", id},
                 {"kana", Text(stat.Kana)},
                 {"typed", stat.Typed},
                 {"missed", stat.Missed},
                 {"ms", static_cast<qlonglong>(stat.Ms)}})) {
      return failed();
    }
  }
  if (!db.commit()) {
    QSqlError error = db.lastError();
    db.rollback();
    return error;
  }
  return {};
}

bool History::Clear() {
  if (!OpenAs(Opening::kRead)) return failure_.isEmpty();
  if (!writable_) {
    if (failure_.isEmpty()) {
      failure_ = QStringLiteral(u"History.sqlite かそのフォルダーに書き込めません");
    }
    return false;
  }
  QSqlDatabase db = Database();
  if (!db.transaction()) {
    Fail(QStringLiteral(u"記録を消せませんでした: ") + Reason(db.lastError()), true);
    return false;
  }
  QSqlQuery query(db);
  for (const char* table : {"kana_stats", "key_stats", "sessions"}) {
    if (!query.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)))) {
      const QSqlError error = query.lastError();
      db.rollback();
      Fail(QStringLiteral(u"記録を消せませんでした: ") + Reason(error), true);
      return false;
    }
  }
  if (!db.commit()) {
    const QSqlError error = db.lastError();
    db.rollback();
    Fail(QStringLiteral(u"記録を消せませんでした: ") + Reason(error), true);
    return false;
  }
  failure_.clear();
  return true;
}

}  // namespace romaflux
