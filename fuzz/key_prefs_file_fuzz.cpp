// The preference reader over arbitrary files, then a save over the same
// file: every file loads, the record reads as its first 44 bytes (zeros
// beyond the end), and a save writes them back and keeps the rest.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/errors.h"
#include "core/files.h"
#include "core/game_state.h"
#include "fuzz/fuzz_support.h"
#include "prefs/key_prefs_file.h"

using romaflux::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString& folder = romaflux::fuzz::FuzzFolder();
  const QString path = romaflux::JoinPath(folder, romaflux::kKeyPrefsFileName.toString());
  const std::string bytes(romaflux::fuzz::AsBytes(data, size));
  // An empty input stands for a missing file.
  if (bytes.empty()) {
    romaflux::fuzz::RemoveFile(path);
  } else {
    romaflux::fuzz::WriteBytes(path, bytes);
  }

  romaflux::GameState game;
  romaflux::LoadKeyPrefs(game, folder);  // no file content is an error
  std::string record = bytes.substr(0, romaflux::kKeyPrefsRecordSize);
  record.resize(romaflux::kKeyPrefsRecordSize, '\0');
  for (int k = 0; k < romaflux::kKeyPrefCount; ++k) {
    const auto low = static_cast<unsigned char>(record[static_cast<std::size_t>(2 * k)]);
    const auto high = static_cast<unsigned char>(record[static_cast<std::size_t>(2 * k + 1)]);
    Check(game.Prefs.*romaflux::kKeyPrefFields[static_cast<std::size_t>(k)] ==
              static_cast<romaflux::Bool16>(static_cast<std::uint16_t>(low | (high << 8))),
          "a field does not hold its two bytes");
  }

  romaflux::SaveKeyPrefs(game, folder);
  const std::string saved = romaflux::fuzz::ReadBytes(path);
  const std::string tail =
      bytes.size() > record.size() ? bytes.substr(record.size()) : std::string();
  Check(saved == record + tail, "a save changed the record or lost the bytes after it");
  return 0;
}
