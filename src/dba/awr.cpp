#include "dba/awr.hpp"

#include "dba/dba_sorgu.hpp"

namespace tessaravondel_lib::dba {

namespace {

constexpr std::string_view YETKI = "dba.awr-yetkisiz";

bool dolu_dizi(const Sonuc<Json>& r) { return r && r->is_array() && !r->empty(); }

// The text member `RAPOR` of the first row; empty in every other case.
std::string rapor_metni(const Json& satirlar) {
  if (!satirlar.is_array() || satirlar.empty() || !satirlar[0].is_object()) return {};
  const auto it = satirlar[0].find("RAPOR");
  return it != satirlar[0].end() && it->is_string() ? it->get<std::string>() : std::string{};
}

constexpr std::string_view ADDM_RAPOR_SQL = "SELECT DBMS_ADVISOR.GET_TASK_REPORT(:tname) rapor FROM dual";
constexpr std::string_view ADDM_SIL_SQL = "BEGIN DBMS_ADVISOR.DELETE_TASK(:tname); END;";

}  // namespace

Sonuc<Json> dba_kokte_sorgula(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                              std::string_view baglanti, std::string_view etiket, std::string_view sql,
                              Json degiskenler) {
  const std::string oturum = std::string(baglanti) + "::dba-kok";
  // Nothing records that the session was switched: the switch goes before every root query.
  if (auto g = dba_sorgu_calistir(acici, sidecar, baglanti, oturum, "dba_awr_kok_gecis", KOK_GECIS_SQL, Json::object());
      !g)
    return hata(std::move(g.error()));
  return dba_sorgu_calistir(acici, sidecar, baglanti, oturum, etiket, sql, std::move(degiskenler));
}

std::pair<std::string_view, Json> awr_kimlik_sorgusu(std::int64_t snap, const std::optional<AwrOrnegi>& ornek) {
  if (!ornek) return {AWR_KIMLIK_SQL, Json{{"b", snap}}};
  return {AWR_SECILI_KIMLIK_SQL, Json{{"b", snap}, {"dbid", ornek->dbid}, {"inst", ornek->instance}}};
}

std::optional<AwrOrnegi> awr_ornegi(std::optional<std::int64_t> dbid, std::optional<std::int64_t> instance) noexcept {
  if (!dbid || !instance) return std::nullopt;
  return AwrOrnegi{*dbid, *instance};
}

Sonuc<AwrKimligi> dba_awr_kimligi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                  std::string_view baglanti, std::int64_t snap, const std::optional<AwrOrnegi>& ornek) {
  const auto [sql, baglar] = awr_kimlik_sorgusu(snap, ornek);
  auto ilk = dba_sorgula(acici, sidecar, baglanti, "dba_awr_kimlik", sql, baglar);
  if (dolu_dizi(ilk)) return AwrKimligi{std::string(baglanti) + "::dba", std::move(*ilk)};
  auto kok = dba_kokte_sorgula(acici, sidecar, baglanti, "dba_awr_kimlik_kok", sql, baglar);
  if (dolu_dizi(kok)) return AwrKimligi{std::string(baglanti) + "::dba-kok", std::move(*kok)};
  if (ilk) return AwrKimligi{std::string(baglanti) + "::dba", std::move(*ilk)};
  return hata(dba_yetki_hatasi(std::move(ilk.error()), YETKI));
}

Sonuc<Json> dba_awr_snapshotlar(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                std::string_view baglanti) {
  auto ilk = dba_sorgula(acici, sidecar, baglanti, "dba_awr_snapshotlar", AWR_SNAPSHOT_SQL, Json::object());
  if (dolu_dizi(ilk)) return ilk;
  auto kok = dba_kokte_sorgula(acici, sidecar, baglanti, "dba_awr_snapshotlar_kok", AWR_SNAPSHOT_SQL, Json::object());
  if (dolu_dizi(kok)) return kok;
  // the root's own error is never shown: only the first query's reaches the user
  if (ilk) return ilk;
  return hata(dba_yetki_hatasi(std::move(ilk.error()), YETKI));
}

std::string_view awr_islevi(const std::optional<std::string>& bicim) noexcept {
  return bicim && *bicim == "metin" ? "AWR_REPORT_TEXT" : "AWR_REPORT_HTML";
}

std::string awr_rapor_sql(std::string_view islev) {
  return "SELECT DBMS_WORKLOAD_REPOSITORY." + std::string(islev) + "(:dbid, :inst, :b, :e) rapor FROM dual";
}

std::string kimlik_metni(const Json& satir, const char* ad) {
  if (!satir.is_object()) return {};
  const auto it = satir.find(ad);
  if (it == satir.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number_integer()) return it->dump();
  return {};
}

Sonuc<std::string> dba_awr_rapor(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                 std::string_view baglanti, std::int64_t baslangic, std::int64_t bitis,
                                 std::string_view islev, const std::optional<AwrOrnegi>& ornek) {
  auto kimlik = dba_awr_kimligi(acici, sidecar, baglanti, baslangic, ornek);
  if (!kimlik) return hata(std::move(kimlik.error()));
  const Json satir = kimlik->satirlar.is_array() && !kimlik->satirlar.empty() ? kimlik->satirlar[0] : Json();
  Json baglar = {{"dbid", kimlik_metni(satir, "DBID")},
                 {"inst", kimlik_metni(satir, "INSTANCE_NUMBER")},
                 {"b", baslangic},
                 {"e", bitis}};
  // a root session has just been switched by the lookup: no second switch
  auto r = dba_sorgu_calistir(acici, sidecar, baglanti, kimlik->oturum, "dba_awr_rapor", awr_rapor_sql(islev),
                              std::move(baglar));
  if (!r) return hata(dba_yetki_hatasi(std::move(r.error()), YETKI));
  return rapor_metni(*r);
}

std::string addm_gorev_adi(std::int64_t baslangic, std::int64_t bitis) {
  return "TSVDL_ADDM_" + std::to_string(baslangic) + "_" + std::to_string(bitis);
}

Sonuc<std::string> dba_addm_rapor(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                  std::string_view baglanti, std::int64_t baslangic, std::int64_t bitis,
                                  const std::optional<AwrOrnegi>& ornek) {
  const std::string ad = addm_gorev_adi(baslangic, bitis);
  auto kimlik = dba_awr_kimligi(acici, sidecar, baglanti, baslangic, ornek);
  if (!kimlik) return hata(std::move(kimlik.error()));
  const std::string& oturum = kimlik->oturum;
  const Json satir = kimlik->satirlar.is_array() && !kimlik->satirlar.empty() ? kimlik->satirlar[0] : Json();
  const auto sil = [&] {
    // its outcome is not read: a task that is not there, or a failed delete, changes no reply
    (void)dba_sorgu_calistir(acici, sidecar, baglanti, oturum, "dba_addm_temizlik", ADDM_SIL_SQL, Json{{"tname", ad}});
  };
  auto blok = dba_sorgu_calistir(acici, sidecar, baglanti, oturum, "dba_addm_calistir", ADDM_BLOGU,
                                 Json{{"tname", ad},
                                      {"dbid", kimlik_metni(satir, "DBID")},
                                      {"inst", kimlik_metni(satir, "INSTANCE_NUMBER")},
                                      {"b", baslangic},
                                      {"e", bitis}});
  if (!blok) {
    // The block may have failed after creating its task (the execution failed): left behind, the
    // task's fixed name would refuse this pair of snapshots from now on.
    sil();
    return hata(dba_yetki_hatasi(std::move(blok.error()), YETKI));
  }
  auto rapor = dba_sorgu_calistir(acici, sidecar, baglanti, oturum, "dba_addm_rapor", ADDM_RAPOR_SQL, Json{{"tname", ad}});
  sil();
  if (!rapor) return hata(dba_yetki_hatasi(std::move(rapor.error()), YETKI));
  return rapor_metni(*rapor);
}

}  // namespace tessaravondel_lib::dba
