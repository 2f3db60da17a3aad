/*
 * Samples an Oracle connection for monitoring over its own sidecar session, whose name
 * izleme_oturumu derives from the connection's. The session sample comes first, because
 * izleme_ornek_al is the one function here that opens the session; the probe and the metric query
 * rely on it being there. The probe tries the metric groups one by one, the names that answered go
 * into izleme_metrik_sql_kur, and the single statement built from them is what
 * izleme_metrik_sorgula runs, with metrik_satiri_oku turning rows into metrics. No state is kept
 * between calls apart from the sidecar's own.
 */
#include "izleme/sorgular.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "oracle/sidecar_cagrilari.hpp"

namespace tessaravondel_lib::izleme {

// The suffix keeps monitoring apart from the connection's other sessions: "PROD" gives
// "PROD::izle". Opening, querying and closing must all go through this name to reach the same
// session.
std::string izleme_oturumu(std::string_view baglanti) {
  std::string s(baglanti);
  s += IZLEME_OTURUMU_EKI;
  return s;
}

// Active user sessions outside idle waits, never the monitoring session itself, at most 200.
const std::string OTURUM_SORGUSU =
    "SELECT /* TSVDL-IZLEME */\n"
    "       s.sid, s.serial# serial_no, s.username, s.machine, s.program, s.module modul,\n"
    "       s.sql_id, s.blocking_session bloklayan, s.seconds_in_wait bekleme_sn,\n"
    "       CASE WHEN s.state = 'WAITING' AND s.wait_class <> 'Idle' THEN s.wait_class ELSE 'ON CPU' END sinif,\n"
    "       CASE WHEN s.state = 'WAITING' AND s.wait_class <> 'Idle' THEN s.event END olay\n"
    "  FROM v$session s\n"
    " WHERE s.type = 'USER'\n"
    "   AND s.status = 'ACTIVE'\n"
    "   AND (s.state <> 'WAITING' OR s.wait_class <> 'Idle')\n"
    "   AND s.sid <> sys_context('userenv','sid')\n"
    " FETCH FIRST 200 ROWS ONLY";

namespace {

// Every query yields exactly the columns ad and deger, with no closing semicolon, because each is
// put in parentheses both by the probe and by the combined query. Some names are built from the
// data: the status ACTIVE becomes ses_active, and the component "shared pool" becomes
// sga_shared_pool.
constexpr MetrikGrubu GRUPLAR[] = {
    {"sysstat",
     "SELECT CASE name WHEN 'execute count' THEN 'exec' WHEN 'parse count (total)' THEN 'parse' WHEN 'parse count (hard)' "
     "THEN 'hard_parse' WHEN 'user commits' THEN 'commit' WHEN 'user rollbacks' THEN 'rollback' WHEN 'physical reads' THEN "
     "'phys_read' WHEN 'physical read bytes' THEN 'phys_read_bytes' WHEN 'redo size' THEN 'redo_bytes' WHEN 'logons "
     "cumulative' THEN 'logons' WHEN 'user calls' THEN 'user_calls' WHEN 'DB time' THEN 'db_time' WHEN 'CPU used by this "
     "session' THEN 'cpu_time' WHEN 'opened cursors current' THEN 'cursors' END ad, value deger FROM v$sysstat WHERE name "
     "IN ('execute count','parse count (total)','parse count (hard)','user commits','user rollbacks', 'physical "
     "reads','physical read bytes','redo size','logons cumulative','user calls','DB time','CPU used by this "
     "session','opened cursors current')"},
    {"sga", "SELECT 'sga' ad, sum(value) deger FROM v$sga"},
    {"pga", "SELECT 'pga' ad, value deger FROM v$pgastat WHERE name = 'total PGA allocated'"},
    {"oturum", "SELECT 'ses_' || lower(status) ad, count(*) deger FROM v$session WHERE type = 'USER' GROUP BY status"},
    {"waitclass",
     "SELECT 'wc_' || lower(replace(n.wait_class, ' ', '_')) ad, m.time_waited deger FROM v$waitclassmetric m JOIN "
     "v$system_wait_class n ON m.wait_class_id = n.wait_class_id WHERE n.wait_class <> 'Idle'"},
    {"sgacomp",
     "SELECT 'sga_' || lower(replace(replace(component, ' ', '_'), '/', '_')) ad, current_size deger FROM "
     "v$sga_dynamic_components WHERE current_size > 0"},
    {"osstat",
     "SELECT CASE stat_name WHEN 'BUSY_TIME' THEN 'os_busy' WHEN 'IDLE_TIME' THEN 'os_idle' WHEN 'NUM_CPUS' THEN "
     "'os_cpus' END ad, value deger FROM v$osstat WHERE stat_name IN ('BUSY_TIME','IDLE_TIME','NUM_CPUS')"},
};

// Without a line break find gives npos, and substr then returns the whole text.
std::string ilk_satir(std::string_view metin) { return std::string(metin.substr(0, metin.find('\n'))); }

std::string beklenmeyen_bicim(std::string_view oturum) {
  return "beklenmeyen sidecar yanıt biçimi: 'satirlar' dizi değil (" + std::string(oturum) + ")";
}

// The statements carry no bind variables, so degiskenler is an empty object. The one row limit is
// passed both as max_satir and as tampon.
sidecar::SorgulaIstegi istek(std::string oturum, std::string sql, std::int64_t satir) {
  return {.ad = std::move(oturum),
          .sql = std::move(sql),
          .degiskenler = Json::object(),
          .max_satir = satir,
          .tampon = satir};
}

}  // namespace

std::span<const MetrikGrubu> metrik_gruplari() { return GRUPLAR; }

bool baglanti_kopuk_mu(const Hata& h) { return sidecar::baglanti_koptu(h, sidecar::KopmaYeri::Izleme); }

// Rows are returned as the sidecar gave them, under "satirlar"; an empty array is a valid sample
// with no active sessions, while a missing or differently typed field is an error.
Sonuc<std::vector<Json>> izleme_ornek_al(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc,
                                         std::string_view baglanti) {
  const auto oturum = izleme_oturumu(baglanti);
  if (auto h = oturum::oturum_acik_tut(acici, sc, baglanti, oturum, true); !h) return hata(std::move(h.error()));
  auto r = sidecar::sorgula(sc, istek(oturum, OTURUM_SORGUSU, 200));
  if (!r) {
    // Closing the dead session makes the next sample open a new one; left in place, it would be
    // taken as still held. The result of the close is dropped, since the query's own error is what
    // the caller needs.
    if (baglanti_kopuk_mu(r.error())) (void)sidecar::kapat(sc, {.ad = oturum, .kopuk = true});
    return hata(r.error().ui_metni());
  }
  // An answer that is no object is mapped to end(), so the check below covers both it and an
  // object without the field.
  const auto it = r->sonuc.is_object() ? r->sonuc.find("satirlar") : r->sonuc.end();
  if (it == r->sonuc.end() || !it->is_array()) return hata(beklenmeyen_bicim(oturum));
  return std::vector<Json>(it->begin(), it->end());
}

// Each group is run alone and cut to one row. In a UNION ALL one view the user may not read fails
// the whole statement, so such groups have to be found beforehand and left out.
GrupDenemesi izleme_metrik_grubu_dene(sidecar::SidecarDurum& sc, std::string_view baglanti) {
  const auto oturum = izleme_oturumu(baglanti);
  GrupDenemesi g;
  for (const auto& grup : GRUPLAR) {
    auto r = sidecar::sorgula(
        sc, istek(oturum, "SELECT ad, deger FROM (" + std::string(grup.sql) + ") WHERE ROWNUM <= 1", 1));
    if (r)
      g.var.emplace_back(grup.ad);
    else
      g.eksikler.push_back(std::string(grup.ad) + ": " + ilk_satir(r.error().ui_metni()));
  }
  return g;
}

// Walks the table rather than `var`, so the order stays fixed, a repeated name counts once and an
// unknown one is ignored. For {"pga", "sga"} the sga query comes first, then UNION ALL, then pga.
// With no known name there is no statement at all, which callers must check before querying.
std::optional<std::string> izleme_metrik_sql_kur(std::span<const std::string> var) {
  std::string birlesik;
  for (const auto& grup : GRUPLAR) {
    if (std::find(var.begin(), var.end(), grup.ad) == var.end()) continue;
    if (!birlesik.empty()) birlesik += " UNION ALL ";
    birlesik += "SELECT ad, deger FROM (";
    birlesik += grup.sql;
    birlesik += ")";
  }
  if (birlesik.empty()) return std::nullopt;
  // A CASE without a matching branch gives NULL as the name; such rows are dropped in the
  // database.
  return "SELECT /* TSVDL-IZLEME */ ad, deger FROM (" + birlesik + ") WHERE ad IS NOT NULL";
}

std::optional<Metrik> metrik_satiri_oku(const Json& satir) {
  if (!satir.is_object()) return std::nullopt;
  // Oracle returns unquoted column aliases in capitals, hence AD and DEGER for the queries' ad and
  // deger.
  const auto ad_it = satir.find("AD");
  auto ad = ad_it == satir.end() ? std::nullopt : json_alan_metni(*ad_it);
  if (!ad) return std::nullopt;
  const auto d = satir.find("DEGER");
  if (d == satir.end()) return std::nullopt;
  if (d->is_number()) return Metrik{std::move(*ad), d->get<double>()};
  if (!d->is_string()) return std::nullopt;
  std::string_view s = d->get_ref<const std::string&>();
  // The number may also arrive as text. from_chars accepts neither leading blanks nor a plus sign,
  // so both are removed first: " +12.5 " is read as 12.5.
  const auto bas = s.find_first_not_of(" \t\n\r\f\v");
  if (bas == std::string_view::npos) return std::nullopt;
  s = s.substr(bas, s.find_last_not_of(" \t\n\r\f\v") - bas + 1);
  // The plus stays when another sign follows, so "+-5" is refused by from_chars instead of being
  // read as -5.
  if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
  double x = 0;
  const auto [son, h] = std::from_chars(s.data(), s.data() + s.size(), x);
  // The whole text must be used up: "12abc" is no metric, not 12.
  if (h != std::errc() || son != s.data() + s.size()) return std::nullopt;
  return Metrik{std::move(*ad), x};
}

// Neither opens the session nor closes it on a lost link; both are left to izleme_ornek_al. Rows
// that metrik_satiri_oku cannot read are skipped without failing the rest.
Sonuc<std::vector<Metrik>> izleme_metrik_sorgula(sidecar::SidecarDurum& sc, std::string_view baglanti,
                                                 const std::string& sql) {
  const auto oturum = izleme_oturumu(baglanti);
  auto r = sidecar::sorgula(sc, istek(oturum, sql, 200));
  if (!r) return hata(r.error().ui_metni());
  const auto it = r->sonuc.is_object() ? r->sonuc.find("satirlar") : r->sonuc.end();
  if (it == r->sonuc.end() || !it->is_array()) return hata(beklenmeyen_bicim(oturum));
  std::vector<Metrik> m;
  std::size_t okunan = 0;
  for (const auto& satir : *it) {
    // Counts the rows looked at, readable or not, so at most 200 are examined whatever the sidecar
    // sends.
    if (++okunan > 200) break;
    if (auto x = metrik_satiri_oku(satir)) m.push_back(std::move(*x));
  }
  return m;
}

}  // namespace tessaravondel_lib::izleme
