#include "cekirdek/metin.hpp"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace tessaravondel_lib {

std::string_view metin_kirp(std::string_view s) {
  std::size_t bas = s.size(), son = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t once = i;
    UChar32 c;
    U8_NEXT_OR_FFFD(s.data(), i, s.size(), c);
    if (u_hasBinaryProperty(c, UCHAR_WHITE_SPACE)) continue;
    if (bas == s.size()) bas = once;
    son = i;
  }
  if (bas == s.size()) return {};
  return s.substr(bas, son - bas);
}

std::string metin_buyut(std::string_view s) {
  auto u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
  u.toUpper(icu::Locale::getRoot());
  std::string r;
  u.toUTF8String(r);
  return r;
}

std::string alintila(std::string_view metin) {
  if (metin.size() <= ALINTI_BAYT) return std::string(metin);
  std::size_t n = ALINTI_BAYT;
  // Back to the first byte of the character that would be cut (continuation bytes are 10xxxxxx).
  while (n > 0 && (static_cast<unsigned char>(metin[n]) & 0xC0) == 0x80) --n;
  return std::string(metin.substr(0, n)) + "…";
}

}  // namespace tessaravondel_lib
