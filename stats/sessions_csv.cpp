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

QString CsvText(const QString& text) {
  QString safe;
  safe.reserve(text.size() + 1);
  // A spreadsheet takes a cell that begins so for a formula, and runs it.
  static const QString kFormulaStarts = QStringLiteral(u"=+-@\t\r\u2212");
  if (!text.isEmpty() && kFormulaStarts.contains(text.front())) safe += QLatin1Char('\'');
  for (const QChar c : text) {
    const char16_t code = c.unicode();
    // Tab and line breaks are a field's own (quoted); other controls are
    // shown, not written raw: a NUL ends many readers' text.
    const bool control = (code < 0x20 && code != u'\t' && code != u'\n' && code != u'\r') ||
                         code == 0x7F;
    if (!control) {
      safe += c;
    } else if (code == 0) {
      safe += QStringLiteral("\\0");
    } else {
      safe += QStringLiteral("\\x%1").arg(static_cast<int>(code), 2, 16, QLatin1Char('0'));
    }
  }
  return safe;
}

std::optional<QByteArray> SessionsCsv(const HistoryReader& history) {
  const HistoryAnswer<SessionTable> table = history.SessionsForExport();
  if (!table.Readable()) return std::nullopt;
  QString text = CsvRecord(table.Value->Columns);
  QStringList fields;
  for (const QVariantList& row : table.Value->Rows) {
    fields.clear();
    for (const QVariant& value : row) {
      // Numbers as they are (a score may be negative); any text made safe,
      // whichever column holds it.
      const bool number = value.typeId() == QMetaType::LongLong ||
                          value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Double;
      fields << (value.isNull() ? QString() : number ? value.toString() : CsvText(value.toString()));
    }
    text += CsvRecord(fields);
  }
  // A byte-order mark first, so that a spreadsheet reads the text as UTF-8.
  return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

std::optional<RuntimeError> WriteCsvFile(const QString& path, const QByteArray& bytes) {
  return WriteFileWhole(path,
                        std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace romaflux
