#include "debug/debug_hazirlik.hpp"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "cekirdek/mesajlar.hpp"
#include "cekirdek/metin.hpp"
#include "debug/debug_cagri.hpp"
#include "oracle/sidecar_cagrilari.hpp"
#include "oracle/sozluk_yetkisi.hpp"

namespace tessaravondel_lib::debug {

namespace {

constexpr std::size_t EN_COK_AD = 40;
constexpr std::size_t EN_COK_CIFT = 20;
constexpr std::int64_t DERLEME_SURESI_MS = 15000;

std::string buyuk_ascii(std::string_view s) {
  std::string r(s);
  for (auto& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

std::string metin_uye(const Json& satir, std::string_view ad, std::string_view yoksa = "") {
  if (!satir.is_object()) return std::string(yoksa);
  const auto it = satir.find(ad);
  return it != satir.end() && it->is_string() ? it->get<std::string>() : std::string(yoksa);
}

bool ad_baslar(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool ad_surer(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}

std::string birlestir(const std::vector<std::string>& parcalar, std::string_view ayrac) {
  std::string s;
  for (std::size_t i = 0; i < parcalar.size(); ++i) {
    if (i) s += ayrac;
    s += parcalar[i];
  }
  return s;
}

}  // namespace

std::string birim_anahtari(const DerlemeBirimi& b) { return b.owner + "." + b.ad + "." + b.tip; }

bool birim_listede_mi(const std::vector<std::string>& anahtarlar, const DerlemeBirimi& b) {
  const auto a = birim_anahtari(b);
  return std::ranges::find(anahtarlar, a) != anahtarlar.end();
}

bool derleme_karari_var_mi(const std::vector<std::string>& onay, const std::vector<std::string>& red,
                           const DerlemeBirimi& b) {
  return birim_listede_mi(onay, b) || birim_listede_mi(red, b);
}

bool derleme_gerekir(const DerlemeBirimi& b) { return !(b.plsql_debug && b.opt <= 1); }

std::string birimler_json(const std::vector<DerlemeBirimi>& birimler) { return json_metni(birimler); }

std::vector<std::string> aday_adlari(std::string_view blok) {
  static const std::unordered_set<std::string_view> ANAHTAR = {
      "BEGIN",  "END",     "DECLARE", "IF",       "THEN",    "ELSE",        "ELSIF",        "LOOP",
      "WHILE",  "FOR",     "EXCEPTION", "WHEN",   "RETURN",  "NULL",        "AND",          "OR",
      "NOT",    "IS",      "AS",      "SELECT",   "INTO",    "FROM",        "WHERE",        "VALUES",
      "SET",    "COMMIT",  "ROLLBACK", "RAISE",   "CASE",    "DBMS_OUTPUT", "SYS",          "TO_CHAR",
      "TO_DATE", "NVL",    "TRIM",    "SUBSTR",   "UPPER",   "LOWER",       "ROUND",        "SYSDATE",
      "SYSTIMESTAMP"};
  std::vector<std::string> adlar;
  std::unordered_set<std::string> gorulen;
  std::size_t i = 0;
  while (i < blok.size()) {
    const char c = blok[i];
    if (c == '\'') {
      const auto son = blok.find('\'', i + 1);
      if (son == std::string_view::npos) break;
      i = son + 1;
      continue;
    }
    if (!ad_baslar(c)) {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < blok.size() && ad_surer(blok[j])) ++j;
    auto ad = buyuk_ascii(blok.substr(i, j - i));
    std::size_t k = j;
    while (k < blok.size() && blok[k] == ' ') ++k;
    if (k < blok.size() && (blok[k] == '(' || blok[k] == '.' || blok[k] == ';') && !ANAHTAR.contains(ad) &&
        gorulen.insert(ad).second)
      adlar.push_back(std::move(ad));
    i = j;
  }
  if (adlar.size() > EN_COK_AD) adlar.resize(EN_COK_AD);
  return adlar;
}

std::optional<std::string> analiz_sorgusu(const BaslatIstegi& istek, const std::vector<std::string>& adlar) {
  std::vector<std::string> kosullar;
  if (!istek.breakpoints.empty()) {
    std::vector<std::string> ciftler;
    for (std::size_t i = 0; i < istek.breakpoints.size() && i < EN_COK_CIFT; ++i) {
      const auto& b = istek.breakpoints[i];
      ciftler.push_back("(" + sql_literali(metin_buyut(b.owner)) + "," + sql_literali(metin_buyut(b.ad)) + ")");
    }
    kosullar.push_back("(s.owner, s.name) IN (" + birlestir(ciftler, ",") + ")");
  }
  if (!adlar.empty()) {
    std::vector<std::string> lit;
    for (const auto& a : adlar) lit.push_back(sql_literali(a));
    const auto l = birlestir(lit, ",");
    kosullar.push_back("(s.name IN (" + l + ") AND (s.owner = USER OR s.owner IN (" + l +
                       ") OR (s.owner, s.name) IN (SELECT table_owner, table_name FROM all_synonyms WHERE owner IN "
                       "(USER, 'PUBLIC') AND synonym_name IN (" +
                       l + "))))");
  }
  if (kosullar.empty()) return std::nullopt;
  return "SELECT s.owner, s.name, s.type, s.plsql_debug, s.plsql_optimize_level opt, USER kul FROM "
         "all_plsql_object_settings s WHERE s.type IN ('PACKAGE','PACKAGE BODY','PROCEDURE','FUNCTION','TRIGGER',"
         "'TYPE','TYPE BODY') AND (" +
         birlestir(kosullar, " OR ") + ") ORDER BY s.owner, s.name, s.type FETCH FIRST 40 ROWS ONLY";
}

std::vector<DerlemeBirimi> birimleri_ayikla(const Json& satirlar, const BaslatIstegi& istek) {
  struct Aday {
    DerlemeBirimi b;
    bool breakpoint_var = false;
  };
  std::vector<std::pair<std::string, std::string>> ciftler;
  std::vector<std::tuple<std::string, std::string, std::string>> uclu;
  for (const auto& bp : istek.breakpoints) {
    ciftler.emplace_back(metin_buyut(bp.owner), metin_buyut(bp.ad));
    uclu.emplace_back(metin_buyut(bp.owner), metin_buyut(bp.ad), metin_buyut(bp.tip));
  }
  std::vector<Aday> adaylar;
  if (satirlar.is_array()) {
    for (const auto& s : satirlar) {
      Aday a;
      a.b.owner = metin_uye(s, "OWNER");
      a.b.ad = metin_uye(s, "NAME");
      a.b.tip = metin_uye(s, "TYPE");
      a.b.plsql_debug = s.is_object() && s.contains("PLSQL_DEBUG") && s["PLSQL_DEBUG"] == "TRUE";
      a.b.opt = alan_tamsayi_al(s, "OPT");
      a.b.baska_sema = !(s.is_object() && s.contains("OWNER") && s.contains("KUL") && s["OWNER"] == s["KUL"]);
      a.breakpoint_var = std::ranges::find(ciftler, std::pair{a.b.owner, a.b.ad}) != ciftler.end();
      adaylar.push_back(std::move(a));
    }
  }
  std::unordered_set<std::string> kendi;
  for (const auto& a : adaylar)
    if (!a.b.baska_sema) kendi.insert(a.b.ad);
  std::vector<DerlemeBirimi> birimler;
  for (auto& a : adaylar) {
    if (a.b.baska_sema && !a.breakpoint_var && kendi.contains(a.b.ad)) continue;
    if ((a.b.tip == "PACKAGE" || a.b.tip == "TYPE") &&
        std::ranges::find(uclu, std::tuple{a.b.owner, a.b.ad, a.b.tip}) == uclu.end())
      continue;
    birimler.push_back(std::move(a.b));
  }
  return birimler;
}

Sonuc<std::vector<DerlemeBirimi>> debug_hazirlik_analizi(const Cagirici& cagirici, std::string_view meta_oturumu,
                                                         const BaslatIstegi& istek) {
  const auto adlar = aday_adlari(istek.blok);
  const auto sql = analiz_sorgusu(istek, adlar);
  const auto bos = [] {
    debug_iz("debug hazırlık: 0 aday, 0 eksik");
    return std::vector<DerlemeBirimi>{};
  };
  if (!sql) return bos();
  auto r = cagirici("sorgula", Json{{"ad", meta_oturumu}, {"sql", *sql}, {"degiskenler", Json::object()},
                                    {"maxSatir", 40}});
  if (!r) {
    debug_iz("debug hazırlık okunamadı: " + r.error());
    return bos();
  }
  const Json satirlar = r->is_object() && r->contains("satirlar") ? (*r)["satirlar"] : Json::array();
  auto birimler = birimleri_ayikla(satirlar, istek);
  std::vector<DerlemeBirimi> eksik;
  for (const auto& b : birimler)
    if (derleme_gerekir(b)) eksik.push_back(b);
  debug_iz("debug hazırlık: " + std::to_string(birimler.size()) + " aday, " + std::to_string(eksik.size()) +
           " eksik");
  for (const auto& b : eksik)
    if (!derleme_karari_var_mi(istek.derleme_onayi, istek.derleme_red, b))
      return hata(std::string(DERLEME_IMI) + birimler_json(eksik));
  return birimler;
}

std::string kilit_oturumlari_metni(const Json& satirlar) {
  std::vector<std::string> satir;
  if (satirlar.is_array()) {
    for (const auto& s : satirlar) {
      const auto sid = alan_tamsayi_al(s, "SID");
      const auto seri = alan_tamsayi_al(s, "SERI");
      const auto program = metin_uye(s, "PROGRAM", "?");
      const auto olay = metin_uye(s, "EVENT", "?");
      const std::string aciklama =
          olay.find("pipe") != std::string::npos ? "yarım kalmış bir debug oturumu" : "birimi kullanan bir oturum";
      satir.push_back("SID " + std::to_string(sid) + " (" + program + ", " + olay + " — " + aciklama +
                      ") → ALTER SYSTEM KILL SESSION '" + std::to_string(sid) + "," + std::to_string(seri) +
                      "' IMMEDIATE");
    }
  }
  return birlestir(satir, " · ");
}

Sonuc<void> debug_derleme_hedefte(const DebugOturumu& o, std::string_view oturum, std::string_view ddl,
                                  std::string_view etiket) {
  auto r = debug_sql_calistir(o, oturum, execute_immediate(ddl), Json::object(), DERLEME_SURESI_MS);
  if (r) return {};
  const auto& m = r.error();
  std::string kucuk = m;
  for (auto& c : kucuk) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool zaman = m.find("NJS-123") != std::string::npos || m.find("DPI-1067") != std::string::npos ||
                     kucuk.find("call timeout") != std::string::npos;
  if (!zaman) {
    debug_iz("debug derleme düştü: " + m);
    return hata(ceviri_bicimle("debug.derleme-hatasi", {TamMetin{etiket}, TamMetin{m}}));
  }
  debug_iz("hedef derleme süre aşımı: " + m);
  auto s = (*o.cagirici)("sorgula", Json{{"ad", o.dbg_oturumu}, {"sql", KILIT_OTURUMLARI_SQL},
                                         {"degiskenler", Json::object()}, {"maxSatir", 10}});
  const Json satirlar = s && s->is_object() && s->contains("satirlar") ? (*s)["satirlar"] : Json::array();
  if (!satirlar.is_array() || satirlar.empty()) {
    std::string m = std::string(etiket) +
                    " 15 sn içinde derlenemedi — başka bir oturum birimi kullanıyor olabilir (library cache pin).";
    // the sessions that hold it are in V$SESSION, which a developer often may not read
    if (!s && yetkisiz_mi(s.error())) m += " " + sozluk_yetkisi_metni(s.error(), "V$SESSION");
    return hata(std::move(m));
  }
  return hata(std::string(etiket) + " derlenemedi: birimi başka oturum tutuyor. " + kilit_oturumlari_metni(satirlar) +
              " Oturum kapatılınca debug yeniden başlatılabilir.");
}

std::string debug_ayar_denetimi(const DebugOturumu& o, const std::vector<Breakpoint>& bps) {
  if (bps.empty()) return {};
  const auto tirnaksiz = [](std::string_view s) {
    auto b = metin_buyut(s);
    std::erase(b, '\'');
    return b;
  };
  std::vector<std::string> adlar;
  for (const auto& b : bps) adlar.push_back("'" + tirnaksiz(b.ad) + "'");
  const auto sql = "SELECT name, type, plsql_debug, plsql_optimize_level FROM all_plsql_object_settings WHERE owner = '" +
                   tirnaksiz(bps.front().owner) + "' AND name IN (" + birlestir(adlar, ",") + ")";
  auto r = (*o.cagirici)("sorgula", Json{{"ad", o.dbg_oturumu}, {"sql", sql}, {"degiskenler", Json::object()},
                                         {"maxSatir", 20}});
  if (!r || !r->is_object() || !r->contains("satirlar") || !(*r)["satirlar"].is_array()) return {};
  std::vector<std::string> kotu;
  for (const auto& s : (*r)["satirlar"]) {
    const auto bayrak = metin_buyut(metin_uye(s, "PLSQL_DEBUG"));
    std::int64_t seviye = 2;
    if (s.is_object() && s.contains("PLSQL_OPTIMIZE_LEVEL")) seviye = tamsayi_oku(s["PLSQL_OPTIMIZE_LEVEL"]).value_or(2);
    if (bayrak != "TRUE" || seviye > 1)
      kotu.push_back(metin_uye(s, "NAME") + " (" + metin_uye(s, "TYPE") + "): DEBUG=" + bayrak +
                     ", OPTIMIZE=" + std::to_string(seviye));
  }
  if (kotu.empty()) return {};
  return " — " + birlestir(kotu, " · ") +
         " · düzeltmek için: ALTER PACKAGE <ad> COMPILE BODY PLSQL_OPTIMIZE_LEVEL=1 PLSQL_DEBUG=TRUE REUSE SETTINGS";
}

Sonuc<std::string> tirnakli_ad(std::string_view ad) {
  if (ad.empty() || ad.find('"') != std::string_view::npos || ad.find('\0') != std::string_view::npos)
    return hata("geçersiz ad: " + std::string(ad));
  return "\"" + std::string(ad) + "\"";
}

namespace {
Sonuc<std::string> nitelikli_ad(const DerlemeBirimi& b) {
  auto o = tirnakli_ad(b.owner);
  if (!o) return o;
  auto a = tirnakli_ad(b.ad);
  if (!a) return a;
  return *o + "." + *a;
}
}  // namespace

Sonuc<std::string> debug_derleme_ddl(const DerlemeBirimi& b, bool debug_bilgisi, std::int64_t seviye) {
  auto ad = nitelikli_ad(b);
  if (!ad) return ad;
  const auto ayar = "PLSQL_OPTIMIZE_LEVEL=" + std::to_string(std::clamp<std::int64_t>(seviye, 0, 3)) +
                    " PLSQL_DEBUG=" + (debug_bilgisi ? "TRUE" : "FALSE") + " REUSE SETTINGS";
  static const std::pair<std::string_view, std::string_view> SABLON[] = {
      {"PROCEDURE", "ALTER PROCEDURE {} COMPILE "},       {"FUNCTION", "ALTER FUNCTION {} COMPILE "},
      {"TRIGGER", "ALTER TRIGGER {} COMPILE "},           {"TYPE", "ALTER TYPE {} COMPILE SPECIFICATION "},
      {"TYPE BODY", "ALTER TYPE {} COMPILE BODY "},       {"PACKAGE", "ALTER PACKAGE {} COMPILE SPECIFICATION "},
      {"PACKAGE BODY", "ALTER PACKAGE {} COMPILE BODY "},
  };
  for (const auto& [tip, sablon] : SABLON) {
    if (tip != b.tip) continue;
    std::string s(sablon);
    s.replace(s.find("{}"), 2, *ad);
    return s + ayar;
  }
  return hata("derlenemeyen tür: " + b.tip);
}

Sonuc<std::optional<std::string>> govde_derle_ddl(const DerlemeBirimi& b) {
  auto ad = nitelikli_ad(b);
  if (!ad) return hata(std::move(ad.error()));
  if (b.tip == "TYPE") return std::optional<std::string>("ALTER TYPE " + *ad + " COMPILE BODY REUSE SETTINGS");
  if (b.tip == "PACKAGE") return std::optional<std::string>("ALTER PACKAGE " + *ad + " COMPILE BODY REUSE SETTINGS");
  return std::optional<std::string>();
}

std::vector<DerlemeBirimi> govde_derlenecek_birimler(const std::vector<DerlemeBirimi>& birimler) {
  std::vector<DerlemeBirimi> r;
  for (const auto& b : birimler) {
    if (b.tip != "TYPE" && b.tip != "PACKAGE") continue;
    const auto govde = b.tip + " BODY";
    const bool var = std::ranges::any_of(
        birimler, [&](const DerlemeBirimi& g) { return g.owner == b.owner && g.ad == b.ad && g.tip == govde; });
    if (!var) r.push_back(b);
  }
  return r;
}

std::optional<std::string> govde_varlik_sorgusu(const std::vector<DerlemeBirimi>& specler) {
  std::vector<std::string> uclu;
  for (const auto& b : specler)
    uclu.push_back("(" + sql_literali(b.owner) + "," + sql_literali(b.ad) + "," + sql_literali(b.tip + " BODY") + ")");
  if (uclu.empty()) return std::nullopt;
  return "SELECT owner, object_name, object_type FROM all_objects WHERE (owner, object_name, object_type) IN (" +
         birlestir(uclu, ",") + ")";
}

Sonuc<std::vector<DerlemeBirimi>> govdesi_derlenecekler(const Cagirici& cagirici, std::string_view oturum,
                                                       const std::vector<DerlemeBirimi>& birimler) {
  auto adaylar = govde_derlenecek_birimler(birimler);
  const auto sql = govde_varlik_sorgusu(adaylar);
  if (!sql) return adaylar;
  auto r = cagirici("sorgula", Json{{"ad", oturum}, {"sql", *sql}, {"degiskenler", Json::object()},
                                    {"maxSatir", static_cast<std::int64_t>(adaylar.size())}});
  if (!r) return hata(std::move(r.error()));
  const Json satirlar = r->is_object() && r->contains("satirlar") ? (*r)["satirlar"] : Json::array();
  std::erase_if(adaylar, [&](const DerlemeBirimi& b) {
    return std::ranges::none_of(satirlar, [&](const Json& s) {
      return metin_uye(s, "OWNER") == b.owner && metin_uye(s, "OBJECT_NAME") == b.ad &&
             metin_uye(s, "OBJECT_TYPE") == b.tip + " BODY";
    });
  });
  return adaylar;
}

std::string execute_immediate(std::string_view ddl) { return "BEGIN EXECUTE IMMEDIATE " + sql_literali(ddl) + "; END;"; }

Sonuc<std::vector<std::string>> debug_geri_derle(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc,
                                                 std::string_view baglanti,
                                                 const std::vector<DerlemeBirimi>& birimler) {
  auto oturum = debug_meta_oturumu(acici, sc, baglanti);
  if (!oturum) return hata(std::move(oturum.error()));
  // Every statement is built before the first runs: a unit that cannot be named changes nothing.
  std::vector<std::pair<std::string, std::string>> isler;  // (statement, label)
  for (const auto& b : birimler) {
    auto ddl = debug_derleme_ddl(b, b.plsql_debug, b.opt);
    if (!ddl) return hata(std::move(ddl.error()));
    isler.emplace_back(std::move(*ddl), b.owner + "." + b.ad);
  }
  const auto cagirici = sidecar_cagirici_olustur(sc);
  auto govdeliler = govdesi_derlenecekler(*cagirici, *oturum, birimler);
  if (!govdeliler) return hata(std::move(govdeliler.error()));
  for (const auto& b : *govdeliler) {
    auto ddl = govde_derle_ddl(b);
    if (!ddl) return hata(std::move(ddl.error()));
    if (*ddl) isler.emplace_back(std::move(**ddl), b.owner + "." + b.ad + " BODY");
  }
  std::vector<std::string> hatalar;
  for (const auto& [ddl, etiket] : isler) {
    auto r = sidecar::plsql(sc, {.ad = *oturum, .sql = execute_immediate(ddl), .zaman_asimi_ms = 15000});
    if (!r) hatalar.push_back(etiket + ": " + r.error().ui_metni());
  }
  return hatalar;
}

DebugYetenek debug_yetenek_kaydi(const Json& satir) {
  DebugYetenek y;
  y.dbms_debug = alan_tamsayi_al(satir, "DBG") > 0;
  y.dbms_hprof = alan_tamsayi_al(satir, "HPROF") > 0;
  y.debug_connect_session = alan_tamsayi_al(satir, "DCS") > 0;
  y.debug_any_procedure = alan_tamsayi_al(satir, "DAP") > 0;
  y.hprof_tablolari = alan_tamsayi_al(satir, "HPT") > 0;
  y.surum = metin_uye(satir, "SURUM");
  if (!y.dbms_debug) y.eksikler.emplace_back("EXECUTE ON SYS.DBMS_DEBUG");
  if (!y.debug_connect_session) y.eksikler.emplace_back("DEBUG CONNECT SESSION");
  if (!y.dbms_hprof) y.eksikler.emplace_back("EXECUTE ON SYS.DBMS_HPROF");
  return y;
}

Sonuc<DebugYetenek> debug_yetenek(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc,
                                  std::string_view baglanti) {
  auto oturum = debug_meta_oturumu(acici, sc, baglanti);
  if (!oturum) return hata(std::move(oturum.error()));
  auto r = sidecar::sorgula(sc, {.ad = *oturum, .sql = std::string(YETENEK_SQL), .degiskenler = Json::object(),
                                 .max_satir = 1});
  if (!r) return hata(r.error().ui_metni());
  const auto& s = r->satirlar();
  return debug_yetenek_kaydi(s.is_array() && !s.empty() ? s[0] : Json(nullptr));
}

}  // namespace tessaravondel_lib::debug
