// Sessions for the history's tests and benchmarks, and the check of a
// History.sqlite left behind (by a kill, a fault or the monkey's runs).
// Without a test framework, so the monkey and the benchmarks use it too.
#pragma once

#include <string>
#include <vector>

#include <QString>

#include "core/session_log.h"

namespace romaflux::testing {

// A session of about 300 keys: 26 key rows and 70 kana rows, distinct per
// variant; its correct keys are its key rows' presses less their misses.
SessionRecord SampleRecord(unsigned variant);

// What is wrong with the history file at path, one line each; empty when
// PRAGMA integrity_check is ok and every session is whole: its key rows add
// up to its correct keys, and no key or kana row lacks its session. A file
// without tables (its creation cut short) is sound.
std::vector<std::string> HistoryProblems(const QString& path);

}  // namespace romaflux::testing
