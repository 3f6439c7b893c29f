// How romaflux-sets words what it finds: characters named in messages, and
// the converter's failures in the tool's own words.
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include "romaji/kana_romaji.h"

namespace romaflux {

// Text as the tool prints it: every control character escaped, NUL as
// "\0", tab, CR and LF as "\t", "\r", "\n", the others as "\x01", so that a
// message is one line and never cut.
QString Escaped(QStringView text);

// The first control character of text (C0, DEL or C1), or -1.
qsizetype FirstControl(QStringView text);

// A character as messages name it: "x", a blank said to be one, or a
// control character escaped with its code ("\0" (U+0000)).
QString NamedCharacter(QChar c);

// That what ("the keys", plural, or "the word") holds a control character
// at text's at, and where.
QString HoldsControlText(const QString& what, bool plural, QStringView text, qsizetype at);

// Why a reading has no keys, as make reports it.
QString SpellingFailureText(const SpellingFailure& failure);

}  // namespace romaflux
