#include "stats/history_access.h"

#include <QAtomicInt>
#include <QFileInfo>

#include "core/files.h"

namespace romaflux {

namespace {

QString NewConnectionName() {
  static QAtomicInt made;
  return QStringLiteral("romaflux-history-reader-%1").arg(made.fetchAndAddRelaxed(1));
}

}  // namespace

ReadOnlyHistoryFile::ReadOnlyHistoryFile(QString folder) : folder_(std::move(folder)) {}

ReadOnlyHistoryFile::~ReadOnlyHistoryFile() {
  if (connectionName_.isEmpty()) return;
  QSqlDatabase::database(connectionName_, false).close();
  QSqlDatabase::removeDatabase(connectionName_);
}

QSqlDatabase ReadOnlyHistoryFile::Connection() {
  if (!connectionName_.isEmpty()) {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (db.isOpen()) return db;
  }
  const QString path = JoinPath(folder_, QString::fromUtf16(kHistoryFileName));
  // Opening read only never creates the file, and an absent one is no history yet.
  if (!QFileInfo(path).isFile()) return {};
  if (connectionName_.isEmpty()) {
    connectionName_ = NewConnectionName();
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
  }
  QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
  db.setDatabaseName(path);
  db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=1000"));
  if (!db.open()) return {};
  return db;
}

}  // namespace romaflux
