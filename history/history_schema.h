// History.sqlite, the record of every finished session: its tables and the
// schema version kept in PRAGMA user_version. Every column is written here
// once, with its type, its default and the range of a sound value; the
// schema, its check, the writer, the readers and the CSV header all follow
// from this table. Every column beyond a table's first has a default, so a
// row written with only some columns is valid.
#pragma once

#include <span>

#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace romaflux {

// The schema version this game reads and writes.
inline constexpr int kHistorySchemaVersion = 1;

enum class ColumnType { kInteger, kReal, kText };

struct HistoryColumn {
  const char* Name;
  ColumnType Type;
  // What follows the type in CREATE TABLE: the key for a table's first
  // column, NOT NULL DEFAULT ... for every other.
  const char* Constraint;
  // The range of a value the figures count; a number outside it, or of
  // another type, is a record that cannot be read. Texts have none.
  double Least = 0;
  double Most = 0;
};

struct HistoryTable {
  const char* Name;
  std::span<const HistoryColumn> Columns;  // the first is the session's id
};

// The three tables, in the order of creation.
const HistoryTable& SessionsTable();
const HistoryTable& KeyStatsTable();
const HistoryTable& KanaStatsTable();

// The table's column names, in order.
QStringList ColumnNames(const HistoryTable& table);
// SQL that is true for a row whose numeric columns among names all hold a
// sound value (see HistoryColumn); "1" with none.
QString SoundRow(const HistoryTable& table, const QStringList& names);
// INSERT INTO table(names...) VALUES (?, ...), for values bound in that order.
QString InsertStatement(const HistoryTable& table, const QStringList& names);

// Creates the tables and sets user_version on an empty database, in one
// transaction. False, with the database unchanged, when a statement fails.
bool CreateHistorySchema(QSqlDatabase& db);

}  // namespace romaflux
