// The sessions table as CSV: fields quoted as RFC 4180 says, the whole table
// with its header, and the file written whole or not at all.
#include <gtest/gtest.h>
#include <QDir>

#include "stats/sessions_csv.h"
#include "tests/support/history_file.h"
#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

// Each case pairs a value with the exact field it must become. A lone double quote grows to four
// characters, the two around it and the doubled one inside, while an apostrophe needs no quoting.
TEST(CsvField, IsQuotedOnlyWhenItHoldsACommaAQuoteOrALineBreak) {
  const struct {
    const char* name;
    QString value;
    QString field;
  } cases[] = {
      {"plain", QStringLiteral(u"食べ物"), QStringLiteral(u"食べ物")},
      {"empty", QString(), QString()},
      {"spaces kept", QStringLiteral(" a b "), QStringLiteral(" a b ")},
      {"comma", QStringLiteral("a,b"), QStringLiteral("\"a,b\"")},
      {"quote doubled", QStringLiteral("say \"hi\""), QStringLiteral("\"say \"\"hi\"\"\"")},
      {"lone quote", QStringLiteral("\""), QStringLiteral("\"\"\"\"")},
      {"line feed", QStringLiteral("a\nb"), QStringLiteral("\"a\nb\"")},
      {"carriage return", QStringLiteral("a\rb"), QStringLiteral("\"a\rb\"")},
      {"apostrophe", QStringLiteral("it's"), QStringLiteral("it's")},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvField(c.value), c.field) << c.name;
  // The empty last value still leaves its comma, so a reader counts three fields; CR LF follows
  // directly.
  EXPECT_EQ(CsvRecord({"a", "b,c", ""}), QStringLiteral("a,\"b,c\",\r\n"));
}

TEST(SessionsCsv, HoldsEveryColumnOfEverySessionAsUtf8WithAHeader) {
  testing::TempFolder folder;
  testing::HistoryFile history(folder.Path());
  testing::SessionRow row;
  row.Started = QStringLiteral("2026-12-20T10:00:00Z");
  row.Mode = QStringLiteral("ranking");
  // Comma, quotes and a line break in one title: the cell is quoted once, its quotes are doubled,
  // and the CR LF stays inside it, so this one record spans two lines of the file.
  row.SetTitle = QStringLiteral(u"果物, \"甘い\"\r\n二行");
  row.Player = QStringLiteral(u"たなか");
  row.Score = -20;
  row.Typed = 10;
  row.Correct = 9;
  row.MaxCombo = 4;
  row.Seconds = 119.5;
  row.GaveUp = true;
  history.AddSession(row);
  // A row given only an id and a title shows what the remaining columns read as: empty text for
  // started, player and set_file, custom for the mode and 0 for the numbers. Its id 7 also leaves
  // a gap after 1.
  history.Exec(QStringLiteral("INSERT INTO sessions(id, set_title) VALUES (7, 'x')"));

  const std::optional<QByteArray> csv = SessionsCsv(history.Reader());
  ASSERT_TRUE(csv.has_value());
  ASSERT_TRUE(csv->startsWith("\xEF\xBB\xBF")) << "a spreadsheet reads it as UTF-8";
  EXPECT_EQ(QString::fromUtf8(csv->mid(3)),
            QStringLiteral(
                u"id,started,mode,set_title,player,score,typed,correct,max_combo,seconds,gave_up,"
                u"any_spelling,set_file\r\n"
                u"1,2026-12-20T10:00:00Z,ranking,\"果物, \"\"甘い\"\"\r\n二行\",たなか,-20,10,9,4,"
                u"119.5,1,0,\r\n"
                u"7,,custom,x,,0,0,0,0,0,0,0,\r\n"));
}

// Titles and names come from set files and players: a spreadsheet must
// never take one for a formula, and no control character reaches it raw.
TEST(SessionsCsv, TextCellsAreNeverFormulasAndHoldNoRawControlCharacters) {
  const struct {
    const char* name;
    QString title;
    QString cell;
  } cases[] = {
      {"formula", QStringLiteral("=cmd|' /C calc'!A0"), QStringLiteral("'=cmd|' /C calc'!A0")},
      {"plus", QStringLiteral("+1"), QStringLiteral("'+1")},
      {"minus", QStringLiteral("-2+3"), QStringLiteral("'-2+3")},
      {"minus sign", QStringLiteral(u"\u22122"), QStringLiteral(u"'\u22122")},
      {"at", QStringLiteral("@SUM(A1)"), QStringLiteral("'@SUM(A1)")},
      {"tab", QStringLiteral("\t=1"), QStringLiteral("'\t=1")},
      {"carriage return", QStringLiteral("\r=1"), QStringLiteral("\"'\r=1\"")},
      {"inside is fine", QStringLiteral("a=b-c"), QStringLiteral("a=b-c")},
      {"nul", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("a\\0b")},
      {"other controls", QStringLiteral("\x01x\x1f\x7f"), QStringLiteral("\\x01x\\x1f\\x7f")},
      {"japanese", QStringLiteral(u"＝食べ物"), QStringLiteral(u"＝食べ物")},
  };
  // A new history for each case, so the CSV holds one session and a match cannot come from an
  // earlier title.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempFolder folder;
    testing::HistoryFile history(folder.Path());
    testing::SessionRow row;
    row.SetTitle = c.title;
    // The minus of a number must survive: the score comes out as -5, without the apostrophe a text
    // cell such as -2+3 gets.
    row.Score = -5;
    history.AddSession(row);
    // A number stored where text belongs is text all the same.
    history.Exec(QStringLiteral("UPDATE sessions SET player = '=1+1'"));
    const std::optional<QByteArray> csv = SessionsCsv(history.Reader());
    ASSERT_TRUE(csv.has_value());
    const QString text = QString::fromUtf8(csv->mid(3));
    // The commas on both sides make this a match of whole cells, title, player and score in column
    // order, so an apostrophe missing from the title or added to the score fails it.
    EXPECT_TRUE(text.contains(QStringLiteral(",%1,'=1+1,-5,").arg(c.cell)))
        << text.toStdString();
    EXPECT_FALSE(csv->contains('\0'));
  }
}

// A default reader gives no CSV at all, not one holding just the header.
TEST(SessionsCsv, OfAFileWithoutSessionsIsNone) {
  EXPECT_EQ(SessionsCsv(HistoryReader()), std::nullopt);
}

// Here nullopt means success and a value holds the error, the reverse of SessionsCsv.
TEST(WriteCsvFile, WritesTheBytesOrSaysWhyNot) {
  testing::TempFolder folder;
  const QByteArray bytes("a,b\r\n");
  EXPECT_FALSE(WriteCsvFile(folder.File("s.csv"), bytes).has_value());
  EXPECT_EQ(folder.Read("s.csv"), "a,b\r\n");
  const std::optional<RuntimeError> failed = WriteCsvFile(folder.File("missing/s.csv"), bytes);
  ASSERT_TRUE(failed.has_value());
  EXPECT_EQ(failed->Number(), ErrorNumber::kPathNotFound);
  // The failed write must not create the missing folder on its way.
  EXPECT_FALSE(QDir(folder.File("missing")).exists());
}

}  // namespace
}  // namespace romaflux
