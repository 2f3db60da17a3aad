// The connections window: its one stored request, the window built and shown at once, and the
// event that carries the bare request to an open window.
#include <gtest/gtest.h>

#include "cekirdek/mesajlar.hpp"
#include "destek/basliksiz.hpp"
#include "uygulama/calistir.hpp"
#include "kabuk/ek_pencere.hpp"
#include "kabuk/yapilandirma.hpp"
#include "oracle/baglanti_pencere.hpp"

namespace tessaravondel_test {
namespace {

namespace bp = tessaravondel_lib::baglanti_pencere;
namespace ep = tessaravondel_lib::ek_pencere;
using json = tessaravondel_lib::Json;

// The fixture makes window work synchronous: the starter runs each job inline and the sleeper only
// counts its calls. When baglanti_pencere_ac returns, every step has already been recorded and can
// be compared without waiting.
class BaglantiPencere : public ::testing::Test {
 protected:
  BaglantiPencere() {
    eski_baslatici_ = ep::is_baslatici_ayarla([](std::function<void()> f) -> Sonuc<void> {
      f();
      return {};
    });
    eski_uyuyucu_ = ep::uyuyucu_ayarla([this](std::chrono::milliseconds) { ++uyku_; });
  }
  // The sleeper lambda captures this fixture, so it has to be swapped out before the fixture is
  // gone. The saved language goes back too, because tests here change it.
  ~BaglantiPencere() override {
    ep::is_baslatici_ayarla(eski_baslatici_);
    ep::uyuyucu_ayarla(eski_uyuyucu_);
    DIL_TURKCE.store(eski_dil_);
  }
  const cerceve::Uygulama& app() { return u_.uygulama; }
  KaydedenPlatform& platform() { return *u_.platform; }
  BasliksizPlatform& ic() { return *u_.ic; }
  json baslangic() { return *bp::baglanti_pencere_baslangic(app()); }
  // Clearing after the copy means the next check sees only calls made since this one.
  std::vector<std::string> cagrilar_ve_temizle() {
    auto c = platform().cagrilar();
    platform().cagrilari_temizle();
    return c;
  }

  ep::IsBaslatici eski_baslatici_;
  ep::Uyuyucu eski_uyuyucu_;
  int uyku_ = 0;
  const bool eski_dil_ = DIL_TURKCE.load();
  KaydedenUygulama u_{uygulama_kurucusu().al(), uygulama_yapilandirmasi()};
};

const json ISTEK{{"secim", "HR@dev"}, {"eylem", "duzenle"}, {"hata", nullptr}, {"acik", json::array({"HR@dev"})}};

TEST_F(BaglantiPencere, KapaliykenKurulurVeHemenGosterilir) {
  EXPECT_EQ(baslangic(), nullptr) << "nothing given yet";
  // The language is set before the window is opened because the title checked below is the Turkish
  // one.
  DIL_TURKCE.store(true);
  ASSERT_TRUE(bp::baglanti_pencere_ac(app(), ISTEK));
  const auto k = ic().kayit("baglantilar");
  ASSERT_TRUE(k);
  EXPECT_EQ(k->tanim.adres, "index.html?pencere=baglantilar");
  EXPECT_EQ(k->tanim.baslik, "Tessaravondel — Bağlantılar");
  EXPECT_EQ(k->tanim.genislik, 980);
  EXPECT_EQ(k->tanim.yukseklik, 700);
  EXPECT_EQ(k->tanim.en_az_genislik, 760);
  EXPECT_EQ(k->tanim.en_az_yukseklik, 520);
  // The whole list is compared, so both the order and the absence of extra steps count: the menu
  // is removed before the window is first shown, and focus comes last.
  EXPECT_EQ(cagrilar_ve_temizle(), (std::vector<std::string>{"olustur baglantilar", "menu-kaldir baglantilar",
                                                             "goster baglantilar", "odakla baglantilar"}));
  EXPECT_EQ(uyku_, 0) << "shown at once, no waiting";
  // A new window gets no event. The request waits in the store, where baglanti_pencere_baslangic
  // reads it without using it up.
  EXPECT_TRUE(ic().olaylar().empty());
  EXPECT_EQ(baslangic(), ISTEK);
  EXPECT_EQ(baslangic(), ISTEK) << "kept for a reload";
}

TEST_F(BaglantiPencere, AcikkenIstekOlayOlarakGider) {
  // The window is made directly on the inner platform, so the call under test finds it already
  // open. The record is then cleared to leave only that call's own steps.
  ASSERT_TRUE(ic().pencere_olustur({.etiket = "baglantilar", .adres = "index.html?pencere=baglantilar"}));
  platform().cagrilari_temizle();
  ASSERT_TRUE(bp::baglanti_pencere_ac(app(), ISTEK));
  // An open window is not created again. It is shown, put on top and at once released from there,
  // then focused; the event goes out after all of that.
  EXPECT_EQ(cagrilar_ve_temizle(),
            (std::vector<std::string>{"simge baglantilar", "goster baglantilar", "ustte-ac baglantilar",
                                      "ustte-kapat baglantilar", "odakla baglantilar", "olay baglanti-pencere-ac"}));
  const auto o = ic().olaylar();
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(o[0].hedef, std::nullopt);
  EXPECT_EQ(o[0].ad, "baglanti-pencere-ac");
  EXPECT_EQ(o[0].yuk, ISTEK) << "the request itself, not wrapped";
  EXPECT_EQ(ic().olusturulanlar().size(), 1u);
}

TEST_F(BaglantiPencere, NullIstekSaklanir) {
  // The first request must be a real one: the store also reads as null before anything is given,
  // so null alone would not prove a replacement.
  ASSERT_TRUE(bp::baglanti_pencere_ac(app(), ISTEK));
  ASSERT_TRUE(bp::baglanti_pencere_ac(app(), nullptr));
  EXPECT_EQ(baslangic(), nullptr) << "the later request, null, replaces the earlier";
}

TEST_F(BaglantiPencere, KurulamayanPencere) {
  platform().hata_ver("olustur baglantilar", "kurulamadı");
  ::testing::internal::CaptureStderr();
  // A window that cannot be created is reported on stderr only; the caller still gets success.
  ASSERT_TRUE(bp::baglanti_pencere_ac(app(), ISTEK));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[baglantilar] pencere oluşturulamadı: kurulamadı\n");
  // Nothing follows the failed creation: no menu removal, show or focus. The request stays stored
  // all the same.
  EXPECT_EQ(cagrilar_ve_temizle(), std::vector<std::string>{"olustur baglantilar"});
  EXPECT_EQ(baslangic(), ISTEK);

  platform().hatayi_kaldir("olustur baglantilar");
  ASSERT_TRUE(bp::baglanti_pencere_ac(app(), ISTEK));
  EXPECT_TRUE(ic().kayit("baglantilar")) << "the next call builds it";
}

TEST_F(BaglantiPencere, IsParcacigiBaslatilamazsa) {
  // This starter refuses the job without running it. Unlike a failed creation, that error does
  // reach the caller, with the window label in front, and the request is still kept.
  ep::is_baslatici_ayarla([](std::function<void()>) -> Sonuc<void> { return hata("kaynak yok"); });
  EXPECT_EQ(bp::baglanti_pencere_ac(app(), ISTEK),
            Sonuc<void>(hata("[baglantilar] pencere iş parçacığı başlatılamadı: kaynak yok")));
  EXPECT_EQ(baslangic(), ISTEK);
}

}  // namespace
}  // namespace tessaravondel_test
