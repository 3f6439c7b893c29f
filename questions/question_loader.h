// The question-set loader: reads a Words or *.RXW file (code page 932, CR LF)
// into GameState and rewrites its keys to the player's spellings.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include <QString>
#include <QStringView>

#include "core/game_state.h"

namespace romaflux {

// Parses the decoded text of a question-set file, not yet rewritten: title, comment, count (whole
// part 2 to 32767), then per question a number line (its position, optionally
// marked exempt by a final "E"), the word and the keys. Lines after the last
// question are ignored. Throws RuntimeError 13 (not a number, count below 2),
// 6 (out of range) or 62 (wrong position, text ending early), its place giving
// the line and what that line should have held. Parsing runs no event loop
// and calls nothing back.
QuestionSet ParseQuestionSet(QStringView text);

// The same over the file's code page 932 bytes; a failure's place also names
// the file and, when the bytes look like UTF-8 or have LF-only line ends,
// carries a hint on how to mend them.
QuestionSet ParseQuestionFile(std::string_view bytes, QStringView fileName = {});

// Replaces the loaded set with the file at setPath and runs ApplyKeyPrefs.
// Returns 0; every failure throws its numbered RuntimeError (13, 6, 62 or the
// failed open's own), leaving the previous set in GameState untouched. The
// loader knows no window: fileRead, when given, runs once the file has been
// read and before it is parsed, so that the caller can show that a set is
// loading (the mode selection window's caption); the caller keeps the busy
// cursor on around the call.
std::int16_t LoadQuestion(GameState& game, const QString& setPath,
                          const std::function<void()>& fileRead = {});

}  // namespace romaflux
