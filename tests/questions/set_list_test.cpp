/*
 * Lists the question sets found in the program's folder and the player's own folder as one sorted
 * list, and reads the course number from a set's file name. The listing tests fill temporary
 * folders with small files; the contents are never parsed, so any bytes will do. The number tests
 * need no files at all.
 */
#include "questions/set_list.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>
#include <QDir>

#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

using testing::TempFolder;

// Drops the paths, for tests where only the selection and order matter.
std::vector<QString> Names(const std::vector<QuestionSetFile>& sets) {
  std::vector<QString> names;
  for (const QuestionSetFile& set : sets) names.push_back(set.Name);
  return names;
}

TEST(ListQuestionSets, TheSetsOfOneFolderInNameOrderWithoutRegardToCase) {
  TempFolder program;
  for (const char* name : {"b.rxw", "A.RXW", "c.Rxw", "Words", "notes.txt", ".hidden.RXW"}) {
    program.Write(QString::fromLatin1(name), "x");
  }
  ASSERT_TRUE(QDir(program.Path()).mkdir(QStringLiteral("folder.RXW")));
  // The same folder is passed twice, and each set must still appear once. The file without an
  // extension, the text file, the hidden file and the directory are left out.
  const std::vector<QuestionSetFile> sets = ListQuestionSets(program.Path(), program.Path());
  EXPECT_EQ(Names(sets), (std::vector<QString>{"A.RXW", "b.rxw", "c.Rxw"}));
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[1].Path, program.File(QStringLiteral("b.rxw")));
}

TEST(ListQuestionSets, ThePlayersOwnCopyHidesTheShippedSetOfTheSameName) {
  TempFolder program;
  TempFolder own;
  program.Write(QStringLiteral("Food.RXW"), "shipped");
  program.Write(QStringLiteral("Travel.RXW"), "shipped");
  own.Write(QStringLiteral("Food.RXW"), "own");
  own.Write(QStringLiteral("Mine.RXW"), "own");
  const std::vector<QuestionSetFile> sets = ListQuestionSets(program.Path(), own.Path());
  // The comparison includes the paths, which show that Food comes from the player's folder. Mine
  // sorts between the shipped names, so the two folders are merged and not just joined.
  EXPECT_EQ(sets, (std::vector<QuestionSetFile>{
                      {"Food.RXW", own.File(QStringLiteral("Food.RXW"))},
                      {"Mine.RXW", own.File(QStringLiteral("Mine.RXW"))},
                      {"Travel.RXW", program.File(QStringLiteral("Travel.RXW"))}}));
}

TEST(ListQuestionSets, AMissingFolderListsNothing) {
  TempFolder program;
  program.Write(QStringLiteral("A.RXW"), "x");
  const QString missing = program.File(QStringLiteral("no such folder"));
  EXPECT_EQ(Names(ListQuestionSets(program.Path(), missing)), (std::vector<QString>{"A.RXW"}));
  EXPECT_TRUE(ListQuestionSets(missing, missing).empty());
}

// One rule for the drill and the mode selection window: the drill took only
// "NN-*.RXW" while the window took "nn-*.rxw" as well.
TEST(CoursePlace, IsTheNumberOfANameFrom01To20WhateverTheCaseOfItsExtension) {
  // A place needs exactly two digits and then a hyphen: 7-x and 07x have none, while 07-.Rxw does
  // with nothing after the hyphen.
  const struct {
    const char* name;
    std::optional<int> place;
  } cases[] = {
      {"01-あいう.RXW", 1}, {"20-last.RXW", 20}, {"07-x.rxw", 7}, {"07-.Rxw", 7},
      {"00-x.RXW", std::nullopt}, {"21-x.RXW", std::nullopt}, {"7-x.RXW", std::nullopt},
      {"07x.RXW", std::nullopt}, {"07-x.RXW.bak", std::nullopt}, {"Food.RXW", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CoursePlace(QString::fromUtf8(c.name)), c.place) << c.name;
  }
}

}  // namespace
}  // namespace romaflux

