// The sessions table as CSV for the player's own tools: UTF-8 after a
// byte-order mark, a header of the schema's column names, CR LF line ends,
// and a field quoted, its quotes doubled, when it holds a comma, a quote or
// a line break (RFC 4180). Text cells are made safe for spreadsheets
// (CsvText).
#pragma once

#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/errors.h"

#include "history/history_reader.h"

namespace romaflux {

// One CSV field, quoted when it must be.
QString CsvField(const QString& value);
// A text cell made safe for spreadsheets: a leading ' when it begins with
// =, +, -, U+2212, @, a tab or CR (so it is never run as a formula), and
// control characters other than tab and line breaks written as \0 or \xNN.
QString CsvText(const QString& text);
// One record: the fields joined by commas, ended by CR LF.
QString CsvRecord(const QStringList& fields);

// Every column of every session, oldest id first; nullopt when the history
// cannot be read. A NULL is an empty field.
std::optional<QByteArray> SessionsCsv(const HistoryReader& history);

// Writes bytes to path whole or not at all (WriteFileWhole); the failure, as
// the file layer gives it, for the window to word.
[[nodiscard]] std::optional<RuntimeError> WriteCsvFile(const QString& path,
                                                       const QByteArray& bytes);

}  // namespace romaflux
