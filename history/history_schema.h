// History.sqlite, the record of every finished session: its tables and the
// schema version kept in PRAGMA user_version. Every column beyond a table's
// first has a default, so a row written with only some columns is valid.
#pragma once

class QSqlDatabase;

namespace romaflux {

// The schema version this game reads and writes.
inline constexpr int kHistorySchemaVersion = 1;

// Creates the tables and sets user_version on an empty database, in one
// transaction. False, with the database unchanged, when a statement fails.
bool CreateHistorySchema(QSqlDatabase& db);

}  // namespace romaflux
