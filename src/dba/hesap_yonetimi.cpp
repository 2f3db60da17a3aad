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

std::pair<std::string, Json> audit_sorgusu(std::string_view arama, std::int64_t satir, DenetimIzi iz) {
  const bool unified = iz == DenetimIzi::Unified;
  const std::int64_t n = std::clamp<std::int64_t>(satir, 1, DBA_MAX_SATIR);
  const std::string_view t = metin_kirp(arama);
  std::string s(unified ? UNIFIED_AUDIT_BAS : AUDIT_BAS);
  Json baglar = Json::object();
  if (!t.empty()) {
    s += unified ? UNIFIED_AUDIT_FILTRE : AUDIT_FILTRE;
    baglar["arama"] = "%" + std::string(t) + "%";
  }
  s += unified ? " ORDER BY event_timestamp DESC FETCH FIRST " : " ORDER BY timestamp DESC FETCH FIRST ";
  s += std::to_string(n);
  s += " ROWS ONLY";
  return {std::move(s), std::move(baglar)};
}

std::optional<DenetimIzi> denetim_izi(std::string_view ad) noexcept {
  if (ad == "unified") return DenetimIzi::Unified;
  if (ad == "geleneksel") return DenetimIzi::Geleneksel;
  return std::nullopt;
}

std::string_view denetim_izi_adi(DenetimIzi iz) noexcept { return iz == DenetimIzi::Unified ? "unified" : "geleneksel"; }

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

namespace {

// The count of the probe's one row, as text or as a number.
bool sifirdan_buyuk(const Json& satirlar) {
  if (!satirlar.is_array() || satirlar.empty() || !satirlar[0].is_object()) return false;
  const auto it = satirlar[0].find("ADET");
  if (it == satirlar[0].end()) return false;
  if (it->is_number()) return it->get<double>() > 0;
  return it->is_string() && !it->get_ref<const std::string&>().empty() && it->get_ref<const std::string&>() != "0";
}

bool okunamaz(const std::string& hata) {
  return hata.find("ORA-00942") != std::string::npos || hata.find("ORA-01031") != std::string::npos;
}

}  // namespace

Sonuc<Json> dba_audit(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                      std::string_view arama, std::int64_t satir, std::optional<DenetimIzi> iz) {
  if (!iz) {
    auto var = dba_sorgula(acici, sidecar, baglanti, "dba_audit_iz", UNIFIED_AUDIT_VAR_SQL, Json::object());
    if (!var && !okunamaz(var.error())) return hata(std::move(var.error()));
    iz = var && sifirdan_buyuk(*var) ? DenetimIzi::Unified : DenetimIzi::Geleneksel;
  }
  auto [sql, baglar] = audit_sorgusu(arama, satir, *iz);
  auto r = dba_sorgula(acici, sidecar, baglanti, "dba_audit", sql, std::move(baglar));
  if (!r)
    return hata(dba_yetki_hatasi(std::move(r.error()),
                                 *iz == DenetimIzi::Unified ? "dba.audit-unified-yetkisiz" : "dba.audit-yetkisiz"));
  Json sonuc = Json::object();
  sonuc["iz"] = denetim_izi_adi(*iz);
  sonuc["satirlar"] = r->is_array() ? std::move(*r) : Json::array();
  return sonuc;
}

}  // namespace tessaravondel_lib::dba
