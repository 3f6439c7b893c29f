// What the history tells its callers, typed: the failures of an opening, a
// recording or a clearing, and the notices a player should be told once
// (a file set aside, a newer version's history). The history shows no box
// and writes no Japanese: ui/ words these for the player, and a failure's
// English line goes to stderr.
#pragma once

#include <QString>

namespace romaflux {

enum class HistoryProblem {
  kNone,
  kCannotOpen,      // SQLite could not open the file
  kCannotRead,      // it could not be read (a lock held past a second, an I/O error)
  kCannotCreate,    // a new file's tables could not be written
  kNewerVersion,    // a newer version's history: read at most, never written
  kUnwritable,      // the file or its folder cannot be written
  kCannotSetAside,  // a damaged file could not be renamed aside
  kNotWritten,      // the session's transaction failed (a full disk, a lock)
  kCannotClear,     // the sessions could not be removed
};

struct HistoryFailure {
  HistoryProblem Problem = HistoryProblem::kNone;
  // A recording failed: this session is not kept.
  bool SessionLost = false;
  // SQLite's or the system's own words, in English; may be empty.
  QString Detail;

  bool None() const { return Problem == HistoryProblem::kNone; }
  // The line for stderr, in English, without the program's name.
  QString Line() const;
};

enum class HistoryNoticeKind {
  kSetAside,         // a damaged or foreign file was renamed aside; a new history begins
  kNewerReadOnly,    // a newer version's history: read, never written
  kNewerUnreadable,  // a newer version's history this one cannot read; never written
};

struct HistoryNotice {
  HistoryNoticeKind Kind = HistoryNoticeKind::kSetAside;
  QString AsideName;  // kSetAside: the file's new name, without its folder
};

}  // namespace romaflux
