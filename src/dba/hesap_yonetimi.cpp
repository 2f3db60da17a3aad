#include "dba/hesap_yonetimi.hpp"

#include <algorithm>
#include <initializer_list>

#include "cekirdek/metin.hpp"
#include "dba/dba_sorgu.hpp"

namespace tessaravondel_lib::dba {

namespace {

struct Adim {
  std::string_view uye;
  std::string_view etiket;
  std::string_view sql;
};

// The statements one after another; the first failure ends the command with the view's text,
// and the object is made only when every one has answered.
Sonuc<Json> hepsi_ya_hic(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                         std::initializer_list<Adim> adimlar, std::string_view yetki_anahtari) {
  Json sonuc = Json::object();
  for (const auto& a : adimlar) {
    auto r = dba_sorgula(acici, sidecar, baglanti, a.etiket, a.sql, Json::object());
    if (!r) return hata(dba_yetki_hatasi(std::move(r.error()), yetki_anahtari));
    // a reply without rows is still a list to the panel
    sonuc[std::string(a.uye)] = r->is_array() ? std::move(*r) : Json::array();
  }
  return sonuc;
}

}  // namespace

std::pair<std::string, Json> audit_sorgusu(std::string_view arama, std::int64_t satir) {
  const std::int64_t n = std::clamp<std::int64_t>(satir, 1, DBA_MAX_SATIR);
  const std::string_view t = metin_kirp(arama);
  std::string s(AUDIT_BAS);
  Json baglar = Json::object();
  if (!t.empty()) {
    s += AUDIT_FILTRE;
    baglar["arama"] = "%" + std::string(t) + "%";
  }
  s += " ORDER BY timestamp DESC FETCH FIRST ";
  s += std::to_string(n);
  s += " ROWS ONLY";
  return {std::move(s), std::move(baglar)};
}

Sonuc<Json> dba_kullanicilar(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                             std::string_view baglanti) {
  return hepsi_ya_hic(acici, sidecar, baglanti,
                      {{"kullanicilar", "dba_kullanicilar", KULLANICILAR_SQL}, {"profiller", "dba_profiller", PROFILLER_SQL}},
                      "dba.kullanicilar-yetkisiz");
}

Sonuc<Json> dba_resource_manager(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                 std::string_view baglanti) {
  return hepsi_ya_hic(acici, sidecar, baglanti,
                      {{"aktifPlan", "dba_rm_aktif_plan", RM_AKTIF_PLAN_SQL},
                       {"planlar", "dba_rm_planlar", RM_PLANLAR_SQL},
                       {"directifler", "dba_rm_directifler", RM_DIREKTIFLER_SQL}},
                      "dba.resource-manager-yetkisiz");
}

Sonuc<Json> dba_rman(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti) {
  return hepsi_ya_hic(acici, sidecar, baglanti,
                      {{"joblar", "dba_rman_joblar", RMAN_JOBLAR_SQL}, {"datafileler", "dba_rman_datafile", RMAN_DATAFILE_SQL}},
                      "dba.rman-yetkisiz");
}

Sonuc<Json> dba_audit(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                      std::string_view arama, std::int64_t satir) {
  auto [sql, baglar] = audit_sorgusu(arama, satir);
  auto r = dba_sorgula(acici, sidecar, baglanti, "dba_audit", sql, std::move(baglar));
  if (!r) return hata(dba_yetki_hatasi(std::move(r.error()), "dba.audit-yetkisiz"));
  return r->is_array() ? std::move(*r) : Json::array();
}

}  // namespace tessaravondel_lib::dba
