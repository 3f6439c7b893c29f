// The history on real SQLite files: the rows a session becomes, clearing,
// and a table of faults (damaged files, other files of that name, a newer
// version, locks, read-only folders, a full disk).
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include "core/session_log.h"
#include "history/history.h"
#include "history/history_schema.h"
#include "tests/support/history_checks.h"
#include "tests/support/scratch_mount.h"
#include "tests/support/scripted_services.h"
#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

// Records practice sessions through a History on real files and then checks the result from
// outside, by a second SQLite connection or by the file's raw bytes, as well as through the
// history's own reader. The plain tests look at the stored rows, at clearing and at odd folder
// names. The fault tests first bring a file or folder into a bad state, then record, and compare
// bytes, notices and the failure state. Most of them share one table of cases and one loop. The
// state must be prepared and its bytes read before the History under test is used, or the
// comparison proves nothing.
const QString kFile = QString::fromLatin1(kHistoryFileName);
// The day in this name is fixed, so the tests that look for it hold only if the history does not
// take the date from the machine's clock.
const QString kAside = QStringLiteral("History.sqlite.damaged-2026-12-20");

// A connection of its own to the file at path, as a player's tool or a
// second copy of the game would hold; closed and removed with it.
class Connection {
 public:
  // Qt keeps connections in a registry by name, and adding a name twice replaces the first. The
  // counter gives "other-1", "other-2" and so on, so a short-lived connection can exist beside a
  // locker.
  explicit Connection(const QString& path) : name_(QStringLiteral("other-%1").arg(++count_)) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(path);
    // Success here says little about the file: SQLite reads its header only when a statement first
    // needs it, so a file that is no database can still open.
    opened_ = db.open();
  }
  // The handle lives in a block of its own, because removeDatabase must not run while a
  // QSqlDatabase for that name exists. Closing also rolls back a transaction still open, which is
  // how a locker gives up its lock.
  ~Connection() {
    { QSqlDatabase::database(name_, false).close(); }
    QSqlDatabase::removeDatabase(name_);
  }
  // A failed statement is reported without ending the test, so the caller carries on with its next
  // statement.
  bool Exec(const QString& statement) {
    QSqlQuery query(QSqlDatabase::database(name_, false));
    const bool done = opened_ && query.exec(statement);
    EXPECT_TRUE(done) << statement.toStdString() << ": " << query.lastError().text().toStdString();
    return done;
  }
  // The rows of a statement, columns joined by "|", rows by "\n".
  std::string Rows(const QString& statement) {
    QSqlQuery query(QSqlDatabase::database(name_, false));
    // The error comes back as text in place of rows, so a comparison fails with SQLite's own
    // message in its output.
    if (!query.exec(statement)) return "error: " + query.lastError().text().toStdString();
    QStringList rows;
    while (query.next()) {
      QStringList columns;
      // A NULL column turns into empty text, so it cannot be told from an empty string here.
      for (int i = 0; i < query.record().count(); ++i) columns << query.value(i).toString();
      rows << columns.join(u'|');
    }
    return rows.join(u'\n').toStdString();
  }

 private:
  static inline int count_ = 0;
  QString name_;
  bool opened_ = false;
};

// The notices a history gives, in order, as the game's boxes would show them.
struct Told {
  // The listener keeps a pointer to this object, so a Told must stay where it was made. It is
  // attached before the first Open or Record, so no notice is missed.
  explicit Told(History& history) {
    history.SetNoticeListener([this](const HistoryNotice& notice) { notices.push_back(notice); });
  }
  std::vector<HistoryNotice> notices;
};

// The temporary connection closes when the statement ends, so no lock or handle of it outlasts the
// call. The count is text, and a failure gives "error: ..." instead.
std::string SessionCount(const QString& path) {
  return Connection(path).Rows(QStringLiteral("SELECT count(*) FROM sessions"));
}

std::string ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<none>";
  return file.readAll().toStdString();
}

// Records sessions 0 to count-1 into folder through a history of its own.
void RecordSessions(const QString& folder, unsigned count) {
  // The history is gone when this returns, so callers can damage, copy or alter the file
  // afterwards. A failed assertion leaves only this function; the caller has to look for it.
  testing::ScriptedServices services;
  History history(services, folder);
  Told told(history);
  for (unsigned i = 0; i < count; ++i) ASSERT_TRUE(history.Record(testing::SampleRecord(i)));
}

// Two sessions are stored from one record, changed in between. Text with quotes, a line break and
// SQL in it must come back exactly as it went in, which it would not if it were pasted into the
// statement.
TEST(History, ASessionBecomesItsRowsWithEveryTextBound) {
  testing::TempFolder folder;
  testing::ScriptedServices services;
  SessionRecord record;
  record.Started = QDateTime(QDate(2026, 12, 20), QTime(9, 30, 5), Qt::UTC);
  record.Ranking = false;
  record.SetTitle = QStringLiteral("It's, \"quoted\"\nx'); DROP TABLE sessions; --");
  record.SetFile = QStringLiteral(u"ことば.RXW");
  record.Score = -6;
  record.Typed = 3;
  record.Correct = 2;
  record.MaxCombo = 1;
  record.Seconds = 45.5;
  record.GaveUp = true;
  record.AnySpelling = true;
  record.Keys = {{QStringLiteral("'"), 2, 1, 200}, {QStringLiteral("s"), 1, 0, 100}};
  record.Kana = {{QStringLiteral(u"しゃ"), 1, 1, 300}};
  {
    // The block ends the history before the checks, so they read what is left in the file after it
    // has closed.
    History history(services, folder.Path());
    Told told(history);
    ASSERT_TRUE(history.Record(record));
    EXPECT_TRUE(history.LastFailure().None());
    record.Player = QStringLiteral(u"たなか");
    record.Ranking = true;
    // The second session has no keys but keeps its kana. The queries below therefore find key rows
    // for session 1 only, and one kana row for each of the sessions 1 and 2.
    record.Keys.clear();
    ASSERT_TRUE(history.Record(record));
    EXPECT_TRUE(told.notices.empty());
  }
  Connection db(folder.File(kFile));
  // The first row has an empty player, seen as "||", and the mode "custom"; the second has the
  // name and "ranking". The one arg() call fills %1 in both rows.
  EXPECT_EQ(db.Rows(QStringLiteral(
                "SELECT id, started, mode, set_title, set_file, player, score, typed, correct,"
                " max_combo, seconds, gave_up, any_spelling FROM sessions ORDER BY id")),
            QStringLiteral(u"1|2026-12-20T09:30:05Z|custom|%1|ことば.RXW||-6|3|2|1|45.5|1|1\n"
                           u"2|2026-12-20T09:30:05Z|ranking|%1|ことば.RXW|たなか|-6|3|2|1|45.5|1|1")
                .arg(record.SetTitle)
                .toStdString());
  EXPECT_EQ(db.Rows(QStringLiteral("SELECT session_id, key, presses, misses, ms FROM key_stats"
                                   " ORDER BY session_id, key")),
            "1|'|2|1|200\n1|s|1|0|100");
  EXPECT_EQ(db.Rows(QStringLiteral("SELECT session_id, kana, typed, missed, ms FROM kana_stats"
                                   " ORDER BY session_id")),
            QStringLiteral(u"1|しゃ|1|1|300\n2|しゃ|1|1|300").toStdString());
  EXPECT_EQ(db.Rows(QStringLiteral("PRAGMA user_version")), std::to_string(kHistorySchemaVersion));
  EXPECT_TRUE(services.Asked().empty()) << "the history shows no box itself";
}

TEST(History, NothingIsCreatedUntilASessionIsRecordedAndClearEmptiesItAll) {
  testing::TempFolder folder;
  testing::ScriptedServices services;
  History history(services, folder.Path());
  Told told(history);
  // With no file, Open returns false but leaves no failure behind: callers must read LastFailure
  // to tell an absent history from a broken one.
  EXPECT_FALSE(history.Open());
  EXPECT_TRUE(history.LastFailure().None());
  EXPECT_FALSE(history.Reader().IsOpen());
  EXPECT_FALSE(folder.Exists(kFile));
  EXPECT_TRUE(history.Clear()) << "an absent history is already empty";
  EXPECT_FALSE(folder.Exists(kFile));

  ASSERT_TRUE(history.Record(testing::SampleRecord(1)));
  ASSERT_TRUE(history.Record(testing::SampleRecord(2)));
  ASSERT_TRUE(history.Open());
  EXPECT_TRUE(history.Writable());
  // The two sample records give 52 key rows together, so Clear has rows to remove from a table
  // other than sessions.
  EXPECT_EQ(Connection(folder.File(kFile)).Rows(QStringLiteral("SELECT count(*) FROM key_stats")),
            "52");

  // The history stays open while other connections count the rows, so the zeros show that the
  // deletion was committed and not merely seen by its own connection.
  EXPECT_TRUE(history.Clear());
  for (const char* table : {"sessions", "key_stats", "kana_stats"}) {
    EXPECT_EQ(Connection(folder.File(kFile))
                  .Rows(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))),
              "0")
        << table;
  }
  EXPECT_TRUE(testing::HistoryProblems(folder.File(kFile)).empty());
}

// The file is named to SQLite as a URI: characters that mean something
// there must still name the data folder itself.
TEST(History, TheFileGoesIntoAFolderWhateverItsName) {
  testing::TempFolder temp;
  // Unescaped in a URI, "#" and "?" would end the path and "%20" would be read as a space. The
  // second name looks like the start of a URI itself.
  for (const QString& name : {QStringLiteral(u"成績 #1?a=b&c%20d"), QStringLiteral("file:x")}) {
    SCOPED_TRACE(name.toStdString());
    const QString folder = temp.File(name);
    ASSERT_TRUE(QDir().mkpath(folder));
    testing::ScriptedServices services;
    {
      History history(services, folder);
      Told told(history);
      ASSERT_TRUE(history.Record(testing::SampleRecord(1)));
    }
    EXPECT_EQ(SessionCount(folder + QStringLiteral("/") + kFile), "1");
    // The list must hold the history alone, so closing it may leave no -wal, -shm or -journal file
    // behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{kFile});
  }
  // A path cut short at a special character would have put a file here, beside the folders instead
  // of inside one.
  EXPECT_EQ(QDir(temp.Path()).entryList(QDir::Files), QStringList{});
}

// ---------------------------------------------------------------------------
// Faults

struct Place {
  QString folder;
  // Members are destroyed in reverse order, so the locker closes its file before the mount that
  // may hold it goes away.
  std::unique_ptr<testing::ScratchMount> mount;
  // Held while the session is recorded, then dropped.
  std::unique_ptr<Connection> locker;
  QString File(const QString& name) const { return folder + QLatin1Char('/') + name; }
};

// An existing file is opened and altered, not replaced, which the newer-version cases use to raise
// the version of a recorded history.
void MakeDatabase(const QString& path, std::initializer_list<const char*> statements) {
  Connection db(path);
  for (const char* statement : statements) db.Exec(QString::fromLatin1(statement));
}

// Overwrites the bytes from offset on with garbage, or cuts the file there.
void Spoil(const QString& path, qint64 offset, qint64 length, bool cut) {
  QFile file(path);
  // ReadWrite keeps the present contents; WriteOnly would empty the file before anything could be
  // spoiled.
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // When cutting, offset is the new size and length is not used.
  if (cut) {
    ASSERT_TRUE(file.resize(offset));
    return;
  }
  ASSERT_TRUE(file.seek(offset));
  file.write(QByteArray(static_cast<int>(length), '\xA5'));
}

struct Fault {
  const char* name;
  bool scratch;  // needs a small file system of its own
  std::function<void(Place&)> prepare;
  // What the single Record call must return. LastFailure must agree with it.
  bool recorded;
  // Notices expected in total, counted after the recording and again after the later Open.
  int messages;
  const char* aside;  // the name the old file went to, if it moved
  // Read through Open() once the lock is gone; "" when there is no file,
  // null when it has no sessions table.
  const char* sessionsAfter;
  bool readableAfter;
};

// Files that cannot serve as a history are moved aside, and the session goes into a new file. A
// newer version, a lock, a read-only folder or a full disk leaves the old file alone and the
// session unrecorded. So "1" in sessionsAfter means the new session in the first group and the old
// one in the second.
const Fault kFaults[] = {
    {"an empty file is a history not yet begun", false,
     [](Place& p) { QFile(p.File(kFile)).open(QIODevice::WriteOnly); }, true, 0, nullptr, "1",
     true},
    {"a file that is not a database", false,
     [](Place& p) {
       QFile file(p.File(kFile));
       ASSERT_TRUE(file.open(QIODevice::WriteOnly));
       // The line is 25 bytes long, so this makes 5000 bytes with no SQLite header at their start.
       for (int i = 0; i < 200; ++i) file.write("my notes, not a database\n");
     },
     true, 1, "History.sqlite.damaged-2026-12-20", "1", true},
    {"damaged pages", false,
     [](Place& p) {
       RecordSessions(p.folder, 5);
       // Bytes 4096 to 12287 are overwritten. The SQLite header in the first 100 bytes stays
       // intact, so the file still passes for a database until its pages are read.
       Spoil(p.File(kFile), 4096, 8192, false);
     },
     true, 1, "History.sqlite.damaged-2026-12-20", "1", true},
    {"a cut file", false,
     [](Place& p) {
       RecordSessions(p.folder, 20);
       // The header survives in the first half, but pages it counts on are gone.
       Spoil(p.File(kFile), QFile(p.File(kFile)).size() / 2, 0, true);
     },
     true, 1, "History.sqlite.damaged-2026-12-20", "1", true},
    {"another program's database", false,
     [](Place& p) {
       // A sound database, but without the history's tables. It must be moved with its contents,
       // not filled with the game's tables.
       MakeDatabase(p.File(kFile), {"CREATE TABLE notes(x)", "INSERT INTO notes VALUES (1)"});
     },
     true, 1, "History.sqlite.damaged-2026-12-20", "1", true},
    // Every column is checked: a file of this version that lacks one would
    // pass a check of some and then fail every recording.
    {"a history of this version without one of its columns", false,
     [](Place& p) {
       // The column left out is set_file; the other two tables have all the columns the history's
       // queries name.
       MakeDatabase(p.File(kFile),
                    {"CREATE TABLE sessions(id INTEGER PRIMARY KEY, started TEXT, mode TEXT,"
                     " set_title TEXT, player TEXT, score INTEGER, typed INTEGER, correct INTEGER,"
                     " max_combo INTEGER, seconds REAL, gave_up INTEGER, any_spelling INTEGER)",
                     "CREATE TABLE key_stats(session_id, key, presses, misses, ms)",
                     "CREATE TABLE kana_stats(session_id, kana, typed, missed, ms)",
                     "INSERT INTO sessions(id) VALUES (1)", "PRAGMA user_version = 1"});
     },
     true, 1, "History.sqlite.damaged-2026-12-20", "1", true},
    {"a damaged file whose new name is taken", false,
     [](Place& p) {
       // This file takes the first choice of name, so the damaged one must go to the same name
       // with "-2" added. The loop checks later that this text is still there.
       QFile older(p.File(kAside));
       ASSERT_TRUE(older.open(QIODevice::WriteOnly));
       older.write("set aside earlier today");
       QFile file(p.File(kFile));
       ASSERT_TRUE(file.open(QIODevice::WriteOnly));
       file.write(QByteArray(5000, 'x'));
     },
     true, 1, "History.sqlite.damaged-2026-12-20-2", "1", true},
    {"a newer version's history is read, never written", false,
     [](Place& p) {
       RecordSessions(p.folder, 1);
       // The added column does not hinder reading, since the columns this version knows are still
       // there.
       MakeDatabase(p.File(kFile),
                    {"PRAGMA user_version = 2", "ALTER TABLE sessions ADD x INTEGER"});
     },
     false, 1, nullptr, "1", true},
    {"a newer version's history that this one cannot read", false,
     [](Place& p) {
       // There is no sessions table to read, so Open must fail too. The null count makes the loop
       // skip both checks on sessions.
       MakeDatabase(p.File(kFile), {"CREATE TABLE journeys(x)", "PRAGMA user_version = 9"});
     },
     false, 1, nullptr, nullptr, false},
    {"a second copy writing", false,
     [](Place& p) {
       RecordSessions(p.folder, 1);
       p.locker = std::make_unique<Connection>(p.File(kFile));
       // IMMEDIATE takes the write lock at once. The deletion after it is not committed, so
       // dropping the locker undoes it.
       p.locker->Exec(QStringLiteral("BEGIN IMMEDIATE"));
       p.locker->Exec(QStringLiteral("DELETE FROM kana_stats"));
     },
     false, 0, nullptr, "1", true},
    {"a second copy holding the file exclusively", false,
     [](Place& p) {
       RecordSessions(p.folder, 1);
       p.locker = std::make_unique<Connection>(p.File(kFile));
       p.locker->Exec(QStringLiteral("BEGIN EXCLUSIVE"));
     },
     false, 0, nullptr, "1", true},
    {"a read-only folder with a history", true,
     [](Place& p) {
       // The session has to be recorded before the folder turns read-only. The full-disk case
       // needs the same order.
       RecordSessions(p.folder, 1);
       p.mount->MakeReadOnly();
     },
     false, 0, nullptr, "1", true},
    {"a read-only folder without one", true, [](Place& p) { p.mount->MakeReadOnly(); }, false, 0,
     nullptr, "", false},
    {"a full disk", true,
     [](Place& p) {
       RecordSessions(p.folder, 1);
       p.mount->Fill(QStringLiteral("filler"));
     },
     false, 0, nullptr, "1", true},
};

TEST(HistoryFaults, NothingIsLostAndTheGameGoesOn) {
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    Place place;
    testing::TempFolder temp;
    place.folder = temp.Path();
    if (fault.scratch) {
      place.mount = std::make_unique<testing::ScratchMount>(512 * 1024);
      if (!place.mount->Available()) {
        std::printf("skipped (%s): %s\n", fault.name, place.mount->Reason().c_str());
        // Only this case is left out; GTEST_SKIP would end the whole table.
        continue;
      }
      place.folder = place.mount->Path();
    }
    fault.prepare(place);
    // An assertion inside prepare returns only from that lambda, so the loop must ask for the
    // failure here before it goes on with a half-made case.
    if (::testing::Test::HasFatalFailure()) return;
    // Taken after the damage and before a History exists, so these are the exact bytes that must
    // be kept, in place or under the new name.
    const std::string before = ReadBytes(place.File(kFile));

    testing::ScriptedServices services;
    History history(services, place.folder);
    Told told(history);
    ::testing::internal::CaptureStderr();
    const bool recorded = history.Record(testing::SampleRecord(7));
    const std::string errors = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(recorded, fault.recorded);
    EXPECT_EQ(history.LastFailure().None(), fault.recorded);
    // A failed recording writes exactly one line to stderr. A successful one writes none, even
    // when a file was set aside on the way.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), recorded ? 0 : 1) << errors;
    EXPECT_EQ(told.notices.size(), static_cast<std::size_t>(fault.messages));
    if (fault.aside != nullptr) {
      EXPECT_EQ(ReadBytes(place.File(QString::fromLatin1(fault.aside))), before)
          << "the old file is kept whole under its new name";
      // SQLite would take a journal left under this name as belonging to the new file and could
      // play old pages back into it.
      EXPECT_FALSE(QFile::exists(place.File(kFile + QStringLiteral("-journal"))));
    } else if (!recorded) {
      EXPECT_EQ(ReadBytes(place.File(kFile)), before) << "a session not recorded changes nothing";
    }
    if (fault.name == std::string("a damaged file whose new name is taken")) {
      EXPECT_EQ(ReadBytes(place.File(kAside)), "set aside earlier today");
    }

    place.locker.reset();
    // Frees the room in the full-disk case. Elsewhere there is no such file, and remove just
    // returns false.
    if (place.mount) QFile::remove(place.File(QStringLiteral("filler")));
    // Read as the statistics window would, which works in a read-only
    // folder too.
    EXPECT_EQ(history.Open(), fault.readableAfter);
    if (fault.readableAfter) {
      const HistoryAnswer<std::vector<std::int64_t>> ids =
          history.Reader().SessionIds(SessionChoice::AllSets());
      ASSERT_TRUE(ids.Readable()) << ids.Failure.toStdString();
      // The count is compared as text, so every case with readableAfter set must give
      // sessionsAfter a value and not null.
      EXPECT_EQ(std::to_string(ids.Value->size()), fault.sessionsAfter);
    } else if (fault.sessionsAfter != nullptr && std::string(fault.sessionsAfter).empty()) {
      EXPECT_FALSE(QFile::exists(place.File(kFile)));
    }
    EXPECT_EQ(told.notices.size(), static_cast<std::size_t>(fault.messages))
        << "one message, however often the history is opened";
  }
}

TEST(HistoryFaults, ANewerVersionIsNeverWrittenAndSaysSoOnce) {
  testing::TempFolder folder;
  RecordSessions(folder.Path(), 1);
  // Only the version number changes. The tables are the ones this version made, so the refusal to
  // write can come from the number alone.
  MakeDatabase(folder.File(kFile), {"PRAGMA user_version = 2"});
  const std::string before = ReadBytes(folder.File(kFile));
  testing::ScriptedServices services;
  History history(services, folder.Path());
  Told told(history);
  ASSERT_TRUE(history.Open());
  EXPECT_FALSE(history.Writable());
  // Open succeeded and still left a failure: reading works, while the reason for not writing stays
  // on record.
  EXPECT_FALSE(history.LastFailure().None());
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(history.Record(testing::SampleRecord(3)));
  EXPECT_FALSE(history.Clear());
  ::testing::internal::GetCapturedStderr();
  // Read as it is.
  EXPECT_EQ(history.Reader().SessionIds(SessionChoice::AllSets()).Value->size(), 1u);
  // One notice covers the Open, the refused Record and the refused Clear together.
  EXPECT_EQ(told.notices.size(), 1u);
  EXPECT_EQ(ReadBytes(folder.File(kFile)), before);
}

// The statistics window reads without reading every page; the first
// recording after it does, and sets the damaged file aside then.
TEST(HistoryFaults, DamageUnseenByReadingIsFoundByTheNextRecording) {
  testing::TempFolder folder;
  RecordSessions(folder.Path(), 5);
  Spoil(folder.File(kFile), 4096, 8192, false);
  const std::string before = ReadBytes(folder.File(kFile));
  testing::ScriptedServices services;
  History history(services, folder.Path());
  Told told(history);
  ASSERT_TRUE(history.Open());
  EXPECT_TRUE(told.notices.empty());
  EXPECT_TRUE(history.Record(testing::SampleRecord(9)));
  EXPECT_EQ(told.notices.size(), 1u);
  EXPECT_EQ(ReadBytes(folder.File(kAside)), before);
  // Only the session just recorded is in the new file; the five old ones went with the file set
  // aside.
  EXPECT_EQ(SessionCount(folder.File(kFile)), "1");
}

// A read-only folder whose -wal SQLite cannot read in place (no -shm) and no
// room for a private copy: the file alone is read, and the history says that
// sessions may be missing, so the window never shows a part as the whole.
TEST(HistoryFaults, AReadOnlyHistoryThatCannotBeReadWholeSaysSo) {
  testing::ScratchMount disk(1024 * 1024);
  if (!disk.Available()) GTEST_SKIP() << disk.Reason();
  testing::TempFolder made;
  RecordSessions(made.Path(), 3);
  {
    Connection db(made.File(kFile));
    // Without automatic checkpoints the next row stays in the -wal and is not moved into the main
    // file. The main file then holds 3 sessions, and the two together 4.
    db.Exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    db.Exec(QStringLiteral("INSERT INTO sessions(set_title) VALUES ('in the wal')"));
    // Copied while open, as a kill leaves them, but without the -shm.
    for (const char* companion : {"", "-wal"}) {
      // The copy must be made before db closes, because closing the last connection moves the -wal
      // into the main file and deletes it.
      ASSERT_TRUE(QFile::copy(made.File(kFile + QLatin1String(companion)),
                              disk.File(kFile + QLatin1String(companion))));
    }
  }
  disk.MakeReadOnly();
  testing::ScriptedServices services;
  {
    History history(services, disk.Path());
    ASSERT_TRUE(history.Open());
    EXPECT_FALSE(history.MissesSessions());
    EXPECT_EQ(history.Reader().SessionIds(SessionChoice::AllSets()).Value->size(), 4u)
        << "read whole from a private copy";
  }
  // A null value means the variable was not set, which the end of the test must restore
  // differently from one set to empty text.
  const QByteArray tmp = qgetenv("TMPDIR");
  // Temporary files go where nothing can be written either.
  qputenv("TMPDIR", disk.Path().toLocal8Bit());
  {
    History history(services, disk.Path());
    ASSERT_TRUE(history.Open());
    EXPECT_TRUE(history.MissesSessions());
    // The row in the -wal is out of reach, so 3 of the 4 sessions are seen, and MissesSessions is
    // what tells a caller so.
    EXPECT_EQ(history.Reader().SessionIds(SessionChoice::AllSets()).Value->size(), 3u);
    EXPECT_FALSE(history.Writable());
  }
  // The environment belongs to the whole process, so tests that run later would otherwise get the
  // unwritable folder for their temporary files.
  if (tmp.isNull()) {
    qunsetenv("TMPDIR");
  } else {
    qputenv("TMPDIR", tmp);
  }
}

TEST(HistoryFaults, ARecordingThatFailedIsMadeOnceTheFaultIsGone) {
  testing::ScratchMount disk(512 * 1024);
  if (!disk.Available()) GTEST_SKIP() << disk.Reason();
  RecordSessions(disk.Path(), 1);
  testing::ScriptedServices services;
  // One History object lives through the fault and its end, so the second recording also shows
  // that it recovers without being made anew.
  History history(services, disk.Path());
  Told told(history);
  disk.Fill(QStringLiteral("filler"));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(history.Record(testing::SampleRecord(4)));
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(history.LastFailure().None());
  QFile::remove(disk.File(QStringLiteral("filler")));
  EXPECT_TRUE(history.Record(testing::SampleRecord(5)));
  EXPECT_TRUE(history.LastFailure().None());
  // One session from before the fault and one from after it. The recording that failed is not kept
  // and added later.
  EXPECT_EQ(SessionCount(disk.File(kFile)), "2");
  EXPECT_TRUE(testing::HistoryProblems(disk.File(kFile)).empty());
}

}  // namespace
}  // namespace romaflux
