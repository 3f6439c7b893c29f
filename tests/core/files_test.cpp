#include "core/files.h"

#include <cerrno>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "core/errors.h"
#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

std::vector<QString> AllLines(const QString& text) {
  LineReader reader(text);
  std::vector<QString> lines;
  while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
  return lines;
}

TEST(LineReader, CrLfAndLoneCrEndLinesButLoneLfDoesNot) {
  EXPECT_EQ(AllLines(QStringLiteral(u"a\r\nb\rc\nd")), (std::vector<QString>{"a", "b", "c\nd"}));
  EXPECT_EQ(AllLines(QStringLiteral(u"a\r\n\r\nb\r\n")), (std::vector<QString>{"a", "", "b"}));
  EXPECT_EQ(AllLines(QStringLiteral(u"last line needs no end")),
            (std::vector<QString>{"last line needs no end"}));
}

TEST(LineReader, ReadingPastTheEndIsError62) {
  LineReader reader(u"only\r\n");
  EXPECT_EQ(reader.ReadLine(), "only");
  try {
    reader.ReadLine();
    FAIL() << "read past the end";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Number(), kErrInputPastEnd);
  }
}

TEST(Files, AFolderOrHiddenFileIsNotAPlainFile) {
  testing::TempFolder folder;
  folder.Write("Words", "x");
  folder.Write(".hidden", "x");
  QDir(folder.Path()).mkdir("Folder");
  EXPECT_TRUE(IsPlainFile(folder.File("Words")));
  EXPECT_FALSE(IsPlainFile(folder.File(".hidden")));
  EXPECT_FALSE(IsPlainFile(folder.File("Folder")));
  EXPECT_FALSE(IsPlainFile(folder.File("missing")));
}

TEST(Files, ReadingAMissingFileIsError53) {
  testing::TempFolder folder;
  try {
    ReadFileBytes(folder.File("missing"));
    FAIL() << "read a missing file";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Number(), kErrFileNotFound);
  }
  folder.Write("present", std::string("a\0b", 3));
  EXPECT_EQ(ReadFileBytes(folder.File("present")), std::string("a\0b", 3));
}

// The number of an open for writing, as the preference and ranking files open.
int FailedOpenNumber(const QString& path) {
  QFile file(path);
  errno = 0;
  if (file.open(QIODevice::ReadWrite)) return 0;
  return FileFailureNumber(file, errno);
}

TEST(Files, AFailedOpenForWritingNamesItsCause) {
  testing::TempFolder folder;
  QDir(folder.Path()).mkdir("Folder");
  folder.Write("plain", "x");
  QFile::link(folder.File("gone/target"), folder.File("dangling"));
  const struct {
    const char* name;
    QString path;
    int number;
  } cases[] = {
      {"missing folder", folder.File("missing/Keys.RXC"), kErrPathNotFound},
      {"a file in place of the folder", folder.File("plain/Keys.RXC"), kErrPathNotFound},
      {"a link into a missing folder", folder.File("dangling"), kErrPathNotFound},
      {"a folder in place of the file", folder.File("Folder"), kErrPathFileAccess},
      {"an ordinary file opens", folder.File("plain"), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FailedOpenNumber(c.path), c.number) << c.name;
}

TEST(Errors, NarrowingOutOfRangeIsOverflow) {
  EXPECT_EQ(CheckedInt16(32767), 32767);
  EXPECT_EQ(CheckedInt16(-32768), -32768);
  EXPECT_THROW(CheckedInt16(32768), RuntimeError);
  EXPECT_THROW(CheckedInt32(2147483648LL), RuntimeError);
  EXPECT_EQ(RuntimeErrorReport(13), QStringLiteral(u"実行時エラー '13': 型が一致しません。"));
}

}  // namespace
}  // namespace romaflux
