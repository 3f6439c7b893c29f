#include "ranking/ranking_files.h"

namespace romaflux {
void LoadRanking(GameState&, const QString&) {}
void SaveRanking(const GameState&, const QString&) {}
}  // namespace romaflux
