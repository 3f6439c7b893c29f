// A set that fails to load, as the game's message box reports it: the place
// and the hint in Japanese like the rest of the box.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/cp932.h"
#include "core/errors.h"
#include "questions/question_loader.h"

namespace romaflux {
namespace {

// Parses bytes under the file name bad.RXW and returns a copy of the RuntimeError that was thrown.
// A parse that succeeds gives nullopt, so a case that loads by mistake stops at the ASSERT_TRUE
// below instead of reading an absent error.
std::optional<RuntimeError> Failure(const std::string& bytes) {
  try {
    ParseQuestionFile(bytes, u"bad.RXW");
  } catch (const RuntimeError& error) {
    return error;
  }
  return std::nullopt;
}

TEST(QuestionLoaderBox, ShowsThePlaceAndTheHintInJapanese) {
  const struct {
    const char* name;
    std::string bytes;
    const char16_t* box;
  } kCases[] = {
      {"count not a number", EncodeCp932(u"t\r\nc\r\nzwei\r\n"),
       u"実行時エラー '13': 型が一致しません。\nbad.RXW、3 行目：問題数があるはずの所に「zwei」が"
       u"あります"},
      {"one question", EncodeCp932(u"t\r\nc\r\n1\r\n"),
       u"実行時エラー '13': 型が一致しません。\nbad.RXW、3 行目：問題は 2 問以上要りますが、「1」と"
       u"あります"},
      {"a small e", EncodeCp932(u"t\r\nc\r\n2\r\n1e\r\nw\r\nk\r\n"),
       u"実行時エラー '13': 型が一致しません。\nbad.RXW、4 行目：問題の番号 1 があるはずの所に「1e」"
       u"があります（そのまま打つ問題の印は大文字の E です）"},
      {"keys missing", EncodeCp932(u"t\r\nc\r\n2\r\n1\r\nw\r\nk\r\n2\r\nw"),
       u"実行時エラー '62': ファイルにこれ以上データがありません。\nbad.RXW、9 行目：問題 2 のキーが"
       u"ありません。ファイルは 8 行目で終わっています"},
      {"UTF-8 with LF line ends", std::string("t\nc\n2\n1\n苺\nitigo\n"),
       u"実行時エラー '62': ファイルにこれ以上データがありません。\nbad.RXW、2 行目：コメントが"
       u"ありません。ファイルは 1 行目で終わっています\n"
       u"このファイルは UTF-8 のテキストのようですが、問題集はコードページ 932 (Shift_JIS) "
       u"として読まれます。UTF-8 の原稿から「romaflux-sets make 原稿 -o 名前.RXW」で作るか、"
       u"「iconv -f UTF-8 -t CP932」で変換してください。\n"
       u"行末が LF だけの行がありますが、問題集では LF だけでは行が終わりません。"
       u"行末を CR LF にして保存するか、「romaflux-sets make 原稿 -o 名前.RXW」で作って"
       u"ください。"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::optional<RuntimeError> error = Failure(c.bytes);
    ASSERT_TRUE(error.has_value());
    // Both sides become std::string so that a mismatch prints as readable text.
    EXPECT_EQ(RuntimeErrorBoxText(*error).toStdString(), QString::fromUtf16(c.box).toStdString());
    // The English place stays for stderr and the set tool.
    EXPECT_TRUE(RuntimeErrorReport(*error).contains(QStringLiteral("bad.RXW, line ")));
  }
}

}  // namespace
}  // namespace romaflux
