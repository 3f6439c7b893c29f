/*
 * Turns the sessions table into CSV bytes and puts such bytes into a file. SessionsCsv sends the
 * column names and then each row through CsvRecord, which has CsvField quote field by field, and
 * gathers the whole text in memory. WriteCsvFile knows nothing of the database, so a caller learns
 * of a failed read before it touches the target.
 */
#include "stats/sessions_csv.h"

#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace romaflux {

QString CsvField(const QString& value) {
  const bool quoted = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"')) ||
                      value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
  if (!quoted) return value;
  QString doubled = value;
  // Doubled before the outer quotes go on, or those would be doubled too: a"b becomes "a""b".
  doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString CsvRecord(const QStringList& fields) {
  QStringList written;
  written.reserve(fields.size());
  for (const QString& field : fields) written << CsvField(field);
  return written.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

std::optional<QByteArray> SessionsCsv(const QSqlDatabase& db) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  if (!query.exec(QStringLiteral("SELECT * FROM sessions ORDER BY id"))) return std::nullopt;
  // The names come from the result itself, so the header follows the table's columns, and a table
  // with no sessions still gives a header line.
  const QSqlRecord columns = query.record();
  QStringList header;
  for (int i = 0; i < columns.count(); ++i) header << columns.fieldName(i);
  QString text = CsvRecord(header);
  QStringList fields;
  while (query.next()) {
    fields.clear();
    for (int i = 0; i < columns.count(); ++i) {
      const QVariant value = query.value(i);
      fields << (value.isNull() ? QString() : value.toString());
    }
    text += CsvRecord(fields);
  }
  // A read that stopped on an error is no whole table.
  if (query.lastError().isValid()) return std::nullopt;
  return text.toUtf8();
}

bool WriteCsvFile(const QString& path, const QByteArray& bytes, QString& error) {
  QSaveFile file(path);
  // Unbuffered: a buffered QSaveFile reports a small write onto a full disk
  // as committed and leaves an empty file.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    error = file.errorString();
    return false;
  }
  qint64 written = 0;
  while (written < bytes.size()) {
    const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
    // A write may take only part of the bytes, and the loop then sends the rest; zero must count
    // as failure, or the loop would not end.
    if (step <= 0) {
      error = file.errorString();
      file.cancelWriting();
      return false;
    }
    written += step;
  }
  if (!file.commit()) {
    error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace romaflux
