/*
 * Checks what the player gets when an exception reaches the outermost handler: one critical
 * message box, the same text on stderr, and exit status 1. ReportOf throws, reports and collects
 * the outcome in a Reported, and the single test compares these outcomes for numbered errors, a
 * failed allocation, another standard exception and a thrown int.
 */
#include <new>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/services.h"
#include "tests/support/scripted_services.h"

namespace romaflux {
namespace {

// Throws what make throws, reports it as the event loop's boundary does, and
// returns the report's message box text, its stderr line and the status.
struct Reported {
  QString box;
  std::string stderrText;
  // Stays -1 when the report returns without ending the program, which no expected status equals.
  int status = -1;
  int boxes = 0;
  bool critical = false;
};

template <typename Throw>
Reported ReportOf(Throw toss) {
  testing::ScriptedServices services;
  Reported result;
  ::testing::internal::CaptureStderr();
  try {
    std::exception_ptr thrown;
    try {
      toss();
    } catch (...) {
      // The pointer keeps the exception alive after this handler is left, so the report can run
      // outside it.
      thrown = std::current_exception();
    }
    ReportExceptionAndEnd(services, thrown);
  } catch (const testing::ProgramEnded& ended) {
    result.status = ended.status;
  }
  // The capture must end before the next ReportOf, as GoogleTest allows one capture of stderr at a
  // time.
  result.stderrText = ::testing::internal::GetCapturedStderr();
  result.boxes = static_cast<int>(services.Asked().size());
  if (!services.Asked().empty()) {
    result.box = services.Asked().front().text;
    result.critical = services.Asked().front().icon == MsgIcon::Critical;
  }
  return result;
}

TEST(ErrorReport, EveryKindOfExceptionIsReportedWithANumberAndEndsWithStatusOne) {
  // Each ReportOf runs while the table is being built, in the order of the rows; the loop below
  // only compares.
  const struct {
    const char* name;
    Reported got;
    const char16_t* line;
  } cases[] = {
      {"a numbered error as itself",
       ReportOf([] { throw RuntimeError(ErrorNumber::kInputPastEnd); }),
       u"実行時エラー '62': ファイルにこれ以上データがありません。"},
      {"a numbered error with its place, on a line of its own",
       ReportOf([] {
         throw RuntimeError(ErrorNumber::kInputPastEnd,
                            {"Food.RXW", 7, -1, "the question number 3 was expected, found \"4\"",
                             ""});
       }),
       u"実行時エラー '62': ファイルにこれ以上データがありません。\n"
       u"Food.RXW, line 7: the question number 3 was expected, found \"4\""},
      {"a failed allocation", ReportOf([] { throw std::bad_alloc(); }),
       u"実行時エラー '7': メモリが不足しています。"},
      {"a standard exception", ReportOf([] { throw std::runtime_error("iconv"); }),
       u"実行時エラー '51': 内部エラーです。"},
      {"something that is no exception class", ReportOf([] { throw 42; }),
       u"実行時エラー '51': 内部エラーです。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString line = QString::fromUtf16(c.line);
    EXPECT_EQ(c.got.status, 1);
    EXPECT_EQ(c.got.boxes, 1);
    // One expected text serves both box and stderr because the only place in the table has no
    // Japanese wording.
    EXPECT_EQ(c.got.box, line);
    EXPECT_TRUE(c.got.critical);
    EXPECT_EQ(c.got.stderrText, line.toLocal8Bit().toStdString() + "\n");
  }
}

}  // namespace
}  // namespace romaflux
