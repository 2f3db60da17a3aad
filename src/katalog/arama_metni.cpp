#include "katalog/arama_metni.hpp"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include "cekirdek/metin.hpp"

namespace tessaravondel_lib::katalog {

std::vector<std::string_view> kelimeler(std::string_view metin) {
  std::vector<std::string_view> v;
  const auto* s = reinterpret_cast<const std::uint8_t*>(metin.data());
  const auto n = static_cast<std::int32_t>(metin.size());
  std::int32_t i = 0, bas = -1;
  while (i < n) {
    const std::int32_t once = i;
    UChar32 c;
    U8_NEXT(s, i, n, c);
    const bool bosluk = c >= 0 && u_isUWhiteSpace(c);
    if (bosluk) {
      if (bas >= 0) v.push_back(metin.substr(bas, once - bas));
      bas = -1;
    } else if (bas < 0) {
      bas = once;
    }
  }
  if (bas >= 0) v.push_back(metin.substr(bas));
  return v;
}

std::string buyuk_harf(std::string_view metin) {
  std::string ust;
  icu::UnicodeString::fromUTF8(icu::StringPiece(metin.data(), static_cast<std::int32_t>(metin.size())))
      .toUpper(icu::Locale::getRoot())
      .toUTF8String(ust);
  return ust;
}

std::vector<std::string> arama_kelimesi_kacis(std::string_view metin) {
  std::vector<std::string> v;
  for (auto k : kelimeler(metin)) {
    std::string kacisli;
    for (char c : buyuk_harf(k)) {
      if (c == '\\' || c == '%' || c == '_') kacisli += '\\';
      kacisli += c;
    }
    v.push_back(std::move(kacisli));
  }
  return v;
}

std::string ad_normallestir(std::string_view ad) {
  auto s = metin_kirp(ad);
  while (!s.empty() && s.front() == '"') s.remove_prefix(1);
  while (!s.empty() && s.back() == '"') s.remove_suffix(1);
  return buyuk_harf(s);
}

std::string_view ilk_karakterler(std::string_view metin, std::size_t n) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(metin.data());
  const auto uzunluk = static_cast<std::int32_t>(metin.size());
  std::int32_t i = 0;
  for (std::size_t k = 0; k < n && i < uzunluk; ++k) {
    UChar32 c;
    U8_NEXT(s, i, uzunluk, c);
    (void)c;
  }
  return metin.substr(0, static_cast<std::size_t>(i));
}

}  // namespace tessaravondel_lib::katalog
