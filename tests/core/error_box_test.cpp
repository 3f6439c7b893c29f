// The report of an error with its place: the message box in Japanese, the
// stderr line in English.
#include <string>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/files.h"
#include "core/services.h"
#include "tests/support/scripted_services.h"
#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

TEST(ErrorBox, ShowsThePlaceInJapaneseAndWritesItInEnglish) {
  testing::ScriptedServices services;
  testing::TempFolder folder;
  // Only a starting value: had the read not thrown, kInternal would stay and the texts compared
  // below would not match.
  RuntimeError error(ErrorNumber::kInternal);
  try {
    ReadFileBytes(folder.File(QStringLiteral("None.RXW")));
  } catch (const RuntimeError& thrown) {
    error = thrown;
  }
  ::testing::internal::CaptureStderr();
  // With the scripted services the end of the program arrives as a ProgramEnded exception, so the
  // test can go on to look at what was shown.
  EXPECT_THROW(ReportRuntimeErrorAndEnd(services, error), testing::ProgramEnded);
  const std::string written = ::testing::internal::GetCapturedStderr();
  // An assertion that stops the test, because front() on an empty list is undefined.
  ASSERT_EQ(services.Asked().size(), 1u);
  EXPECT_EQ(services.Asked().front().text.toStdString(),
            "実行時エラー '53': ファイルが見つかりません。\nNone.RXW：ファイルを開けませんでした");
  EXPECT_EQ(written,
            QStringLiteral(u"実行時エラー '53': ファイルが見つかりません。\nNone.RXW: the file "
                           u"could not be opened\n")
                .toLocal8Bit()
                .toStdString());
}

TEST(ErrorBox, JoinsEachKnownPartOfThePlace) {
  const struct {
    const char* name;
    ErrorPlace place;
    const char16_t* box;
  } kCases[] = {
      {"file and offset", {"Keys.RXC", 0, 20, "e", "", QStringLiteral(u"書き込みが止まりました")},
       u"\nKeys.RXC、オフセット 20：書き込みが止まりました"},
      {"line only", {"", 3, -1, "e", "", QStringLiteral(u"問題数がありません")}, u"\n3 行目：問題数がありません"},
      {"a hint without a Japanese what",
       {"F.RXW", 2, -1, "the comment is missing", "h", {}, QStringLiteral(u"直す")},
       u"\nF.RXW、2 行目：the comment is missing\n直す"},
  };
  const QString head = RuntimeErrorReport(ErrorNumber::kInputPastEnd);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RuntimeErrorBoxText(RuntimeError(ErrorNumber::kInputPastEnd, c.place)),
              head + QString::fromUtf16(c.box));
  }
}

}  // namespace
}  // namespace romaflux
