#include "sema/denetim.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <vector>

#include "cekirdek/mesajlar.hpp"
#include "cekirdek/metin.hpp"
#include "cekirdek/olcum.hpp"

namespace tessaravondel_lib::sema {

namespace {

// The byte length of the white-space character at i, 0 when the character there is not one.
// ASCII is decided without ICU: statements are mostly ASCII and the scans walk megabytes.
std::size_t bosluk_boyu(std::string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return (b == ' ' || (b >= 0x09 && b <= 0x0D)) ? 1 : 0;
  std::size_t j = i;
  UChar32 c;
  U8_NEXT_OR_FFFD(s.data(), j, s.size(), c);
  return u_hasBinaryProperty(c, UCHAR_WHITE_SPACE) ? j - i : 0;
}

// Walks the words (maximal runs of non-white-space) of a text one by one.
class Kelimeler {
 public:
  explicit Kelimeler(std::string_view s) : s_(s) {}
  // The next word, or an empty view when the words have run out.
  std::string_view sonraki() {
    while (i_ < s_.size()) {
      const auto n = bosluk_boyu(s_, i_);
      if (n == 0) break;
      i_ += n;
    }
    const std::size_t bas = i_;
    while (i_ < s_.size() && bosluk_boyu(s_, i_) == 0) ++i_;
    return s_.substr(bas, i_ - bas);
  }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};


// White space off both ends, looking only at the ends: statements run to megabytes.
std::string_view kirp(std::string_view s) {
  std::size_t bas = 0;
  while (bas < s.size()) {
    const auto n = bosluk_boyu(s, bas);
    if (n == 0) break;
    bas += n;
  }
  std::size_t son = s.size();
  while (son > bas) {
    std::size_t k = son - 1;
    while (k > bas && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) --k;
    if (bosluk_boyu(s.substr(0, son), k) != son - k) break;
    son = k;
  }
  return s.substr(bas, son - bas);
}

std::string_view son_karakterleri_at(std::string_view s, char c) {
  while (!s.empty() && s.back() == c) s.remove_suffix(1);
  return s;
}

// Trimmed, every closing "/" removed, trimmed again: a SQL*Plus "/" line after a block goes.
std::string_view normallestir(std::string_view s) { return kirp(son_karakterleri_at(kirp(s), '/')); }

bool devam_bayti(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Where the region that opens at i ends: past a string literal, q-quoted literal, comment or
// double-quoted name starting there (an unclosed one runs to the end), or 0 when i is plain text.
// `ad` tells whether the region is a quoted name, which the masked copy keeps.
std::size_t bolge_sonu(std::string_view s, std::size_t i, bool& ad) {
  const std::size_t n = s.size();
  const char c = s[i];
  ad = false;
  if (c == '\'') {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (s[j] != '\'') continue;
      if (j + 1 < n && s[j + 1] == '\'') {
        ++j;
        continue;
      }
      return j + 1;
    }
    return n;
  }
  if (c == '"') {
    ad = true;
    const auto kapa = s.find('"', i + 1);
    return kapa == std::string_view::npos ? n : kapa + 1;
  }
  if (c == '-' && i + 1 < n && s[i + 1] == '-') {
    const auto lf = s.find('\n', i + 2);
    return lf == std::string_view::npos ? n : lf;
  }
  if (c == '/' && i + 1 < n && s[i + 1] == '*') {
    const auto kapa = s.find("*/", i + 2);
    return kapa == std::string_view::npos ? n : kapa + 2;
  }
  if ((c == 'q' || c == 'Q') && i + 1 < n && s[i + 1] == '\'') {
    if (i + 2 >= n) return n;
    const char ac = s[i + 2];
    const char kapa = ac == '[' ? ']' : ac == '{' ? '}' : ac == '(' ? ')' : ac == '<' ? '>' : ac;
    for (std::size_t j = i + 3; j + 1 < n; ++j)
      if (s[j] == kapa && s[j + 1] == '\'') return j + 2;
    return n;
  }
  return 0;
}

}  // namespace

std::string maskeli_kopya(std::string_view s) {
  std::string m;
  m.reserve(s.size());
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    bool ad = false;
    const std::size_t son = bolge_sonu(s, i, ad);
    if (son == 0 || ad) {
      // Plain text and quoted names stay as they are: a name is one of the statement's words.
      const std::size_t kadar = son == 0 ? i + 1 : son;
      m.append(s.substr(i, kadar - i));
      i = kadar;
      continue;
    }
    for (std::size_t k = i; k < son; ++k) {
      if (s[k] == '\n') m.push_back('\n');
      else if (!devam_bayti(s[k])) m.push_back(' ');
    }
    i = son;
  }
  return m;
}

std::size_t ifade_ayiraci_sayisi(std::string_view s, std::size_t sinir) {
  std::size_t sayi = 0;
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    bool ad = false;
    const std::size_t son = bolge_sonu(s, i, ad);
    if (son != 0) {
      i = son;
      continue;
    }
    if (s[i] == ';' && ++sayi >= sinir) break;
    ++i;
  }
  return sayi;
}

namespace {

bool plsql_birimi_mi(std::string_view t) {
  Kelimeler k(t);
  if (metin_buyut(k.sonraki()) != "CREATE") return false;
  for (auto w = k.sonraki(); !w.empty(); w = k.sonraki()) {
    const auto b = metin_buyut(w);
    if (b == "OR" || b == "REPLACE" || b == "EDITIONABLE" || b == "NONEDITIONABLE") continue;
    return b == "TYPE" || b == "TRIGGER" || b == "PACKAGE" || b == "FUNCTION" || b == "PROCEDURE";
  }
  return false;
}

// The system privileges and roles the new-object wizard's user and role forms offer.
constexpr std::array<std::string_view, 15> SIHIRBAZ_YETKILERI = {
    "CONNECT",          "RESOURCE",         "DBA",          "CREATE SESSION",  "CREATE TABLE",
    "CREATE VIEW",      "CREATE PROCEDURE", "CREATE SEQUENCE", "CREATE SYNONYM", "CREATE TRIGGER",
    "CREATE TYPE",      "CREATE JOB",       "CREATE DATABASE LINK", "UNLIMITED TABLESPACE", "SELECT ANY TABLE",
};

// A grant without ON that passes: privileges all from the wizard's list, or one quoted role,
// then TO and quoted grantees, and nothing else. Quoted names cannot smuggle in a clause, and a
// privilege outside the list (ANY PRIVILEGE, SYSDBA, …) or WITH ADMIN OPTION still needs the
// worksheet. Read on the masked copy, so a comment or literal counts as white space; an unclosed
// quote or any other character refuses.
bool sihirbaz_yetkisi_mi(std::string_view m) {
  struct Parca {
    enum Tur { Kelime, Tirnakli, Virgul } tur;
    std::string_view metin;
  };
  std::vector<Parca> p;
  for (std::size_t i = 0; i < m.size();) {
    if (const auto n = bosluk_boyu(m, i); n > 0) {
      i += n;
    } else if (m[i] == ',') {
      p.push_back({Parca::Virgul, m.substr(i, 1)});
      ++i;
    } else if (m[i] == '"') {
      const auto kapa = m.find('"', i + 1);
      if (kapa == std::string_view::npos || kapa == i + 1) return false;
      p.push_back({Parca::Tirnakli, m.substr(i, kapa + 1 - i)});
      i = kapa + 1;
    } else {
      const auto bas = i;
      while (i < m.size() && ((m[i] >= 'A' && m[i] <= 'Z') || (m[i] >= 'a' && m[i] <= 'z') || m[i] == '_')) ++i;
      if (i == bas) return false;
      p.push_back({Parca::Kelime, m.substr(bas, i - bas)});
    }
  }
  const auto kelime = [&](std::size_t k, std::string_view w) { return k < p.size() && p[k].tur == Parca::Kelime && ascii_harfsiz_esit(p[k].metin, w); };
  if (!kelime(0, "GRANT")) return false;
  std::size_t to = 1;
  while (to < p.size() && !kelime(to, "TO")) ++to;
  if (to == 1 || to >= p.size()) return false;
  // the privileges: one quoted role alone, or listed privileges separated by commas
  if (p[1].tur == Parca::Tirnakli) {
    if (to != 2) return false;
  } else {
    std::string yetki;
    for (std::size_t k = 1; k <= to; ++k) {
      if (k == to || p[k].tur == Parca::Virgul) {
        if (std::find(SIHIRBAZ_YETKILERI.begin(), SIHIRBAZ_YETKILERI.end(), yetki) == SIHIRBAZ_YETKILERI.end()) return false;
        yetki.clear();
      } else if (p[k].tur == Parca::Kelime) {
        if (!yetki.empty()) yetki.push_back(' ');
        yetki.append(metin_buyut(p[k].metin));
      } else {
        return false;
      }
    }
  }
  // the grantees: quoted names separated by commas, to the end
  std::size_t k = to + 1;
  for (;;) {
    if (k >= p.size() || p[k].tur != Parca::Tirnakli) return false;
    if (++k == p.size()) return true;
    if (p[k].tur != Parca::Virgul) return false;
    ++k;
  }
}

std::unexpected<std::string> fiil_yok(std::string arguman) { return hata(ceviri_bicimle("sema.fiil-yok", {arguman})); }

std::string tr(std::string_view anahtar) { return std::string(ceviri(anahtar, DIL_TURKCE.load(std::memory_order_relaxed))); }

// The verb table, on the masked copy of the text to run.
Sonuc<void> fiil_denetimi(std::string_view calisacak) {
  const auto m = maskeli_kopya(calisacak);
  Kelimeler k(m);
  const auto w1 = metin_buyut(k.sonraki());
  if (w1 == "CREATE" || w1 == "DROP" || w1 == "COMMENT") return {};
  const auto w2 = metin_buyut(k.sonraki());
  if (w1 == "ALTER") {
    if (w2 == "SYSTEM" || w2 == "SESSION" || w2 == "DATABASE") return fiil_yok(w1 + " " + w2);
    return {};
  }
  if (w1 == "TRUNCATE") {
    if (w2 == "TABLE") return {};
    return fiil_yok(w1 + " " + w2);
  }
  if (w1 == "GRANT" || w1 == "REVOKE") {
    // An object privilege names its object after ON; a system privilege or a role has no ON.
    Kelimeler hepsi(m);
    for (auto w = hepsi.sonraki(); !w.empty(); w = hepsi.sonraki())
      if (ascii_harfsiz_esit(w, "ON")) return {};
    if (sihirbaz_yetkisi_mi(m)) return {};
    return fiil_yok(w1 + " (obje yetkisi disi)");
  }
  return fiil_yok(w1);
}

constexpr std::array<std::string_view, 7> IZINLI_CAGRILAR = {
    "DBMS_STATS.GATHER_TABLE_STATS", "DBMS_MVIEW.REFRESH",     "DBMS_SCHEDULER.CREATE_JOB", "DBMS_SCHEDULER.ENABLE",
    "DBMS_SCHEDULER.DISABLE",        "DBMS_SCHEDULER.DROP_JOB", "DBMS_SCHEDULER.RUN_JOB",
};

std::string_view bastaki_boslugu_at(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto n = bosluk_boyu(s, i);
    if (n == 0) break;
    i += n;
  }
  return s.substr(i);
}

std::string_view sondaki_boslugu_at(std::string_view s) {
  const auto k = kirp(s);
  if (k.empty()) return {};
  return s.substr(0, static_cast<std::size_t>(k.data() - s.data()) + k.size());
}

}  // namespace

Sonuc<std::string> tek_ifade_denetimi(std::string_view sql) {
  const auto t = normallestir(sql);
  if (plsql_birimi_mi(t)) {
    if (auto f = fiil_denetimi(t); !f) return hata(std::move(f.error()));
    return std::string(t);
  }
  const auto s = kirp(son_karakterleri_at(t, ';'));
  if (s.empty()) return hata(tr("sema.bos"));
  if (ifade_ayiraci_sayisi(s, 1) > 0) return hata(tr("sema.tek-ifade"));
  if (auto f = fiil_denetimi(s); !f) return hata(std::move(f.error()));
  return std::string(s);
}

Sonuc<std::string> dba_eylem_denetimi(std::string_view sql) {
  const auto t = normallestir(sql);
  const auto u = metin_buyut(t);
  const auto izinsiz = [&] { return hata(ceviri_bicimle("sema.dba-izinsiz", {ifade_ozeti(t)})); };
  const std::string_view uv = u;
  if (uv.size() <= 5 || !uv.starts_with("BEGIN") || bosluk_boyu(uv, 5) == 0) return izinsiz();
  const auto r = sondaki_boslugu_at(uv.substr(5));
  if (!r.ends_with("END;")) return izinsiz();
  const auto b = r.substr(0, r.size() - 4);
  // The call's one semicolon, and the final END;'s standing outside any comment or literal the
  // text leaves open.
  if (ifade_ayiraci_sayisi(b, 2) != 1 || ifade_ayiraci_sayisi(r, 3) != 2) return hata(tr("sema.tek-ifade"));
  const auto c = kirp(b);
  for (const auto ad : IZINLI_CAGRILAR)
    if (c.starts_with(ad) && bastaki_boslugu_at(c.substr(ad.size())).starts_with('(')) return std::string(t);
  return izinsiz();
}

bool ascii_harfsiz_esit(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto buyut = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (buyut(a[i]) != buyut(b[i])) return false;
  return true;
}

std::string ifade_ozeti(std::string_view sql) {
  const auto m = olcum_maskele(sql);
  Kelimeler k(m);
  std::string ozet;
  for (int i = 0; i < 3; ++i) {
    const auto w = k.sonraki();
    if (w.empty()) break;
    if (!ozet.empty()) ozet.push_back(' ');
    ozet.append(w);
  }
  return metin_buyut(ozet);
}

}  // namespace tessaravondel_lib::sema
