// The spelling follower over arbitrary key strings and typed keys. Whatever
// was typed, a wrong key changes nothing, something is shown until the
// question ends, and the line shown can always be typed to the end of the
// question without a wrong key.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <QString>

#include "core/spelling_follower.h"
#include "fuzz/fuzz_support.h"

using romaflux::fuzz::Check;

namespace {

// Lower-case letters and "-' A0" stand for themselves, other bytes below 0xF0
// become one of them; 0xF0 and above take the next byte too, as any UTF-16
// unit.
QString Keys(const std::uint8_t* data, std::size_t size) {
  constexpr std::u16string_view kOwn = u"-' A0";
  QString keys;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = data[i];
    if ((b >= 'a' && b <= 'z') || kOwn.find(static_cast<char16_t>(b)) != kOwn.npos) {
      keys += QChar(static_cast<char16_t>(b));
    } else if (b < 0xF0) {
      keys += QChar(static_cast<char16_t>(u"abcdefghijklmnopqrstuvwxyz-' A0"[b % 31]));
    } else if (i + 1 < size) {
      keys += QChar(static_cast<char16_t>(data[i + 1] << 8 | b));
      ++i;
    }
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // 0xFF splits the question's keys from the keys typed.
  std::size_t split = 0;
  while (split < size && data[split] != 0xFF) ++split;
  const QString keys = Keys(data, split);
  const QString typed = split < size ? Keys(data + split + 1, size - split - 1) : QString();

  romaflux::SpellingFollower follower;
  if (!follower.Start(keys)) {
    Check(keys.isEmpty() || !romaflux::ReadKanaUnits(keys).has_value(),
          "keys that read as romaji were not followed");
    return 0;
  }
  Check(follower.Remaining() == keys, "a new question does not show its keys");
  // The line shown before each key, which a wrong key must leave as it is.
  QString line = keys;
  for (const QChar key : typed) {
    if (follower.Finished()) break;
    if (!follower.Accept(key.unicode())) {
      Check(follower.Remaining() == line, "a wrong key changed the line");
      continue;
    }
    line = follower.Remaining();
    Check(follower.Finished() || !line.isEmpty(), "nothing shown before the question ends");
  }
  if (follower.Finished()) return 0;

  const QString rest = follower.Remaining();
  for (qsizetype i = 0; i < rest.size(); ++i) {
    Check(!follower.Finished(), "the question ended before the line shown was typed");
    Check(follower.Accept(rest.at(i).unicode()), "a key of the line shown was wrong");
  }
  Check(follower.Finished(), "typing the line shown did not end the question");
  return 0;
}
