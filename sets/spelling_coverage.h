// How often the shipped sets exercise each of the 22 spelling groups, and in
// which of the contexts the rewrite recognises.
#pragma once

#include <vector>

#include "sets/set_source.h"

namespace romaflux {

struct GroupCoverage {
  const char* name;   // the KeyPrefs field
  int questions = 0;  // questions holding the group at least once
  int afterVowel = 0;
  int afterN = 0;
  int doubled = 0;  // after a small っ
  int afterLong = 0;
  int atStart = 0;
};

// Counts questions, not occurrences; questions that keep their spelling are
// left out. Small kana (XSmall) have no contexts and count only in questions.
std::vector<GroupCoverage> SpellingCoverage(const SetSource& source);

}  // namespace romaflux
