/*
 * Builds the expected game files as raw bytes, with CR LF after each value and numbers spelled by
 * one shared helper.
 */
#include "tests/support/game_folder_checks.h"

#include "core/cp932.h"

namespace romaflux::testing {

namespace {

// A blank stands where a minus would: 42 gives " 42 ", -5 gives "-5 ".
std::string PrintForm(long value) {
  return (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -value : value) + " ";
}

}  // namespace

std::map<QString, std::string> FirstRunFiles() {
  return {{QStringLiteral("Keys.RXC"), std::string()},
          {QStringLiteral("RX1.LK"), kNoEntryBlock},
          {QStringLiteral("RX2.LK"), kNoEntryBlock},
          {QStringLiteral("RX3.LK"), kNoEntryBlock}};
}

std::string RankingFileBytes(const QString& name, long score, long combo) {
  return EncodeCp932(name) + "\r\n" + PrintForm(score) + "\r\n" + PrintForm(combo) + "\r\n";
}

}  // namespace romaflux::testing
