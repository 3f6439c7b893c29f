// Code page 932 both ways: arbitrary bytes decode without failing, clean
// text survives a round trip, and arbitrary UTF-16 (lone surrogates
// included) encodes to one code or one "?" per character.
#include <cstddef>
#include <cstdint>

#include <QString>

#include "core/cp932.h"
#include "fuzz/fuzz_support.h"

namespace {

using romaflux::fuzz::Check;

constexpr char16_t kReplacement = u'\uFFFD';

void CheckDecode(std::string_view bytes) {
  const QString text = romaflux::DecodeCp932(bytes);
  Check(static_cast<std::size_t>(text.size()) <= bytes.size(), "decode grew");

  // CR and LF are never trail bytes, so the line structure survives damage.
  qsizetype crs = 0;
  qsizetype lfs = 0;
  bool ascii = true;
  for (char byte : bytes) {
    crs += byte == '\r';
    lfs += byte == '\n';
    ascii = ascii && static_cast<unsigned char>(byte) < 0x80;
  }
  Check(text.count(QLatin1Char('\r')) == crs, "CR lost or invented");
  Check(text.count(QLatin1Char('\n')) == lfs, "LF lost or invented");
  if (ascii) Check(text == QString::fromLatin1(bytes.data(), bytes.size()), "ASCII changed");

  // Codes may come back as another code of the same character, so compare
  // decoded text, not bytes.
  if (!text.contains(QChar(kReplacement))) {
    Check(romaflux::DecodeCp932(romaflux::EncodeCp932(text)) == text, "round trip changed text");
  }
}

void CheckEncode(const std::uint8_t* data, std::size_t size) {
  QString text;
  text.reserve(static_cast<qsizetype>(size / 2));
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    text.append(QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8))));
  }
  const std::string bytes = romaflux::EncodeCp932(text);
  Check(bytes.size() <= static_cast<std::size_t>(text.size()) * 2, "encode too long");

  // Each character becomes one code or one "?", a surrogate pair included.
  qsizetype characters = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    ++characters;
  }
  const QString back = romaflux::DecodeCp932(bytes);
  Check(back.size() == characters, "encode did not give one code per character");
  Check(!back.contains(QChar(kReplacement)), "encode wrote an invalid code");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckDecode(romaflux::fuzz::AsBytes(data, size));
  CheckEncode(data, size);
  return 0;
}
