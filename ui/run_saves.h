// What a run may save, decided once at start-up, and the settings' save as
// the windows make it: a run whose data folder cannot be written saves
// nothing and says so once; a setting that cannot be saved is said once and
// stays in force until the program ends.
#pragma once

namespace romaflux {

class Services;
struct GameState;

// Whether the data folder can be written; sets game.SavesNothing when not.
// Before anything of the folder is read.
void FindWhatTheRunSaves(GameState& game, Services& services);

// Once the first window shows: when the run saves nothing, a box says so
// (and a line on stderr, in English).
void SayWhatTheRunSaves(const GameState& game, Services& services);

// Saves game.Settings into the data folder. Nothing is written when the run
// saves nothing; a failed save is said in a box the first time of the run,
// and on stderr, and the game goes on with the settings as they are.
void SaveSettingsForRun(GameState& game, Services& services);

}  // namespace romaflux
