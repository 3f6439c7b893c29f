// The spelling rewriter over arbitrary key strings and preferences, compared
// with the plain row-by-row rewrite: ApplyKeyPrefs and RewriteKeys give
// exactly its result and leave marked questions alone.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <QString>

#include "core/game_state.h"
#include "fuzz/fuzz_support.h"
#include "questions/key_rewrite.h"
#include "tests/support/plain_rewrite.h"

using romaflux::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  // Three bytes choose the 22 preferences; the third byte's top bit stores
  // True as 1 instead of -1, as only a damaged preference file would.
  romaflux::GameState game;
  const std::uint32_t bits = data[0] | (data[1] << 8) | (data[2] << 16);
  const auto trueValue = static_cast<romaflux::Bool16>((data[2] & 0x80) ? 1 : -1);
  for (int k = 0; k < romaflux::kKeyPrefCount; ++k) {
    game.Prefs.*romaflux::kKeyPrefFields[static_cast<std::size_t>(k)] =
        ((bits >> k) & 1u) ? trueValue : romaflux::kFalse;
  }
  // The rest: questions' keys, mostly the letters the table is made of,
  // sometimes any UTF-16 unit; 0xFF starts the next question, and the byte
  // after it marks that one exempt when its top bit is set.
  game.Set.Questions.emplace_back();
  for (std::size_t i = 3; i < size; ++i) {
    const std::uint8_t b = data[i];
    QString& keys = game.Set.Questions.back().Keys;
    if (b == 0xFF) {
      game.Set.Questions.emplace_back();
      if (i + 1 < size && (data[++i] & 0x80)) game.Set.Questions.back().NoRewrite = romaflux::kTrue;
    } else if (b < 0xF0) {
      keys += QChar(static_cast<char16_t>(u"abcdefghijklmnopqrstuvwxyz-ASI 0"[b % 32]));
    } else if (i + 1 < size) {
      keys += QChar(static_cast<char16_t>(data[i + 1] << 8 | b));
      ++i;
    }
  }
  const std::vector<romaflux::QuestionEntry> before = game.Set.Questions;

  romaflux::ApplyKeyPrefs(game);
  for (std::size_t q = 0; q < before.size(); ++q) {
    const QString& keys = before[q].Keys;
    const QString& rewritten = game.Set.Questions[q].Keys;
    const QString plain = romaflux::testing::PlainRewrite(keys, game.Prefs);
    if (q == 0) {
      QString single = keys;
      romaflux::RewriteKeys(single, game.Prefs);
      Check(single == plain, "RewriteKeys differs from the plain row-by-row rewrite");
    }
    if (romaflux::IsTrue(before[q].NoRewrite)) {
      Check(rewritten == keys, "a question marked exempt was rewritten");
      continue;
    }
    // The plain rewrite changes nothing but lowercase romaji and "-" (the
    // table's rows hold nothing else), so neither may the fast one.
    Check(rewritten == plain, "ApplyKeyPrefs differs from the plain row-by-row rewrite");
  }
  return 0;
}
