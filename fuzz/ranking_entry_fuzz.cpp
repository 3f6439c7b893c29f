// The ranking file reader over one file's arbitrary bytes, in memory: every
// content reads or ends in error 6, 13 or 62, and a place that reads is
// written the way a save writes it and reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/errors.h"
#include "core/game_state.h"
#include "fuzz/fuzz_support.h"
#include "ranking/ranking_files.h"

namespace {

using romaflux::fuzz::Check;

// What a save and a load make of a name: no line breaks, and "?" for what
// the code page lacks (the decoder's replacement character among them).
QString SavedName(QString name) {
  name.replace(QLatin1Char('\r'), QLatin1Char(' '));
  name.replace(QLatin1Char('\n'), QLatin1Char(' '));
  name.replace(QChar(0xFFFD), QLatin1Char('?'));
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  romaflux::RankEntry entry;
  try {
    entry = romaflux::ParseRankEntry(romaflux::fuzz::AsBytes(data, size));
  } catch (const romaflux::RuntimeError& error) {
    romaflux::fuzz::ExpectNumber(
        error, {romaflux::ErrorNumber::kOverflow, romaflux::ErrorNumber::kTypeMismatch, romaflux::ErrorNumber::kInputPastEnd});
    return 0;
  }
  Check(!entry.Name.contains(QLatin1Char('\r')) && !entry.Name.contains(QLatin1Char('\n')),
        "a name holds a line break");
  const std::string saved = romaflux::EncodeRankEntry(entry);
  romaflux::RankEntry again;
  try {
    again = romaflux::ParseRankEntry(saved);
  } catch (const romaflux::RuntimeError&) {
    romaflux::fuzz::Fail("a place that read, written as a save writes it, does not read");
  }
  Check(again.Score == entry.Score && again.MaxCombo == entry.MaxCombo,
        "numbers changed through a save");
  Check(again.Name == SavedName(entry.Name), "a name changed through a save");
  Check(romaflux::EncodeRankEntry(again) == saved, "a second save writes other bytes");
  return 0;
}
