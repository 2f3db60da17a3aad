#include "sema/denetim.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>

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


std::string_view son_karakterleri_at(std::string_view s, char c) {
  while (!s.empty() && s.back() == c) s.remove_suffix(1);
  return s;
}

// Trimmed, every closing "/" removed, trimmed again: a SQL*Plus "/" line after a block goes.
std::string_view normallestir(std::string_view s) { return metin_kirp(son_karakterleri_at(metin_kirp(s), '/')); }

// Semicolons outside apostrophe quoting; stops counting at `sinir`.
std::size_t tirnak_disi_noktali_virgul(std::string_view s, std::size_t sinir) {
  bool tirnakta = false;
  std::size_t n = 0;
  for (const char c : s) {
    if (c == '\'') tirnakta = !tirnakta;
    else if (c == ';' && !tirnakta && ++n >= sinir) break;
  }
  return n;
}

bool devam_bayti(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A copy in which every string literal, q-quoted literal and comment is blanked (one space per
// character, line feeds kept), so that only the statement's own words remain.
std::string maskeli_kopya(std::string_view s) {
  std::string m;
  m.reserve(s.size());
  const auto bosalt = [&](std::size_t bas, std::size_t son) {
    for (std::size_t k = bas; k < son; ++k) {
      if (s[k] == '\n') m.push_back('\n');
      else if (!devam_bayti(s[k])) m.push_back(' ');
    }
  };
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    const char c = s[i];
    std::size_t son = 0;  // past the literal or comment starting at i, 0 when none starts here
    if (c == '\'') {
      std::size_t j = i + 1;
      son = n;
      while (j < n) {
        if (s[j] == '\'') {
          if (j + 1 < n && s[j + 1] == '\'') {
            j += 2;
            continue;
          }
          son = j + 1;
          break;
        }
        ++j;
      }
    } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
      const auto lf = s.find('\n', i + 2);
      son = lf == std::string_view::npos ? n : lf;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      const auto kapa = s.find("*/", i + 2);
      son = kapa == std::string_view::npos ? n : kapa + 2;
    } else if ((c == 'q' || c == 'Q') && i + 1 < n && s[i + 1] == '\'') {
      son = n;
      if (i + 2 < n) {
        const char ac = s[i + 2];
        const char kapa = ac == '[' ? ']' : ac == '{' ? '}' : ac == '(' ? ')' : ac == '<' ? '>' : ac;
        for (std::size_t j = i + 3; j + 1 < n; ++j)
          if (s[j] == kapa && s[j + 1] == '\'') {
            son = j + 2;
            break;
          }
      }
    }
    if (son == 0) {
      m.push_back(c);
      ++i;
    } else {
      bosalt(i, son);
      i = son;
    }
  }
  return m;
}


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
  // Trimming both ends and keeping the start gives the text without its trailing white space.
  const auto k = metin_kirp(s);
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
  const auto s = metin_kirp(son_karakterleri_at(t, ';'));
  if (s.empty()) return hata(tr("sema.bos"));
  if (tirnak_disi_noktali_virgul(s, 1) > 0) return hata(tr("sema.tek-ifade"));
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
  if (tirnak_disi_noktali_virgul(b, 2) != 1) return hata(tr("sema.tek-ifade"));
  const auto c = metin_kirp(b);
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
