// The question sets custom mode offers: the *.RXW files of the program folder
// and, when the game writes elsewhere, of the player's own data folder.
#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringView>

namespace romaflux {

struct QuestionSetFile {
  QString Name;  // the file's name, as the list shows it
  QString Path;

  friend bool operator==(const QuestionSetFile&, const QuestionSetFile&) = default;
};

// Every plain *.RXW file (matched without regard to case; hidden files and
// folders left out) of programFolder and of dataFolder, sorted by name without
// regard to case. A name in both folders is listed once, with the data
// folder's file: the player's own copy hides the shipped one. The same folder
// given twice is listed once.
std::vector<QuestionSetFile> ListQuestionSets(const QString& programFolder,
                                              const QString& dataFolder);

// The place in the graded course (1 to 20) of a set named "NN-....RXW", the
// extension without regard to case as the list matches it; nullopt for any
// other name. The drill takes its shipped words from these sets, and the mode
// selection window picks the next one after a game of one.
std::optional<int> CoursePlace(QStringView name);

}  // namespace romaflux
