#include "eklentiler/geribildirim.hpp"

#include "eklentiler/klasor.hpp"
#include "eklentiler/metinler.hpp"

namespace tessaravondel_lib::eklentiler {

cerceve::http::Ayarlar geribildirim_ayarlari() {
  cerceve::http::Ayarlar a;
  a.baglanti_suresi_ms = 10'000;
  a.yanit_basi_suresi_ms = 30'000;
  a.toplam_suresi_ms = 30'000;
  return a;
}

Sonuc<void> geribildirim_gonder(const std::filesystem::path& eklentiler, std::string_view id, const Json& govde,
                                const cerceve::http::Ayarlar& ayarlar) {
  auto klasor = eklenti_klasoru(eklentiler, id);
  if (!klasor) return hata(klasor.error());
  auto manifest = manifest_oku(*klasor);
  if (!manifest) return hata(manifest.error());
  if (!manifest->geribildirim_url) return hata(std::string(metin::GERIBILDIRIM_YOK) + std::string(id));
  cerceve::http::Istek istek;
  istek.yontem = "POST";
  istek.adres = *manifest->geribildirim_url;
  istek.basliklar.emplace_back("Content-Type", "application/json");
  cerceve::http::Ayarlar a = ayarlar;
  if (manifest->geribildirim_basliklar) {
    for (const auto& [ad, deger] : *manifest->geribildirim_basliklar) {
      istek.basliklar.emplace_back(ad, deger);
      // The plug-in's keys to its feedback endpoint, for that endpoint alone.
      a.kimlik_basliklari.push_back(ad);
    }
  }
  json_deger_yaz(istek.govde, govde);
  auto yanit = cerceve::http::al(istek, 1u << 20, a);
  if (!yanit) return hata(std::string(metin::GONDERIM_BASARISIZ) + yanit.error().metin);
  if (yanit->bas.durum < 200 || yanit->bas.durum > 299)
    return hata(std::string(metin::GONDERIM_REDDEDILDI) + std::to_string(yanit->bas.durum));
  return {};
}

}  // namespace tessaravondel_lib::eklentiler
