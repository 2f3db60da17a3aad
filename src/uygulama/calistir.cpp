#include "uygulama/calistir.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "cekirdek/mesajlar.hpp"
#include "debug/debug.hpp"
#include "eklentiler/eklentiler.hpp"
#include "eklentiler/surec.hpp"
#include "export/disa_aktar.hpp"
#include "export/export.hpp"
#include "export/kosu_surucusu.hpp"
#include "git/git.hpp"
#include "git/git_poll.hpp"
#include "katalog/senkron.hpp"
#include "uygulama/komutlar.hpp"
#include "izleme/izleme.hpp"
#include "katalog/indeks.hpp"
#include "katalog/palet.hpp"
#include "kabuk/dosya.hpp"
#include "kabuk/menu.hpp"
#include "kabuk/ek_pencere.hpp"
#include "kabuk/kalici.hpp"
#include "cekirdek/olcum.hpp"
#include "kabuk/veri_dizini.hpp"
#include "kabuk/yapilandirma.hpp"
#include "oracle/baglanti_pencere.hpp"
#include "oracle/baglantilar.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"
#include "worksheet/uzun_is.hpp"

namespace tessaravondel_lib {

namespace {

constexpr std::size_t BAGLAM_YIGINI = 8u * 1024u * 1024u;

void tek_ornek_geri_cagrisi(const cerceve::Uygulama& app, std::vector<std::string> argumanlar,
                            std::string calisma_dizini) {
  dosya::bekleyen_dosya_ekle(app, dosya::acilacak_dosyalar(argumanlar, calisma_dizini));
  if (auto ana = app.pencere("main")) {
    (void)ana->simge_durumundan_cikar();
    (void)ana->goster();
    (void)ana->odakla();
  }
}

}  // namespace

void buyuk_yiginda_calistir(std::size_t yigin, const std::function<void()>& f) {
  pthread_attr_t oz;
  pthread_attr_init(&oz);
  pthread_attr_setstacksize(&oz, yigin);
  struct Is {
    const std::function<void()>* f;
    bool patladi = false;
  } is{&f};
  pthread_t t;
  const int r = pthread_create(
      &t, &oz,
      [](void* p) -> void* {
        auto* is = static_cast<Is*>(p);
        try {
          (*is->f)();
        } catch (...) {
          is->patladi = true;
        }
        return nullptr;
      },
      &is);
  pthread_attr_destroy(&oz);
  if (r != 0) cerceve::panik("unable to create thread with 8MiB stack");
  pthread_join(t, nullptr);
  if (is.patladi) {
    std::fputs("the generated application context panicked during its creation\n", stderr);
    std::fflush(stderr);
    std::_Exit(101);
  }
}

namespace {

template <class T>
void durum_ekle(cerceve::Kurucu& k) {
  k.durum(std::make_shared<T>());
}
void git_durumu_ekle(cerceve::Kurucu& k) { k.durum(git::GitArkaPlanDurum_yeni()); }

// The managed states of every area, in the order they are registered.
constexpr void (*DURUMLAR[])(cerceve::Kurucu&) = {
    durum_ekle<Indeks>,
    durum_ekle<dosya::BekleyenDosyalar>,
    durum_ekle<Palet>,
    durum_ekle<sidecar::SidecarDurum>,
    durum_ekle<izleme::IzlemeDurum>,
    durum_ekle<eklentiler::EklentilerDurum>,
    durum_ekle<disa_aktar::DisaAktarimDurum>,
    durum_ekle<export_::ExportDurum>,
    durum_ekle<export_::ExportPencereIstek>,
    durum_ekle<baglanti_pencere::BaglantiPencereIstek>,
    durum_ekle<ek_pencere::EkPencereIstekleri>,
    durum_ekle<debug::DebugDurum>,
    durum_ekle<uzun_is::UzunIsDurum>,
    git_durumu_ekle,
    // Beside the states above: the credential store and file writer of the saved connections,
    // and the identities of the open connections.
    durum_ekle<baglantilar::BaglantilarDurum>,
    durum_ekle<oturum::OturumKimlikKaydi>,
    durum_ekle<kalici::KaliciDurum>,
};

// What each area stops when the program ends, in this order: the page's kept values are written
// out, then monitoring stops, then the git background work, the sidecar last (the others may
// still be waiting on it).
constexpr void (*KAPANIS_ADIMLARI[])(const cerceve::Uygulama&) = {
    [](const cerceve::Uygulama& app) { kalici::kalici_bosalt(app.durum<kalici::KaliciDurum>()); },
    [](const cerceve::Uygulama& app) { izleme::izlemeleri_durdur(app.durum<izleme::IzlemeDurum>()); },
    [](const cerceve::Uygulama& app) { git::git_arkaplani_durdur(app.durum<git::GitArkaPlanDurum>()); },
    // Before the sidecar goes: a running export is cancelled and its log written.
    [](const cerceve::Uygulama& app) { export_::export_kapanis(app.durum<export_::ExportDurum>(), std::chrono::seconds(5)); },
    // Plug-ins and their LLM servers end with the program, before the sidecar.
    [](const cerceve::Uygulama& app) { eklentiler::eklentileri_durdur(app.durum<eklentiler::EklentilerDurum>()); },
    [](const cerceve::Uygulama& app) { sidecar::sidecar_kapat(app.durum<sidecar::SidecarDurum>()); },
};

}  // namespace

cerceve::Kurucu uygulama_kurucusu() {
  cerceve::Kurucu k;
  k.hizmet(cerceve::TekOrnekHizmeti{tek_ornek_geri_cagrisi})
      .hizmet(cerceve::AciciHizmeti{.baglantilari_ac = true})
      .hizmet(cerceve::DiyalogHizmeti{})
      .hizmet(cerceve::GuncelleyiciHizmeti{})
      .hizmet(cerceve::SurecHizmeti{})
      .sayfa_yukleme_kancasi(tarayici_kisayollari_kapat)
      .kurulum_kancasi(uygulama_kur);
  for (auto ekle : DURUMLAR) ekle(k);
  k.komut_isleyici(komut_isleyici);
  return k;
}

int uygulamayi_calistir(const cerceve::UygulamaCalistirici& masaustu, const cerceve::VarlikTablosu& varliklar) {
  cerceve::Kurucu kurucu = uygulama_kurucusu();
  cerceve::Baglam baglam;
  buyuk_yiginda_calistir(BAGLAM_YIGINI, [&] { baglam = uygulama_baglami_olustur(varliklar); });
  auto sonuc = masaustu(std::move(kurucu).al(), std::move(baglam), calisma_olayi_isle);
  if (!sonuc) cerceve::panik("error while running tessaravondel application: " + sonuc.error());
  return *sonuc;
}

Sonuc<void> uygulama_kur(const cerceve::Uygulama& app) {
  // 1. The data folder, moved from its old place on the first start of this version.
  veri_dizini_hazirla(app);

  // 2. The log folder is only recorded here; the sidecar log creates it when it writes.
  if (auto log = app.uygulama_log_dizini()) LOG_DIZINI_ayarla(*log);

  // 3. The language of the menu and of every back-end message.
  if (auto veri = veri_dizini(app))
    if (auto dil = menu_dili_oku(*veri)) DIL_TURKCE.store(*dil == "tr", std::memory_order_relaxed);

  // 4. The native menu in that language; the program does not start without it.
  if (auto r = menu::menu_kur(app); !r) return r;

  // 4b. The git projects' background work: compiled and refreshed objects reach the projects
  // that track them, and every project with an interval gets its poll thread.
  katalog::obje_teslimi_ayarla(git::izlenen_obje_guncelle);
  git::poll_iplerini_baslat(app);

  // 5. The watchdog shows the main window if the page never does.
  try {
    std::thread([app] { ana_pencere_bekci(app, [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }); })
        .detach();
  } catch (const std::system_error&) {
    cerceve::panik("failed to spawn thread");
  }

  // 6. Clicks on the menu go to the pages.
  app.menu_olayi_isleyici_ayarla(menu::menu_olayi_isle);

  // 7. Files named on the command line wait for the UI.
  std::error_code ec;
  const auto calisma = std::filesystem::current_path(ec);
  if (!ec) dosya::bekleyen_dosya_ekle(app, dosya::acilacak_dosyalar(app.komut_satiri(), calisma));
  return {};
}

void tarayici_kisayollari_kapat(cerceve::WebGorunum& gorunum) {
  const char* deger = std::getenv("TSVDL_TARAYICI_KISAYOLLARI");
  if (deger && std::string_view(deger) == "1") return;
  gorunum.tarayici_kisayollari_ayarla(false);
}

void ana_pencere_bekci(cerceve::Uygulama app, const Uyuyucu& uyu) {
  uyu(BEKCI_SURESI);
  auto ana = app.pencere("main");
  if (!ana) return;
  auto gorunur = ana->gorunur_mu();
  if (!gorunur || *gorunur) return;
  (void)ana->goster();
  (void)ana->odakla();
}

namespace {

void kapanis_adimlari(const cerceve::Uygulama& app) {
  for (auto adim : KAPANIS_ADIMLARI) adim(app);
}

void pencere_olayi_isle(const cerceve::Uygulama& app, cerceve::PencereOlayi& olay) {
  if (auto* b = std::get_if<cerceve::DosyalarBirakildi>(&olay.tur)) {
    if (olay.etiket == "main") dosya::bekleyen_dosya_ekle(app, b->yollar);
    return;
  }
  if (!std::holds_alternative<cerceve::PencereYokEdildi>(olay.tur)) return;
  if (olay.etiket == "main") {
    // The export window is left open on purpose: a running export outlives the main window.
    for (std::string_view etiket : {"baglantilar", "ayarlar", "git-ayarlar", "git-izlenen", "hata-bildir"})
      if (auto p = app.pencere(etiket)) (void)p->yok_et();
    for (auto& p : app.pencereler())
      if (ek_pencere::ws_pencere_etiketi_mi(p.etiket())) (void)p.yok_et();
  } else if (ek_pencere::ws_pencere_etiketi_mi(olay.etiket)) {
    (void)app.olay_gonder("main", "wsp-kapandi", olay.etiket);
  }
}

}  // namespace

void calisma_olayi_isle(const cerceve::Uygulama& app, cerceve::CalismaOlayi& olay) {
  if (auto* p = std::get_if<cerceve::PencereOlayi>(&olay)) {
    pencere_olayi_isle(app, *p);
  } else if (auto* c = std::get_if<cerceve::CikisIstegi>(&olay)) {
    if (!c->kod && app.pencere("main")) {
      c->engelle();
      (void)app.olay_gonder("main", "cikis-istegi", nullptr);
      return;
    }
    kapanis_adimlari(app);
  } else if (std::holds_alternative<cerceve::Cikis>(olay)) {
    kapanis_adimlari(app);
  }
}

}  // namespace tessaravondel_lib
