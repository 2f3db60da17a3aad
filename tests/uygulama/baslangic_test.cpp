// The start sequence, the setup hook, the page-load hook and the watchdog, on the headless
// framework.
#include <gtest/gtest.h>

#include <fstream>
#include <typeindex>

#include "cekirdek/mesajlar.hpp"
#include "debug/debug.hpp"
#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "eklentiler/eklentiler.hpp"
#include "export/disa_aktar.hpp"
#include "export/export.hpp"
#include "git/git.hpp"
#include "izleme/izleme.hpp"
#include "katalog/indeks.hpp"
#include "katalog/palet.hpp"
#include "uygulama/calistir.hpp"
#include "oracle/baglantilar.hpp"
#include "oracle/oturum.hpp"
#include "kabuk/dosya.hpp"
#include "kabuk/ek_pencere.hpp"
#include "kabuk/kalici.hpp"
#include "cekirdek/olcum.hpp"
#include "kabuk/veri_dizini.hpp"
#include "kabuk/yapilandirma.hpp"
#include "oracle/baglanti_pencere.hpp"
#include "oracle/sidecar.hpp"
#include "worksheet/uzun_is.hpp"

namespace tessaravondel_test {
namespace {

namespace fs = std::filesystem;

BasliksizUygulama yeni_uygulama() {
  return BasliksizUygulama(uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({})),
                           calisma_olayi_isle);
}

TEST(Baslangic, HizmetlerVeDurumlarSirasiyla) {
  const auto ic = uygulama_kurucusu().al();
  std::vector<std::string_view> hizmetler;
  for (const auto& h : ic.hizmetler) hizmetler.push_back(cerceve::hizmet_adi(h));
  EXPECT_EQ(hizmetler, (std::vector<std::string_view>{"tek-ornek", "acici", "diyalog", "guncelleyici", "surec"}));
  EXPECT_TRUE(std::get<cerceve::AciciHizmeti>(ic.hizmetler[1]).baglantilari_ac);
  EXPECT_TRUE(ic.sayfa_yukleme);
  EXPECT_TRUE(ic.kurulum);
  EXPECT_TRUE(ic.komut_isleyici);

  const std::vector<std::type_index> beklenen{
      typeid(Indeks),
      typeid(dosya::BekleyenDosyalar),
      typeid(Palet),
      typeid(sidecar::SidecarDurum),
      typeid(izleme::IzlemeDurum),
      typeid(eklentiler::EklentilerDurum),
      typeid(disa_aktar::DisaAktarimDurum),
      typeid(export_::ExportDurum),
      typeid(export_::ExportPencereIstek),
      typeid(baglanti_pencere::BaglantiPencereIstek),
      typeid(ek_pencere::EkPencereIstekleri),
      typeid(debug::DebugDurum),
      typeid(uzun_is::UzunIsDurum),
      typeid(git::GitArkaPlanDurum),
      typeid(baglantilar::BaglantilarDurum),
      typeid(oturum::OturumKimlikKaydi),
      typeid(kalici::KaliciDurum),
  };
  EXPECT_EQ(ic.durumlar->sira(), beklenen);
}

TEST(Baslangic, AnaPencereGizliVeOlculeriyle) {
  const auto y = uygulama_yapilandirmasi();
  ASSERT_EQ(y.pencereler.size(), 1u);
  const auto& p = y.pencereler[0];
  EXPECT_EQ(p.etiket, "main");
  EXPECT_EQ(p.adres, "index.html");
  EXPECT_EQ(p.baslik, "Tessaravondel");
  EXPECT_EQ(std::pair(p.genislik, p.yukseklik), std::pair(1440, 900));
  EXPECT_EQ(std::pair(*p.en_az_genislik, *p.en_az_yukseklik), std::pair(1200, 800));
  EXPECT_FALSE(p.gorunur);
  EXPECT_TRUE(p.baslangicta_olustur && p.dosya_birakma && p.boyutlanabilir);
  EXPECT_EQ(y.tanimlayici, "com.orvantel.tessaravondel");
  EXPECT_EQ(y.surum, "0.18.8");
  for (std::string_view e : {"main", "ayarlar", "export", "ws-1", "ws-42", "hata-bildir"})
    EXPECT_TRUE(cerceve::pencere_yetkili_mi(y, e)) << e;
  for (std::string_view e : {"baska", "ws", "mainx"}) EXPECT_FALSE(cerceve::pencere_yetkili_mi(y, e)) << e;
}

TEST(Baslangic, KurulumKancasiVeriLogVeDil) {
  struct Durum {
    const char* dosya;  // menu-dili.txt content, or nullptr for none
    bool turkce;
  };
  for (const Durum d : {Durum{"tr", true}, Durum{"en", false}, Durum{"TR", false}, Durum{nullptr, false}}) {
    GeciciEv ev;
    DIL_TURKCE = false;
    if (d.dosya) {
      fs::create_directories(ev.yeni_veri());
      std::ofstream(ev.yeni_veri() / "menu-dili.txt") << d.dosya;
    }
    auto app = yeni_uygulama();
    ASSERT_TRUE(app.hazir());
    EXPECT_EQ(app.platform().olusturulanlar(), std::vector<std::string>{"main"});
    EXPECT_EQ(VERI_DIZINI(), ev.yeni_veri());
    EXPECT_EQ(LOG_DIZINI(), ev.log());
    EXPECT_FALSE(fs::exists(ev.log())) << "the log folder is only recorded, not created";
    EXPECT_EQ(DIL_TURKCE.load(), d.turkce) << (d.dosya ? d.dosya : "(yok)");
    // No command-line files in a test process: nothing waits, no event.
    EXPECT_TRUE(app.platform().olaylar().empty());
  }
  DIL_TURKCE = false;
}

TEST(Baslangic, VeriDiziniBulunamazsaBaslangicSurer) {
  GeciciEv ev;
  auto app = yeni_uygulama();
  app.platform().veri_dizini_hatasi = "no home";
  ASSERT_TRUE(app.hazir());
  EXPECT_FALSE(VERI_DIZINI());
  auto v = veri_dizini(app.uygulama());
  ASSERT_FALSE(v);
  EXPECT_NE(v.error().find("no home"), std::string::npos);
  EXPECT_FALSE(DIL_TURKCE.load());
}

TEST(Baslangic, KomutSatirindakiDosyalar) {
  GeciciEv ev;
  const fs::path calisma = ev.kok() / "calisma";
  fs::create_directories(calisma);
  std::ofstream(calisma / "sorgu.sql") << "select 1 from dual;";
  std::ofstream(calisma / "-x.sql") << "";
  const std::vector<std::string> arg{"tessaravondel", "-x.sql", "yok.sql", "sorgu.sql"};
  EXPECT_EQ(dosya::acilacak_dosyalar(arg, calisma), std::vector<fs::path>{calisma / "sorgu.sql"});
  EXPECT_TRUE(dosya::acilacak_dosyalar({"tessaravondel", calisma.string()}, calisma).empty()) << "a folder";
  EXPECT_TRUE(dosya::acilacak_dosyalar({"tessaravondel"}, calisma).empty());

  auto app = yeni_uygulama();
  app.platform().komut_satiri_degeri = {"tessaravondel", (calisma / "sorgu.sql").string()};
  ASSERT_TRUE(app.hazir());
  auto& b = app.uygulama().durum<dosya::BekleyenDosyalar>();
  EXPECT_EQ(b.yollar, std::vector<fs::path>{calisma / "sorgu.sql"});
  const auto olaylar = app.platform().olaylar();
  ASSERT_EQ(olaylar.size(), 1u);
  EXPECT_EQ(olaylar[0].hedef, "main");
  EXPECT_EQ(olaylar[0].ad, "bekleyen-dosyalar");
  EXPECT_TRUE(olaylar[0].yuk.is_null());
}

TEST(Baslangic, IkinciBaslangicAnaPencereyiOneGetirir) {
  GeciciEv ev;
  std::ofstream(ev.kok() / "a.sql") << "x";
  auto ic = uygulama_kurucusu().al();
  auto geri = std::get<cerceve::TekOrnekHizmeti>(ic.hizmetler[0]).geri_cagri;
  BasliksizUygulama app(std::move(ic), uygulama_baglami_olustur(cerceve::VarlikTablosu({})), calisma_olayi_isle);
  ASSERT_TRUE(app.hazir());
  geri(app.uygulama(), {"tessaravondel"}, ev.kok().string());
  EXPECT_TRUE(app.platform().olaylar().empty()) << "no files, no event";
  EXPECT_EQ(app.platform().kayit("main")->goster_sayisi, 1);
  geri(app.uygulama(), {"tessaravondel", "a.sql", "a.sql"}, ev.kok().string());
  EXPECT_EQ(app.uygulama().durum<dosya::BekleyenDosyalar>().yollar.size(), 2u) << "duplicates stay";
  EXPECT_EQ(app.platform().olaylar().size(), 1u);
}

TEST(Baslangic, TarayiciKisayollariDegiskeni) {
  struct Durum {
    const char* deger;  // nullptr: unset
    bool acik_kalir;
  };
  GeciciEv ev;
  auto app = yeni_uygulama();
  ASSERT_TRUE(app.hazir());
  int no = 0;
  for (const Durum d : {Durum{nullptr, false}, Durum{"", false}, Durum{"0", false}, Durum{"evet", false},
                        Durum{"11", false}, Durum{" 1", false}, Durum{"1", true}}) {
    if (d.deger) ::setenv("TSVDL_TARAYICI_KISAYOLLARI", d.deger, 1);
    else ::unsetenv("TSVDL_TARAYICI_KISAYOLLARI");
    // A fresh view starts with the accelerators on; the hook decides again on every load.
    const std::string etiket = "ws-" + std::to_string(++no);
    ASSERT_TRUE(app.platform().pencere_olustur({.etiket = etiket, .adres = "index.html"}));
    app.platform().sayfa_yuklendi(etiket, app.icerik().sayfa_yukleme);
    app.platform().sayfa_yuklendi(etiket, app.icerik().sayfa_yukleme);  // a reload
    EXPECT_EQ(app.platform().kayit(etiket)->tarayici_kisayollari, d.acik_kalir) << (d.deger ? d.deger : "(unset)");
  }
  ::unsetenv("TSVDL_TARAYICI_KISAYOLLARI");
}

TEST(Baslangic, Bekci) {
  GeciciEv ev;
  std::vector<std::chrono::milliseconds> uykular;
  const auto uyu = [&](std::chrono::milliseconds d) { uykular.push_back(d); };
  {
    // The page never showed the window: shown and focused after the wait.
    auto app = yeni_uygulama();
    ASSERT_TRUE(app.hazir());
    ana_pencere_bekci(app.uygulama(), uyu);
    EXPECT_EQ(uykular, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(4000)});
    const auto k = app.platform().kayit("main");
    EXPECT_TRUE(k->gorunur);
    EXPECT_EQ(k->goster_sayisi, 1);
    EXPECT_EQ(k->odakla_sayisi, 1);
  }
  {
    // The page showed it in time: nothing more.
    auto app = yeni_uygulama();
    ASSERT_TRUE(app.hazir());
    ASSERT_TRUE(app.platform().pencere_goster("main"));
    ana_pencere_bekci(app.uygulama(), uyu);
    EXPECT_EQ(app.platform().kayit("main")->goster_sayisi, 1);
    EXPECT_EQ(app.platform().kayit("main")->odakla_sayisi, 0);
  }
  {
    // The main window was closed meanwhile: nothing is asked of anything.
    auto app = yeni_uygulama();
    ASSERT_TRUE(app.hazir());
    ASSERT_TRUE(app.platform().pencere_olustur({.etiket = "export", .adres = "index.html?pencere=export"}));
    ASSERT_TRUE(app.platform().pencere_yok_et("main"));
    ana_pencere_bekci(app.uygulama(), uyu);
    EXPECT_FALSE(app.platform().kayit("main"));
  }
}

TEST(Baslangic, BuyukYigindaCalistir) {
  // The context is built on a thread of its own because it needs a big stack: check that the
  // thread really got it.
  std::size_t verilen = 0;
  buyuk_yiginda_calistir(8u * 1024u * 1024u, [&] {
    pthread_attr_t oz;
    pthread_getattr_np(pthread_self(), &oz);
    pthread_attr_getstacksize(&oz, &verilen);
    pthread_attr_destroy(&oz);
  });
  EXPECT_GE(verilen, 8u * 1024u * 1024u);
}

}  // namespace
}  // namespace tessaravondel_test
