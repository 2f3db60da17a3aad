#include "worksheet/tehlike.hpp"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tessaravondel_lib::tehlike {

namespace {

// The classifier works on Unicode characters, not bytes: a blanked literal becomes as many
// spaces as it had characters, and lower-casing may change the length of the text.
using Metin32 = std::u32string;
using Gorunum32 = std::u32string_view;

constexpr char32_t YEDEK = 0xFFFD;

// Invalid UTF-8 bytes each become one replacement character (the UI never sends them; they only
// must not break the scan).
Metin32 coz(std::string_view s) {
  Metin32 r;
  r.reserve(s.size());
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      r.push_back(b);
      ++i;
      continue;
    }
    std::size_t uzunluk = 0;
    char32_t c = 0;
    char32_t en_az = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      uzunluk = 2, c = b & 0x1F, en_az = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      uzunluk = 3, c = b & 0x0F, en_az = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      uzunluk = 4, c = b & 0x07, en_az = 0x10000;
    }
    bool gecerli = uzunluk != 0 && i + uzunluk <= n;
    for (std::size_t k = 1; gecerli && k < uzunluk; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) gecerli = false;
      else c = (c << 6) | (p[i + k] & 0x3F);
    }
    if (gecerli && (c < en_az || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) gecerli = false;
    if (!gecerli) {
      r.push_back(YEDEK);
      ++i;
      continue;
    }
    r.push_back(c);
    i += uzunluk;
  }
  return r;
}

std::string kodla(Gorunum32 m) {
  std::string r;
  r.reserve(m.size());
  for (char32_t c : m) {
    if (c < 0x80) {
      r.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      r.push_back(static_cast<char>(0xC0 | (c >> 6)));
      r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      r.push_back(static_cast<char>(0xE0 | (c >> 12)));
      r.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      r.push_back(static_cast<char>(0xF0 | (c >> 18)));
      r.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      r.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return r;
}

bool bosluk_mu(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)); }

bool sozcuk_karakteri_mi(char32_t c) {
  return c == U'_' || c == U'$' || c == U'#' || u_isalpha(static_cast<UChar32>(c)) ||
         u_isdigit(static_cast<UChar32>(c));
}

// Literals and comments hide what they contain: a WHERE inside a quoted text or after "--" does
// not restrict a DELETE. Line feeds stay so that line comments keep ending where they did.
Metin32 sabitleri_bosalt(const Metin32& m) {
  Metin32 r = m;
  const std::size_t n = m.size();
  auto bosalt = [&](std::size_t a, std::size_t b) {
    for (std::size_t k = a; k < b; ++k)
      if (r[k] != U'\n') r[k] = U' ';
  };
  std::size_t i = 0;
  while (i < n) {
    const char32_t c = m[i];
    std::size_t j = i;
    if (c == U'\'' || c == U'"') {
      j = i + 1;
      for (;;) {
        if (j >= n) break;
        if (m[j] == c) {
          if (j + 1 < n && m[j + 1] == c) {
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        ++j;
      }
    } else if (c == U'-' && i + 1 < n && m[i + 1] == U'-') {
      j = i + 2;
      while (j < n && m[j] != U'\n') ++j;
    } else if (c == U'/' && i + 1 < n && m[i + 1] == U'*') {
      j = i + 2;
      while (j + 1 < n && !(m[j] == U'*' && m[j + 1] == U'/')) ++j;
      j = j + 1 < n ? j + 2 : n;
    } else {
      ++i;
      continue;
    }
    bosalt(i, j);
    i = j;
  }
  return r;
}

// Full Unicode lower-casing, independent of any locale.
Metin32 kucult(const Metin32& m) {
  std::vector<UChar32> girdi(m.begin(), m.end());
  auto u = icu::UnicodeString::fromUTF32(girdi.data(), static_cast<int32_t>(girdi.size()));
  u.toLower(icu::Locale::getRoot());
  Metin32 r;
  r.reserve(static_cast<std::size_t>(u.length()));
  for (int32_t i = 0; i < u.length();) {
    const UChar32 c = u.char32At(i);
    r.push_back(static_cast<char32_t>(c));
    i += U16_LENGTH(c);
  }
  return r;
}

Metin32 bastan_ayikla(const Metin32& m) {
  std::size_t i = 0;
  while (i < m.size() && (bosluk_mu(m[i]) || m[i] == U'(')) ++i;
  return m.substr(i);
}

Metin32 bosluklari_birlestir(Gorunum32 m) {
  Metin32 r;
  r.reserve(m.size());
  bool bekleyen = false;
  for (char32_t c : m) {
    if (bosluk_mu(c)) {
      bekleyen = !r.empty();
      continue;
    }
    if (bekleyen) r.push_back(U' ');
    bekleyen = false;
    r.push_back(c);
  }
  return r;
}

Metin32 parantez_disi32(Gorunum32 m) {
  Metin32 r;
  r.reserve(m.size());
  std::size_t derinlik = 0;
  for (char32_t c : m) {
    if (c == U'(') {
      ++derinlik;
      r.push_back(U' ');
    } else if (c == U')') {
      if (derinlik > 0) --derinlik;
      r.push_back(U' ');
    } else {
      r.push_back(derinlik == 0 ? c : U' ');
    }
  }
  return r;
}

bool sozcuk_var32(Gorunum32 m, Gorunum32 sozcuk) {
  std::size_t i = 0;
  while (i < m.size()) {
    if (!sozcuk_karakteri_mi(m[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < m.size() && sozcuk_karakteri_mi(m[j])) ++j;
    if (m.substr(i, j - i) == sozcuk) return true;
    i = j;
  }
  return false;
}

// "begins with the phrase": the whole text, or the phrase and then a space (the normalised text
// has single spaces only).
bool ifadeyle_baslar(Gorunum32 m, Gorunum32 ifade) {
  if (!m.starts_with(ifade)) return false;
  return m.size() == ifade.size() || m[ifade.size()] == U' ';
}

bool birisiyle_baslar(Gorunum32 m, std::initializer_list<Gorunum32> ifadeler) {
  for (auto i : ifadeler)
    if (ifadeyle_baslar(m, i)) return true;
  return false;
}

enum class Sinif { Yok, Sorgu, KosulluDml, KosulsuzDml, Yikici, Yenileme, Yetki, Zararsiz };

Sinif sinifla(std::string_view sql) {
  const Metin32 ayiklanmis = bastan_ayikla(kucult(sabitleri_bosalt(coz(sql))));
  const Metin32 n = bosluklari_birlestir(ayiklanmis);

  if (birisiyle_baslar(n, {U"select", U"with", U"explain", U"desc", U"describe", U"show"})) return Sinif::Sorgu;
  if (birisiyle_baslar(n, {U"delete", U"update"}))
    return sozcuk_var32(parantez_disi32(ayiklanmis), U"where") ? Sinif::KosulluDml : Sinif::KosulsuzDml;
  if (birisiyle_baslar(n, {U"insert", U"merge"})) return Sinif::KosulluDml;
  if (birisiyle_baslar(n, {U"drop", U"truncate", U"purge"})) return Sinif::Yikici;
  if (ifadeyle_baslar(n, U"flashback"))
    return n.find(U" to before drop") != Metin32::npos ? Sinif::Zararsiz : Sinif::Yikici;
  if (birisiyle_baslar(n, {U"alter user", U"alter role", U"alter profile", U"alter system"})) return Sinif::Yetki;
  if (ifadeyle_baslar(n, U"alter table")) {
    const Metin32 dis = parantez_disi32(ayiklanmis);
    for (Gorunum32 s : {Gorunum32(U"drop"), Gorunum32(U"truncate"), Gorunum32(U"exchange")})
      if (sozcuk_var32(dis, s)) return Sinif::Yikici;
    if (bosluklari_birlestir(dis).find(U"set unused") != Metin32::npos) return Sinif::Yikici;
    return Sinif::Zararsiz;
  }
  if (birisiyle_baslar(n, {U"grant", U"revoke"})) return Sinif::Yetki;
  if (birisiyle_baslar(n, {U"create user", U"create role", U"create profile"})) return Sinif::Yetki;
  if (ifadeyle_baslar(n, U"create or replace")) return Sinif::Yenileme;
  return Sinif::Yok;
}

}  // namespace

bool tehlike_sinifla(std::string_view sql, bool uretim) {
  switch (sinifla(sql)) {
    case Sinif::KosulsuzDml:
    case Sinif::Yikici:
    case Sinif::Yetki:
      return false;
    case Sinif::KosulluDml:
    case Sinif::Yenileme:
      return !uretim;
    case Sinif::Sorgu:
    case Sinif::Zararsiz:
    case Sinif::Yok:
      return true;
  }
  return false;
}

std::string parantez_disi(std::string_view metin) { return kodla(parantez_disi32(coz(metin))); }

bool tam_sozcuk_var_mi(std::string_view metin, std::string_view sozcuk) {
  const Metin32 s = coz(sozcuk);
  if (s.empty()) return false;
  return sozcuk_var32(coz(metin), s);
}

}  // namespace tessaravondel_lib::tehlike
