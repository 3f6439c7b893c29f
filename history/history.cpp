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
#include <QTemporaryDir>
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

// The largest -shm kept as it was found when a file is set aside.
constexpr qint64 kMostShmKept = 4 * 1024 * 1024;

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
  return Connect(mode, FilePath());
}

bool History::Connect(const char* mode, const QString& path) {
  Disconnect();
  QSqlError error;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    // A URI, so that the mode says whether the file may be created.
    QUrl uri = QUrl::fromLocalFile(path);
    uri.setQuery(QStringLiteral("mode=%1").arg(QLatin1String(mode)));
    db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QString::fromLatin1(kBusyTimeout) + QStringLiteral(";QSQLITE_OPEN_URI"));
    if (db.open()) return true;
    error = db.lastError();
  }
  failure_ = {HistoryProblem::kCannotOpen, false, Reason(error)};
  Disconnect();
  return false;
}

// Where nothing can be written, SQLite reads the file with its -wal in
// place when the -wal and -shm are there to be read; otherwise (no -shm, as
// a copy onto a read-only medium may leave it) a private copy is read.
bool History::ConnectReadOnly() {
  if (Connect("ro")) {
    QSqlDatabase db = Database();
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && query.next()) {
      return true;
    }
  }
  if (ConnectToCopy()) return true;
  // No room for a copy either: the file alone, without what its -wal holds.
  missesSessions_ = QFile::exists(FilePath() + QStringLiteral("-wal"));
  return Connect("ro&immutable=1");
}

bool History::ConnectToCopy() {
  copy_ = std::make_unique<QTemporaryDir>();
  if (!copy_->isValid()) {
    copy_.reset();
    return false;
  }
  const QString copied = copy_->filePath(QString::fromLatin1(kHistoryFileName));
  for (const char* companion : {"", "-wal"}) {
    const QString from = FilePath() + QLatin1String(companion);
    if (QFile::exists(from) && !QFile::copy(from, copied + QLatin1String(companion))) {
      Disconnect();
      copy_.reset();
      return false;
    }
  }
  // The copy is this game's own: SQLite may make its -shm there, and it is
  // never written back.
  return Connect("rw", copied);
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

QString HistoryFailure::Line() const {
  QString reason;
  switch (Problem) {
    case HistoryProblem::kNone:
      return {};
    case HistoryProblem::kCannotOpen:
      reason = QStringLiteral("History.sqlite could not be opened");
      break;
    case HistoryProblem::kCannotRead:
      reason = QStringLiteral("History.sqlite could not be read");
      break;
    case HistoryProblem::kCannotCreate:
      reason = QStringLiteral("History.sqlite could not be created");
      break;
    case HistoryProblem::kNewerVersion:
      reason = QStringLiteral("History.sqlite was written by a newer version and is not written");
      break;
    case HistoryProblem::kUnwritable:
      reason = QStringLiteral("History.sqlite or its folder cannot be written");
      break;
    case HistoryProblem::kCannotSetAside:
      reason = QStringLiteral("the damaged History.sqlite could not be renamed");
      break;
    case HistoryProblem::kNotWritten:
      reason = QStringLiteral("the session could not be written");
      break;
    case HistoryProblem::kCannotClear:
      reason = QStringLiteral("the history could not be cleared");
      break;
  }
  if (!Detail.isEmpty()) reason += QStringLiteral(": ") + Detail;
  return SessionLost ? QStringLiteral("this session was not recorded: ") + reason : reason;
}

void History::Fail(HistoryProblem problem, const QString& detail, bool toStderr) {
  failure_ = {problem, false, detail};
  if (!toStderr) return;
  std::fprintf(stderr, "Romaflux: %s\n", failure_.Line().toLocal8Bit().constData());
  std::fflush(stderr);
}

bool History::FailRecording(HistoryProblem problem, const QString& detail) {
  // The reason once, whatever failed before it: a note or a line never
  // repeats what the last one said. An opening that found nothing to write
  // into (an empty file where nothing can be written) is that.
  failure_ = {problem == HistoryProblem::kNone ? HistoryProblem::kUnwritable : problem, true,
              detail};
  std::fprintf(stderr, "Romaflux: %s\n", failure_.Line().toLocal8Bit().constData());
  std::fflush(stderr);
  return false;
}

void History::Tell(const HistoryNotice& notice) {
  if (listener_) listener_(notice);
}

bool History::Open() {
  return OpenAs(Opening::kRead);
}

bool History::OpenAs(Opening opening) {
  if (Database().isOpen()) return true;
  const bool exists = QFile::exists(FilePath());
  if (!exists && opening == Opening::kRead) {
    failure_ = {};
    return false;
  }
  if (exists && !shmFound_) {
    // Kept until the file is known sound; a -shm is 32 KiB for every 4,096
    // pages of its -wal, and a larger one than this is not kept.
    QFile shm(FilePath() + QStringLiteral("-shm"));
    if (shm.size() <= kMostShmKept && shm.open(QIODevice::ReadOnly)) shmFound_ = shm.readAll();
  }
  const bool writable = !exists || MayWrite();
  missesSessions_ = false;
  // A copy read while the folder could not be written gives way to the file.
  if (writable) copy_.reset();
  const bool connected = !exists ? Connect("rwc") : writable ? Connect("rw") : ConnectReadOnly();
  if (!connected) return false;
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
      writable_ = writable && !copy_ && MayWrite();
      if (writable_) TuneForWriting();
      if (checked_) shmFound_.reset();
      failure_ = {};
      return true;
    case FileKind::kEmpty:
      if (opening == Opening::kRead || !writable) {
        Disconnect();
        failure_ = {};
        return false;
      }
      return StartSchema();
    case FileKind::kNewer:
    case FileKind::kNewerUnreadable: {
      const bool readable = examined.Kind == FileKind::kNewer;
      Disconnect();
      if (!newerToldOnce_) {
        newerToldOnce_ = true;
        Tell({readable ? HistoryNoticeKind::kNewerReadOnly : HistoryNoticeKind::kNewerUnreadable,
              {}});
      }
      failure_ = {HistoryProblem::kNewerVersion, false, {}};
      // Opened read-only: nothing this game does can change it.
      if (!readable) return false;
      const HistoryFailure newer = failure_;
      if (!(writable ? Connect("ro") : ConnectReadOnly())) return false;
      failure_ = newer;
      return true;
    }
    case FileKind::kForeign:
    case FileKind::kDamaged:
      if (writable) return SetAsideAndStartAnew();
      // Where it cannot be renamed it stays as it is, unread.
      failure_ = {HistoryProblem::kCannotRead, false,
                  QStringLiteral("damaged, or not a Romaflux history")};
      Disconnect();
      return false;
    case FileKind::kUnavailable:
      break;
  }
  failure_ = {HistoryProblem::kCannotRead, false, Reason(examined.Error)};
  Disconnect();
  return false;
}

bool History::SetAsideAndStartAnew() {
  {
    // Closing the last connection to a file in write-ahead mode checkpoints
    // its -wal into it and deletes the -wal. A read-only connection held
    // open meanwhile makes the game's own not the last, and closing the
    // read-only one last writes nothing.
    const QString keeper = connection_ + QStringLiteral("-keeper");
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), keeper);
      QUrl uri = QUrl::fromLocalFile(FilePath());
      uri.setQuery(QStringLiteral("mode=ro"));
      db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
      db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
      if (db.open()) QSqlQuery(db).exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
      Disconnect();
      db.close();
    }
    QSqlDatabase::removeDatabase(keeper);
  }
  const QString date = services_.CurrentUtc().date().toString(Qt::ISODate);
  const QString base = FilePath() + QStringLiteral(".damaged-") + date;
  // Never over an older damaged file: a rename over it would delete it.
  const auto taken = [](const QString& name) {
    for (const char* companion : kCompanions) {
      if (QFile::exists(name + QLatin1String(companion))) return true;
    }
    return false;
  };
  QString aside = base;
  for (int n = 2; taken(aside); ++n) aside = base + QStringLiteral("-%1").arg(n);
  for (const char* companion : kCompanions) {
    const QString from = FilePath() + QLatin1String(companion);
    const QString to = aside + QLatin1String(companion);
    const bool shm = QLatin1String(companion) == QLatin1String("-shm");
    if (shm && shmFound_) {
      // The -shm as it was found, not as SQLite rebuilt it on opening.
      QFile kept(to);
      const bool written = kept.open(QIODevice::WriteOnly | QIODevice::NewOnly) &&
                           kept.write(*shmFound_) == shmFound_->size() && kept.flush();
      kept.close();
      if (written) {
        QFile::remove(from);
        continue;
      }
      QFile::remove(to);
    }
    if (!QFile::exists(from)) continue;
    // A journal or -wal left beside a new file would be played back into it.
    if (!QFile::rename(from, to)) {
      Fail(HistoryProblem::kCannotSetAside, {}, true);
      return false;
    }
  }
  shmFound_.reset();
  Tell({HistoryNoticeKind::kSetAside, aside.section(QLatin1Char('/'), -1)});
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
      failure_ = {};
      return true;
    }
    error = db.lastError();
  }
  failure_ = {HistoryProblem::kCannotCreate, false, Reason(error)};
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
  if (!OpenAs(Opening::kWrite)) return FailRecording(failure_.Problem, failure_.Detail);
  if (!writable_) {
    return FailRecording(
        failure_.None() ? HistoryProblem::kUnwritable : failure_.Problem, failure_.Detail);
  }
  if (!checked_) {
    Examined examined;
    {
      QSqlDatabase db = Database();
      examined = CheckPages(db);
    }
    checked_ = examined.Kind != FileKind::kUnavailable;
    if (examined.Kind == FileKind::kDamaged && !SetAsideAndStartAnew()) {
      return FailRecording(failure_.Problem, failure_.Detail);
    }
    if (examined.Kind == FileKind::kOurs) shmFound_.reset();
  }
  QSqlError error = WriteSession(record);
  // Damage found only now (quick_check reads no rows): the next history
  // takes the session.
  if (error.isValid() && IsDamage(error) && SetAsideAndStartAnew()) error = WriteSession(record);
  if (!error.isValid()) {
    failure_ = {};
    return true;
  }
  FailRecording(HistoryProblem::kNotWritten, Reason(error));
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
  if (!OpenAs(Opening::kRead)) return failure_.None();
  if (!writable_) {
    if (failure_.None()) failure_ = {HistoryProblem::kUnwritable, false, {}};
    return false;
  }
  QSqlDatabase db = Database();
  if (!db.transaction()) {
    Fail(HistoryProblem::kCannotClear, Reason(db.lastError()), true);
    return false;
  }
  QSqlQuery query(db);
  for (const char* table : {"kana_stats", "key_stats", "sessions"}) {
    if (!query.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)))) {
      const QSqlError error = query.lastError();
      db.rollback();
      Fail(HistoryProblem::kCannotClear, Reason(error), true);
      return false;
    }
  }
  if (!db.commit()) {
    const QSqlError error = db.lastError();
    db.rollback();
    Fail(HistoryProblem::kCannotClear, Reason(error), true);
    return false;
  }
  failure_ = {};
  return true;
}

}  // namespace romaflux
