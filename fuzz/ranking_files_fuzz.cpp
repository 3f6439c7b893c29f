// The ranking reader over three arbitrary files, some of them missing: every
// input loads or ends in error 6, 13 or 62; missing files are created with
// the default block; a loaded table saves and loads back the same.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "core/errors.h"
#include "core/files.h"
#include "core/game_state.h"
#include "fuzz/fuzz_support.h"
#include "ranking/ranking_files.h"

namespace {

using romaflux::fuzz::Check;

const std::array<QString, 3> kFiles = {"RX1.LK", "RX2.LK", "RX3.LK"};
const std::string kDefaultBlock = "No Entry\r\n 0 \r\n 0 \r\n";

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
  FuzzedDataProvider input(data, size);
  const QString& folder = romaflux::fuzz::FuzzFolder();
  const auto missing = input.ConsumeIntegral<std::uint8_t>();
  std::array<std::optional<std::string>, 3> before;
  for (std::size_t i = 0; i < 3; ++i) {
    const QString path = romaflux::JoinPath(folder, kFiles[i]);
    const std::string content =
        i < 2 ? input.ConsumeRandomLengthString(200) : input.ConsumeRemainingBytesAsString();
    if ((missing >> i) & 1u) {
      romaflux::fuzz::RemoveFile(path);
    } else {
      romaflux::fuzz::WriteBytes(path, content);
      before[i] = content;
    }
  }
  const bool anyMissing = !before[0] || !before[1] || !before[2];

  romaflux::GameState game;
  bool loaded = true;
  try {
    romaflux::LoadRanking(game, folder);
  } catch (const romaflux::RuntimeError& error) {
    romaflux::fuzz::ExpectNumber(
        error, {romaflux::ErrorNumber::kOverflow, romaflux::ErrorNumber::kTypeMismatch,
                romaflux::ErrorNumber::kInputPastEnd});
    loaded = false;
  }
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string now = romaflux::fuzz::ReadBytes(romaflux::JoinPath(folder, kFiles[i]));
    const std::string expected =
        before[i].value_or("") + (anyMissing ? kDefaultBlock : std::string());
    Check(now == expected, "the default blocks were not written as they should be");
  }
  if (!loaded) return 0;

  romaflux::SaveRanking(game, folder);
  romaflux::GameState again;
  romaflux::LoadRanking(again, folder);
  for (std::size_t i = 0; i < 3; ++i) {
    Check(again.Ranking[i].Score == game.Ranking[i].Score &&
              again.Ranking[i].MaxCombo == game.Ranking[i].MaxCombo,
          "numbers changed through a save");
    Check(again.Ranking[i].Name == SavedName(game.Ranking[i].Name),
          "a name changed through a save");
  }
  return 0;
}
