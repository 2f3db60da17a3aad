/*
 * Sets and deletes breakpoints, reads the call stack and variable values of the stopped program,
 * writes values, and evaluates breakpoint conditions. The database work follows one path: a
 * function builds a PL/SQL block, debug_sql_calistir runs it in the debugger session, and the
 * outputs are read back by bind name. Conditions are evaluated here and not in the database:
 * kosul_degerlendir collects the names, reads their values in one call and lets kosul_hesapla work
 * on the texts. The run's breakpoint list is changed only after the sidecar call has succeeded,
 * and its lock is not held during the call.
 */
#include "debug/debug_degerler.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_set>

#include "cekirdek/metin.hpp"
#include "debug/debug_cagri.hpp"

namespace tessaravondel_lib::debug {

namespace {

// Thirty seconds in milliseconds, sent as the time limit of the blocks run from here.
constexpr std::int64_t SURE_MS = 30000;

// Changes byte by byte and keeps the length, so a position in the result is the same position in
// the source; kosul_hesapla relies on this.
std::string buyuk_ascii(std::string_view s) {
  std::string r(s);
  for (auto& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

// The cast is needed because the character functions are undefined for negative values, which
// bytes of UTF-8 text can be where char is signed.
bool bosluk(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view kirp(std::string_view s) {
  while (!s.empty() && bosluk(s.front())) s.remove_prefix(1);
  while (!s.empty() && bosluk(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<std::int64_t> ondalik(std::string_view s) { return tamsayi_oku(Json(std::string(s))); }

// A decimal floating-point number, whole: sign, digits and fraction (one side may be missing),
// exponent; or inf, infinity, nan in any case with a sign.
std::optional<double> sayi_oku(std::string_view s) {
  // g is the text without its sign and serves the syntax check; s keeps the sign for the
  // conversion at the end.
  std::string_view g = s;
  if (!g.empty() && (g.front() == '+' || g.front() == '-')) g.remove_prefix(1);
  const auto ozel = buyuk_ascii(g);
  if (ozel == "INF" || ozel == "INFINITY" || ozel == "NAN") {
    const double v = ozel == "NAN" ? std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::infinity();
    return !s.empty() && s.front() == '-' ? -v : v;
  }
  std::size_t i = 0, once = 0, sonra = 0;
  while (i < g.size() && std::isdigit(static_cast<unsigned char>(g[i]))) ++i, ++once;
  if (i < g.size() && g[i] == '.') {
    ++i;
    while (i < g.size() && std::isdigit(static_cast<unsigned char>(g[i]))) ++i, ++sonra;
  }
  // At least one digit is needed on either side of the point: "5." and ".5" pass, while "." and a
  // lone sign do not.
  if (once + sonra == 0) return std::nullopt;
  if (i < g.size() && (g[i] == 'e' || g[i] == 'E')) {
    ++i;
    if (i < g.size() && (g[i] == '+' || g[i] == '-')) ++i;
    std::size_t us = 0;
    while (i < g.size() && std::isdigit(static_cast<unsigned char>(g[i]))) ++i, ++us;
    if (us == 0) return std::nullopt;
  }
  if (i != g.size()) return std::nullopt;
  // strtod alone would also accept leading blanks, hexadecimal and trailing text, so it runs only
  // after the checks above have passed the whole text.
  return std::strtod(std::string(s).c_str(), nullptr);
}

}  // namespace

// The number tells DBMS_DEBUG where to look the name up. A package and its body share a name and
// differ only here: PACKAGE falls through to 1, PACKAGE BODY gives 2.
std::int64_t namespace_no(std::string_view tip) {
  const auto t = metin_buyut(tip);
  if (t == "CURSOR") return 0;
  if (t == "PACKAGE BODY" || t == "TYPE BODY") return 2;
  if (t == "TRIGGER") return 3;
  return 1;
}

// Name and owner are upper-cased into literals, so a name stored in mixed case is not matched. The
// condition is not part of the block; it stays in the record on our side.
std::string breakpoint_blogu(const Breakpoint& bp) {
  return "DECLARE pi SYS.DBMS_DEBUG.PROGRAM_INFO; bpn BINARY_INTEGER; r BINARY_INTEGER;\nBEGIN\n  pi.namespace := " +
         std::to_string(namespace_no(bp.tip)) + "; pi.name := " + ad_literali(bp.ad) +
         "; pi.owner := " + ad_literali(bp.owner) + "; pi.dblink := NULL;\n  r := SYS.DBMS_DEBUG.SET_BREAKPOINT(pi, " +
         std::to_string(bp.satir) + ", bpn);\n  :r := r; :bpn := bpn;\nEND;";
}

Sonuc<Breakpoint> debug_breakpoint_koy(DebugOturumu& o, Breakpoint bp) {
  auto r = debug_sql_calistir(o, o.dbg_oturumu, breakpoint_blogu(bp), Json{{"r", "sayi"}, {"bpn", "sayi"}}, SURE_MS);
  if (!r) return hata(std::move(r.error()));
  const auto kod = alan_tamsayi_al(*r, "r");
  // error_illegal_line: among others the answer for a unit compiled without debug information
  if (kod != 0)
    return hata("SET_BREAKPOINT " + std::to_string(kod) + (kod == 12 ? " — obje DEBUG ile derlenmemiş" : ""));
  // The database assigns the number, and debug_breakpoint_kaldir later finds the entry by it. A
  // refused breakpoint has returned before this point and does not reach the list.
  bp.no = alan_tamsayi_al(*r, "bpn");
  std::lock_guard k(o.breakpointler.kilit);
  o.breakpointler.deger.push_back(bp);
  return bp;
}

Sonuc<void> debug_breakpoint_kaldir(DebugOturumu& o, std::int64_t no) {
  auto r = debug_sql_calistir(o, o.dbg_oturumu,
                              "BEGIN :r := SYS.DBMS_DEBUG.DELETE_BREAKPOINT(" + std::to_string(no) + "); END;",
                              Json{{"r", "sayi"}}, SURE_MS);
  if (!r) return hata(std::move(r.error()));
  std::lock_guard k(o.breakpointler.kilit);
  // Entries without a number do not match, and a number not in the list removes nothing.
  std::erase_if(o.breakpointler.deger, [&](const Breakpoint& b) { return b.no == no; });
  return {};
}

std::vector<YiginCercevesi> yigin_satirlari_coz(std::string_view metin) {
  std::vector<YiginCercevesi> r;
  std::size_t bas = 0;
  while (bas <= metin.size()) {
    auto son = metin.find('\n', bas);
    if (son == std::string_view::npos) son = metin.size();
    std::string_view satir = metin.substr(bas, son - bas);
    bas = son + 1;
    if (!satir.empty() && satir.back() == '\r') satir.remove_suffix(1);
    satir = kirp(satir);
    if (satir.empty()) {
      // An empty last line must end the loop here, since the test at the bottom is not reached
      // from this branch.
      if (son == metin.size()) break;
      continue;
    }
    while (!satir.empty() && satir.front() == '(') satir.remove_prefix(1);
    std::string temiz;
    for (const char c : satir)
      if (c != ')') temiz += c;
    std::vector<std::string> kelimeler;
    std::size_t i = 0;
    while (i < temiz.size()) {
      while (i < temiz.size() && bosluk(temiz[i])) ++i;
      std::size_t j = i;
      while (j < temiz.size() && !bosluk(temiz[j])) ++j;
      if (j > i) kelimeler.push_back(temiz.substr(i, j - i));
      i = j;
    }
    // Colons at the end are dropped so that "1:" reads as the number 1.
    const auto iki_noktasiz = [](std::string s) {
      while (!s.empty() && s.back() == ':') s.pop_back();
      return s;
    };
    if (kelimeler.size() >= 2) {
      if (const auto no_satir = ondalik(iki_noktasiz(kelimeler.back()))) {
        YiginCercevesi c;
        c.satir = *no_satir;
        // The fallback frame number is the position among the frames accepted so far, from 1. It
        // serves lines of two words, such as "PROC 7", and lines whose first word is no number.
        const auto sira = static_cast<std::int64_t>(r.size()) + 1;
        if (kelimeler.size() == 2) {
          c.program = kelimeler[0];
          c.no = sira;
        } else {
          c.no = ondalik(iki_noktasiz(kelimeler[0])).value_or(sira);
          for (std::size_t k = 1; k + 1 < kelimeler.size(); ++k) {
            if (k > 1) c.program += ' ';
            c.program += kelimeler[k];
          }
        }
        r.push_back(std::move(c));
      }
    }
    if (son == metin.size()) break;
  }
  return r;
}

// The block walks the table with FIRST and NEXT because its indexes may have gaps, and prints each
// frame in the form the parser expects. A frame without a name becomes __anonymous_block, so the
// line still has its three words.
Sonuc<std::vector<YiginCercevesi>> debug_yigin_oku(const DebugOturumu& o) {
  static constexpr std::string_view BLOK =
      "DECLARE bt SYS.DBMS_DEBUG.BACKTRACE_TABLE; l VARCHAR2(32767); i BINARY_INTEGER;\nBEGIN\n"
      "  SYS.DBMS_DEBUG.PRINT_BACKTRACE(bt);\n  i := bt.FIRST;\n  WHILE i IS NOT NULL LOOP\n"
      "    l := l || i || ': ' || NVL(bt(i).owner, '') || '.' || NVL(bt(i).name, '__anonymous_block') || ' ' || "
      "NVL(bt(i).line#, 0) || CHR(10);\n    i := bt.NEXT(i);\n  END LOOP;\n  :l := l;\nEND;";
  auto r = debug_sql_calistir(o, o.dbg_oturumu, BLOK, Json{{"l", "metin"}}, SURE_MS);
  if (!r) return hata(std::move(r.error()));
  const bool metin = r->is_object() && r->contains("l") && (*r)["l"].is_string();
  return yigin_satirlari_coz(metin ? (*r)["l"].get<std::string>() : std::string());
}

// Each name gets a nested block with its own exception handler: one that raises yields code -1 and
// the error text, and the rest are still read. The outputs are numbered by position, :v0 with :c0,
// :v1 with :c1.
std::string degerler_blogu(const std::vector<std::string>& adlar, std::int64_t cerceve) {
  std::string s = "DECLARE v VARCHAR2(32767); rc BINARY_INTEGER;\nBEGIN\n";
  for (std::size_t i = 0; i < adlar.size() && i < EN_COK_DEGER; ++i) {
    const auto n = std::to_string(i);
    s += "  BEGIN rc := SYS.DBMS_DEBUG.GET_VALUE(" + ad_literali(adlar[i]) + ", " + std::to_string(cerceve) +
         ", v, NULL); EXCEPTION WHEN OTHERS THEN rc := -1; v := SQLERRM; END;\n";
    s += "  :v" + n + " := v; :c" + n + " := rc;\n";
  }
  s += "END;";
  return s;
}

Sonuc<std::vector<DebugDegeri>> debug_degerleri_oku(const DebugOturumu& o, const std::vector<std::string>& adlar,
                                                    std::int64_t cerceve) {
  // With no names the call to the database is saved; a condition made of literals only, such as 1
  // = 1, takes this way.
  if (adlar.empty()) return std::vector<DebugDegeri>{};
  // The same limit as in degerler_blogu, so the binds declared match those the block uses. Names
  // beyond it are missing from the result.
  const auto n = std::min(adlar.size(), EN_COK_DEGER);
  Json baglar = Json::object();
  for (std::size_t i = 0; i < n; ++i) {
    baglar["v" + std::to_string(i)] = "metin";
    baglar["c" + std::to_string(i)] = "sayi";
  }
  auto r = debug_sql_calistir(o, o.dbg_oturumu, degerler_blogu(adlar, cerceve), baglar, SURE_MS);
  if (!r) return hata(std::move(r.error()));
  std::vector<DebugDegeri> d;
  d.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto v = "v" + std::to_string(i);
    const bool metin = r->is_object() && r->contains(v) && (*r)[v].is_string();
    d.push_back({adlar[i], metin ? (*r)[v].get<std::string>() : std::string(),
                 alan_tamsayi_al(*r, "c" + std::to_string(i))});
  }
  return d;
}

// The assignment is itself PL/SQL text inside a literal, so its quotes are doubled. For x, 'a' and
// frame 0 the call is SET_VALUE(0, 'X := ''a'';'). The caller must supply the quotes of a text
// value.
std::string deger_ata_blogu(std::string_view ad, std::string_view ifade, std::int64_t cerceve) {
  const auto atama = metin_buyut(ad) + " := " + std::string(ifade) + ";";
  return "BEGIN :r := SYS.DBMS_DEBUG.SET_VALUE(" + std::to_string(cerceve) + ", " + sql_literali(atama) + "); END;";
}

Sonuc<void> debug_deger_yaz(const DebugOturumu& o, std::string_view ad, std::string_view ifade, std::int64_t cerceve) {
  auto r = debug_sql_calistir(o, o.dbg_oturumu, deger_ata_blogu(ad, ifade, cerceve), Json{{"r", "sayi"}}, SURE_MS);
  if (!r) return hata(std::move(r.error()));
  const auto kod = alan_tamsayi_al(*r, "r");
  if (kod != 0) return hata("SET_VALUE " + std::to_string(kod));
  return {};
}

// ---- conditions ------------------------------------------------------------------------------

namespace {

bool ad_baslar(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool ad_surer(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#'; }
// Expects the word in upper case already.
bool anahtar_mi(std::string_view buyuk) {
  static constexpr std::string_view A[] = {"OR", "IS", "AND", "NOT", "NULL", "TRUE", "FALSE"};
  return std::ranges::find(A, buyuk) != std::end(A);
}

}  // namespace

// Gives the variable names of a condition in order of appearance, once each whatever their case,
// in the first spelling. "i > 5 AND ad = 'X' OR I < 0" gives i and ad.
std::vector<std::string> kosul_adlari(std::string_view c) {
  std::vector<std::string> adlar;
  std::unordered_set<std::string> gorulen;  // upper-cased: a long condition stays linear
  std::size_t i = 0;
  while (i < c.size()) {
    if (c[i] == '\'') {
      const auto son = c.find('\'', i + 1);
      // Quoted text is skipped so that its words are not taken for variables; a quote without its
      // partner ends the scan.
      if (son == std::string_view::npos) break;
      i = son + 1;
      continue;
    }
    if (!ad_baslar(c[i])) {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < c.size() && ad_surer(c[j])) ++j;
    const auto ad = c.substr(i, j - i);
    auto buyuk = buyuk_ascii(ad);
    if (!anahtar_mi(buyuk) && gorulen.insert(std::move(buyuk)).second) adlar.emplace_back(ad);
    i = j;
  }
  return adlar;
}

// Keys are upper-cased to match the lookups. A name whose read returned a code other than 0 keeps
// an entry without a value; of two equal names the later wins.
KosulDegerleri kosul_degerleri(const std::vector<DebugDegeri>& degerler) {
  KosulDegerleri m;
  for (const auto& d : degerler)
    m.insert_or_assign(metin_buyut(d.ad), d.kod == 0 ? std::optional<std::string>(d.deger) : std::nullopt);
  return m;
}

// Tries a quoted text, then a number, then a variable, and gives none for a name without a
// readable value.
std::optional<std::string> kosul_terimi_coz(std::string_view terim, const KosulDegerleri& degerler) {
  const auto t = kirp(terim);
  if (t.size() >= 2 && t.front() == '\'' && t.back() == '\'') return std::string(t.substr(1, t.size() - 2));
  if (sayi_oku(t)) return std::string(t);
  const auto it = degerler.find(metin_buyut(t));
  if (it == degerler.end() || !it->second) return std::nullopt;
  // Outer quotes are taken off the value, so that a variable delivered as 'ABC' equals the literal
  // 'ABC', which has lost its quotes above.
  std::string_view v = *it->second;
  while (!v.empty() && v.front() == '\'') v.remove_prefix(1);
  while (!v.empty() && v.back() == '\'') v.remove_suffix(1);
  return std::string(v);
}

namespace {

std::optional<bool> parca_hesapla(std::string_view parca, const KosulDegerleri& degerler) {
  const auto t = kirp(parca);
  const auto u = metin_buyut(t);
  const auto bul = [&](std::string_view ad) { return degerler.find(std::string(kirp(ad))); };
  if (u.ends_with(" IS NOT NULL")) {
    const auto it = bul(std::string_view(u).substr(0, u.size() - 12));
    // A variable that could not be read counts as null in both null tests, whereas in a comparison
    // it leaves the result undetermined.
    if (it == degerler.end() || !it->second) return false;
    return *it->second != "NULL";
  }
  if (u.ends_with(" IS NULL")) {
    const auto it = bul(std::string_view(u).substr(0, u.size() - 8));
    return it == degerler.end() || !it->second || *it->second == "NULL";
  }
  // The two-character operators are tried first; otherwise "a <= 5" would split at "<" and leave
  // "= 5" as the right side.
  static constexpr std::string_view ISLECLER[] = {"<=", ">=", "!=", "<>", "=", "<", ">"};
  std::string_view islec;
  std::size_t yer = std::string_view::npos;
  for (const auto i : ISLECLER) {
    yer = t.find(i);
    if (yer != std::string_view::npos) {
      islec = i;
      break;
    }
  }
  if (yer == std::string_view::npos) return std::nullopt;
  const auto sol = kosul_terimi_coz(t.substr(0, yer), degerler);
  const auto sag = kosul_terimi_coz(t.substr(yer + islec.size()), degerler);
  if (!sol || !sag) return std::nullopt;
  // Numbers are compared as numbers when both sides are numeric: 10 > 9 holds, though as texts
  // "10" sorts before "9".
  const auto a = sayi_oku(*sol), b = sayi_oku(*sag);
  if (a && b) {
    if (islec == "=") return *a == *b;
    if (islec == "!=" || islec == "<>") return !(*a == *b);
    if (islec == "<") return *a < *b;
    if (islec == "<=") return *a <= *b;
    if (islec == ">") return *a > *b;
    return *a >= *b;
  }
  const int k = sol->compare(*sag);  // std::string compares as unsigned bytes
  if (islec == "=") return k == 0;
  if (islec == "!=" || islec == "<>") return k != 0;
  if (islec == "<") return k < 0;
  if (islec == "<=") return k <= 0;
  if (islec == ">") return k > 0;
  return k >= 0;
}

}  // namespace

KosulSonucu kosul_hesapla(std::string_view c, const KosulDegerleri& degerler) {
  // Parts and the connective after each: AND binds tighter than OR.
  std::vector<std::pair<std::string_view, char>> parcalar;
  std::size_t bas = 0, i = 0;
  // The upper-cased copy is for finding the connectives only; the parts are cut from the original
  // at the same positions, so literals keep their case.
  const auto buyuk = buyuk_ascii(c);
  while (i < c.size()) {
    // A connective inside quotes must not split the condition. An unclosed quote takes in the rest
    // of the text.
    if (c[i] == '\'') {
      const auto son = c.find('\'', i + 1);
      i = son == std::string_view::npos ? c.size() : son + 1;
      continue;
    }
    if (std::string_view(buyuk).substr(i).starts_with(" AND ")) {
      parcalar.emplace_back(c.substr(bas, i - bas), 'A');
      i += 5;
      bas = i;
      continue;
    }
    if (std::string_view(buyuk).substr(i).starts_with(" OR ")) {
      parcalar.emplace_back(c.substr(bas, i - bas), 'O');
      i += 4;
      bas = i;
      continue;
    }
    ++i;
  }
  // The last part carries a blank as its connective; not being 'A', it closes the last AND group
  // in the loop below.
  parcalar.emplace_back(c.substr(bas), ' ');
  // grup holds the current AND group and sonuc the OR of the groups closed so far. For "a = 1 OR b
  // = 2 AND c = 3" with a=0, b=2, c=3 the first group is false, the second true, and the result is
  // Dogru.
  bool sonuc = false, grup = true;
  for (const auto& [p, baglac] : parcalar) {
    const auto d = parca_hesapla(p, degerler);
    // One undetermined part makes the whole condition undetermined, even beside a true OR branch.
    // An empty condition ends here too, as it has no operator.
    if (!d) return KosulSonucu::Belirsiz;
    grup = grup && *d;
    if (baglac != 'A') {
      sonuc = sonuc || grup;
      grup = true;
    }
  }
  return sonuc ? KosulSonucu::Dogru : KosulSonucu::Yanlis;
}

// Values are read with frame number 0. A failed read and a condition that cannot be worked out
// both give Belirsiz; the trace tells them apart.
KosulSonucu kosul_degerlendir(const DebugOturumu& o, std::string_view kosul) {
  const auto adlar = kosul_adlari(kosul);
  auto d = debug_degerleri_oku(o, adlar, 0);
  if (!d) {
    debug_iz("koşul değerleri okunamadı: " + d.error());
    return KosulSonucu::Belirsiz;
  }
  const auto s = kosul_hesapla(kosul, kosul_degerleri(*d));
  if (s == KosulSonucu::Belirsiz) debug_iz("koşul değerlendirilemedi: " + std::string(kosul));
  return s;
}

}  // namespace tessaravondel_lib::debug
