// Readable test failures for ranking rows.
#pragma once

#include <ostream>

#include "core/game_state.h"

namespace romaflux {

inline void PrintTo(const RankEntry& entry, std::ostream* os) {
  *os << '{' << '"' << entry.Name.toStdString() << '"' << ", " << entry.Score << ", "
      << entry.MaxCombo << '}';
}

}  // namespace romaflux
