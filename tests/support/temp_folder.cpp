/*
 * Gives a test its own folder, removed along with the object, and reads and writes whole files in
 * it as raw bytes. Names are resolved against that folder, and a file that cannot be opened
 * throws.
 */
#include "tests/support/temp_folder.h"

#include <stdexcept>

#include <QFile>
#include <QFileInfo>

#include "core/cp932.h"

namespace romaflux::testing {

TempFolder::TempFolder() {
  if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
}

QString TempFolder::File(const QString& name) const {
  return dir_.filePath(name);
}

void TempFolder::Write(const QString& name, const std::string& bytes) const {
  QFile file(File(name));
  // Without the Text flag Qt leaves line ends alone, so the bytes land exactly as given.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("write");
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void TempFolder::WriteCp932(const QString& name, const QString& text) const {
  Write(name, EncodeCp932(text));
}

std::string TempFolder::Read(const QString& name) const {
  QFile file(File(name));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("read");
  const QByteArray bytes = file.readAll();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool TempFolder::Exists(const QString& name) const {
  return QFileInfo::exists(File(name));
}

QString CrLfLines(std::initializer_list<QString> lines) {
  QString text;
  // The last line gets its CR LF too; an empty list gives an empty string.
  for (const QString& line : lines) text += line + QStringLiteral("\r\n");
  return text;
}

}  // namespace romaflux::testing
