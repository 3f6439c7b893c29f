// How romaflux-sets words what it finds: characters named in messages, and
// the converter's failures in the tool's own words.
#pragma once

#include <QChar>
#include <QString>

#include "romaji/kana_romaji.h"

namespace romaflux {

// A character as messages name it: "x", or a blank said to be one.
QString NamedCharacter(QChar c);

// Why a reading has no keys, as make reports it.
QString SpellingFailureText(const SpellingFailure& failure);

}  // namespace romaflux
