// The question-set file made from a set in memory: the format the loader
// reads, written by the set tool's make and by the game's own drill.
#pragma once

#include <string>

#include "core/game_state.h"

namespace romaflux {

// Code page 932 with CR LF after every line: title, comment, the count, then
// each question's number (from 1, "E" after it when NoRewrite is True), word
// and keys. A character the code page lacks becomes "?".
std::string QuestionFileBytes(const QuestionSet& set);

}  // namespace romaflux
