// 苦手練習.RXW, the drill the game writes for the player into the data folder:
// real words from the shipped sets, rich in the kana units the player missed
// or typed slowly most in the recent sessions of the history. It is an
// ordinary question set (code page 932, CR LF, base spelling), so custom mode
// lists it and rewrites its keys to the player's spellings like any other.
//
// The weakness of a unit over the last kDrillSessions sessions, counted only
// for units typed at least kDrillLeastTyped times there, is
//   miss rate + (mean time / median of the counted units' mean times - 1) / 10:
// twice the median time weighs as much as missing one unit in ten. Equal
// scores (to six decimals) go by the higher miss rate, then by more units
// typed, then by the kana's code points.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <QString>
#include <QStringList>
#include <QStringView>

#include "core/game_state.h"
#include "history/history_reader.h"

namespace romaflux {

inline constexpr QStringView kDrillFileName = u"苦手練習.RXW";
inline constexpr QStringView kDrillTitle = u"苦手練習";
inline constexpr QStringView kDrillCommentEnd = u" を多めに";
inline constexpr QStringView kDrillTargetSeparator = u"・";

inline constexpr int kDrillSessions = 20;      // the recent history
inline constexpr int kDrillLeastTyped = 15;    // a unit counts from this many typed
inline constexpr int kDrillTargets = 5;        // the weakest units drilled
inline constexpr int kDrillQuestions = 40;     // no word twice
inline constexpr int kDrillOrdinaryWords = 6;  // words without a target among them

// One kana unit's sums over the recent sessions (kana_stats' columns).
struct KanaRecord {
  QString Kana;
  std::int64_t Typed = 0;
  std::int64_t Missed = 0;
  std::int64_t Ms = 0;
};

struct RecentKana {
  std::vector<KanaRecord> Units;
  std::int64_t LastSession = 0;  // the newest session's id, 0 with none
};

// kana_stats summed per unit over the kDrillSessions sessions of highest id.
// False, with *failure saying why, when the history cannot be read.
bool ReadRecentKana(const HistoryReader& history, RecentKana* recent, QString* failure);

struct KanaWeakness {
  QString Kana;
  std::int64_t Typed = 0;
  double MissRate = 0.0;
  double MeanMs = 0.0;
  double Score = 0.0;
};

// The units typed at least kDrillLeastTyped times, weakest first by the
// score and order above; a median time of 0 leaves time out of the score.
std::vector<KanaWeakness> RankWeakness(const std::vector<KanaRecord>& units);

// A question of a shipped set and the kana units its keys read as.
struct DrillWord {
  QuestionEntry Question;
  QStringList Kana;
};

// The questions the drill draws from: Words, then the course sets 01- to 20-
// (*.RXW) of programFolder, parsed as the game parses them and not rewritten.
// Each word once (its first question); only questions whose keys read as at
// least two kana units, none of them literal, that are not marked "E" and
// are no syllable drill of the course (IsSyllableDrill).
// A set that is missing or fails to load is left out.
std::vector<DrillWord> ShippedDrillWords(const QString& programFolder);

// The drill for targets (weakest first): kDrillQuestions questions, no word
// twice, of which all but kDrillOrdinaryWords hold a target where the words
// allow it: for each target in turn, the word not yet taken with the highest
// share of target units; then short words without a target. seed picks among
// equally good words and orders the questions. Fewer questions only when
// words holds fewer.
QuestionSet MakeDrillSet(const std::vector<DrillWord>& words, const QStringList& targets,
                         std::uint32_t seed);

// "っ・ちゃ・ぢ・ふ・りゅ を多めに"
QString DrillComment(const QStringList& targets);

// Whether bytes begin with the title and a comment of the game's form: a
// file that does not is the player's own and is never overwritten.
bool IsGameDrill(std::string_view bytes);

struct DrillUpdate {
  QStringList Targets;  // weakest first; empty with too little history
  bool Written = false;
  QString Failure;  // one line on why an attempted write or read failed; else empty
};

// What the game calls after each recorded session and when the statistics
// window opens: the targets from the history, and 苦手練習.RXW written anew
// into dataFolder from the words of programFolder. Nothing is written, and an
// existing file is left as it is, when no unit was typed kDrillLeastTyped
// times, when a file of that name is not of the game's form, or when the
// history or the file cannot be read. Writes go through a temporary file
// renamed over the old one. Never throws a RuntimeError: a failure is in
// Failure, for one line on stderr.
DrillUpdate UpdateDrill(const HistoryReader& history, const QString& programFolder,
                        const QString& dataFolder);

}  // namespace romaflux
