/*
 * Checks how text is cut into lines, how files are classed and read, and which runtime error
 * number a failure gets. Most tests are tables whose rows hold a name, an input and the expected
 * result, and the name is printed with a mismatch to identify the row. Small helpers turn a
 * reading loop, a failed open and a thrown overflow into plain values that a table can compare.
 * The file tests build what they need in a temporary folder of their own.
 */
#include "core/files.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <optional>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "core/errors.h"
#include "tests/support/error_of.h"
#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

// Asks AtEnd before each read, because a read past the end throws instead of returning an empty
// line.
std::vector<QString> AllLines(const QString& text, LineEnds ends) {
  LineReader reader(text, ends);
  std::vector<QString> lines;
  while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
  return lines;
}

TEST(LineReader, EachModeEndsLinesByItsOwnRule) {
  using Lines = std::vector<QString>;
  // CR LF is matched as a pair before a CR is taken alone: "a\r\r\nb" has two ends, not three, so
  // one empty line. In the cr column an LF without a CR before it is ordinary text and stays in
  // its line. A final end opens no further line, so "\r" gives one empty line, not two.
  const struct {
    const char* name;
    const char16_t* text;
    Lines cr;   // CR LF or a lone CR ends a line
    Lines any;  // CR LF, CR or LF
  } cases[] = {
      {"mixed ends", u"a\r\nb\rc\nd", {"a", "b", "c\nd"}, {"a", "b", "c", "d"}},
      {"empty lines", u"a\r\n\r\nb\r\n", {"a", "", "b"}, {"a", "", "b"}},
      {"no end on the last line", u"last", {"last"}, {"last"}},
      {"LF only", u"a\nb\n", {"a\nb\n"}, {"a", "b"}},
      {"LF CR is two ends where LF counts", u"a\n\rb", {"a\n", "b"}, {"a", "", "b"}},
      {"CR CR LF", u"a\r\r\nb", {"a", "", "b"}, {"a", "", "b"}},
      {"a lone end", u"\r", {""}, {""}},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(AllLines(text, LineEnds::kCr), c.cr) << c.name;
    EXPECT_EQ(AllLines(text, LineEnds::kAny), c.any) << c.name;
  }
}

// The same splitter over raw bytes, with the set sources' rule (LF or CR LF;
// a CR elsewhere stays in its line, where the set tool reports it).
TEST(LineReader, BytesSplitAsTextDoesAndLfEndsWhatCrDoesNot) {
  using Lines = std::vector<std::string_view>;
  // Under kLf a CR is dropped only before an LF or as the last byte. "a\r\r" therefore keeps its
  // first CR and loses the second, giving "a\r", while kCr ends a line at both.
  const struct {
    const char* name;
    std::string_view bytes;
    Lines cr;
    Lines lf;
  } cases[] = {
      {"mixed ends", "a\r\nb\rc\nd", {"a", "b", "c\nd"}, {"a", "b\rc", "d"}},
      {"empty lines and a final end", "a\n\nb\r\n", {"a\n\nb"}, {"a", "", "b"}},
      {"a CR before the end of the text", "a\r\r", {"a", ""}, {"a\r"}},
      {"a CR at the very end", "a\r", {"a"}, {"a"}},
      {"nothing", "", {}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitLines(c.bytes, LineEnds::kCr), c.cr) << c.name;
    EXPECT_EQ(SplitLines(c.bytes, LineEnds::kLf), c.lf) << c.name;
  }
}

TEST(LineReader, LineEndCountsFindTheFirstBareLfAndLoneCrByLine) {
  const LineEndCounts counts = CountLineEnds("a\r\nb\nc\r\nd\re\nf\rg");
  // Lines as the game reads them: "a", "b\nc", "d", "e\nf", "g".
  EXPECT_EQ(counts.Crs, 4);
  EXPECT_EQ(counts.BareLfs, 2);
  EXPECT_EQ(counts.FirstBareLfLine, 2);
  EXPECT_EQ(counts.LoneCrs, 2);
  EXPECT_EQ(counts.FirstLoneCrLine, 3);
  // 0 stands for "none found", which cannot clash with a line number.
  EXPECT_EQ(CountLineEnds("only\n").FirstLoneCrLine, 0);
}

TEST(LineReader, ReadingPastTheEndIsError62InEitherMode) {
  for (const LineEnds ends : {LineEnds::kCr, LineEnds::kAny}) {
    // The final CR LF closes "only" and starts no empty line, so the second read is already past
    // the end.
    LineReader reader(u"only\r\n", ends);
    EXPECT_EQ(reader.ReadLine(), "only");
    EXPECT_EQ(testing::ErrorOf([&] { reader.ReadLine(); }), ErrorNumber::kInputPastEnd);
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
  EXPECT_EQ(testing::ErrorOf([&] { ReadFileBytes(folder.File("missing")); }),
            ErrorNumber::kFileNotFound);
  // The length is given because a string built from the bare literal would stop at the NUL; the
  // read must return the bytes after it too.
  folder.Write("present", std::string("a\0b", 3));
  EXPECT_EQ(ReadFileBytes(folder.File("present")), std::string("a\0b", 3));
}

// The number of an open for writing, as the preference and ranking files open.
std::optional<ErrorNumber> FailedOpenNumber(const QString& path) {
  QFile file(path);
  // Cleared first, so that a value left by an earlier call cannot be taken for the cause of this
  // open's failure.
  errno = 0;
  // ReadWrite creates a missing file, so a missing name alone is no failure here; its folder has
  // to be missing or unusable.
  if (file.open(QIODevice::ReadWrite)) return std::nullopt;
  return FileFailureNumber(file, errno);
}

TEST(Files, AFailedOpenForWritingNamesItsCause) {
  testing::TempFolder folder;
  QDir(folder.Path()).mkdir("Folder");
  folder.Write("plain", "x");
  // The link itself exists, but "gone" is never created, so opening through the link cannot create
  // the target.
  QFile::link(folder.File("gone/target"), folder.File("dangling"));
  const struct {
    const char* name;
    QString path;
    std::optional<ErrorNumber> number;
  } cases[] = {
      {"missing folder", folder.File("missing/Keys.RXC"), ErrorNumber::kPathNotFound},
      {"a file in place of the folder", folder.File("plain/Keys.RXC"), ErrorNumber::kPathNotFound},
      {"a link into a missing folder", folder.File("dangling"), ErrorNumber::kPathNotFound},
      {"a folder in place of the file", folder.File("Folder"), ErrorNumber::kPathFileAccess},
      {"an ordinary file opens", folder.File("plain"), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FailedOpenNumber(c.path), c.number) << c.name;
}

// The narrowed value, or nullopt for an overflow.
template <typename To, typename From>
std::optional<long long> Narrowed(From value) {
  try {
    // Widened to long long so that int16 and int32 results fit one table column.
    return CheckedNarrow<To>(value);
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Number(), ErrorNumber::kOverflow);
    return std::nullopt;
  }
}

TEST(Errors, NarrowingOutOfRangeIsOverflow) {
  constexpr std::optional<long long> kOverflow;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The range is checked before the fraction is cut: 32767.5 overflows although cutting would give
  // 32767, while -2.75 becomes -2. The float row matters because float cannot hold 2147483647;
  // that limit rounds up to 2147483648, so a plain comparison against it would let the value
  // through. NaN compares false with both limits and still has to overflow.
  const struct {
    const char* name;
    std::optional<long long> got;
    std::optional<long long> want;
  } cases[] = {
      {"int16 top", Narrowed<std::int16_t>(32767), 32767},
      {"int16 bottom", Narrowed<std::int16_t>(-32768), -32768},
      {"int16 above", Narrowed<std::int16_t>(32768), kOverflow},
      {"int16 below", Narrowed<std::int16_t>(-32769), kOverflow},
      {"int32 above", Narrowed<std::int32_t>(2147483648LL), kOverflow},
      {"int32 bottom", Narrowed<std::int32_t>(-2147483648LL), -2147483648LL},
      {"unsigned into int16", Narrowed<std::int16_t>(40000u), kOverflow},
      {"double int16 top", Narrowed<std::int16_t>(32767.0), 32767},
      {"double just above int16", Narrowed<std::int16_t>(32767.5), kOverflow},
      {"double int32 top", Narrowed<std::int32_t>(2147483647.0), 2147483647},
      {"double int32 above", Narrowed<std::int32_t>(2147483648.0), kOverflow},
      {"double int32 bottom", Narrowed<std::int32_t>(-2147483648.0), -2147483648LL},
      {"double fraction cut", Narrowed<std::int32_t>(-2.75), -2},
      {"float int32 above", Narrowed<std::int32_t>(2147483648.0f), kOverflow},
      {"not a number", Narrowed<std::int32_t>(nan), kOverflow},
      {"infinity", Narrowed<std::int16_t>(inf), kOverflow},
      {"minus infinity", Narrowed<std::int16_t>(-inf), kOverflow},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(Errors, TheReportNamesTheNumberAndItsText) {
  EXPECT_EQ(RuntimeErrorReport(ErrorNumber::kTypeMismatch),
            QStringLiteral(u"実行時エラー '13': 型が一致しません。"));
  EXPECT_EQ(RuntimeErrorReport(ErrorNumber::kInputPastEnd),
            QStringLiteral(u"実行時エラー '62': ファイルにこれ以上データがありません。"));
  EXPECT_EQ(NumberOf(RuntimeError(ErrorNumber::kPathNotFound).Number()), 76);
}

TEST(Errors, TheReportAddsEachKnownPartOfThePlaceOnLinesOfTheirOwn) {
  const QString head = RuntimeErrorReport(ErrorNumber::kInputPastEnd);
  const struct {
    const char* name;
    ErrorPlace place;
    QString report;
  } cases[] = {
      {"nothing known", {}, head},
      {"file and line", {"Food.RXW", 7, -1, "the question number 3 was expected, found \"4\"", ""},
       head + "\nFood.RXW, line 7: the question number 3 was expected, found \"4\""},
      {"line only", {"", 3, -1, "the number of questions is missing", ""},
       head + "\nline 3: the number of questions is missing"},
      {"file and offset", {"Keys.RXC", 0, 20, "writing 44 bytes stopped after 20", ""},
       head + "\nKeys.RXC, offset 20: writing 44 bytes stopped after 20"},
      {"file only", {"RX1.LK", 0, -1, "", ""}, head + "\nRX1.LK"},
      {"with a hint", {"F.RXW", 2, -1, "the comment is missing", "Save it with CR LF."},
       head + "\nF.RXW, line 2: the comment is missing\nSave it with CR LF."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RuntimeErrorReport(RuntimeError(ErrorNumber::kInputPastEnd, c.place)).toStdString(),
              c.report.toStdString())
        << c.name;
  }
}

}  // namespace
}  // namespace romaflux
