// What the game's own files hold after a first run and after one saved
// ranking game, byte for byte, for the tests that run the real program.
#pragma once

#include <map>
#include <string>

#include <QString>

namespace romaflux::testing {

// The ranking file of a place that has no entry yet.
inline const std::string kNoEntryBlock("No Entry\r\n 0 \r\n 0 \r\n");

// Every file a first run creates, with its bytes: empty preferences and three
// ranking files of no entry.
std::map<QString, std::string> FirstRunFiles();

// A ranking file as the save writes it: name, score and combo in print form.
std::string RankingFileBytes(const QString& name, long score, long combo);

}  // namespace romaflux::testing
