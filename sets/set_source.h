// The source of a question set, as `romaflux-sets make` reads it, and the
// code page 932 set file made from it.
//
// A source is UTF-8 text with LF or CR LF line ends:
//   line 1                the title
//   line 2                the comment
//   then one question a line: word<TAB>reading, and <TAB>音 after the
//   reading of a syllable drill (あいう: kana of one row, no word), which
//   the drill of weak kana leaves out (questions/syllable_drill.h); the
//   set file holds no mark, and a mark that disagrees with the game's rule
//   is a warning
// The reading is kana (hiragana or katakana, ー allowed), or romaji keys in
// any spelling the game's reader takes (a lone "n" at the end is ん), or "E:"
// followed by keys to be typed exactly as written. Kana and romaji readings
// may hold the signs, digits and blanks that LiteralKey (romaji/kana_romaji.h)
// types. Empty lines and lines starting with "#" after the comment are notes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QStringView>

#include "sets/finding.h"

namespace romaflux {

struct SourceQuestion {
  int line = 0;  // in the source
  QString word;
  QString reading;  // as written, "E:" and all
  QString kana;     // what the reading types, its signs as their keys; empty for an exact question
  QString keys;     // in the base spelling, or exactly as written
  bool keepSpelling = false;
  bool syllableDrill = false;  // marked 音
};

inline constexpr QStringView kSyllableDrillMark = u"音";

struct SetSource {
  QString title;
  QString comment;
  std::vector<SourceQuestion> questions;
};

// Parses a source and works out every question's keys in the base spelling.
// Errors and warnings go to *findings, each with its source line; the result
// is usable only when none of them is an error.
SetSource ParseSetSource(std::string_view utf8, std::vector<Finding>* findings);

// The set file: code page 932, CR LF after every line, questions numbered
// from 1 with "E" after the number of a question that keeps its spelling.
std::string BuildSetFile(const SetSource& source);

// Warnings about a reading that the game's rewrite cannot turn into every
// spelling of the key settings (two し in a row after い, for example).
std::vector<Finding> RewriteWarnings(const SetSource& source);

}  // namespace romaflux
