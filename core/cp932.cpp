#include "core/cp932.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <cstring>

#include "core/errors.h"

namespace romaflux {

#ifndef _WIN32

namespace {

// "CP932", never "SHIFT_JIS": the latter maps 0x5C to the yen sign.
class Converter {
 public:
  // Only an installation without glibc's converter modules lacks CP932; the
  // program cannot read or write a data file then, and says so.
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw RuntimeError(ErrorNumber::kInternal);
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as it can; returns false where it stopped early.
  bool Run(char*& in, size_t& inLeft, char*& out, size_t& outLeft) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    return iconv(cd_, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1);
  }

 private:
  iconv_t cd_;
};

Converter& Decoder() {
  thread_local Converter converter("UTF-16LE", "CP932");
  return converter;
}

Converter& Encoder() {
  thread_local Converter converter("CP932", "UTF-16LE");
  return converter;
}

}  // namespace

QString DecodeCp932(std::string_view bytes) {
  // Every byte decodes to at most one UTF-16 unit.
  QString result(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char* outStart = reinterpret_cast<char*>(result.data());
  char* out = outStart;
  size_t outLeft = bytes.size() * 2;
  while (inLeft > 0) {
    // The output has room for a unit per input byte, and no code page 932
    // sequence makes more, so iconv never runs out of room (E2BIG): each stop
    // is a bad lead byte or a lead byte without its trail (EILSEQ, EINVAL).
    if (Decoder().Run(in, inLeft, out, outLeft)) break;
    // One replacement, then resynchronise on the next byte so a following CR
    // or letter survives.
    const char16_t replacement = u'\uFFFD';
    std::memcpy(out, &replacement, 2);
    out += 2;
    outLeft -= 2;
    ++in;
    --inLeft;
  }
  result.truncate(static_cast<qsizetype>((out - outStart) / 2));
  return result;
}

namespace {

// glibc's iconv drops the tag characters U+E0000 to U+E007F without a word
// instead of failing on them, so they would vanish where every other
// character without a code becomes "?". They are made "?" beforehand.
QString WithoutTagCharacters(QStringView text) {
  QString result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QChar(0xDB40) && i + 1 < text.size() && text[i + 1].unicode() >= 0xDC00 &&
        text[i + 1].unicode() <= 0xDC7F) {
      result += QLatin1Char('?');
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

}  // namespace

std::string EncodeCp932(QStringView original) {
  QString cleaned;
  QStringView text = original;
  if (original.contains(QChar(0xDB40))) {
    cleaned = WithoutTagCharacters(original);
    text = cleaned;
  }
  std::string result(static_cast<size_t>(text.size()) * 2, '\0');
  char* in = reinterpret_cast<char*>(const_cast<QChar*>(text.data()));
  size_t inLeft = static_cast<size_t>(text.size()) * 2;
  char* out = result.data();
  size_t outLeft = result.size();
  while (inLeft > 0) {
    // Two bytes per UTF-16 unit is room for any code page 932 text, so each
    // stop is a character without a code (a lone surrogate counts too): "?"
    // for the whole character, a surrogate pair included.
    if (Encoder().Run(in, inLeft, out, outLeft)) break;
    const char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(in[0]) |
                                                (static_cast<unsigned char>(in[1]) << 8));
    size_t skip = 2;
    if (unit >= 0xD800 && unit < 0xDC00 && inLeft >= 4) {
      const char16_t next = static_cast<char16_t>(static_cast<unsigned char>(in[2]) |
                                                  (static_cast<unsigned char>(in[3]) << 8));
      if (next >= 0xDC00 && next < 0xE000) skip = 4;
    }
    *out++ = '?';
    --outLeft;
    in += skip;
    inLeft -= skip;
  }
  result.resize(result.size() - outLeft);
  return result;
}

#else

QString DecodeCp932(std::string_view bytes) {
  // MultiByteToWideChar replaces invalid sequences with U+30FB or U+FFFD
  // depending on the system; the POSIX path is the reference behaviour.
  if (bytes.empty()) return {};
  const int n =
      MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  QString result(n, Qt::Uninitialized);
  MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()),
                      reinterpret_cast<wchar_t*>(result.data()), n);
  return result;
}

std::string EncodeCp932(QStringView text) {
  if (text.isEmpty()) return {};
  const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
  const int n =
      WideCharToMultiByte(932, 0, wide, static_cast<int>(text.size()), nullptr, 0, "?", nullptr);
  std::string result(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(932, 0, wide, static_cast<int>(text.size()), result.data(), n, "?", nullptr);
  return result;
}

#endif

bool LooksLikeUtf8(std::string_view bytes) {
  bool beyondAscii = false;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
    } else if (lead >= 0x80) {
      return false;
    }
    if (i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    if (length == 3) {
      const auto second = static_cast<unsigned char>(bytes[i + 1]);
      if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0)) return false;
    }
    if (length == 4) {
      const auto second = static_cast<unsigned char>(bytes[i + 1]);
      if ((lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) return false;
    }
    beyondAscii = beyondAscii || length > 1;
    i += length;
  }
  return beyondAscii;
}

}  // namespace romaflux
