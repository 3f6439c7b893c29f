// Test fixtures for files: a fresh temporary folder and byte-level helpers.
#pragma once

#include <string>

#include <QString>
#include <QTemporaryDir>

namespace romaflux::testing {

class TempFolder {
 public:
  TempFolder();
  QString Path() const { return dir_.path(); }
  QString File(const QString& name) const;

  void Write(const QString& name, const std::string& bytes) const;
  // Writes UTF-8 text converted to code page 932.
  void WriteCp932(const QString& name, const QString& text) const;
  std::string Read(const QString& name) const;
  bool Exists(const QString& name) const;

 private:
  QTemporaryDir dir_;
};

// Joins lines with CR LF after each, as the data files are written.
QString CrLfLines(std::initializer_list<QString> lines);

}  // namespace romaflux::testing
