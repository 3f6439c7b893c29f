// Conversion between the program's wide text and code page 932, the encoding
// of every data file. Decoding turns each invalid or truncated byte sequence
// into one U+FFFD; encoding writes "?" for a character the code page lacks.
#pragma once

#include <string>
#include <string_view>

#include <QString>
#include <QStringView>

namespace romaflux {

QString DecodeCp932(std::string_view bytes);
std::string EncodeCp932(QStringView text);

// True when bytes are valid UTF-8 holding at least one character beyond
// ASCII: text saved by an editor in UTF-8, which code page 932 garbles. Real
// code page 932 text of more than a few characters is almost never valid
// UTF-8.
bool LooksLikeUtf8(std::string_view bytes);

}  // namespace romaflux
