// 苦手練習.RXW, the drill the game writes for the player into the data folder:
// real words from the shipped sets, rich in the kana units the player is weak
// at by the one weakness rule (stats/kana_weakness.h), the same rule and the
// same sessions as the statistics window's 苦手なかな list. It is an
// ordinary question set (code page 932, CR LF, base spelling), so custom mode
// lists it and rewrites its keys to the player's spellings like any other.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include <QString>
#include <QStringList>
#include <QStringView>

#include "core/game_state.h"
#include "history/history_reader.h"
#include "stats/kana_weakness.h"

namespace romaflux {

inline constexpr QStringView kDrillFileName = u"苦手練習.RXW";
inline constexpr QStringView kDrillTitle = u"苦手練習";
inline constexpr QStringView kDrillCommentEnd = u" を多めに";
inline constexpr QStringView kDrillTargetSeparator = u"・";

inline constexpr int kDrillTargets = 5;           // the weakest units drilled
inline constexpr int kDrillQuestions = 40;        // no word twice
inline constexpr int kDrillOrdinaryWords = 6;     // words without a target among them
inline constexpr double kDrillShareFactor = 3.0;  // each target's share of Words, at least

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
// *inWords, when given, gets the kana units of every question of Words that
// reads as romaji and is not marked "E", as the share rule below counts them.
struct WordsKana {
  std::map<QString, qsizetype> Units;  // by kana
  qsizetype Total = 0;
  // The kana's part of all units, 0 to 1.
  double Share(const QString& kana) const;
};
std::vector<DrillWord> ShippedDrillWords(const QString& programFolder,
                                         WordsKana* inWords = nullptr);

// The targets among the weak kana of the rule, weakest first: the first
// kDrillTargets that some word of words holds.
QStringList DrillTargets(const KanaWeakness& weakness, const std::vector<DrillWord>& words);

// The drill for *targets (weakest first): kDrillQuestions questions, no word
// twice, of which all but kDrillOrdinaryWords hold a target where the words
// allow it: each target's best word, then always the next word of the target
// furthest below kDrillShareFactor times its share of the units of Words
// (its words by their share of that target, then of all targets); then short
// words without a target. Every target must end at least kDrillShareFactor
// times its share of Words: while one does not, the least weak target is left
// out and the drill made anew, so *targets may shrink, to none (then no
// questions). seed picks among equally good words and orders the questions.
// Fewer questions only when words holds fewer.
QuestionSet MakeDrillSet(const std::vector<DrillWord>& words, const WordsKana& inWords,
                         QStringList* targets, std::uint32_t seed);

// "っ・ちゃ・ぢ・ふ・りゅ を多めに"
QString DrillComment(const QStringList& targets);

// Whether bytes begin with the title and a comment of the game's form: a
// file that does not is the player's own and is never overwritten.
bool IsGameDrill(std::string_view bytes);

struct DrillUpdate {
  QStringList Targets;   // weakest first; empty with too little history or no weak kana
  bool Counted = false;  // some kana was typed often enough for the rule to count it
  bool AnyWeak = false;  // some of them weak, drillable or not
  bool Written = false;
  QString Failure;  // one line on why an attempted write or read failed; else empty
};

// What the game calls after each recorded session and when the statistics
// window opens: the targets from the history, and 苦手練習.RXW written anew
// into dataFolder from the words of programFolder. Nothing is written, and an
// existing file is left as it is, when no kana is weak (or none was typed
// kWeaknessLeastTyped times), when a file of that name is not of the game's
// form, or when the history, any of its counted rows, or the file cannot be
// read. Writes go through a temporary file
// renamed over the old one. Never throws a RuntimeError: a failure is in
// Failure, for one line on stderr.
DrillUpdate UpdateDrill(const HistoryReader& history, const QString& programFolder,
                        const QString& dataFolder);

// Removes 苦手練習.RXW from dataFolder when it is the game's own drill, as
// emptying the history does; a player's file of that name stays. False, with
// *failure saying why, when the game's drill is there and cannot be removed.
bool RemoveGameDrill(const QString& dataFolder, QString* failure);

}  // namespace romaflux
