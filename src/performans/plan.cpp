#include "performans/plan.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>

#include "cekirdek/mesajlar.hpp"
#include "cekirdek/metin.hpp"
#include "kabuk/gunluk.hpp"
#include "oracle/bind_adlari.hpp"
#include "oracle/sozluk_yetkisi.hpp"
#include "oracle/sidecar_cagrilari.hpp"

namespace tessaravondel_lib::performans {

namespace {

using Saat = std::chrono::steady_clock;

double ms_gecti(Saat::time_point bas) {
  return std::chrono::duration<double, std::milli>(Saat::now() - bas).count();
}

// The code point at i (an invalid byte counts as one character of its own) and the next offset.
std::pair<UChar32, std::size_t> sonraki(std::string_view s, std::size_t i) {
  UChar32 c = 0;
  auto j = static_cast<int32_t>(i);
  U8_NEXT(reinterpret_cast<const uint8_t*>(s.data()), j, static_cast<int32_t>(s.size()), c);
  return {c, static_cast<std::size_t>(j)};
}

bool bosluk_mu(UChar32 c) { return c >= 0 && u_isUWhiteSpace(c); }

bool ascii_bosluk(unsigned char b) { return b == ' ' || (b >= '\t' && b <= '\r'); }

// Unicode white space trimmed from both ends, looking only at the ends: a statement may be a
// megabyte long.
std::string_view kirp(std::string_view s) {
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  auto n = static_cast<int32_t>(s.size());
  int32_t bas = 0;
  while (bas < n) {
    if (p[bas] < 0x80) {
      if (!ascii_bosluk(p[bas])) break;
      ++bas;
      continue;
    }
    int32_t j = bas;
    UChar32 c = 0;
    U8_NEXT(p, j, n, c);
    if (!bosluk_mu(c)) break;
    bas = j;
  }
  int32_t son = n;
  while (son > bas) {
    if (p[son - 1] < 0x80) {
      if (!ascii_bosluk(p[son - 1])) break;
      --son;
      continue;
    }
    int32_t j = son;
    UChar32 c = 0;
    U8_PREV(p, bas, j, c);
    if (!bosluk_mu(c)) break;
    son = j;
  }
  return s.substr(static_cast<std::size_t>(bas), static_cast<std::size_t>(son - bas));
}

// The text trimmed, its trailing semicolons removed, trimmed again.
std::string_view desen_govdesi(std::string_view sql) {
  auto s = kirp(sql);
  while (!s.empty() && s.back() == ';') s.remove_suffix(1);
  return kirp(s);
}

bool iceriyor(const Hata& h, std::string_view kod) { return h.metin.find(kod) != std::string::npos; }

// Runs of one plan session follow each other: the statement id is the process's, so two runs'
// explain, read and delete on one session must not interleave.
std::shared_ptr<std::mutex> oturum_kilidi(std::string_view oturum) {
  static std::mutex harita_kilidi;
  static std::map<std::string, std::shared_ptr<std::mutex>, std::less<>> kilitler;
  std::lock_guard g(harita_kilidi);
  auto it = kilitler.find(oturum);
  if (it == kilitler.end()) it = kilitler.emplace(std::string(oturum), std::make_shared<std::mutex>()).first;
  return it->second;
}

sidecar::SorgulaIstegi istek(std::string_view oturum, std::string sql, std::int64_t max_satir,
                             std::optional<Json> degiskenler = std::nullopt) {
  return {.ad = std::string(oturum), .sql = std::move(sql), .degiskenler = std::move(degiskenler),
          .max_satir = max_satir};
}

Json satirlar_ya_da_null(const Json& sonuc) {
  if (!sonuc.is_object() || !sonuc.contains("satirlar")) return Json(nullptr);
  return sonuc["satirlar"];
}

// The hint around the explain's error. The error's position is left out: the page shows only
// what stands before it, and the hint comes after the error.
std::string ipucu(const Hata& h) { return ceviri_bicimle("plan.capraz-sema-ipucu", {TamMetin{h.metin}}); }

// The failure of a statement over the shared SQL area's views, in the user's terms when it is
// the session's want of access to them: the statements read nothing else.
std::string sozluk_hatasi(const Hata& h, std::string_view gorunumler) {
  return yetkisiz_mi(h.metin) ? sozluk_yetkisi_metni(h.metin, gorunumler) : h.ui_metni();
}

bool baglanti_yok_mu(const Hata& h) {
  if (h.tur == HataTuru::BaglantiYok) return true;
  for (const bool tr : {false, true}) {
    auto kalip = ceviri("sidecar.baglanti-yok", tr);
    kalip = kalip.substr(0, kalip.find("{0}"));
    if (!kalip.empty() && h.metin.find(kalip) != std::string::npos) return true;
  }
  return false;
}

constexpr std::string_view PLAN_SATIRLARI =
    "SELECT id, parent_id, depth, lpad(' ', depth) || operation operation, options, object_owner, object_name, "
    "cardinality, bytes, cost, access_predicates, filter_predicates FROM plan_table WHERE statement_id = :e "
    "ORDER BY id";
constexpr std::string_view PLAN_SIL = "DELETE FROM plan_table WHERE statement_id = :e";
// Whether the schema reaches a plan table at all, before an ORA-00942 of the explain is taken
// for a missing one: the error may be about a table of the statement itself.
constexpr std::string_view PLAN_TABLOSU_VAR_MI = "SELECT 1 FROM plan_table WHERE 1=0";

constexpr std::string_view GERCEK_PLAN_SQL =
    "WITH hedef AS ( SELECT sql_id, child_number FROM ( SELECT sql_id, child_number FROM v$sql WHERE "
    "parsing_schema_name = USER AND sql_text LIKE :desen ESCAPE '\\' AND sql_fulltext LIKE :tam ESCAPE '\\' AND "
    "sql_text NOT LIKE '%v$sql_plan%' ORDER BY last_active_time DESC NULLS LAST, child_number DESC ) WHERE rownum = "
    "1 ) "
    "SELECT p.id, p.parent_id, p.depth, p.operation, p.options, p.object_name, p.cardinality, p.cost, "
    "s.last_output_rows gercek_satir, ROUND(s.last_elapsed_time/1000) gercek_ms, p.sql_id "
    "FROM hedef h JOIN v$sql_plan p ON p.sql_id = h.sql_id AND p.child_number = h.child_number LEFT JOIN "
    "v$sql_plan_statistics_all s ON s.sql_id = p.sql_id AND s.child_number = p.child_number AND s.id = p.id ORDER "
    "BY p.id";

constexpr std::string_view CALISMA_PLANI_SON =
    "SELECT plan_table_output FROM TABLE(DBMS_XPLAN.DISPLAY_CURSOR(NULL, NULL, 'ALLSTATS LAST'))";
constexpr std::string_view CALISMA_PLANI_METINLE =
    "SELECT plan_table_output FROM TABLE(DBMS_XPLAN.DISPLAY_CURSOR((SELECT sql_id FROM v$sql WHERE "
    "parsing_schema_name = USER AND sql_text LIKE :desen ESCAPE '\\' AND sql_fulltext LIKE :tam ESCAPE '\\' ORDER "
    "BY last_active_time DESC FETCH FIRST 1 ROW ONLY), NULL, 'ALLSTATS LAST'))";
// With the worksheet's last statement known by its cursor: that cursor, and the text's newest
// cursor before it. "NULL, NULL" would show the session's last cursor, which is the program's
// own read of DBMS_OUTPUT after every run.
constexpr std::string_view CALISMA_PLANI_IMLEC =
    "SELECT plan_table_output FROM TABLE(DBMS_XPLAN.DISPLAY_CURSOR(:sqlid, :cocuk, 'ALLSTATS LAST'))";
constexpr std::string_view CALISMA_PLANI_METINLE_YA_DA_IMLEC =
    "SELECT plan_table_output FROM TABLE(DBMS_XPLAN.DISPLAY_CURSOR(NVL((SELECT sql_id FROM v$sql WHERE "
    "parsing_schema_name = USER AND sql_text LIKE :desen ESCAPE '\\' AND sql_fulltext LIKE :tam ESCAPE '\\' ORDER "
    "BY last_active_time DESC FETCH FIRST 1 ROW ONLY), :sqlid), NULL, 'ALLSTATS LAST'))";

constexpr std::string_view HAVUZ_SQL =
    "SELECT sql_id, parsing_schema_name, executions, TO_CHAR(last_active_time,'YYYY-MM-DD HH24:MI:SS') "
    "last_active_time, sql_text FROM v$sql WHERE child_number = 0 AND sql_text LIKE :k AND sql_text NOT LIKE "
    "'%v$sql%' ORDER BY last_active_time DESC NULLS LAST, sql_id OFFSET :off ROWS FETCH NEXT :lim ROWS ONLY";

}  // namespace

// The text is the CLOB itself: DBMS_LOB.SUBSTR in SQL returns a VARCHAR2 of at most 4000 bytes,
// which 4000 characters of a multibyte text overflow (ORA-06502), and a CLOB is no argument of
// MAX. Every child cursor of a SQL_ID has the same text, so any one of them gives it.
const std::string_view SQL_DETAY_SORGUSU =
    "SELECT s.sql_id, MAX(s.plan_hash_value) KEEP (DENSE_RANK LAST ORDER BY s.last_active_time) plan_hash_value, "
    "MAX(s.parsing_schema_name) KEEP (DENSE_RANK LAST ORDER BY s.last_active_time) parsing_schema_name, "
    "TO_CHAR(MAX(s.last_active_time),'YYYY-MM-DD HH24:MI:SS') last_active_time, "
    "SUM(s.executions) executions, SUM(s.buffer_gets) buffer_gets, SUM(s.disk_reads) disk_reads, "
    "ROUND(SUM(s.elapsed_time)/1000) elapsed_ms, (SELECT f.sql_fulltext FROM v$sql f WHERE f.sql_id = s.sql_id AND "
    "ROWNUM = 1) sql_fulltext FROM v$sql s WHERE s.sql_id = :id GROUP BY s.sql_id";

const std::string_view PLAN_TABLOSU_OLUSTUR =
    "CREATE TABLE plan_table ( statement_id VARCHAR2(30), plan_id NUMBER, timestamp DATE, remarks VARCHAR2(4000), "
    "operation VARCHAR2(30), options VARCHAR2(255), object_node VARCHAR2(128), object_owner VARCHAR2(128), "
    "object_name VARCHAR2(128), object_alias VARCHAR2(261), object_instance NUMBER(38), object_type VARCHAR2(30), "
    "optimizer VARCHAR2(255), search_columns NUMBER, id NUMBER(38), parent_id NUMBER(38), depth NUMBER(38), "
    "position NUMBER(38), cost NUMBER(38), cardinality NUMBER(38), bytes NUMBER(38), other_tag VARCHAR2(255), "
    "partition_start VARCHAR2(255), partition_stop VARCHAR2(255), partition_id NUMBER(38), other LONG, "
    "other_xml CLOB, distribution VARCHAR2(30), cpu_cost NUMBER(38), io_cost NUMBER(38), temp_space NUMBER(38), "
    "access_predicates VARCHAR2(4000), filter_predicates VARCHAR2(4000), projection VARCHAR2(4000), "
    "time NUMBER(38), qblock_name VARCHAR2(128) )";

std::string plan_oturum_adi(std::string_view baglanti) { return std::string(baglanti) + "::plan"; }

std::string deyim_kimligi() { return "tsvdl_" + std::to_string(::getpid()); }

std::string explain_metni(std::string_view sql, std::string_view kimlik) {
  auto s = kirp(sql);
  while (!s.empty() && s.back() == ';') s.remove_suffix(1);
  return "EXPLAIN PLAN SET STATEMENT_ID = '" + std::string(kimlik) + "' FOR " + std::string(s);
}

Json explain_degiskenleri(std::string_view sql) {
  // EXPLAIN PLAN peeks no value: every placeholder is bound, to NULL, only so that the driver
  // finds a value for each; the database takes them as VARCHAR2 of unknown value.
  Json d = Json::object();
  for (auto& ad : bind_adlari(explain_metni(sql, ""))) d[std::move(ad)] = nullptr;
  return d;
}

std::string like_deseni(std::string_view sql, std::optional<std::size_t> n) {
  const auto s = desen_govdesi(sql);
  std::string d;
  d.reserve(s.size() + 8);
  bool boslukta = false;
  std::size_t karakter = 0;
  for (std::size_t i = 0; i < s.size() && (!n || karakter < *n); ++karakter) {
    const auto b = static_cast<unsigned char>(s[i]);
    // ASCII without a look-up: its white space is tab to carriage return and the blank
    if (b < 0x80) {
      if (b == ' ' || (b >= '\t' && b <= '\r')) {
        if (!boslukta) d += '%';
        boslukta = true;
      } else {
        boslukta = false;
        if (b == '\\' || b == '%' || b == '_') d += '\\';
        d += static_cast<char>(b);
      }
      ++i;
      continue;
    }
    const auto [c, j] = sonraki(s, i);
    if (bosluk_mu(c)) {
      if (!boslukta) d += '%';
      boslukta = true;
    } else {
      boslukta = false;
      d.append(s.substr(i, j - i));
    }
    i = j;
  }
  d += '%';
  return d;
}

ImlecDeseni imlec_deseni(std::string_view sql) {
  ImlecDeseni d{.desen = like_deseni(sql, 60), .tam = like_deseni(sql, std::nullopt)};
  if (d.tam.size() > TAM_DESEN_SINIRI) {
    std::size_t son = TAM_DESEN_SINIRI - 1;
    // back to the start of a character: UTF-8 continuation bytes are 10xxxxxx
    while (son > 0 && (static_cast<unsigned char>(d.tam[son]) & 0xC0) == 0x80) --son;
    d.tam.resize(son);
    std::size_t ters = 0;
    while (ters < d.tam.size() && d.tam[d.tam.size() - 1 - ters] == '\\') ++ters;
    if (ters % 2 == 1) d.tam.pop_back();
    d.tam += '%';
  }
  return d;
}

Json desen_degiskenleri(const ImlecDeseni& d) { return Json{{"desen", d.desen}, {"tam", d.tam}}; }

Sonuc<std::string> plan_oturumu_hazirla(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                        std::string_view baglanti) {
  auto oturum = plan_oturum_adi(baglanti);
  // Two first plan requests of one connection would each log a session in, and the second
  // would close the first one's: the look-up and the opening are one step per session name.
  oturum::AcilisSirasi sira(sidecar, oturum);
  auto d = sidecar::durum_sor(sidecar);
  if (!d) return hata(d.error().ui_metni());
  if (d->var_mi(oturum)) return oturum;
  if (auto r = oturum::oturum_hazirla(acici, sidecar, baglanti, oturum, true); !r) return hata(std::move(r.error()));
  return oturum;
}

Sonuc<Json> explain_plan_al(sidecar::SidecarDurum& sidecar, std::string_view oturum, std::string_view sql) {
  const auto kimlik = deyim_kimligi();
  const auto explain = explain_metni(sql, kimlik);
  auto d = explain_degiskenleri(sql);
  const std::optional<Json> baglar = d.empty() ? std::nullopt : std::optional<Json>(std::move(d));
  auto ilk = sidecar::sorgula(sidecar, istek(oturum, explain, 1, baglar));
  if (!ilk) {
    // ORA-02402: the schema reaches no plan table at all.
    const bool tablosuz = iceriyor(ilk.error(), "ORA-02402");
    if (!tablosuz && !iceriyor(ilk.error(), "ORA-00942")) return hata(ilk.error().ui_metni());
    if (!tablosuz) {
      // The schema reaches a plan table: the missing object is one of the statement's.
      auto var = sidecar::sorgula(sidecar, istek(oturum, std::string(PLAN_TABLOSU_VAR_MI), 1));
      if (var) return hata(ipucu(ilk.error()));
      if (!iceriyor(var.error(), "ORA-00942")) return hata(ilk.error().ui_metni());
    }
    auto olustur = sidecar::sorgula(sidecar, istek(oturum, std::string(PLAN_TABLOSU_OLUSTUR), 1));
    if (!olustur && !iceriyor(olustur.error(), "ORA-00955")) return hata(olustur.error().ui_metni());
    auto yeniden = sidecar::sorgula(sidecar, istek(oturum, explain, 1, baglar));
    if (!yeniden) {
      if (iceriyor(yeniden.error(), "ORA-00942"))
        return hata(ipucu(yeniden.error()));
      return hata(yeniden.error().ui_metni());
    }
  }
  auto satirlar =
      sidecar::sorgula(sidecar, istek(oturum, std::string(PLAN_SATIRLARI), PLAN_MAX_SATIR, Json{{"e", kimlik}}));
  if (!satirlar) return hata(satirlar.error().ui_metni());
  // Left behind on failure, the rows go with the next run's delete of the same id.
  (void)sidecar::sorgula(sidecar, istek(oturum, std::string(PLAN_SIL), 1, Json{{"e", kimlik}}));
  return satirlar_ya_da_null(satirlar->sonuc);
}

Sonuc<Json> plan_al(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                    std::string_view sql) {
  auto oturum = plan_oturumu_hazirla(acici, sidecar, baglanti);
  if (!oturum) return hata(std::move(oturum.error()));
  const auto kilit = oturum_kilidi(*oturum);
  std::lock_guard tut(*kilit);
  const auto bas = Saat::now();
  auto r = explain_plan_al(sidecar, *oturum, sql);
  // The insert of the explain and the delete are committed, also after a failure: the session
  // never keeps a transaction open between runs.
  (void)sidecar::tamamla(sidecar, {.ad = *oturum});
  olcum_yaz(acici.gunluk(), "plan_al", ms_gecti(bas), baglanti);
  return r;
}

Sonuc<Json> gercek_plan(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                        std::string_view sql_parcasi) {
  auto oturum = plan_oturumu_hazirla(acici, sidecar, baglanti);
  if (!oturum) return hata(std::move(oturum.error()));
  const auto bas = Saat::now();
  auto r = sidecar::sorgula(sidecar, istek(*oturum, std::string(GERCEK_PLAN_SQL), PLAN_MAX_SATIR,
                                           desen_degiskenleri(imlec_deseni(sql_parcasi))));
  if (!r) return hata(sozluk_hatasi(r.error(), "V$SQL, V$SQL_PLAN, V$SQL_PLAN_STATISTICS_ALL"));
  olcum_yaz(acici.gunluk(), "gercek_plan", ms_gecti(bas), baglanti);
  return satirlar_ya_da_null(r->sonuc);
}

std::pair<std::string, Json> calisma_plani_sorgusu(std::optional<std::string_view> sql,
                                                   const std::optional<sidecar::Imlec>& son) {
  if (!sql) {
    if (!son) return {std::string(CALISMA_PLANI_SON), Json::object()};
    return {std::string(CALISMA_PLANI_IMLEC),
            Json{{"sqlid", son->sql_id}, {"cocuk", son->cocuk ? Json(*son->cocuk) : Json(nullptr)}}};
  }
  Json d = desen_degiskenleri(imlec_deseni(*sql));
  if (!son) return {std::string(CALISMA_PLANI_METINLE), std::move(d)};
  d["sqlid"] = son->sql_id;
  return {std::string(CALISMA_PLANI_METINLE_YA_DA_IMLEC), std::move(d)};
}

Sonuc<std::string> ws_calisma_plani(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                    std::string_view baglanti, std::int64_t ws, std::optional<std::string_view> sql) {
  const auto oturum = std::string(baglanti) + "::ws" + std::to_string(ws);
  const auto bas = Saat::now();
  const bool metinsiz = !sql || kirp(*sql).empty();
  auto [metin_sql, degiskenler] = calisma_plani_sorgusu(metinsiz ? std::nullopt : sql, sidecar::son_imlec(sidecar, oturum));
  auto r = sidecar::sorgula(sidecar, istek(oturum, std::move(metin_sql), PLAN_MAX_SATIR, std::move(degiskenler)));
  if (!r) {
    if (baglanti_yok_mu(r.error()))
      return hata(std::string(ceviri("plan.calisma-once-calistir", DIL_TURKCE.load(std::memory_order_relaxed))));
    return hata(sozluk_hatasi(r.error(), "V$SQL, V$SQL_PLAN, V$SQL_PLAN_STATISTICS_ALL, V$SESSION"));
  }
  olcum_yaz(acici.gunluk(), "ws_calisma_plani", ms_gecti(bas), baglanti);
  std::string metin;
  const Json& satirlar = r->sonuc.is_object() && r->sonuc.contains("satirlar") ? r->sonuc["satirlar"] : Json();
  if (satirlar.is_array()) {
    bool ilk = true;
    for (const auto& s : satirlar) {
      if (!ilk) metin += '\n';
      ilk = false;
      if (s.is_object()) {
        const auto it = s.find("PLAN_TABLE_OUTPUT");
        if (it != s.end() && it->is_string()) metin += it->get_ref<const std::string&>();
      }
    }
  }
  return metin;
}

Sonuc<Json> sql_havuzda_ara(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                            std::string_view baglanti, std::string_view arama, std::int64_t offset) {
  auto oturum = plan_oturumu_hazirla(acici, sidecar, baglanti);
  if (!oturum) return hata(std::move(oturum.error()));
  const auto bas = Saat::now();
  Json degiskenler{{"k", "%" + std::string(kirp(arama)) + "%"}, {"off", offset}, {"lim", HAVUZ_SAYFA}};
  auto r = sidecar::sorgula(sidecar, istek(*oturum, std::string(HAVUZ_SQL), HAVUZ_SAYFA, std::move(degiskenler)));
  if (!r) return hata(sozluk_hatasi(r.error(), "V$SQL"));
  olcum_yaz(acici.gunluk(), "sql_havuzda_ara", ms_gecti(bas), baglanti);
  return satirlar_ya_da_null(r->sonuc);
}

Sonuc<Json> sql_detay(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                      std::string_view sql_id) {
  auto oturum = plan_oturumu_hazirla(acici, sidecar, baglanti);
  if (!oturum) return hata(std::move(oturum.error()));
  const auto bas = Saat::now();
  auto r = sidecar::sorgula(sidecar, istek(*oturum, std::string(SQL_DETAY_SORGUSU), 1, Json{{"id", std::string(sql_id)}}));
  if (!r) return hata(sozluk_hatasi(r.error(), "V$SQL"));
  olcum_yaz(acici.gunluk(), "sql_detay", ms_gecti(bas), baglanti);
  return satirlar_ya_da_null(r->sonuc);
}

}  // namespace tessaravondel_lib::performans
