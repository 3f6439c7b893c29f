#include "stats/sessions_csv.h"

#include <string_view>

#include "core/errors.h"
#include "core/files.h"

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
  const std::optional<RuntimeError> failed =
      WriteFileWhole(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  // For the window's box, whose texts are Japanese.
  if (failed) error = RuntimeErrorBoxText(*failed);
  return !failed;
}

}  // namespace romaflux
