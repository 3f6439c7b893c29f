/*
 * Describes the history's three tables as constant column lists and derives the SQL from them.
 * CreateHistorySchema turns the lists into CREATE TABLE statements and runs them with two indexes
 * and the version number as one unit. The other functions only build text: ColumnNames supplies
 * the export's columns, SoundRow the condition HistoryReader puts into its sums, and
 * InsertStatement a statement with placeholders. Names go into the SQL unquoted, so they must be
 * plain identifiers from these lists, never input.
 */
#include "history/history_schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace romaflux {

namespace {

// Counts and times per session or per row: far above anything a session
// can reach, and low enough that no sum over millions of rows overflows.
constexpr double kMostCount = 1e12;
// A score may be negative (wrong keys cost points).
constexpr double kLeastScore = -1e12;
// A session lasts minutes; a longer time is no session's.
constexpr double kMostSeconds = 1e7;

// A default applies only when an INSERT omits the column; binding NULL explicitly breaks NOT NULL
// and fails the statement.
constexpr const char* kText = "NOT NULL DEFAULT ''";
constexpr const char* kZero = "NOT NULL DEFAULT 0";
// Key and kana rows belong to their session and go with it.
constexpr const char* kOfSession = "NOT NULL REFERENCES sessions(id) ON DELETE CASCADE";

// A column without a range keeps Least and Most at 0, which SoundRow takes as nothing to check.
// SQLite assigns id itself when an INSERT leaves it out, since an INTEGER PRIMARY KEY is the
// rowid.
constexpr HistoryColumn kSessions[] = {
    {"id", ColumnType::kInteger, "PRIMARY KEY"},
    {"started", ColumnType::kText, kText},
    {"mode", ColumnType::kText, "NOT NULL DEFAULT 'custom'"},
    {"set_title", ColumnType::kText, kText},
    {"player", ColumnType::kText, kText},
    {"score", ColumnType::kInteger, kZero, kLeastScore, kMostCount},
    {"typed", ColumnType::kInteger, kZero, 0, kMostCount},
    {"correct", ColumnType::kInteger, kZero, 0, kMostCount},
    {"max_combo", ColumnType::kInteger, kZero, 0, kMostCount},
    {"seconds", ColumnType::kReal, kZero, 0, kMostSeconds},
    {"gave_up", ColumnType::kInteger, kZero, 0, 1},
    {"any_spelling", ColumnType::kInteger, kZero, 0, 1},
    {"set_file", ColumnType::kText, kText},
};
constexpr HistoryColumn kKeyStats[] = {
    {"session_id", ColumnType::kInteger, kOfSession},
    {"key", ColumnType::kText, kText},
    {"presses", ColumnType::kInteger, kZero, 0, kMostCount},
    {"misses", ColumnType::kInteger, kZero, 0, kMostCount},
    {"ms", ColumnType::kInteger, kZero, 0, kMostCount},
};
// KanaSums treats ms 0 as untimed: rows of 5 typed in 900 ms and 2 typed in 0 ms give Typed 7,
// Timed 5.
constexpr HistoryColumn kKanaStats[] = {
    {"session_id", ColumnType::kInteger, kOfSession},
    {"kana", ColumnType::kText, kText},
    {"typed", ColumnType::kInteger, kZero, 0, kMostCount},
    {"missed", ColumnType::kInteger, kZero, 0, kMostCount},
    {"ms", ColumnType::kInteger, kZero, 0, kMostCount},
};

// The accessors below pick tables by position, so a change of order here must be made there too.
constexpr HistoryTable kTables[] = {
    {"sessions", kSessions},
    {"key_stats", kKeyStats},
    {"kana_stats", kKanaStats},
};

const char* TypeName(ColumnType type) {
  switch (type) {
    case ColumnType::kInteger:
      return "INTEGER";
    case ColumnType::kReal:
      return "REAL";
    case ColumnType::kText:
      return "TEXT";
  }
  return "";
}

QString CreateStatement(const HistoryTable& table) {
  QStringList columns;
  for (const HistoryColumn& column : table.Columns) {
    columns << QStringLiteral("%1 %2 %3")
                   .arg(QLatin1String(column.Name), QLatin1String(TypeName(column.Type)),
                        QLatin1String(column.Constraint));
  }
  return QStringLiteral("CREATE TABLE %1(%2)")
      .arg(QLatin1String(table.Name), columns.join(QLatin1Char(',')));
}

const HistoryColumn* Find(const HistoryTable& table, const QString& name) {
  for (const HistoryColumn& column : table.Columns) {
    if (name == QLatin1String(column.Name)) return &column;
  }
  return nullptr;
}

}  // namespace

const HistoryTable& SessionsTable() {
  return kTables[0];
}
const HistoryTable& KeyStatsTable() {
  return kTables[1];
}
const HistoryTable& KanaStatsTable() {
  return kTables[2];
}

QStringList ColumnNames(const HistoryTable& table) {
  QStringList names;
  for (const HistoryColumn& column : table.Columns) names << QLatin1String(column.Name);
  return names;
}

QString SoundRow(const HistoryTable& table, const QStringList& names) {
  QStringList terms;
  for (const QString& name : names) {
    const HistoryColumn* column = Find(table, name);
    // An unknown name is skipped without an error, so a misspelt column is simply not checked.
    if (column == nullptr || column->Type == ColumnType::kText || column->Least >= column->Most) {
      continue;
    }
    // A REAL column may hold an integer; an INTEGER column never a real.
    const QString types = column->Type == ColumnType::kReal ? QStringLiteral("'integer','real'")
                                                            : QStringLiteral("'integer'");
    // SQLite column types do not bind the values stored, hence typeof. For NULL it yields 'null',
    // making the term false rather than NULL, so that NOT in Sums still counts the row as left
    // out. For typed the range reads BETWEEN 0 AND 1000000000000.
    terms << QStringLiteral("(typeof(%1) IN (%2) AND %1 BETWEEN %3 AND %4)")
                 .arg(name, types, QString::number(column->Least, 'g', 17),
                      QString::number(column->Most, 'g', 17));
  }
  return terms.isEmpty() ? QStringLiteral("1") : terms.join(QStringLiteral(" AND "));
}

QString InsertStatement(const HistoryTable& table, const QStringList& names) {
  QStringList marks;
  for (qsizetype i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
  return QStringLiteral("INSERT INTO %1(%2) VALUES (%3)")
      .arg(QLatin1String(table.Name), names.join(QStringLiteral(", ")),
           marks.join(QStringLiteral(", ")));
}

// The statements lack IF NOT EXISTS, so a table already present fails the call and rolls
// everything back.
bool CreateHistorySchema(QSqlDatabase& db) {
  if (!db.transaction()) return false;
  QSqlQuery query(db);
  QStringList statements;
  for (const HistoryTable& table : kTables) statements << CreateStatement(table);
  statements << QStringLiteral("CREATE INDEX key_stats_session ON key_stats(session_id)")
             << QStringLiteral("CREATE INDEX kana_stats_session ON kana_stats(session_id)");
  for (const QString& statement : statements) {
    if (!query.exec(statement)) {
      db.rollback();
      return false;
    }
  }
  // SQLite takes user_version inside the transaction, so it commits with the tables.
  if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(kHistorySchemaVersion))) {
    db.rollback();
    return false;
  }
  return db.commit();
}

}  // namespace romaflux
