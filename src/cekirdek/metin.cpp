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

namespace {

bool duz_ad_mi(std::string_view s) {
  if (s.empty()) return false;
  bool ilk = true;
  for (std::size_t i = 0; i < s.size();) {
    UChar32 c;
    U8_NEXT(s.data(), i, s.size(), c);
    if (c < 0) return false;
    const bool harf = u_isalpha(c);
    if (ilk ? !harf : !(harf || u_isdigit(c) || c == '_' || c == '$' || c == '#')) return false;
    ilk = false;
  }
  return true;
}

}  // namespace

std::string sozluk_adi(std::string_view ad) {
  if (ad.size() >= 2 && ad.front() == '"' && ad.back() == '"') return std::string(ad.substr(1, ad.size() - 2));
  if (duz_ad_mi(ad)) return metin_buyut(ad);
  return std::string(ad);
}

std::string alintila(std::string_view metin) {
  if (metin.size() <= ALINTI_BAYT) return std::string(metin);
  std::size_t n = ALINTI_BAYT;
  // Back to the first byte of the character that would be cut (continuation bytes are 10xxxxxx).
  while (n > 0 && (static_cast<unsigned char>(metin[n]) & 0xC0) == 0x80) --n;
  return std::string(metin.substr(0, n)) + "…";
}

}  // namespace tessaravondel_lib
