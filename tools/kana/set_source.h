// The reviewable sources of the shipped question sets and the code page 932
// files made from them.
//
// A source is UTF-8 text, one entry a line, fields separated by a tab:
//   @title<TAB>text          line 1 of the set file
//   @comment<TAB>text        line 2 of the set file
//   word<TAB>reading         a question; its keys are the romaji of the reading
//   word<TAB>keys<TAB>E      a question typed exactly as written, never rewritten
// Empty lines and lines starting with "#" are notes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QStringList>

namespace romaflux {

struct SourceQuestion {
  int line = 0;  // in the source, for messages
  QString word;
  QString reading;  // empty for a question marked E
  QString keys;
  bool keepSpelling = false;
};

struct SetSource {
  QString title;
  QString comment;
  std::vector<SourceQuestion> questions;
};

// Parses a source and works out every question's keys in the base spelling.
// Everything wrong is listed in *problems (one line each); the result is
// usable only when that list stays empty.
SetSource ParseSetSource(QStringView text, QStringList* problems);

// The set file: code page 932, CR LF after every line, questions numbered
// from 1 with "E" after the number of a question that keeps its spelling.
std::string BuildSetFile(const SetSource& source);

// Reads a set file independently of the game's loader and lists every place
// where it differs from what its source says: a key string that is not the
// romaji of its word's reading, a wrong word, number, marker or line end.
QStringList CheckSetFile(const SetSource& source, std::string_view fileBytes);

}  // namespace romaflux
