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

}  // namespace romaflux
