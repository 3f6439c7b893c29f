/*
 * Lists the question sets from two folders as one menu and reads a course place out of a set's
 * name. The folders are scanned in order into a map keyed by name, so the data folder's path
 * overwrites the program folder's. The map sorts with regard to case, hence the second sort before
 * the result is built.
 */
#include "questions/set_list.h"

#include <map>

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

#include "core/files.h"

namespace romaflux {

std::vector<QuestionSetFile> ListQuestionSets(const QString& programFolder,
                                              const QString& dataFolder) {
  std::map<QString, QString> paths;  // name -> path; a later folder replaces an earlier one
  const auto add = [&](const QString& folderPath) {
    const QDir folder(folderPath);
    for (const QString& name : folder.entryList({QStringLiteral("*.RXW")}, QDir::Files)) {
      paths[name] = JoinPath(folderPath, name);
    }
  };
  add(programFolder);
  if (QDir(dataFolder) != QDir(programFolder)) add(dataFolder);

  QStringList names;
  for (const auto& entry : paths) names << entry.first;
  names.sort(Qt::CaseInsensitive);
  std::vector<QuestionSetFile> sets;
  sets.reserve(static_cast<std::size_t>(names.size()));
  for (const QString& name : names) sets.push_back({name, paths[name]});
  return sets;
}

std::optional<int> CoursePlace(QStringView name) {
  static const QRegularExpression kCourse(QStringLiteral("^(\\d\\d)-.*\\.RXW$"),
                                          QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = kCourse.match(name);
  if (!match.hasMatch()) return std::nullopt;
  const int place = match.capturedView(1).toInt();
  // "00-a.RXW" and "21-a.RXW" fit the pattern but have no place; "07-a.rxw" gives 7.
  if (place < 1 || place > 20) return std::nullopt;
  return place;
}

}  // namespace romaflux
