// The ranking files on disk, some of them missing: a missing one makes every
// file get the default block (new files just that, the others appended), and
// the table then read is what the files' own bytes say, or error 6, 13 or 62.
// The reading itself is fuzzed in memory by ranking_entry_fuzz.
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
  std::optional<romaflux::ErrorNumber> failure;
  try {
    romaflux::LoadRanking(game, folder);
  } catch (const romaflux::RuntimeError& error) {
    failure = error.Number();
  }
  // The first file that does not read decides the load's error.
  std::optional<romaflux::ErrorNumber> expectedFailure;
  std::array<romaflux::RankEntry, 3> expected;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string now = romaflux::fuzz::ReadBytes(romaflux::JoinPath(folder, kFiles[i]));
    Check(now == before[i].value_or("") + (anyMissing ? kDefaultBlock : std::string()),
          "the default blocks were not written as they should be");
    if (expectedFailure) continue;
    try {
      expected[i] = romaflux::ParseRankEntry(now);
    } catch (const romaflux::RuntimeError& error) {
      expectedFailure = error.Number();
    }
  }
  Check(failure == expectedFailure, "the load failed otherwise than its files' bytes say");
  if (!failure) Check(game.Ranking == expected, "the table is not what the files hold");
  return 0;
}
