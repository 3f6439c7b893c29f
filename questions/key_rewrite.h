// Romaji spelling rewriting: every question's keys are rewritten to the
// spellings chosen in KeyPrefs, by an ordered table of 197 rows.
#pragma once

#include <vector>

#include <QString>

#include "core/game_state.h"

namespace romaflux {

enum class RewriteScope { Everywhere, AtStart };

struct RewriteRow {
  Bool16 KeyPrefs::*Field;
  QString FalseText;
  QString TrueText;
  RewriteScope Scope;
};

// The 197 rows in table order.
const std::vector<RewriteRow>& RewriteTable();

// Applies every row in order to one key string.
void RewriteKeys(QString& keys, const KeyPrefs& prefs);

// Rewrites the Keys of every loaded question whose NoRewrite is False.
void ApplyKeyPrefs(GameState& game);

}  // namespace romaflux
