// Damaged, hostile and unwritable data folders run through the game's own
// windows (offscreen): each row prepares a folder, plays sessions and opens
// the statistics window as a player would, and names what the player sees
// (boxes, stderr, the window's figures and notes) and what is on disk
// afterwards. A fault of another part of the game is one more row: its
// prepare, its act when playing and opening the statistics is not it, and
// what it shows and leaves.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidget>

#include "core/game_state.h"
#include "core/startup.h"
#include "tests/support/history_file.h"
#include "tests/support/scratch_mount.h"
#include "tests/support/scripted_services.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/window_fixture.h"
#include "ui/game_windows.h"
#include "ui/operation.h"
#include "ui/option_key.h"
#include "ui/sel_mode.h"
#include "ui/stats_window.h"

namespace romaflux {
namespace {

constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
const QString kHistory = QStringLiteral("History.sqlite");
const QString kAside = QStringLiteral("History.sqlite.damaged-2026-12-20");

// The data folder of one row, on a small file system of its own when the
// row needs one (to make it read-only).
struct Folder {
  testing::TempFolder temp;
  std::unique_ptr<testing::ScratchMount> mount;
  QString Path() const { return mount ? mount->Path() : temp.Path(); }
  QString File(const QString& name) const { return Path() + QLatin1Char('/') + name; }
  QByteArray Bytes(const QString& name) const {
    QFile file(File(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
  }
  // Hash of every file, to show that nothing changed.
  std::map<QString, QByteArray> Hashes() const {
    std::map<QString, QByteArray> hashes;
    for (const QString& name : QDir(Path()).entryList(QDir::Files)) {
      hashes[name] = QCryptographicHash::hash(Bytes(name), QCryptographicHash::Sha1);
    }
    return hashes;
  }
};

using Hashes = std::map<QString, QByteArray>;

// A database written in write-ahead mode with nothing checkpointed, copied
// into folder while it is open: the files as a kill leaves them.
void LeaveAsAKillWould(const QString& made, const Folder& folder,
                       const std::function<void(QSqlDatabase&)>& write) {
  const QString name = QStringLiteral("as-killed");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(made);
    ASSERT_TRUE(db.open());
    write(db);
    for (const char* companion : {"", "-wal", "-shm"}) {
      ASSERT_TRUE(QFile::copy(made + QLatin1String(companion),
                              folder.File(kHistory + QLatin1String(companion))))
          << companion;
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
}

void Exec(QSqlDatabase& db, const QString& sql) {
  QSqlQuery query(db);
  EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
}

// What the player sees; an empty text is not looked at.
struct Sees {
  std::vector<QString> boxes{};  // the starts of the boxes, in order, the game's own finish boxes aside
  QString sessions{};            // 記録の回数
  QString keys{};                // 打鍵数
  QString time{};                // 練習時間
  QString note{};                // the history note holds this
  QString rowsNote{};            // the key and kana note holds this
  int weakest = -1;            // entries of 苦手なかな; -1: not looked at
  int stderrLines = 0;
  QString eachStderrLine{};      // every stderr line holds this exactly once
};

struct Fault {
  const char* name = "";
  bool scratch = false;  // on a small file system of its own
  std::function<void(Folder&)> prepare{};
  int played = 0;         // custom sessions played before the statistics window opens
  bool readOnly = false;  // the folder is made read-only after prepare
  Sees sees{};
  // What is on disk afterwards; before holds each file's hash after prepare.
  std::function<void(const Folder&, const Hashes& before)> onDisk{};
  // A further act in the open statistics window, with its own checks.
  std::function<void(StatsWindow&, const Folder&)> inWindow{};
  // An act in the mode selection window once the game has started, before
  // the sessions are played.
  std::function<void(SelMode&)> beforePlay{};
};

// A row is named by its name in test output.
void PrintTo(const Fault& fault, std::ostream* out) {
  *out << fault.name;
}

QString SetOf(const QString& title, const QString& word, const QString& keys) {
  return testing::CrLfLines({title, QString(), QStringLiteral("2"), QStringLiteral("1"), word, keys,
                             QStringLiteral("2"), word, keys});
}

std::int64_t Sessions(const QString& path) {
  const QString name = QStringLiteral("count");
  std::int64_t count = -1;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    if (db.open()) {
      QSqlQuery query(db);
      if (query.exec(QStringLiteral("SELECT count(*) FROM sessions")) && query.next()) {
        count = query.value(0).toLongLong();
      }
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return count;
}

void ForeignWithWal(Folder& folder) {
  testing::TempFolder made;
  LeaveAsAKillWould(made.File(kHistory), folder, [](QSqlDatabase& db) {
    Exec(db, QStringLiteral("PRAGMA journal_mode = WAL"));
    Exec(db, QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    Exec(db, QStringLiteral("CREATE TABLE notes(x)"));
    for (int i = 0; i < 50; ++i) {
      Exec(db, QStringLiteral("INSERT INTO notes VALUES ('%1')").arg(QString(4000, u'n')));
    }
  });
}

void DamagedOwnWithWal(Folder& folder) {
  testing::TempFolder made;
  {
    testing::HistoryFile file(made.Path());
    testing::AddPracticeSessions(file, 20);
  }
  LeaveAsAKillWould(made.File(kHistory), folder, [](QSqlDatabase& db) {
    Exec(db, QStringLiteral("PRAGMA journal_mode = WAL"));
    Exec(db, QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    Exec(db, QStringLiteral("INSERT INTO sessions(set_title) VALUES ('in the wal')"));
  });
  // Pages past the schema spoiled: the check finds it at the first recording.
  QFile file(folder.File(kHistory));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.seek(8192));
  file.write(QByteArray(16384, '\xA5'));
}

// 57 sessions, the last 7 of them still in the -wal.
void SessionsInTheWal(Folder& folder) {
  testing::TempFolder made;
  {
    testing::HistoryFile file(made.Path());
    testing::AddPracticeSessions(file, 50);
  }
  LeaveAsAKillWould(made.File(kHistory), folder, [](QSqlDatabase& db) {
    Exec(db, QStringLiteral("PRAGMA journal_mode = WAL"));
    Exec(db, QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    for (int i = 0; i < 7; ++i) {
      Exec(db, QStringLiteral("INSERT INTO sessions(set_title, typed, correct, seconds)"
                              " VALUES ('wal', 100, 90, 60)"));
    }
  });
}

void Newer(Folder& folder) {
  testing::HistoryFile file(folder.Path());
  file.AddSession({});
  file.Exec(QStringLiteral("PRAGMA user_version = 2"));
}

void KeyPastAnyCount(Folder& folder) {
  testing::HistoryFile file(folder.Path());
  testing::SessionRow row;
  row.Typed = 300;
  row.Correct = 290;
  const std::int64_t first = file.AddSession(row);
  const std::int64_t second = file.AddSession(row);
  file.AddKey(first, QStringLiteral("k"), kMost, 0);
  file.AddKey(second, QStringLiteral("k"), 30, 3);
  const QStringList kana = QStringLiteral(u"あ い う え お か き").split(u' ');
  for (const QString& unit : kana) file.AddKana(second, unit, 25, 2, 5000);
}

void OutOfRange(Folder& folder) {
  testing::HistoryFile file(folder.Path());
  testing::SessionRow huge;
  huge.Typed = kMost;
  file.AddSession(huge);
  file.AddSession(huge);
  testing::SessionRow endless;
  endless.Typed = 100;
  endless.Seconds = 1e308;
  file.AddSession(endless);
  testing::SessionRow plain;
  plain.Typed = 250;
  plain.Correct = 200;
  plain.Seconds = 90;
  file.AddSession(plain);
}

// Set aside byte for byte, its -wal and -shm beside it; nothing written
// into it; the session in a new history.
void KeptAsideByteForByte(const Folder& folder, const Hashes& before) {
  const Hashes after = folder.Hashes();
  for (const char* companion : {"", "-wal", "-shm"}) {
    const QString name = kHistory + QLatin1String(companion);
    ASSERT_TRUE(before.count(name)) << companion;
    ASSERT_TRUE(after.count(kAside + QLatin1String(companion))) << companion;
    EXPECT_EQ(after.at(kAside + QLatin1String(companion)), before.at(name)) << companion;
  }
  EXPECT_EQ(Sessions(folder.File(kHistory)), 1);
}

void NothingChanged(const Folder& folder, const Hashes& before) {
  EXPECT_EQ(folder.Hashes(), before);
}

// Every session of the file and its -wal, read only; the drill cannot be
// written there, and its line says so.
const Sees kAllOfTheWalReadOnly = {.sessions = QStringLiteral(u"57回"),
                                   .note = QStringLiteral(u"この記録は読み取り専用です"),
                                   .stderrLines = 1};

void HostileTitles(Folder& folder) {
  testing::HistoryFile file(folder.Path());
  testing::SessionRow row;
  row.SetTitle = QStringLiteral("=cmd|' /C calc'!A0");
  file.AddSession(row);
  row.SetTitle = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
  file.AddSession(row);
}

// The files an earlier run leaves: key settings, ranking, settings with the
// return option on.
void EarlierRunsFiles(Folder& folder) {
  const std::map<QString, QByteArray> files = {
      {QStringLiteral("Keys.RXC"), QByteArray(2, '\xFF') + QByteArray(42, '\0')},
      {QStringLiteral("RX1.LK"), QByteArray("old\r\n 10 \r\n 2 \r\n")},
      {QStringLiteral("RX2.LK"), QByteArray("No Entry\r\n 0 \r\n 0 \r\n")},
      {QStringLiteral("RX3.LK"), QByteArray("No Entry\r\n 0 \r\n 0 \r\n")},
      {QStringLiteral("Romaflux.ini"), QByteArray("AnySpelling=0\r\nReturnToSelMode=1\r\n")},
  };
  for (const auto& [name, bytes] : files) {
    QFile file(folder.File(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
}

const Fault kFaults[] = {
    {.name = "a foreign database with its -wal, as a kill leaves it",
     .prepare = ForeignWithWal,
     .played = 1,
     .sees = {.boxes = {QStringLiteral(u"成績の記録 History.sqlite は壊れているか、Romaflux の"
                                       u"記録ではないため、History.sqlite.damaged-2026-12-20 "
                                       u"という名前で残しました。")},
              .sessions = QStringLiteral(u"1回")},
     .onDisk = KeptAsideByteForByte},
    {.name = "a damaged history with its -wal",
     .prepare = DamagedOwnWithWal,
     .played = 1,
     .sees = {.boxes = {QStringLiteral(u"成績の記録 History.sqlite は壊れているか")},
              .sessions = QStringLiteral(u"1回")},
     .onDisk = KeptAsideByteForByte},
    {.name = "a read-only folder whose history holds sessions in its -wal",
     .scratch = true,
     .prepare = SessionsInTheWal,
     .readOnly = true,
     .sees = kAllOfTheWalReadOnly,
     .onDisk = NothingChanged},
    {.name = "a read-only folder whose history has a -wal and no -shm",
     .scratch = true,
     .prepare =
         [](Folder& folder) {
           SessionsInTheWal(folder);
           // As a copy onto a read-only medium may leave it: SQLite cannot read
           // the -wal in place, so the game reads a private copy.
           QFile::remove(folder.File(kHistory + QStringLiteral("-shm")));
         },
     .readOnly = true,
     .sees = kAllOfTheWalReadOnly,
     .onDisk = NothingChanged},
    {.name = "a newer version's history, four sessions played",
     .prepare = Newer,
     .played = 4,
     .sees = {.boxes = {QStringLiteral(u"成績の記録 History.sqlite は新しい版の Romaflux で")},
              .sessions = QStringLiteral(u"1回"),
              .note = QStringLiteral(u"この回の成績は記録されませんでした: History.sqlite は"
                                     u"新しい版の記録なので書き込みません"),
              .stderrLines = 4,
              .eachStderrLine = QStringLiteral("this session was not recorded")},
     .onDisk = [](const Folder& folder, const Hashes& before) {
       EXPECT_EQ(folder.Hashes().at(kHistory), before.at(kHistory));
     }},
    {.name = "a key row past any count beside a sound one",
     .prepare = KeyPastAnyCount,
     .sees = {.sessions = QStringLiteral(u"2回"),
              .keys = QStringLiteral("600"),
              .rowsNote = QStringLiteral(u"キーとかなの記録に読めないものが 1 件あり"),
              .weakest = 7},
     .onDisk = [](const Folder& folder, const Hashes&) {
       EXPECT_EQ(Sessions(folder.File(kHistory)), 2);
     }},
    {.name = "keys typed and seconds out of range",
     .prepare = OutOfRange,
     .sees = {.sessions = QStringLiteral(u"1回"),
              .keys = QStringLiteral("250"),
              .time = QStringLiteral(u"1分30秒"),
              .note = QStringLiteral(u"読めない記録が 3 回分あり、それを除いて表示しています。")},
     .onDisk = [](const Folder& folder, const Hashes&) {
       EXPECT_EQ(Sessions(folder.File(kHistory)), 4);
     }},
    {.name = "titles a spreadsheet would run, exported",
     .prepare = HostileTitles,
     .sees = {.sessions = QStringLiteral(u"2回")},
     .onDisk =
         [](const Folder& folder, const Hashes&) {
           const QByteArray csv = folder.Bytes(QStringLiteral("out.csv"));
           EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
           EXPECT_TRUE(csv.contains(",'=cmd|' /C calc'!A0,")) << csv.toStdString();
           EXPECT_TRUE(csv.contains(",a\\0b,")) << csv.toStdString();
           EXPECT_FALSE(csv.contains('\0'));
         },
     .inWindow =
         [](StatsWindow& window, const Folder& folder) {
           window.SetSavePathAsker([&folder](QWidget&, const QString&) {
             return folder.File(QStringLiteral("out.csv"));
           });
           testing::Find<QPushButton>(window, QStringLiteral("ExportCsv"))->click();
         }},
    // The game's own files, as an earlier run leaves them, in a folder that
    // cannot be written: the game starts, plays, reads them and writes none.
    {.name = "a read-only data folder holding an earlier run's files",
     .scratch = true,
     .prepare = EarlierRunsFiles,
     .played = 1,
     .readOnly = true,
     .sees = {.boxes = {QStringLiteral(u"データフォルダ ")},
              .stderrLines = 1,
              .eachStderrLine = QStringLiteral("cannot be written: this run saves no")},
     .onDisk = NothingChanged},
    // A full disk under a ticked box: said once, the game goes on.
    {.name = "a full disk while a box of the mode selection window is ticked",
     .scratch = true,
     .prepare =
         [](Folder& folder) {
           EarlierRunsFiles(folder);
           folder.mount->Fill(QStringLiteral("filler"));
         },
     .played = 1,
     // One line for the settings however many boxes, one for the session.
     .sees = {.boxes = {QStringLiteral(u"設定を保存できませんでした。")}, .stderrLines = 2},
     .onDisk =
         [](const Folder& folder, const Hashes& before) {
           for (const char* name : {"Romaflux.ini", "RX1.LK", "Keys.RXC"}) {
             EXPECT_EQ(folder.Hashes().at(QString::fromLatin1(name)),
                       before.at(QString::fromLatin1(name)))
                 << name;
           }
         },
     .beforePlay =
         [](SelMode& window) {
           for (const char* box : {"ShowReading", "ShowMistakes"}) {
             testing::Find<QCheckBox>(window, QString::fromLatin1(box))->click();
           }
         }},
};

// The game over one data folder: its windows, services and program folder.
struct GameRun {
  testing::TempFolder program;
  testing::ScriptedServices services;
  GameState game;
  std::unique_ptr<GameWindows> windows;

  explicit GameRun(const QString& data) {
    services.SetProgramFolder(program.Path());
    services.SetDataFolder(data);
    EXPECT_TRUE(QFile::copy(QStringLiteral(ROMAFLUX_DATA_DIR "/Words"),
                            program.File(QStringLiteral("Words"))));
    program.WriteCp932(
        "fu.RXW", SetOf(QStringLiteral(u"ふの問題"), QStringLiteral(u"ふ"), QStringLiteral("hu")));
    windows = std::make_unique<GameWindows>(game, services);
  }
  ~GameRun() {
    for (QWidget* widget : QApplication::topLevelWidgets()) widget->hide();
    windows.reset();
  }

  SelMode& Sel() { return windows->ModeSelection(); }

  // One custom session of fu.RXW typed to the end, back to the mode selection.
  void PlayOne() {
    testing::Find<QRadioButton>(Sel(), QStringLiteral("ModeC"))->click();
    auto* list = testing::Find<QListWidget>(Sel(), QStringLiteral("QFileList"));
    const auto found = list->findItems(QStringLiteral("fu.RXW"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    list->setCurrentItem(found[0]);
    QTimer::singleShot(0, [&] {
      testing::Find<QPushButton>(windows->KeySettings(), QStringLiteral("CloseOption"))->click();
    });
    testing::Find<QPushButton>(Sel(), QStringLiteral("OKButton"))->click();
    services.Answer(MsgAnswer::No);  // "再戦しますか？": back to the mode selection
    Operation& play = windows->Play();
    auto& countDown = testing::Scripted(play.Engine().CountDown());
    while (countDown.Fire()) {
    }
    for (int i = 0; i < 3; ++i) {
      const QString keys = game.CurrentQuestion.Keys;
      for (const QChar key : keys) play.RemoteInput(key.unicode());
    }
    auto& tick = testing::Scripted(play.Engine().GameTimer());
    while (tick.IsRunning()) {
      services.Advance(60);
      tick.Fire();
    }
    QCoreApplication::processEvents();
  }
};

struct HistoryFaultRun : testing::WindowTest, ::testing::WithParamInterface<Fault> {};

TEST_P(HistoryFaultRun, ShowsWhatItShouldAndKeepsWhatTheFolderHolds) {
  const Fault& fault = GetParam();
  SCOPED_TRACE(fault.name);
  {
    Folder folder;
    if (fault.scratch) {
      folder.mount = std::make_unique<testing::ScratchMount>(4 * 1024 * 1024);
      if (!folder.mount->Available()) GTEST_SKIP() << folder.mount->Reason();
    }
    fault.prepare(folder);
    if (HasFatalFailure()) return;
    const std::map<QString, QByteArray> before = folder.Hashes();
    if (fault.readOnly) folder.mount->MakeReadOnly();
    auto run = std::make_unique<GameRun>(folder.Path());

    ::testing::internal::CaptureStderr();
    if (fault.played > 0) {
      // A row that cannot take it writes it in prepare.
      if (!QFile::exists(folder.File(QStringLiteral("Romaflux.ini")))) {
        QFile ini(folder.File(QStringLiteral("Romaflux.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("AnySpelling=0\r\nReturnToSelMode=1\r\n");
      }
      Main(run->services, run->windows->Startup());
      if (fault.beforePlay) fault.beforePlay(run->Sel());
      for (int i = 0; i < fault.played; ++i) run->PlayOne();
    }
    run->windows->ShowStats(run->Sel());
    StatsWindow& stats = run->windows->Stats();
    stats.ReadPendingRows();
    const std::string errors = ::testing::internal::GetCapturedStderr();

    const Sees& sees = fault.sees;
    std::vector<QString> boxes;
    for (const testing::AskedMessage& asked : run->services.Asked()) {
      if (!asked.text.startsWith(QStringLiteral(u"終了です"))) boxes.push_back(asked.text);
    }
    ASSERT_EQ(boxes.size(), sees.boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_TRUE(boxes[i].startsWith(sees.boxes[i])) << boxes[i].toStdString();
    }
    const auto text = [&stats](const char* name) {
      return testing::Find<QLabel>(stats, QString::fromLatin1(name))->text();
    };
    for (const auto& [label, shown] : {std::pair{"TotalSessions", sees.sessions},
                                       std::pair{"TotalKeys", sees.keys},
                                       std::pair{"TotalTime", sees.time}}) {
      if (!shown.isEmpty()) {
        EXPECT_EQ(text(label), shown) << label;
      }
    }
    if (!sees.note.isEmpty()) {
      EXPECT_TRUE(text("HistoryNote").contains(sees.note)) << text("HistoryNote").toStdString();
      EXPECT_TRUE(testing::Find<QLabel>(stats, QStringLiteral("HistoryNote"))->isVisibleTo(&stats));
    }
    if (!sees.rowsNote.isEmpty()) {
      EXPECT_TRUE(text("RowsNote").contains(sees.rowsNote)) << text("RowsNote").toStdString();
    }
    if (sees.weakest >= 0) {
      EXPECT_EQ(testing::Find<QTreeWidget>(stats, QStringLiteral("WeakestKana"))->topLevelItemCount(),
                sees.weakest);
    }
    // The prefix once per note and per line, however many sessions failed.
    const QString prefix = QStringLiteral(u"この回の成績は記録されませんでした");
    EXPECT_LE(text("HistoryNote").count(prefix), 1);
    QStringList lines;
    for (const QString& line : QString::fromLocal8Bit(errors.c_str()).split(u'\n', Qt::SkipEmptyParts)) {
      // The offscreen platform's own chatter is not the game's.
      if (!line.startsWith(QStringLiteral("This plugin does not support")) &&
          !line.startsWith(QStringLiteral("QStandardPaths:"))) {
        lines << line;
      }
    }
    EXPECT_EQ(lines.size(), sees.stderrLines) << errors;
    for (const QString& line : lines) {
      if (!sees.eachStderrLine.isEmpty()) {
        EXPECT_EQ(line.count(sees.eachStderrLine), 1) << line.toStdString();
      }
    }

    if (fault.inWindow) fault.inWindow(stats, folder);
    stats.close();
    run.reset();
    fault.onDisk(folder, before);
  }
}

// Each row a test of its own, named by its place in the table.
INSTANTIATE_TEST_SUITE_P(Folders, HistoryFaultRun, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& row) {
                           return "Row" + std::to_string(row.index);
                         });

}  // namespace
}  // namespace romaflux
