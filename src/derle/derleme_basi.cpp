#include "derle/derleme_basi.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "cekirdek/metin.hpp"

namespace tessaravondel_lib::derle {

namespace {

UChar32 karakter(std::string_view s, std::size_t i, std::size_t& sonraki) {
  UChar32 c;
  sonraki = i;
  U8_NEXT_OR_FFFD(s.data(), sonraki, s.size(), c);
  return c;
}

bool kelime_karakteri_mi(UChar32 c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '#' || c == '$' || c == '_';
  return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) ||
         u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool bosluk_mu(UChar32 c) {
  if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
  return u_hasBinaryProperty(c, UCHAR_WHITE_SPACE);
}

bool harf_mi(UChar32 c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  return u_hasBinaryProperty(c, UCHAR_ALPHABETIC);
}

bool eslesir(const std::vector<Belirtec>& t, std::size_t i, std::string_view w) {
  return i < t.size() && !t[i].tirnakli && t[i].metin == w;
}

// A copy of the token's text when it is a name: quoted, or starting with a letter.
std::optional<std::string> harfle_baslayan_ad(const std::vector<Belirtec>& t, std::size_t i) {
  if (i >= t.size()) return std::nullopt;
  if (t[i].tirnakli) return t[i].metin;
  if (t[i].metin.empty()) return std::nullopt;
  std::size_t j;
  if (!harf_mi(karakter(t[i].metin, 0, j))) return std::nullopt;
  return t[i].metin;
}

}  // namespace

std::vector<Belirtec> belirtecler(std::string_view s, std::size_t en_cok) {
  std::vector<Belirtec> t;
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n && t.size() < en_cok) {
    std::size_t j;
    const UChar32 c = karakter(s, i, j);
    if (bosluk_mu(c)) {
      i = j;
    } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
      const auto lf = s.find('\n', i + 2);
      i = lf == std::string_view::npos ? n : lf;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      const auto k = s.find("*/", i + 2);
      i = k == std::string_view::npos ? n : k + 2;
    } else if (c == '"') {
      std::string metin;
      std::size_t k = i + 1;
      while (k < n) {
        if (s[k] == '"') {
          if (k + 1 < n && s[k + 1] == '"') {
            metin.push_back('"');
            k += 2;
            continue;
          }
          ++k;
          break;
        }
        metin.push_back(s[k++]);
      }
      t.push_back({std::move(metin), true});
      i = k;
    } else if (kelime_karakteri_mi(c)) {
      std::size_t k = j;
      while (k < n) {
        std::size_t m;
        if (!kelime_karakteri_mi(karakter(s, k, m))) break;
        k = m;
      }
      t.push_back({metin_buyut(s.substr(i, k - i)), false});
      i = k;
    } else {
      t.push_back({std::string(s.substr(i, j - i)), false});
      i = j;
    }
  }
  return t;
}

std::optional<DerlemeBasi> derleme_basi(std::string_view sql) {
  const auto t = belirtecler(sql);
  if (t.empty() || t[0].tirnakli) return std::nullopt;
  DerlemeBasi b;
  std::size_t p;
  if (eslesir(t, 0, "ALTER")) {
    b.kip = "alter";
    p = 1;
  } else if (eslesir(t, 0, "CREATE")) {
    b.kip = "create";
    p = eslesir(t, 1, "OR") && eslesir(t, 2, "REPLACE") ? 3 : 1;
    while (eslesir(t, p, "NO") || eslesir(t, p, "FORCE") || eslesir(t, p, "NOFORCE") || eslesir(t, p, "EDITIONING") ||
           eslesir(t, p, "EDITIONABLE") || eslesir(t, p, "NONEDITIONABLE"))
      ++p;
  } else {
    return std::nullopt;
  }
  if (eslesir(t, p, "TYPE") || eslesir(t, p, "PACKAGE")) {
    b.tip = t[p].metin;
    if (eslesir(t, p + 1, "BODY")) {
      b.tip += " BODY";
      p += 2;
    } else {
      p += 1;
    }
  } else if (eslesir(t, p, "VIEW") || eslesir(t, p, "TRIGGER") || eslesir(t, p, "FUNCTION") ||
             eslesir(t, p, "PROCEDURE")) {
    b.tip = t[p++].metin;
  } else {
    return std::nullopt;
  }
  if (eslesir(t, p, "IF") && eslesir(t, p + 1, "NOT") && eslesir(t, p + 2, "EXISTS")) p += 3;
  auto n1 = harfle_baslayan_ad(t, p);
  if (!n1) return std::nullopt;
  if (eslesir(t, p + 1, ".")) {
    auto n2 = harfle_baslayan_ad(t, p + 2);
    if (!n2) return std::nullopt;
    b.owner = std::move(*n1);
    b.ad = std::move(*n2);
    p += 3;
  } else {
    b.ad = std::move(*n1);
    p += 1;
  }
  b.tipler = {b.tip};
  if (b.kip == "alter") {
    if (!eslesir(t, p, "COMPILE")) return std::nullopt;
    if (b.tip == "PACKAGE" || b.tip == "TYPE") {
      if (eslesir(t, p + 1, "BODY")) {
        b.tip += " BODY";
        b.tipler = {b.tip};
      } else if (!eslesir(t, p + 1, "SPECIFICATION")) {
        b.tipler.push_back(b.tip + " BODY");
      }
    }
  }
  return b;
}

}  // namespace tessaravondel_lib::derle
