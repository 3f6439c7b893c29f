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

class Services;

inline constexpr QStringView kSelModeCaption = u"Romaflux - モード選択";
inline constexpr QStringView kLoadingSuffix = u" - Now Loading...";

// The window whose caption shows the loading state (the mode selection window).
class LoadWindow {
 public:
  virtual ~LoadWindow() = default;
  virtual QString Caption() const = 0;
  virtual void SetCaption(const QString& caption) = 0;
};

// Parses the decoded text of a question-set file, not yet rewritten: title, comment, count (whole
// part 2 to 32767), then per question a number line (its position, optionally
// marked exempt by a final "E"), the word and the keys. Lines after the last
// question are ignored. Throws RuntimeError 13 (not a number, count below 2),
// 6 (out of range) or 62 (wrong position, text ending early), its place giving
// the line and what that line should have held.
// beforeEachQuestion, if given, runs once before each question is read.
QuestionSet ParseQuestionSet(QStringView text,
                             const std::function<void()>& beforeEachQuestion = {});

// The same over the file's code page 932 bytes; a failure's place also names
// the file and, when the bytes look like UTF-8 or have LF-only line ends,
// carries a hint on how to mend them.
QuestionSet ParseQuestionFile(std::string_view bytes, QStringView fileName = {},
                              const std::function<void()>& beforeEachQuestion = {});

// Replaces the loaded set with the file at setPath and runs ApplyKeyPrefs.
// Returns 0; every failure throws its numbered RuntimeError (13, 6, 62 or the
// failed open's own), leaving the previous set in GameState untouched.
// A call made while a load is running (from an event processed during the
// load's yields) does not interleave with it: it returns 0 at once and its
// path is loaded, with the running call's game, services and window, right
// after the running load ends; of several such calls the latest wins.
std::int16_t LoadQuestion(GameState& game, const QString& setPath, Services& services,
                          LoadWindow& window);

}  // namespace romaflux
