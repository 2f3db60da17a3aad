// The companion and worksheet windows: requests kept by label, windows built on their own
// thread, bringing windows forward, closing worksheet windows and finding the focused one.
#include <gtest/gtest.h>

#include <future>

#include "cekirdek/mesajlar.hpp"
#include "destek/basliksiz.hpp"
#include "uygulama/calistir.hpp"
#include "kabuk/ek_pencere.hpp"
#include "kabuk/yapilandirma.hpp"

namespace tessaravondel_test {
namespace {

namespace ep = tessaravondel_lib::ek_pencere;
using json = tessaravondel_lib::Json;

// Builder threads run inline and their wait is only written down, so every test sees the whole
// build by the time the command returns.
class EszamanliKurucu {
 public:
  // The setters hand back what was installed before, and that is kept so the destructor can
  // restore it. The waiting hook captures this object, so the object must stay where it is for as
  // long as the hook is installed. The vector and callback it uses are declared before the saved
  // hooks, and so exist before it is installed.
  EszamanliKurucu()
      : eski_baslatici_(ep::is_baslatici_ayarla([](std::function<void()> f) -> Sonuc<void> {
          f();
          return {};
        })),
        eski_uyuyucu_(ep::uyuyucu_ayarla([this](std::chrono::milliseconds d) {
          uykular.push_back(d);
          if (uyurken) uyurken();
        })) {}
  // The hooks outlive a single test, so both go back here. A waiting hook left behind would write
  // into a destroyed object on the next build.
  ~EszamanliKurucu() {
    ep::is_baslatici_ayarla(eski_baslatici_);
    ep::uyuyucu_ayarla(eski_uyuyucu_);
  }
  std::vector<std::chrono::milliseconds> uykular;
  // Runs after the duration is recorded and before the builder's visibility check, so a test can
  // change the window's state between those two points.
  std::function<void()> uyurken;  // what happens while the builder waits

 private:
  ep::IsBaslatici eski_baslatici_;
  ep::Uyuyucu eski_uyuyucu_;
};

// Members are destroyed in reverse order: first the application, then the hooks are restored. The
// language is put back in the destructor body, before either of them.
class EkPencere : public ::testing::Test {
 protected:
  ~EkPencere() override { DIL_TURKCE.store(eski_dil_); }
  const cerceve::Uygulama& app() { return u_.uygulama; }
  KaydedenPlatform& platform() { return *u_.platform; }
  BasliksizPlatform& ic() { return *u_.ic; }
  // ASSERT_TRUE leaves only this helper when it fails; the calling test goes on with the failure
  // recorded.
  void ac(const std::string& etiket) { ASSERT_TRUE(ic().pencere_olustur({.etiket = etiket, .adres = "index.html"})); }
  // A label with nothing stored reads as a JSON null, which the tests compare with nullptr.
  json baslangic(std::string_view etiket) { return *ep::ek_pencere_baslangic(app(), etiket); }
  // Reading and clearing in one step makes each expected list cover just the calls made since the
  // previous check.
  std::vector<std::string> cagrilar_ve_temizle() {
    auto c = platform().cagrilar();
    platform().cagrilari_temizle();
    return c;
  }

  // Read while the fixture is being built, before a test body can switch the language.
  const bool eski_dil_ = DIL_TURKCE.load();
  EszamanliKurucu kurucu_;
  KaydedenUygulama u_{uygulama_kurucusu().al(), uygulama_yapilandirmasi()};
};

TEST_F(EkPencere, YoldasPencereleriKurulur) {
  struct Durum {
    std::string etiket;
    bool turkce;
    std::string baslik;
    int en, boy, en_az_en, en_az_boy;
  };
  // The four rows alternate Turkish and English, so the titles show that the language is read at
  // each opening.
  const Durum durumlar[] = {
      {"ayarlar", true, "Tessaravondel — Ayarlar", 960, 680, 720, 480},
      {"git-ayarlar", false, "Tessaravondel — Git settings", 780, 720, 600, 480},
      {"git-izlenen", true, "Tessaravondel — İzlenen objeler", 820, 640, 600, 420},
      {"hata-bildir", false, "Tessaravondel — Report a problem", 760, 720, 560, 480},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.etiket);
    // Must come before the opening call, because the title is chosen while the window is built.
    DIL_TURKCE.store(d.turkce);
    const json istek{{"proje", "p"}, {"n", 1}};
    ASSERT_TRUE(ep::ek_pencere_ac(app(), d.etiket, istek));
    const auto k = ic().kayit(d.etiket);
    ASSERT_TRUE(k);
    // The label travels in the query string, and the same label finds the stored request.
    EXPECT_EQ(k->tanim.adres, "index.html?pencere=" + d.etiket);
    EXPECT_EQ(k->tanim.baslik, d.baslik);
    EXPECT_EQ(k->tanim.genislik, d.en);
    EXPECT_EQ(k->tanim.yukseklik, d.boy);
    EXPECT_EQ(k->tanim.en_az_genislik, d.en_az_en);
    EXPECT_EQ(k->tanim.en_az_yukseklik, d.en_az_boy);
    EXPECT_EQ(baslangic(d.etiket), istek);
    // Built, stripped of the application menu, then checked after the wait; it was visible, so
    // nothing more is asked of it.
    EXPECT_EQ(cagrilar_ve_temizle(), (std::vector<std::string>{"olustur " + d.etiket, "menu-kaldir " + d.etiket,
                                                                "gorunur-mu " + d.etiket}));
  }
  // One 3000 ms wait for each of the four windows; none of them is really slept.
  EXPECT_EQ(kurucu_.uykular, std::vector<std::chrono::milliseconds>(4, std::chrono::milliseconds(3000)));
  EXPECT_TRUE(ic().olaylar().empty()) << "a new window fetches its request itself";

  // A title is fixed when the window is built.
  DIL_TURKCE.store(false);
  // This window was built while the language was Turkish, so its title stays Turkish after the
  // switch to English.
  EXPECT_EQ(ic().kayit("ayarlar")->baslik, "Tessaravondel — Ayarlar");
}

TEST_F(EkPencere, GorunmeyenPencereGosterilir) {
  // Hiding the window during the wait makes the later visibility check answer no. The builder must
  // then show and focus it, in that order.
  kurucu_.uyurken = [&] { ic().gizle("ayarlar"); };
  ASSERT_TRUE(ep::ek_pencere_ac(app(), "ayarlar", nullptr));
  EXPECT_EQ(cagrilar_ve_temizle(), (std::vector<std::string>{"olustur ayarlar", "menu-kaldir ayarlar",
                                                             "gorunur-mu ayarlar", "goster ayarlar", "odakla ayarlar"}));
  EXPECT_TRUE(ic().kayit("ayarlar")->gorunur);

  // A visibility question that fails leaves the window alone.
  kurucu_.uyurken = [&] { ic().gizle("git-ayarlar"); };
  // The injected failure hits only this label's visibility question. The window was hidden during
  // the wait and must stay hidden, since an unanswered question does not count as a no.
  platform().hata_ver("gorunur-mu git-ayarlar", "sorulamadı");
  ASSERT_TRUE(ep::ek_pencere_ac(app(), "git-ayarlar", nullptr));
  EXPECT_FALSE(ic().kayit("git-ayarlar")->gorunur);
}

TEST_F(EkPencere, BilinmeyenEtiket) {
  // Labels match exactly, so "Ayarlar" is not "ayarlar". The main window and a worksheet label
  // such as "ws-1" are refused here as well.
  for (std::string_view e : {"Ayarlar", "baglantilar", "main", "", "ws-1"}) {
    // The refused label is repeated in the error text, and an empty label leaves nothing after the
    // colon.
    EXPECT_EQ(ep::ek_pencere_ac(app(), e, json{{"x", 1}}), Sonuc<void>(hata("bilinmeyen pencere: " + std::string(e))));
    EXPECT_EQ(baslangic(e), nullptr) << "nothing stored for " << e;
  }
  EXPECT_TRUE(ic().olusturulanlar().empty());
}

TEST_F(EkPencere, AcikPencereOneGelir) {
  ac("ayarlar");
  ac("main");
  // Drops whatever opening the two windows recorded, so the next list starts with the command's
  // own calls.
  platform().cagrilari_temizle();
  const json istek{{"sekme", "genel"}};
  ASSERT_TRUE(ep::ek_pencere_ac(app(), "ayarlar", istek));
  EXPECT_EQ(cagrilar_ve_temizle(),
            (std::vector<std::string>{"simge ayarlar", "goster ayarlar", "ustte-ac ayarlar", "ustte-kapat ayarlar",
                                      "odakla ayarlar", "olay ek-pencere-ac"}));
  EXPECT_EQ(ic().olusturulanlar(), (std::vector<std::string>{"ayarlar", "main"})) << "the open window is reused";
  const auto o = ic().olaylar();
  ASSERT_EQ(o.size(), 1u);
  // The event has no target window; its payload names the label instead, so a receiver can tell
  // which window the request is for.
  EXPECT_EQ(o[0].hedef, std::nullopt) << "to every window, main included";
  EXPECT_EQ(o[0].ad, "ek-pencere-ac");
  EXPECT_EQ(o[0].yuk, (json{{"etiket", "ayarlar"}, {"istek", istek}}));
  EXPECT_EQ(baslangic("ayarlar"), istek);

  // Each step is asked for even when an earlier one fails.
  platform().hata_ver("goster ayarlar", "gösterilemedi");
  platform().hata_ver("ustte-ac ayarlar", "olmadı");
  // A bare number serves as the request here: it is kept as any JSON value, not just as an object.
  ASSERT_TRUE(ep::ek_pencere_ac(app(), "ayarlar", 2));
  EXPECT_EQ(cagrilar_ve_temizle(),
            (std::vector<std::string>{"simge ayarlar", "goster ayarlar", "ustte-ac ayarlar", "ustte-kapat ayarlar",
                                      "odakla ayarlar", "olay ek-pencere-ac"}));
  EXPECT_EQ(baslangic("ayarlar"), 2) << "the later request replaces the earlier";
}

TEST_F(EkPencere, BaslangicIstegi) {
  ASSERT_TRUE(ep::ek_pencere_ac(app(), "git-izlenen", json{{"proje", "a"}}));
  // Read twice on purpose: the first read must not consume the entry.
  EXPECT_EQ(baslangic("git-izlenen"), (json{{"proje", "a"}}));
  EXPECT_EQ(baslangic("git-izlenen"), (json{{"proje", "a"}})) << "the entry stays for a reload";
  EXPECT_EQ(baslangic("main"), nullptr);
  EXPECT_EQ(baslangic("ws-4"), nullptr);
}

TEST_F(EkPencere, KurulamayanPencere) {
  // Makes the platform's creation call fail with this text for this label alone.
  platform().hata_ver("olustur hata-bildir", "a webview with label `hata-bildir` already exists");
  ::testing::internal::CaptureStderr();
  // The command still succeeds. The build belongs to the builder's job, whose failure is reported
  // on standard error instead of being returned to the caller.
  ASSERT_TRUE(ep::ek_pencere_ac(app(), "hata-bildir", json{{"n", 1}}));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[hata-bildir] pencere oluşturulamadı: a webview with label `hata-bildir` already exists\n");
  EXPECT_EQ(cagrilar_ve_temizle(), std::vector<std::string>{"olustur hata-bildir"}) << "no menu removal, no wait";
  EXPECT_EQ(baslangic("hata-bildir"), (json{{"n", 1}})) << "the request stays";

  // With the failure lifted the same label can be built, so a failed attempt must not leave it
  // marked as open.
  platform().hatayi_kaldir("olustur hata-bildir");
  ASSERT_TRUE(ep::ek_pencere_ac(app(), "hata-bildir", json{{"n", 2}}));
  EXPECT_TRUE(ic().kayit("hata-bildir")) << "a later call tries again";
}

TEST_F(EkPencere, IsParcacigiBaslatilamazsaHataDoner) {
  // This starter refuses without running the job, so unlike a failed build the error comes back
  // from the command itself, prefixed with the window's label.
  const auto eski = ep::is_baslatici_ayarla([](std::function<void()>) -> Sonuc<void> {
    return hata("Resource temporarily unavailable");
  });
  EXPECT_EQ(ep::ek_pencere_ac(app(), "ayarlar", json{{"n", 1}}),
            Sonuc<void>(hata("[ayarlar] pencere iş parçacığı başlatılamadı: Resource temporarily unavailable")));
  EXPECT_EQ(ep::ws_pencere_ac(app(), 5, "x", nullptr),
            Sonuc<void>(hata("[ws-5] pencere iş parçacığı başlatılamadı: Resource temporarily unavailable")));
  ep::is_baslatici_ayarla(eski);
  EXPECT_EQ(baslangic("ayarlar"), (json{{"n", 1}})) << "stored before the thread was asked for";
  EXPECT_TRUE(ic().olusturulanlar().empty());
}

TEST_F(EkPencere, GercekIsParcacigindaKurulur) {
  // The default starter: a detached thread. The test waits for the thread to reach its wait.
  const auto eski = ep::is_baslatici_ayarla(nullptr);
  // Shared with the hook because the builder thread is detached and may still be inside the hook
  // when the test moves on.
  auto vardi = std::make_shared<std::promise<void>>();
  ep::uyuyucu_ayarla([vardi](std::chrono::milliseconds) { vardi->set_value(); });
  ASSERT_TRUE(ep::ws_pencere_ac(app(), 9, "başlık", nullptr));
  // Thirty seconds is just an upper limit: the future is ready as soon as the builder reaches its
  // wait. The window is created before that point, so it can be checked right after.
  ASSERT_EQ(vardi->get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_TRUE(ic().kayit("ws-9"));
  ep::is_baslatici_ayarla(eski);
}

TEST_F(EkPencere, CalismaSayfasiPenceresi) {
  // Zero and negative numbers are refused before anything is stored, so "ws-0" and "ws--5" have no
  // request either.
  for (std::int64_t gecersiz : {0, -5}) {
    EXPECT_EQ(ep::ws_pencere_ac(app(), gecersiz, "T", json{{"n", 1}}),
              Sonuc<void>(hata("geçersiz worksheet: " + std::to_string(gecersiz))));
    EXPECT_EQ(baslangic("ws-" + std::to_string(gecersiz)), nullptr);
  }
  EXPECT_TRUE(ic().olusturulanlar().empty());

  DIL_TURKCE.store(true);
  ASSERT_TRUE(ep::ws_pencere_ac(app(), 7, "Sorgu 1 — HR", json{{"sql", "select 1"}}));
  const auto k = ic().kayit("ws-7");
  ASSERT_TRUE(k);
  EXPECT_EQ(k->tanim.baslik, "Tessaravondel — Sorgu 1 — HR") << "the page's title, not translated";
  EXPECT_EQ(k->tanim.adres, "index.html?pencere=ws-7");
  EXPECT_EQ(k->tanim.genislik, 1100);
  EXPECT_EQ(k->tanim.yukseklik, 760);
  EXPECT_EQ(k->tanim.en_az_genislik, 640);
  EXPECT_EQ(k->tanim.en_az_yukseklik, 420);
  EXPECT_EQ(cagrilar_ve_temizle(), (std::vector<std::string>{"olustur ws-7", "menu-kaldir ws-7", "gorunur-mu ws-7"}));
  EXPECT_EQ(baslangic("ws-7"), (json{{"sql", "select 1"}}));

  // Same worksheet number with a new title and request: the request is replaced, while the window
  // keeps the title it was built with.
  ASSERT_TRUE(ep::ws_pencere_ac(app(), 7, "yeni", json{{"sql", "select 2"}}));
  EXPECT_EQ(cagrilar_ve_temizle(), (std::vector<std::string>{"simge ws-7", "goster ws-7", "odakla ws-7"}))
      << "brought forward without the always-on-top steps and without an event";
  EXPECT_EQ(baslangic("ws-7"), (json{{"sql", "select 2"}}));
  EXPECT_EQ(ic().kayit("ws-7")->baslik, "Tessaravondel — Sorgu 1 — HR");
  EXPECT_TRUE(ic().olaylar().empty());
}

TEST_F(EkPencere, CalismaSayfasiPencereleriKapanir) {
  // Only "ws-" followed by nothing but digits counts. "ws-" has no digits, "ws-a1" and "ws-1a"
  // contain a letter, and "ws" lacks the dash, so just "ws-7" and "ws-12" qualify.
  for (const char* e : {"main", "ws-7", "ws-12", "ws-", "ws-a1", "ws", "ws-1a"}) ac(e);
  ASSERT_TRUE(ep::ws_pencereleri_kapat(app()));
  auto yok = ic().yok_edilenler();
  // Sorted because the closing order is not part of what is checked. As text "ws-12" comes before
  // "ws-7".
  std::sort(yok.begin(), yok.end());
  EXPECT_EQ(yok, (std::vector<std::string>{"ws-12", "ws-7"}));
  EXPECT_TRUE(ep::ws_pencereleri_kapat(app())) << "nothing left to close";
}

TEST_F(EkPencere, AnaPencereOneGelir) {
  ASSERT_TRUE(ep::ana_pencereyi_one_getir(app()));
  EXPECT_TRUE(cagrilar_ve_temizle().empty()) << "no main window: nothing is asked";
  ac("main");
  platform().cagrilari_temizle();
  ASSERT_TRUE(ep::ana_pencereyi_one_getir(app()));
  EXPECT_EQ(cagrilar_ve_temizle(), (std::vector<std::string>{"simge main", "goster main", "ustte-ac main",
                                                             "ustte-kapat main", "odakla main"}));
  // Always-on-top is switched on and straight off again while raising the window, so the flag must
  // end up false.
  EXPECT_FALSE(ic().kayit("main")->tanim.hep_ustte) << "not left on top";
}

TEST_F(EkPencere, OdakliCalismaSayfasi) {
  EXPECT_EQ(ep::odakli_ws_penceresi(app()), std::nullopt);
  for (const char* e : {"main", "ws-3", "ws-4", "ws-x"}) ac(e);
  ASSERT_TRUE(ic().pencere_odakla("main"));
  ASSERT_TRUE(ic().pencere_odakla("ws-x"));
  EXPECT_EQ(ep::odakli_ws_penceresi(app()), std::nullopt) << "only worksheet windows count";
  ASSERT_TRUE(ic().pencere_odakla("ws-4"));
  EXPECT_EQ(ep::odakli_ws_penceresi(app()), "ws-4");
  ASSERT_TRUE(ic().pencere_odakla("ws-3"));
  // The expected answer relies on "ws-4" still counting as focused after "ws-3" received the
  // focus. With the question for "ws-3" failing, the search must carry on to "ws-4" instead of
  // stopping.
  platform().hata_ver("odakli-mu ws-3", "sorulamadı");
  EXPECT_EQ(ep::odakli_ws_penceresi(app()), "ws-4") << "a window whose answer fails is skipped";
}

}  // namespace
}  // namespace tessaravondel_test
