#include "eklentiler/model.hpp"

#include <fmt/format.h>

#include "eklentiler/klasor.hpp"
#include "eklentiler/metinler.hpp"

namespace tessaravondel_lib::eklentiler {

namespace fs = std::filesystem;

namespace {

void guvenle_yay(const OlayYayici& yay, std::string_view ad, const Json& yuk) {
  if (!yay) return;
  try {
    yay(ad, yuk);
  } catch (...) {
    // a window that cannot be told changes nothing about the download
  }
}

}  // namespace

std::string eklenti_olay_adi(std::string_view id) { return fmt::format("eklenti://{}/ilerleme", id); }

Sonuc<fs::path> model_hedefi(const fs::path& eklentiler, std::string_view id, std::string_view dosya_adi) {
  auto klasor = eklenti_klasoru(eklentiler, id);
  if (!klasor) return klasor;
  return guvenli_alt_yol(*klasor, dosya_adi);
}

bool model_hazir_mi(const fs::path& hedef) {
  if (indirme_suruyor_mu(hedef) || indirme_duraklatilmis_mi(hedef)) return false;
  std::error_code e;
  if (!fs::exists(hedef, e)) return false;
  // A transfer that failed midway leaves its bytes for the next attempt; they are no model.
  return !indirme_eksik_mi(hedef);
}

Json model_durumu(const fs::path& hedef) {
  std::error_code e;
  const bool var_ = fs::exists(hedef, e);
  Json boyut = nullptr;
  if (var_) {
    const auto n = fs::file_size(hedef, e);
    if (!e) boyut = n;
  }
  const bool indiriliyor = indirme_suruyor_mu(hedef);
  const bool duraklatilmis = !indiriliyor && indirme_duraklatilmis_mi(hedef);
  return Json{{"var", var_ && !indiriliyor && !duraklatilmis && !indirme_eksik_mi(hedef)},
              {"boyut", boyut},
              {"indiriliyor", indiriliyor},
              {"duraklatilmis", duraklatilmis}};
}

void model_indirici(const OlayYayici& yay, const std::string& adres, const fs::path& hedef, const std::string& olay_adi,
                    const std::string& dosya_adi, const std::optional<std::map<std::string, std::string>>& basliklar,
                    const IndirmeAyarlari& ayarlar) {
  IlerlemeBaglami baglam(yay, olay_adi);
  cerceve::http::Basliklar liste;
  IndirmeAyarlari ia = ayarlar;
  if (basliklar) {
    for (const auto& [ad, deger] : *basliklar) {
      liste.emplace_back(ad, deger);
      // A manifest's headers for its model are its keys to the model's host: they go to no
      // other host a redirect names.
      ia.http.kimlik_basliklari.push_back(ad);
    }
  }
  auto r = indirme_baslat(hedef, adres, liste, baglam, ia);
  if (!r) guvenle_yay(yay, olay_adi, Json{{"ev", "indirme-hata"}, {"error", r.error()}});
  else if (*r == IndirmeSonucu::Duraklatildi) guvenle_yay(yay, olay_adi, Json{{"ev", "indirme-duraklatildi"}});
  else guvenle_yay(yay, olay_adi, Json{{"ev", "indirme-tamam"}, {"dosya", dosya_adi}});
}

Sonuc<Json> eklentileri_listele(const fs::path& eklentiler, const std::function<bool(const std::string&)>& calisiyor,
                                const std::function<bool(const std::string&)>& basliyor) {
  Json liste = Json::array();
  std::error_code e;
  fs::directory_iterator it(eklentiler, e);
  if (e) return hata(os_hatasi(e));
  for (; it != fs::directory_iterator(); it.increment(e)) {
    if (e) return hata(os_hatasi(e));
    std::error_code t;
    if (!it->is_directory(t)) continue;
    auto m = manifest_oku(it->path());
    if (!m) continue;
    Json j = json_degere(*m);
    j["calisiyor"] = calisiyor && calisiyor(m->id);
    j["baslatiliyor"] = basliyor && basliyor(m->id);
    if (m->llm_sunucu) {
      const fs::path model = it->path() / m->llm_sunucu->model_dosyasi;
      const bool indiriliyor = indirme_suruyor_mu(model);
      const bool duraklatilmis = !indiriliyor && indirme_duraklatilmis_mi(model);
      j["model_indiriliyor"] = indiriliyor;
      j["model_duraklatilmis"] = duraklatilmis;
      j["model_hazir"] = model_hazir_mi(model);
    }
    liste.push_back(std::move(j));
  }
  if (e) return hata(os_hatasi(e));
  return liste;
}

Sonuc<void> eklenti_klasorunu_sil(const fs::path& eklentiler, std::string_view id) {
  auto klasor = eklenti_klasoru(eklentiler, id);
  if (!klasor) return hata(klasor.error());
  std::error_code e;
  // The folder itself, never what a link in its place points to.
  const auto durum = fs::symlink_status(*klasor, e);
  if (e || !fs::exists(durum)) return {};
  fs::remove_all(*klasor, e);
  if (e) return hata(std::string(metin::KLASOR_SILINEMEDI) + os_hatasi(e));
  return {};
}

}  // namespace tessaravondel_lib::eklentiler
