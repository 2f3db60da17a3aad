#include "export/kurallar.hpp"

#include <re2/re2.h>

#include <algorithm>
#include <map>
#include <optional>

#include "cekirdek/mesajlar.hpp"
#include "katalog/arama_metni.hpp"

namespace tessaravondel_lib::export_ {

namespace {

constexpr std::string_view BOSLUK = " \t\n\r\f\v";

std::string_view kirp(std::string_view s) {
  auto b = s.find_first_not_of(BOSLUK);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(BOSLUK) - b + 1);
}

std::string_view sag_kirp(std::string_view s) {
  auto e = s.find_last_not_of(BOSLUK);
  return e == std::string_view::npos ? std::string_view{} : s.substr(0, e + 1);
}

// The length of the UTF-8 sequence starting at `i` (1 for a stray byte).
std::size_t kod_noktasi_boyu(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  return std::min(n, s.size() - i);
}

RE2::Options secenekler() {
  RE2::Options o;
  o.set_log_errors(false);
  o.set_encoding(RE2::Options::EncodingUTF8);
  return o;
}

// `sablon` with $1, ${1}, $name, ${name} and $$ expanded from the match.
void genislet(std::string& cikti, std::string_view sablon, const RE2& re, const std::vector<re2::StringPiece>& g) {
  auto ad_harfi = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  auto grup = [&](std::string_view ad) {
    std::optional<std::size_t> no;
    if (!ad.empty() && ad.find_first_not_of("0123456789") == std::string_view::npos) {
      if (ad.size() <= 9) no = std::stoul(std::string(ad));
    } else {
      const auto& adlar = re.NamedCapturingGroups();
      if (auto it = adlar.find(std::string(ad)); it != adlar.end()) no = static_cast<std::size_t>(it->second);
    }
    if (no && *no < g.size() && g[*no].data() != nullptr) cikti.append(g[*no].data(), g[*no].size());
  };
  for (std::size_t i = 0; i < sablon.size(); ++i) {
    if (sablon[i] != '$' || i + 1 == sablon.size()) {
      cikti.push_back(sablon[i]);
      continue;
    }
    const char s = sablon[i + 1];
    if (s == '$') {
      cikti.push_back('$');
      ++i;
    } else if (s == '{') {
      auto kapa = sablon.find('}', i + 2);
      auto ad = kapa == std::string_view::npos ? std::string_view{} : sablon.substr(i + 2, kapa - i - 2);
      if (ad.empty() || !std::all_of(ad.begin(), ad.end(), ad_harfi)) {
        cikti.push_back('$');
        continue;
      }
      grup(ad);
      i = kapa;
    } else if (ad_harfi(s)) {
      auto j = i + 1;
      while (j < sablon.size() && ad_harfi(sablon[j])) ++j;
      grup(sablon.substr(i + 1, j - i - 1));
      i = j - 1;
    } else {
      cikti.push_back('$');
    }
  }
}

// Every non-overlapping match, left to right, replaced by what `yaz` appends; an empty match
// right after the previous match is passed over. Nothing when nothing matched: the caller keeps
// its text rather than copy megabytes of DDL for each rule that does not apply.
template <class Yaz>
std::optional<std::string> her_eslesme(std::string_view metin, const RE2& re, Yaz&& yaz) {
  const int n = re.NumberOfCapturingGroups() + 1;
  std::vector<re2::StringPiece> g(static_cast<std::size_t>(n));
  std::string cikti;
  std::size_t kopyalanan = 0, konum = 0;
  std::optional<std::size_t> onceki_son;
  const re2::StringPiece tum(metin.data(), metin.size());
  bool eslesti = false;
  while (konum <= metin.size() && re.Match(tum, konum, metin.size(), RE2::UNANCHORED, g.data(), n)) {
    if (!eslesti) cikti.reserve(metin.size() + metin.size() / 8);
    eslesti = true;
    const auto bas = static_cast<std::size_t>(g[0].data() - metin.data());
    const auto son = bas + g[0].size();
    if (bas == son && onceki_son == bas) {
      if (bas >= metin.size()) break;
      konum = bas + kod_noktasi_boyu(metin, bas);
      continue;
    }
    cikti.append(metin.substr(kopyalanan, bas - kopyalanan));
    yaz(cikti, g);
    kopyalanan = son;
    onceki_son = son;
    if (bas == son) {
      if (son >= metin.size()) break;
      konum = son + kod_noktasi_boyu(metin, son);
    } else {
      konum = son;
    }
  }
  if (!eslesti) return std::nullopt;
  cikti.append(metin.substr(kopyalanan));
  return cikti;
}

void degistir(std::string& metin, const RE2& re, std::string_view sablon) {
  auto r = her_eslesme(metin, re, [&](std::string& c, const std::vector<re2::StringPiece>& g) { genislet(c, sablon, re, g); });
  if (r) metin = std::move(*r);
}

void duz_degistir(std::string& metin, const RE2& re, std::string_view yerine) {
  auto r = her_eslesme(metin, re, [&](std::string& c, const std::vector<re2::StringPiece>&) { c.append(yerine); });
  if (r) metin = std::move(*r);
}

const RE2& storage_deseni() {
  static const RE2 re(
      R"([ \t]*\b(?:SEGMENT CREATION (?:IMMEDIATE|DEFERRED)|(?:PCTFREE|PCTUSED|INITRANS|MAXTRANS) \d+|(?:ROW STORE |COLUMN STORE )?COMPRESS(?: BASIC| ADVANCED| FOR OLTP| FOR (?:QUERY|ARCHIVE)(?: LOW| HIGH)?| \d+)?|NOCOMPRESS|NOLOGGING|LOGGING|COMPUTE STATISTICS|NOPARALLEL|PARALLEL \d+)\b)",
      secenekler());
  return re;
}

constexpr char ISARET = '\x01';

// One run outside quotes: every clause becomes a marker, except an index's key compression.
std::string storage_temizle(std::string_view parca) {
  auto r = her_eslesme(parca, storage_deseni(), [](std::string& c, const std::vector<re2::StringPiece>& g) {
    const std::string_view m(g[0].data(), g[0].size());
    const auto sol = m.substr(std::min(m.size(), m.find_first_not_of(BOSLUK)));
    const auto sag = sag_kirp(m);
    if (sol.starts_with("COMPRESS ") && !sag.empty() && sag.back() >= '0' && sag.back() <= '9')
      c.append(m);
    else
      c.push_back(ISARET);
  });
  return r ? std::move(*r) : std::string(parca);
}

std::string storage_kaldir(std::string_view metin) {
  std::string isaretli;
  isaretli.reserve(metin.size());
  std::string bekleyen;
  char kapanis = 0;
  for (const char c : metin) {
    if (kapanis != 0) {
      isaretli.push_back(c);
      if (c == kapanis) kapanis = 0;
    } else if (c == '\'' || c == '"') {
      isaretli += storage_temizle(bekleyen);
      bekleyen.clear();
      isaretli.push_back(c);
      kapanis = c;
    } else {
      bekleyen.push_back(c);
    }
  }
  isaretli += storage_temizle(bekleyen);

  std::string sonuc;
  sonuc.reserve(isaretli.size());
  bool ilk = true;
  std::size_t i = 0;
  while (i < isaretli.size()) {
    auto j = isaretli.find('\n', i);
    std::string_view satir(isaretli.data() + i, (j == std::string::npos ? isaretli.size() : j) - i);
    i = j == std::string::npos ? isaretli.size() : j + 1;
    if (satir.ends_with('\r')) satir.remove_suffix(1);
    std::string tutulan;
    if (satir.find(ISARET) == std::string_view::npos) {
      tutulan = satir;
    } else {
      for (const char c : satir)
        if (c != ISARET) tutulan.push_back(c);
      if (kirp(tutulan).empty()) continue;
      tutulan.resize(sag_kirp(tutulan).size());
    }
    if (!ilk) sonuc.push_back('\n');
    sonuc += tutulan;
    ilk = false;
  }
  return sonuc;
}

bool ad_harfi(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         c == '#' || static_cast<unsigned char>(c) >= 0x80;
}

// The end of the literal opened at `i` (its closing quote's index + 1): '…' with '' inside, and
// the q'[…]' form with its own closing delimiter.
std::size_t literal_sonu(std::string_view m, std::size_t i, bool q) {
  if (!q) {
    auto j = m.find('\'', i + 1);
    return j == std::string_view::npos ? m.size() : j + 1;
  }
  if (i + 1 >= m.size()) return m.size();
  const char a = m[i + 1];
  const char k = a == '[' ? ']' : a == '{' ? '}' : a == '(' ? ')' : a == '<' ? '>' : a;
  for (std::size_t j = i + 2; j + 1 < m.size(); ++j)
    if (m[j] == k && m[j + 1] == '\'') return j + 2;
  return m.size();
}

// Every TABLESPACE clause naming a mapped tablespace names its target instead. Literals and
// quoted identifiers are passed over whole: a view's text or a column named TABLESPACE is never
// read as a clause.
void tablespace_esle(std::string& m, const std::vector<std::pair<std::string, std::string>>& esleme) {
  std::string r;
  r.reserve(m.size());
  std::size_t i = 0;
  while (i < m.size()) {
    const char c = m[i];
    if (c == '\'') {
      const auto j = literal_sonu(m, i, false);
      r.append(m, i, j - i);
      i = j;
    } else if (c == '"') {
      const auto j = m.find('"', i + 1);
      const auto son = j == std::string::npos ? m.size() : j + 1;
      r.append(m, i, son - i);
      i = son;
    } else if (ad_harfi(c)) {
      auto j = i;
      while (j < m.size() && ad_harfi(m[j])) ++j;
      const std::string_view kelime(m.data() + i, j - i);
      if (j < m.size() && m[j] == '\'' && (kelime == "q" || kelime == "Q" || kelime == "nq" || kelime == "NQ")) {
        const auto son = literal_sonu(m, j, true);
        r.append(m, i, son - i);
        i = son;
        continue;
      }
      r.append(kelime);
      i = j;
      if (katalog::buyuk_harf(kelime) != "TABLESPACE") continue;
      auto k = m.find_first_not_of(BOSLUK, j);
      if (k == std::string::npos) continue;
      std::size_t ad_son;
      std::string ad;
      if (m[k] == '"') {
        const auto kapa = m.find('"', k + 1);
        if (kapa == std::string::npos) continue;
        ad = m.substr(k + 1, kapa - k - 1);
        ad_son = kapa + 1;
      } else if (ad_harfi(m[k])) {
        ad_son = k;
        while (ad_son < m.size() && ad_harfi(m[ad_son])) ++ad_son;
        ad = katalog::buyuk_harf(std::string_view(m).substr(k, ad_son - k));
      } else {
        continue;
      }
      const auto e = std::find_if(esleme.begin(), esleme.end(), [&](const auto& p) { return p.first == ad; });
      if (e == esleme.end()) continue;
      r.append(m, j, k - j).append("\"").append(e->second).append("\"");
      i = ad_son;
    } else {
      r.push_back(c);
      ++i;
    }
  }
  m = std::move(r);
}

// The schema the rewritten DDL names.
std::string hedef_sema(const KosuIsi& is, const DdlAyar& a) {
  if (a.semaAdi == "yeniden") {
    const auto h = kirp(a.hedefSema);
    if (!h.empty()) return katalog::buyuk_harf(h);
  }
  return is.sema;
}

std::string tirnak_ikile(std::string_view s) {
  std::string r;
  for (const char c : s) {
    r.push_back(c);
    if (c == '\'') r.push_back('\'');
  }
  return r;
}

}  // namespace

std::string drop_satiri(const KosuIsi& is, const DdlAyar& a) {
  if (is.tur != IsTuru::Ddl || a.drop == "yok") return {};
  const bool varsa = a.drop == "drop-if-exists";
  const bool semali = a.semaAdi != "yok";
  const std::string sema = hedef_sema(is, a);
  const std::string ad = "\"" + is.obje + "\"";
  const std::string tam = semali ? "\"" + sema + "\"." + ad : ad;
  if (is.tip == "DB LINK") {
    // A link is dropped by its own name: a schema before it would be read as part of the name.
    const bool genel = is.sema == "PUBLIC";
    return std::string("DROP ") + (genel ? "PUBLIC " : "") + "DATABASE LINK" + (varsa ? " IF EXISTS " : " ") + ad + ";\n";
  }
  if (is.tip == "JOB") {
    // Scheduler jobs have no DROP statement; an absent job (ORA-27475) is what "if exists" allows.
    std::string s = "BEGIN\n  DBMS_SCHEDULER.DROP_JOB(job_name => '" + tirnak_ikile(tam) + "');\n";
    if (varsa) s += "EXCEPTION\n  WHEN OTHERS THEN\n    IF SQLCODE != -27475 THEN RAISE; END IF;\n";
    return s + "END;\n/\n";
  }
  return "DROP " + is.tip + (varsa ? " IF EXISTS " : " ") + tam + (is.tip == "TABLE" ? " CASCADE CONSTRAINTS" : "") + ";\n";
}

std::vector<std::pair<std::string, std::string>> tablespace_eslemesi(const DdlAyar& a, std::vector<std::string>* uyarilar) {
  std::vector<std::pair<std::string, std::string>> r;
  if (a.tablespace != "esle") return r;
  const auto ad = [](std::string_view s) {
    std::string n = katalog::buyuk_harf(kirp(s));
    std::erase(n, '\'');
    return n;
  };
  // Inside the rewritten text a name is a quoted identifier: a quote or a control character in it
  // would end the identifier early or make a text no database reads.
  const auto kullanilir = [](std::string_view n) {
    return !n.empty() && std::none_of(n.begin(), n.end(), [](char c) {
      const auto u = static_cast<unsigned char>(c);
      return c == '"' || u < 0x20 || u == 0x7f;
    });
  };
  std::string_view kalan = a.tablespaceEsleme;
  while (true) {
    const auto virgul = kalan.find(',');
    const auto parca = kalan.substr(0, virgul);
    if (!kirp(parca).empty()) {
      const auto esit = parca.find('=');
      std::string kaynak, hedef;
      if (esit != std::string_view::npos) {
        kaynak = ad(parca.substr(0, esit));
        hedef = ad(parca.substr(esit + 1));
      }
      if (esit != std::string_view::npos && kullanilir(kaynak) && kullanilir(hedef))
        r.emplace_back(std::move(kaynak), std::move(hedef));
      else if (uyarilar)
        uyarilar->push_back(ceviri_bicimle("export.tablespace-parca", {kirp(parca)}));
    }
    if (virgul == std::string_view::npos) break;
    kalan.remove_prefix(virgul + 1);
  }
  return r;
}

std::string ddl_kurallari_uygula(std::string_view ddl, const KosuIsi& is, const DdlAyar& a,
                                 std::vector<std::string>& uyarilar) {
  std::string m(kirp(ddl));
  const auto sabit = [](std::string_view desen) { return RE2(re2::StringPiece(desen.data(), desen.size()), secenekler()); };

  if (!a.orReplace) degistir(m, sabit(R"((?i)CREATE\s+OR\s+REPLACE\s+)"), "CREATE ");

  if (is.tip == "TABLE") {
    const auto re = sabit(R"((?i)\b(N?VARCHAR2|N?CHAR|VARCHAR)\s*\(\s*(\d+)(\s+(BYTE|CHAR))?\s*\))");
    if (a.uzunlukSemantigi == "byte") degistir(m, re, "$1($2 BYTE)");
    else if (a.uzunlukSemantigi == "char") degistir(m, re, "$1($2 CHAR)");
    else if (a.uzunlukSemantigi == "yok") degistir(m, re, "$1($2)");
  }

  if (is.tip == "SEQUENCE") {
    if (a.sequenceBaslangic == "tanim") degistir(m, sabit(R"((?i)\s*START WITH \d+)"), "");
    else if (a.sequenceBaslangic == "bir") degistir(m, sabit(R"((?i)START WITH \d+)"), "START WITH 1");
  }

  if (!a.storage && !a.segment && (is.tip == "TABLE" || is.tip == "MATERIALIZED VIEW")) m = storage_kaldir(m);

  if (a.tablespace == "esle") {
    if (const auto esleme = tablespace_eslemesi(a, nullptr); !esleme.empty()) tablespace_esle(m, esleme);
  }

  if (a.semaAdi == "yok" || a.semaAdi == "yeniden") {
    const auto re = sabit("\"" + RE2::QuoteMeta(re2::StringPiece(is.sema.data(), is.sema.size())) + "\"\\.");
    if (a.semaAdi == "yok") duz_degistir(m, re, "");
    else if (!kirp(a.hedefSema).empty()) duz_degistir(m, re, "\"" + hedef_sema(is, a) + "\".");
  }

  for (const auto& k : a.kurallar) {
    if (k.bul.empty() || !(k.tip.empty() || k.tip == "hepsi" || k.tip == is.tip)) continue;
    const std::string desen = k.bul.starts_with("re:")
                                  ? k.bul.substr(3)
                                  : RE2::QuoteMeta(re2::StringPiece(k.bul.data(), k.bul.size()));
    // Checked as the user wrote it, so the message quotes their pattern; matched with "^" and
    // "$" at every line.
    if (const RE2 sinama(desen, secenekler()); !sinama.ok()) {
      uyarilar.push_back(ceviri_bicimle("export.kural-hatali", {TamMetin{k.bul}, TamMetin{sinama.error()}}));
      continue;
    }
    const RE2 re("(?m)" + desen, secenekler());
    if (!re.ok()) {
      uyarilar.push_back(ceviri_bicimle("export.kural-hatali", {TamMetin{k.bul}, TamMetin{re.error()}}));
      continue;
    }
    degistir(m, re, k.degistir);
  }

  m.push_back('\n');
  const auto drop = drop_satiri(is, a);
  return drop.empty() ? m : drop + m;
}

}  // namespace tessaravondel_lib::export_
