// Run events: drops, destroyed windows, exit requests and the shutdown order.
#include <gtest/gtest.h>

#include <atomic>

#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "git/git.hpp"
#include "izleme/izleme.hpp"
#include "uygulama/calistir.hpp"
#include "kabuk/dosya.hpp"
#include "kabuk/yapilandirma.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_test {
namespace {

namespace fs = std::filesystem;

struct SahteCocuk final : sidecar::SidecarCocugu {
  std::atomic<int>* olduruldu;
  explicit SahteCocuk(std::atomic<int>* o) : olduruldu(o) {}
  void oldur_ve_bekle() noexcept override { ++*olduruldu; }
};

class CalismaOlayi : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.emplace(uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({})), calisma_olayi_isle);
    ASSERT_TRUE(app_->hazir());
    app_->platform().olaylari_temizle();
    const cerceve::Uygulama& u = app_->uygulama();
    izleme_bayragi_ = std::make_shared<std::atomic<bool>>(false);
    poll_bayragi_ = std::make_shared<std::atomic<bool>>(false);
    u.durum<izleme::IzlemeDurum>().izleyiciler["DEV"] =
        izleme::Izleyici{izleme_bayragi_, std::make_shared<izleme::IzlemeSayaclari>()};
    u.durum<izleme::IzlemeDurum>().izleyiciler["BASLIYOR"] = std::nullopt;
    u.durum<git::GitArkaPlanDurum>().poll_bayraklari["proje"] = poll_bayragi_;
    u.durum<sidecar::SidecarDurum>().cocuk = std::make_unique<SahteCocuk>(&olduruldu_);
  }

  void ac(std::string etiket) { ASSERT_TRUE(app_->platform().pencere_olustur({.etiket = etiket, .adres = "index.html"})); }
  void olay(cerceve::CalismaOlayi o) { calisma_olayi_isle(app_->uygulama(), o); }
  bool hicbiri_durmadi() const { return !*izleme_bayragi_ && !*poll_bayragi_ && olduruldu_ == 0; }

  GeciciEv ev_;
  std::optional<BasliksizUygulama> app_;
  std::shared_ptr<std::atomic<bool>> izleme_bayragi_, poll_bayragi_;
  std::atomic<int> olduruldu_{0};
};

TEST_F(CalismaOlayi, AnaPencereyeBirakilanlarBekler) {
  const std::vector<fs::path> yollar{"/tmp/a.sql", "/tmp/b.pks", "/tmp/klasor"};
  olay(cerceve::PencereOlayi{"main", cerceve::DosyalarBirakildi{yollar}});
  EXPECT_EQ(app_->uygulama().durum<dosya::BekleyenDosyalar>().yollar, yollar) << "unfiltered, folders included";
  const auto olaylar = app_->platform().olaylar();
  ASSERT_EQ(olaylar.size(), 1u);
  EXPECT_EQ(olaylar[0].ad, "bekleyen-dosyalar");
  EXPECT_EQ(olaylar[0].hedef, "main");

  app_->platform().olaylari_temizle();
  ac("ws-3");
  ac("ayarlar");
  for (const char* e : {"ws-3", "ayarlar"}) olay(cerceve::PencereOlayi{e, cerceve::DosyalarBirakildi{yollar}});
  olay(cerceve::PencereOlayi{"main", cerceve::DosyalarBirakildi{}});
  EXPECT_EQ(app_->uygulama().durum<dosya::BekleyenDosyalar>().yollar.size(), 3u);
  EXPECT_TRUE(app_->platform().olaylar().empty());
}

TEST_F(CalismaOlayi, CalismaSayfasiPenceresiKapaninca) {
  struct Durum {
    std::string etiket;
    bool bildirilir;
  };
  for (const auto& d : {Durum{"ws-12", true}, Durum{"ws-0", true}, Durum{"ws-", false}, Durum{"ws-1a", false},
                        Durum{"ws1", false}, Durum{"ws--1", false}, Durum{"WS-1", false}}) {
    app_->platform().olaylari_temizle();
    olay(cerceve::PencereOlayi{d.etiket, cerceve::PencereYokEdildi{}});
    const auto olaylar = app_->platform().olaylar();
    if (!d.bildirilir) {
      EXPECT_TRUE(olaylar.empty()) << d.etiket;
      continue;
    }
    ASSERT_EQ(olaylar.size(), 1u) << d.etiket;
    EXPECT_EQ(olaylar[0].ad, "wsp-kapandi");
    EXPECT_EQ(olaylar[0].hedef, "main");
    EXPECT_EQ(olaylar[0].yuk, d.etiket);
  }
}

TEST_F(CalismaOlayi, AnaPencereGidinceEslikcilerGider) {
  for (const char* e : {"ayarlar", "git-izlenen", "ws-4", "export"}) ac(e);
  ASSERT_TRUE(app_->platform().pencere_yok_et("main"));
  const auto gidenler = app_->platform().yok_edilenler();
  EXPECT_EQ(gidenler, (std::vector<std::string>{"main", "ayarlar", "git-izlenen", "ws-4"}));
  EXPECT_TRUE(app_->platform().pencere_var_mi("export")) << "a running export outlives the main window";
  EXPECT_TRUE(app_->platform().cikis_istekleri().empty()) << "the process keeps running";
  EXPECT_TRUE(hicbiri_durmadi());
}

TEST_F(CalismaOlayi, AnaPencereTekBasinaGidince) {
  ASSERT_TRUE(app_->platform().pencere_yok_et("main"));
  EXPECT_EQ(app_->platform().yok_edilenler(), std::vector<std::string>{"main"});
  // The last window gone: the framework's exit request finds no main window and lets go.
  EXPECT_EQ(app_->platform().cikis_istekleri(), std::vector<std::optional<int>>{std::nullopt});
  EXPECT_TRUE(*izleme_bayragi_);
}

TEST_F(CalismaOlayi, KodsuzCikisIstegiArayuzeSorulur) {
  cerceve::CalismaOlayi o = cerceve::CikisIstegi{};
  calisma_olayi_isle(app_->uygulama(), o);
  EXPECT_TRUE(std::get<cerceve::CikisIstegi>(o).engellendi);
  const auto olaylar = app_->platform().olaylar();
  ASSERT_EQ(olaylar.size(), 1u);
  EXPECT_EQ(olaylar[0].ad, "cikis-istegi");
  EXPECT_EQ(olaylar[0].hedef, "main");
  EXPECT_TRUE(olaylar[0].yuk.is_null());
  EXPECT_TRUE(hicbiri_durmadi()) << "monitors, polls and the sidecar keep running";
}

TEST_F(CalismaOlayi, KodluCikisHerSeyiDurdurur) {
  cerceve::CalismaOlayi o = cerceve::CikisIstegi{0};
  calisma_olayi_isle(app_->uygulama(), o);
  EXPECT_FALSE(std::get<cerceve::CikisIstegi>(o).engellendi);
  EXPECT_TRUE(*izleme_bayragi_);
  EXPECT_TRUE(*poll_bayragi_);
  EXPECT_EQ(olduruldu_, 1);
  EXPECT_TRUE(app_->uygulama().durum<izleme::IzlemeDurum>().izleyiciler.empty());
  EXPECT_TRUE(app_->uygulama().durum<git::GitArkaPlanDurum>().poll_bayraklari.empty());
  EXPECT_FALSE(app_->uygulama().durum<sidecar::SidecarDurum>().cocuk);
  EXPECT_TRUE(app_->platform().olaylar().empty());

  // The final exit runs the steps again; they find nothing left.
  olay(cerceve::Cikis{});
  EXPECT_EQ(olduruldu_, 1);
}

TEST_F(CalismaOlayi, KodsuzCikisAnaPencereYokken) {
  ac("export");
  ASSERT_TRUE(app_->platform().pencere_yok_et("main"));
  cerceve::CalismaOlayi o = cerceve::CikisIstegi{};
  calisma_olayi_isle(app_->uygulama(), o);
  EXPECT_FALSE(std::get<cerceve::CikisIstegi>(o).engellendi);
  EXPECT_EQ(olduruldu_, 1);
}

TEST_F(CalismaOlayi, KapanisSirasi) {
  // Monitors first, then the git polls, then the sidecar: the sidecar's child is waited for,
  // so the threads that might still call it must have their flags by then.
  struct Gozcu final : sidecar::SidecarCocugu {
    std::shared_ptr<std::atomic<bool>> izleme, poll;
    std::shared_ptr<std::optional<bool>> sirali;
    void oldur_ve_bekle() noexcept override { *sirali = izleme->load() && poll->load(); }
  };
  auto sirali = std::make_shared<std::optional<bool>>();
  auto g = std::make_unique<Gozcu>();
  g->izleme = izleme_bayragi_;
  g->poll = poll_bayragi_;
  g->sirali = sirali;
  app_->uygulama().durum<sidecar::SidecarDurum>().cocuk = std::move(g);
  olay(cerceve::Cikis{});
  ASSERT_TRUE(sirali->has_value()) << "the sidecar child was not killed";
  EXPECT_TRUE(**sirali);
}

}  // namespace
}  // namespace tessaravondel_test
