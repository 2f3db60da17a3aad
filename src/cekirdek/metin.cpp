#include "cekirdek/metin.hpp"

#include <algorithm>

#include "cekirdek/hata_metni.hpp"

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

namespace {

bool bosluk_mu(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The text cut at `sinir` bytes, before a character that would not fit whole, with "…".
std::string kes(std::string_view metin, std::size_t sinir) {
  if (metin.size() <= sinir) return std::string(metin);
  std::size_t n = sinir;
  while (n > 0 && (static_cast<unsigned char>(metin[n]) & 0xC0) == 0x80) --n;
  return std::string(metin.substr(0, n)) + "…";
}

std::string metni_kisalt(std::string_view metin) {
  std::string r;
  r.reserve(std::min(metin.size(), HATA_METNI_BAYT + 8));
  for (std::size_t i = 0; i < metin.size() && r.size() <= HATA_METNI_BAYT;) {
    if (metin[i] == '"') {
      // A quoted input may hold spaces; it is cut inside its quotes, and the closing one stays.
      const auto son = metin.find('"', i + 1);
      const auto ic = metin.substr(i + 1, son == std::string_view::npos ? std::string_view::npos : son - i - 1);
      r += '"';
      r += alintila(ic);
      if (son == std::string_view::npos) break;
      r += '"';
      i = son + 1;
      continue;
    }
    std::size_t j = i;
    if (bosluk_mu(metin[i])) {
      while (j < metin.size() && bosluk_mu(metin[j])) ++j;
      r.append(metin.substr(i, j - i));
    } else {
      while (j < metin.size() && !bosluk_mu(metin[j]) && metin[j] != '"') ++j;
      r += alintila(metin.substr(i, j - i));
    }
    i = j;
  }
  return kes(r, HATA_METNI_BAYT);
}

// A part after U+001F that is a marker word and a JSON value: read by the page, not by the user.
bool isaretli_json_mu(std::string_view parca) {
  std::size_t i = 0;
  while (i < parca.size() && parca[i] >= 'A' && parca[i] <= 'Z') ++i;
  return i > 0 && i < parca.size() && (parca[i] == '[' || parca[i] == '{');
}

}  // namespace

std::string hata_metnini_kisalt(std::string_view metin) {
  // U+001F parts the text the user reads from what the page reads after a marker. A JSON value
  // there is the program's own record for the page (units to compile, those compiled): cutting
  // it would only make it unreadable. Every other part is text and is shortened as text.
  std::string r;
  for (std::size_t bas = 0;;) {
    const auto son = metin.find('\x1f', bas);
    const auto parca = metin.substr(bas, son == std::string_view::npos ? std::string_view::npos : son - bas);
    r += bas > 0 && isaretli_json_mu(parca) ? std::string(parca) : metni_kisalt(parca);
    if (son == std::string_view::npos) break;
    r += '\x1f';
    bas = son + 1;
  }
  return r;
}

}  // namespace tessaravondel_lib
