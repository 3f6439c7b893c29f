#include "stats/sessions_csv.h"

#include <string_view>

#include "core/errors.h"
#include "core/files.h"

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

std::optional<QByteArray> SessionsCsv(const HistoryReader& history) {
  const HistoryAnswer<SessionTable> table = history.SessionsForExport();
  if (!table.Readable()) return std::nullopt;
  QString text = CsvRecord(table.Value->Columns);
  QStringList fields;
  for (const QVariantList& row : table.Value->Rows) {
    fields.clear();
    for (const QVariant& value : row) fields << (value.isNull() ? QString() : value.toString());
    text += CsvRecord(fields);
  }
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
