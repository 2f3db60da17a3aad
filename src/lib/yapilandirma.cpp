#include "lib/yapilandirma.hpp"

#include "cekirdek/derleme_ayarlari.hpp"

namespace tessaravondel_lib {

cerceve::UygulamaYapilandirma uygulama_yapilandirmasi() {
  cerceve::UygulamaYapilandirma y;
  y.urun_adi = URUN_ADI;
  y.program_adi = "tessaravondel";
  y.surum = SURUM;
  y.tanimlayici = TANIMLAYICI;

  cerceve::PencereTanimi ana;
  ana.etiket = "main";
  ana.adres = "index.html";
  ana.baslik = URUN_ADI;
  ana.genislik = 1440;
  ana.yukseklik = 900;
  ana.en_az_genislik = 1200;
  ana.en_az_yukseklik = 800;
  ana.gorunur = false;  // the page shows it after its first paint
  y.pencereler.push_back(ana);

  // The update server and its public key are settings of the build; without a server the
  // updater has no endpoint to ask.
  const std::string_view sunucu = derleme::GUNCELLEME_SUNUCUSU;
  if (!sunucu.empty()) {
    y.guncelleyici.uc_noktalar = {std::string(sunucu) + "/update/{{target}}-{{arch}}/latest.json",
                                  std::string(sunucu) + "/update/latest.json"};
  }
  y.guncelleyici.genel_anahtar = derleme::GUNCELLEME_ANAHTARI;

  y.yetkili_pencereler = {"main", "ayarlar", "baglantilar", "export", "git-ayarlar", "git-izlenen", "hata-bildir", "ws-*"};
  return y;
}

cerceve::Baglam uygulama_baglami_olustur(const cerceve::VarlikTablosu& varliklar) {
  return cerceve::Baglam{uygulama_yapilandirmasi(), &varliklar};
}

}  // namespace tessaravondel_lib
