// The top three on disk: RX1.LK, RX2.LK, RX3.LK, three CR LF lines each (name,
// score, max combo), code page 932.
#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace romaflux {

struct GameState;
struct RankEntry;

// Creates missing files (appending the default block to all three), then
// reads the three places into game.Ranking. Lines may end in CR LF, CR or LF.
// Fewer than three lines is error 62, a number line that is empty or not a
// number 13, one outside the 32-bit range 6; file failures throw theirs.
// When game.SavesNothing nothing is created: a missing place reads as "No
// Entry".
void LoadRanking(GameState& game, const QString& folder);

// Replaces the three files with game.Ranking. A CR or LF in a name is written
// as a blank, a character code page 932 lacks as "?". All three are written
// to temporaries first; a failed save leaves every file old or new and whole
// (all three old unless a replace fails) and throws (61 disk full, 70 no
// permission, ...). Writes nothing when game.SavesNothing.
void SaveRanking(const GameState& game, const QString& folder);

// One ranking file's content: its first three lines read as LoadRanking
// reads them (errors 62, 13 and 6 as there), and the bytes SaveRanking
// writes for one place. A failure's place names fileName and the line.
RankEntry ParseRankEntry(std::string_view bytes, QStringView fileName = {});
std::string EncodeRankEntry(const RankEntry& entry);

}  // namespace romaflux
