#include "kabuk/yapilandirma.hpp"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "cekirdek/derleme_ayarlari.hpp"
#include "kabuk/magaza_ayarlari.hpp"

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
  // updater has no endpoint to ask. A private update server (and the tests) replace both through
  // the environment: always the pair, so a package is never checked against a key that belongs
  // to another server.
  std::string_view sunucu = derleme::GUNCELLEME_SUNUCUSU;
  std::string_view anahtar = derleme::GUNCELLEME_ANAHTARI;
  const char* ortam_sunucu = std::getenv("TSVDL_GUNCELLEME_SUNUCUSU");
  const char* ortam_anahtar = std::getenv("TSVDL_GUNCELLEME_ANAHTARI");
  const bool ortam_sunucu_var = ortam_sunucu && *ortam_sunucu;
  const bool ortam_anahtar_var = ortam_anahtar && *ortam_anahtar;
  if (ortam_sunucu_var && ortam_anahtar_var) {
    sunucu = ortam_sunucu;
    anahtar = ortam_anahtar;
  } else if (ortam_sunucu_var || ortam_anahtar_var) {
    std::fputs("[guncelleyici] TSVDL_GUNCELLEME_SUNUCUSU ve TSVDL_GUNCELLEME_ANAHTARI birlikte verilmeli; "
               "ikisi de yok sayıldı\n",
               stderr);
  }
  while (sunucu.ends_with('/')) sunucu.remove_suffix(1);
  if (!sunucu.empty()) {
    y.guncelleyici.uc_noktalar = {std::string(sunucu) + "/update/{{target}}-{{arch}}/latest.json",
                                  std::string(sunucu) + "/update/latest.json"};
  }
  y.guncelleyici.genel_anahtar = std::string(anahtar);


  y.yetkili_pencereler = {"main", "ayarlar", "baglantilar", "export", "git-ayarlar", "git-izlenen", "hata-bildir", "ws-*"};
  return y;
}

MagazaAyarlari magaza_ayarlari() {
  // As the updater's: a private store (and the tests) replaces all three at once, so a store's
  // files are never checked against another store's key.
  const char* ortam[] = {std::getenv("TSVDL_MAGAZA_SUNUCUSU"), std::getenv("TSVDL_MAGAZA_ERISIM"),
                         std::getenv("TSVDL_MAGAZA_ANAHTARI")};
  int verilen = 0;
  for (const char* d : ortam) verilen += (d && *d) ? 1 : 0;
  if (verilen == 3) return {ortam[0], ortam[1], ortam[2]};
  if (verilen > 0) {
    static std::once_flag bir_kez;
    std::call_once(bir_kez, [] {
      std::fputs("[magaza] TSVDL_MAGAZA_SUNUCUSU, TSVDL_MAGAZA_ERISIM ve TSVDL_MAGAZA_ANAHTARI birlikte "
                 "verilmeli; hiçbiri kullanılmadı\n",
                 stderr);
    });
  }
  return {std::string(derleme::MAGAZA_SUNUCUSU), std::string(derleme::MAGAZA_ERISIM),
          std::string(derleme::MAGAZA_ANAHTARI)};
}

cerceve::Baglam uygulama_baglami_olustur(const cerceve::VarlikTablosu& varliklar) {
  return cerceve::Baglam{uygulama_yapilandirmasi(), &varliklar};
}

}  // namespace tessaravondel_lib
