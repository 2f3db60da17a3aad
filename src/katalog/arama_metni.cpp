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

namespace {

// Letters, their marks and digits of any script, and "_"; the tokenizer keeps the same together.
bool kelime_karakteri(UChar32 c) {
  if (c == '_') return true;
  if (c < 0) return false;
  // The tokenizer's own tables stop at Unicode 6.1 and keep every code point they do not know
  // inside a word: one never assigned, or assigned later, whatever its class is now.
  if (u_charType(c) == U_UNASSIGNED) return true;
  UVersionInfo yas;
  u_charAge(c, yas);
  if (yas[0] > 6 || (yas[0] == 6 && yas[1] > 1)) return true;
  switch (u_charType(c)) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_NON_SPACING_MARK:
    case U_COMBINING_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_DECIMAL_DIGIT_NUMBER:
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER:
    case U_PRIVATE_USE_CHAR:
      return true;
    default:
      return false;
  }
}

// The word's pieces of letters, digits and "_", one blank between two pieces.
std::string kelime_temizle(std::string_view kelime) {
  std::string temiz;
  bool ara = false;
  const auto* s = reinterpret_cast<const std::uint8_t*>(kelime.data());
  const auto n = static_cast<std::int32_t>(kelime.size());
  std::int32_t i = 0;
  while (i < n) {
    const std::int32_t once = i;
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (!kelime_karakteri(c)) {
      ara = !temiz.empty();
      continue;
    }
    if (ara) temiz += ' ';
    ara = false;
    temiz.append(kelime.substr(once, i - once));
  }
  return temiz;
}

}  // namespace

std::string kaynak_ifadesi(std::string_view aranan) {
  std::string ifade;
  for (auto k : kelimeler(aranan)) {
    if (!ifade.empty()) ifade += ' ';
    ifade += '"';
    ifade += kelime_temizle(k);
    ifade += "\"*";
  }
  return ifade;
}

std::string kaynak_deseni(std::string_view aranan) {
  std::string desen = "%";
  bool ilk = true;
  for (const auto& k : arama_kelimesi_kacis(aranan)) {
    if (!ilk) desen += '%';
    desen += k;
    ilk = false;
  }
  return desen + "%";
}

}  // namespace tessaravondel_lib::katalog
