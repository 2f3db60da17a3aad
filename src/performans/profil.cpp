#include "performans/profil.hpp"

#include <chrono>

#include "kabuk/gunluk.hpp"
#include "oracle/sidecar_cagrilari.hpp"

namespace tessaravondel_lib::performans {

namespace {

using Saat = std::chrono::steady_clock;

constexpr std::string_view DURDUR = "BEGIN DBMS_HPROF.STOP_PROFILING; END;";
constexpr std::string_view COZUMLE =
    "BEGIN :runid := DBMS_HPROF.ANALYZE(trace_id => :tid, run_comment => 'Tessaravondel'); END;";

sidecar::Cagri<sidecar::PlsqlYaniti> profil_plsql(sidecar::SidecarDurum& sc, std::string_view oturum,
                                                  std::string_view blok, Json ciktilar = Json::object(),
                                                  Json girdiler = Json::object()) {
  return sidecar::plsql(sc, {.ad = std::string(oturum), .sql = std::string(blok), .girdiler = std::move(girdiler),
                             .ciktilar = std::move(ciktilar), .zaman_asimi_ms = 0});
}

// An out-bind that must be a whole number: anything else (a text, a fraction, nothing) is 0.
std::int64_t cikti_tamsayisi(const sidecar::PlsqlYaniti& y, std::string_view ad) {
  if (!y.ciktilar.is_object()) return 0;
  const auto it = y.ciktilar.find(ad);
  if (it == y.ciktilar.end() || !it->is_number_integer()) return 0;
  if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return 0;
  return it->get<std::int64_t>();
}

Json uye(const Json& satir, std::string_view ad) {
  if (!satir.is_object()) return Json(nullptr);
  const auto it = satir.find(ad);
  return it == satir.end() ? Json(nullptr) : *it;
}

}  // namespace

std::string profil_baslat_blogu(bool lisans) {
  return std::string("BEGIN :tid := DBMS_HPROF.START_PROFILING(") + (lisans ? "" : "sqlmonitor => FALSE, ") +
         "run_comment => 'Tessaravondel'); END;";
}

std::string profil_oturum_adi(std::string_view baglanti) { return std::string(baglanti) + "::profil"; }

std::string profil_agac_sorgusu(std::int64_t runid) {
  return "SELECT f.symbolid id, NVL(pc.parentsymid, 0) ust, CASE WHEN f.module IS NULL OR f.module = f.function THEN "
         "NVL(f.function, '?') ELSE f.module || '.' || NVL(f.function, '?') END ad, NVL(f.type, '') tip, NVL(f.owner, "
         "'') sema, NVL(pc.calls, f.calls) alt_cagri, f.function_elapsed_time self_us, f.subtree_elapsed_time total_us "
         "FROM dbmshp_function_info f LEFT JOIN dbmshp_parent_child_info pc ON pc.runid = f.runid AND pc.childsymid = "
         "f.symbolid WHERE f.runid = " +
         std::to_string(runid) + " ORDER BY f.subtree_elapsed_time DESC, f.symbolid";
}

ProfilYetenek hprof_yetenegi(const Json& satir) {
  ProfilYetenek y;
  y.hprof = sidecar::json_tamsayi(uye(satir, "HPROF")) > 0;
  y.tablolar = sidecar::json_tamsayi(uye(satir, "TABLOLAR")) > 2;
  if (!y.hprof) y.eksikler.emplace_back("EXECUTE ON SYS.DBMS_HPROF");
  return y;
}

std::string json_metin_al(const Json& satir, std::string_view anahtar) { return sidecar::json_metin(uye(satir, anahtar)); }

Sonuc<Json> profil_kos(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, std::string_view baglanti,
                       std::string_view blok, bool lisans) {
  const auto oturum = profil_oturum_adi(baglanti);
  if (auto h = oturum::oturum_hazirla(acici, sc, baglanti, oturum, true); !h) return hata(std::move(h.error()));
  (void)profil_plsql(sc, oturum, PROFIL_TABLO_DENETIMI);
  const auto bas = Saat::now();
  auto baslat = profil_plsql(sc, oturum, profil_baslat_blogu(lisans), Json{{"tid", "sayi"}});
  if (!baslat) return hata(baslat.error().ui_metni());
  const auto tid = cikti_tamsayisi(*baslat, "tid");
  auto kullanici = profil_plsql(sc, oturum, blok);
  (void)profil_plsql(sc, oturum, DURDUR);
  const bool geri_alindi = sidecar::gerial(sc, {.ad = oturum}).has_value();
  if (!kullanici) return hata(kullanici.error().ui_metni());
  auto analiz = profil_plsql(sc, oturum, COZUMLE, Json{{"runid", "sayi"}}, Json{{"tid", tid}});
  if (!analiz) return hata(analiz.error().ui_metni());
  const auto runid = cikti_tamsayisi(*analiz, "runid");
  auto agac = sidecar::sorgula(sc, {.ad = oturum, .sql = profil_agac_sorgusu(runid), .degiskenler = Json::object(),
                                    .max_satir = 500});
  if (!agac) return hata(agac.error().ui_metni());
  const auto gecen = [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(Saat::now() - bas).count(); };
  olcum_yaz(acici.gunluk(), "profil_kos", static_cast<double>(gecen()), baglanti);
  const auto& s = agac->sonuc;
  return Json{{"runid", runid},
              {"satirlar", s.is_object() && s.contains("satirlar") ? s["satirlar"] : Json(nullptr)},
              {"sureMs", gecen()},
              {"geriAlindi", geri_alindi}};
}

Sonuc<ProfilYetenek> profil_yetenek(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc,
                                    std::string_view baglanti) {
  const auto oturum = profil_oturum_adi(baglanti);
  if (auto h = oturum::oturum_hazirla(acici, sc, baglanti, oturum, true); !h) return hata(std::move(h.error()));
  auto r = sidecar::sorgula(sc, {.ad = oturum, .sql = std::string(PROFIL_YETENEK_SORGUSU),
                                 .degiskenler = Json::object(), .max_satir = 1});
  if (!r) return hata(r.error().ui_metni());
  const auto& satirlar = r->satirlar();
  return hprof_yetenegi(satirlar.is_array() && !satirlar.empty() ? satirlar[0] : Json(nullptr));
}

}  // namespace tessaravondel_lib::performans
