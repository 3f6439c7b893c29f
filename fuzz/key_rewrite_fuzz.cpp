// The spelling rewriter over arbitrary key strings and preferences: it never
// fails, leaves every character outside lowercase romaji and "-" where it
// was, and leaves a string without any of those unchanged.
#include <cstddef>
#include <cstdint>

#include <QString>

#include "core/game_state.h"
#include "fuzz/fuzz_support.h"
#include "questions/key_rewrite.h"

namespace {

using romaflux::fuzz::Check;

bool Rewritable(QChar c) {
  return (c >= u'a' && c <= u'z') || c == u'-';
}

QString Others(const QString& keys) {
  QString rest;
  for (QChar c : keys) {
    if (!Rewritable(c)) rest += c;
  }
  return rest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  // Three bytes choose the 22 preferences; the third byte's top bit stores
  // True as 1 instead of -1, as only a damaged preference file would.
  romaflux::KeyPrefs prefs;
  const std::uint32_t bits = data[0] | (data[1] << 8) | (data[2] << 16);
  const auto trueValue = static_cast<romaflux::Bool16>((data[2] & 0x80) ? 1 : -1);
  for (int k = 0; k < romaflux::kKeyPrefCount; ++k) {
    prefs.*romaflux::kKeyPrefFields[static_cast<std::size_t>(k)] =
        ((bits >> k) & 1u) ? trueValue : romaflux::kFalse;
  }
  // The rest: mostly the letters the table is made of, sometimes any unit.
  QString keys;
  for (std::size_t i = 3; i < size; ++i) {
    const std::uint8_t b = data[i];
    if (b < 0xF0) {
      keys += QChar(static_cast<char16_t>(u"abcdefghijklmnopqrstuvwxyz-ASI 0"[b % 32]));
    } else if (i + 1 < size) {
      keys += QChar(static_cast<char16_t>(data[i + 1] << 8 | b));
      ++i;
    }
  }
  QString rewritten = keys;
  romaflux::RewriteKeys(rewritten, prefs);
  Check(Others(rewritten) == Others(keys), "a character outside romaji was changed");
  bool any = false;
  for (QChar c : keys) any = any || Rewritable(c);
  if (!any) Check(rewritten == keys, "a string without romaji changed");
  return 0;
}
