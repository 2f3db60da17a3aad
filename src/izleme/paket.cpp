#include "izleme/paket.hpp"

#include <chrono>

#include "cekirdek/mesajlar.hpp"
#include "kabuk/gunluk.hpp"
#include "izleme/sorgular.hpp"
#include "oracle/sidecar_cagrilari.hpp"

namespace tessaravondel_lib::izleme {

namespace {

struct LisansliSorgu {
  std::string_view tur;
  std::string_view sql;
};

constexpr LisansliSorgu SORGULAR[] = {
    {"ash",
     "SELECT sample_time, session_id, session_state, event, wait_class, sql_id FROM v$active_session_history WHERE "
     "sample_time > SYSDATE - 1/24 ORDER BY sample_time DESC FETCH FIRST 1000 ROWS ONLY"},
    {"awr",
     "SELECT snap_id, begin_interval_time, end_interval_time FROM dba_hist_snapshot ORDER BY snap_id DESC FETCH FIRST 50 "
     "ROWS ONLY"},
    {"sqlmon",
     "SELECT sql_id, status, elapsed_time, sql_exec_start FROM v$sql_monitor WHERE status = 'EXECUTING' FETCH FIRST 50 "
     "ROWS ONLY"},
    {"ash_ozet",
     "SELECT /* TSVDL-IZLEME */ to_char(trunc(sample_time, 'MI'), 'YYYY-MM-DD HH24:MI') dk, CASE WHEN session_state = 'ON "
     "CPU' THEN 'ON CPU' ELSE nvl(wait_class, 'Other') END sinif, count(*) adet FROM v$active_session_history WHERE "
     "sample_time > SYSDATE - 1/24 AND session_type = 'FOREGROUND' GROUP BY trunc(sample_time, 'MI'), CASE WHEN "
     "session_state = 'ON CPU' THEN 'ON CPU' ELSE nvl(wait_class, 'Other') END ORDER BY 1"},
    {"sqlmon_liste",
     "SELECT /* TSVDL-IZLEME */ sql_id, status, username, round(elapsed_time/1e6, 1) sure_sn, round(cpu_time/1e6, 1) "
     "cpu_sn, buffer_gets, disk_reads, to_char(sql_exec_start, 'HH24:MI:SS') baslangic, substr(sql_text, 1, 200) metin "
     "FROM v$sql_monitor WHERE sql_exec_start > SYSDATE - 1/24 ORDER BY CASE status WHEN 'EXECUTING' THEN 0 ELSE 1 END, "
     "elapsed_time DESC FETCH FIRST 20 ROWS ONLY"},
};

// The monitoring session open (opened from the saved definition when the sidecar lacks it),
// then one query on it.
Sonuc<Json> oturumda_sorgula(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, std::string_view baglanti,
                             std::string sql, std::int64_t max_satir, std::int64_t tampon) {
  const auto oturum = izleme_oturumu(baglanti);
  if (auto h = oturum::oturum_acik_tut(acici, sc, baglanti, oturum, true); !h) return hata(std::move(h.error()));
  auto r = sidecar::sorgula(sc, {.ad = oturum,
                                 .sql = std::move(sql),
                                 .degiskenler = Json::object(),
                                 .max_satir = max_satir,
                                 .tampon = tampon});
  if (!r) return hata(r.error().ui_metni());
  return std::move(r->sonuc);
}

bool sql_id_mi(std::string_view s) {
  if (s.empty() || s.size() > 13) return false;
  for (const char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

}  // namespace

std::optional<std::string_view> lisansli_sorgu_sql(std::string_view tur) {
  for (const auto& s : SORGULAR)
    if (s.tur == tur) return s.sql;
  return std::nullopt;
}

Sonuc<Json> izleme_lisansli_sorgu(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, bool lisans,
                                  std::string_view baglanti, std::string_view tur) {
  const auto kapali = [] { return hata(std::string(ceviri("izleme.lisans-kapali", DIL_TURKCE.load()))); };
  if (!lisans) return kapali();
  const auto sql = lisansli_sorgu_sql(tur);
  if (!sql) return kapali();
  auto r = oturumda_sorgula(acici, sc, baglanti, std::string(*sql), 1000, 500);
  if (!r) return hata(std::move(r.error()));
  const auto it = r->is_object() ? r->find("satirlar") : r->end();
  if (it == r->end()) return Json(nullptr);
  return std::move(*it);
}

std::vector<std::string> sql_id_suz(std::span<const std::string> idler) {
  std::vector<std::string> kalan;
  for (const auto& id : idler) {
    if (!sql_id_mi(id)) continue;
    kalan.push_back(id);
    if (kalan.size() == 30) break;
  }
  return kalan;
}

std::string sql_metni_sorgusu(std::span<const std::string> idler) {
  std::string liste;
  for (const auto& id : idler) {
    if (!liste.empty()) liste += ',';
    liste += '\'';
    liste += id;
    liste += '\'';
  }
  return "SELECT /* TSVDL-IZLEME */ sql_id, max(substr(sql_text, 1, 300)) metin, sum(executions) calistirma, "
         "round(sum(elapsed_time)/1e6, 2) sure_sn, round(sum(cpu_time)/1e6, 2) cpu_sn, sum(disk_reads) disk, "
         "sum(buffer_gets) buffer, max(module) modul, max(plan_hash_value) plan_hash FROM v$sql WHERE sql_id IN (" +
         liste + ") GROUP BY sql_id";
}

Sonuc<Json> izleme_sql_metni(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, std::string_view baglanti,
                             std::span<const std::string> idler) {
  // Only ids of this shape reach the statement, where they stand quoted: nothing else of the
  // page's input is ever part of the SQL.
  const auto kalan = sql_id_suz(idler);
  if (kalan.empty()) return Json::object();
  const auto oturum = izleme_oturumu(baglanti);
  if (auto h = oturum::oturum_acik_tut(acici, sc, baglanti, oturum, true); !h) return hata(std::move(h.error()));
  const auto bas = std::chrono::steady_clock::now();
  auto r = sidecar::sorgula(sc, {.ad = oturum,
                                 .sql = sql_metni_sorgusu(kalan),
                                 .degiskenler = Json::object(),
                                 .max_satir = 50,
                                 .tampon = 50});
  if (!r) return hata(r.error().ui_metni());
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count();
  olcum_yaz(acici.gunluk(), "izleme_sql_metni", ms, std::string(baglanti) + " n=" + std::to_string(kalan.size()));
  Json sonuc = Json::object();
  const auto it = r->sonuc.is_object() ? r->sonuc.find("satirlar") : r->sonuc.end();
  if (it == r->sonuc.end() || !it->is_array()) return sonuc;
  for (const auto& satir : *it) {
    if (!satir.is_object()) continue;
    const auto id = satir.find("SQL_ID");
    if (id == satir.end()) continue;
    std::string anahtar;
    if (id->is_string() && !id->get_ref<const std::string&>().empty())
      anahtar = id->get<std::string>();
    else if (id->is_number_integer() || id->is_number_float())
      json_deger_yaz(anahtar, *id);
    else
      continue;
    sonuc[anahtar] = satir;
  }
  return sonuc;
}

}  // namespace tessaravondel_lib::izleme
