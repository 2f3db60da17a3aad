// Calls from the pages: every call answered exactly once, whatever its body does.
#include <gtest/gtest.h>

#include <fstream>
#include <latch>
#include <stdexcept>

#include "cekirdek/mesajlar.hpp"
#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "ipc/komut.hpp"
#include "uygulama/calistir.hpp"
#include "kabuk/yapilandirma.hpp"

namespace tessaravondel_test {
namespace {

// The asset table is empty, since these tests call commands and load no page files. Both the
// framework tests and the Komutlar fixture use this context.
cerceve::Baglam baglam() { return uygulama_baglami_olustur(cerceve::VarlikTablosu({})); }

// A handler of the test's own, to reach the framework's guarantees without real commands.
bool deneme_isleyici(cerceve::Cagri& c) {
  // Thrown before c.yanit is touched, so the framework itself has to turn the exception into the
  // error answer, with what() as its text.
  if (c.komut == "patlayan") throw std::runtime_error("gövde patladı");
  if (c.komut == "yanki") {
    c.yanit.basari_json(std::get<cerceve::Json>(c.yuk));
    return true;
  }
  if (c.komut == "iki_kez") {
    // The first answer counts. The table below expects success with 1, so neither the second value
    // nor the late error may reach the page.
    c.yanit.basari_json(1);
    c.yanit.basari_json(2);
    c.yanit.hata("üç");
    return true;
  }
  // Returning true means the name was known, so this must end as YANITSIZ and not as "not found".
  if (c.komut == "unutan") return true;  // drops the call without answering
  if (c.komut == "arka_plan_patlayan") {
    // The answerer is moved out because it must outlive the handler's return. When the worker
    // throws, it goes unanswered with the lambda, and the page still has to get YANITSIZ.
    auto y = std::make_shared<cerceve::Yanitlayici>(std::move(c.yanit));
    c.uygulama.engelleyen_is([y] { throw std::runtime_error("işçi patladı"); });
    return true;
  }
  if (c.komut == "arka_plan") {
    auto y = std::make_shared<cerceve::Yanitlayici>(std::move(c.yanit));
    // app is copied because c is a reference that may be gone when the worker runs. gui is an
    // init-capture, evaluated on the worker while the posted lambda is built, so the expected
    // answer true shows that this body ran off the GUI thread.
    c.uygulama.engelleyen_is([y, app = c.uygulama] {
      // Work for the GUI thread from a worker is posted, not run here.
      app.ana_is_parcacigina_gonder([y, gui = app.platform().ana_is_parcacigindami()] { y->basari_json(!gui); });
    });
    return true;
  }
  // False means the name is not ours, and the framework then answers "Command ... not found".
  // Names are compared exactly, so "YANKI" ends here too.
  return false;
}

// Each test builds its own app, so a call that throws or is dropped in one test cannot affect
// another.
BasliksizUygulama deneme_uygulamasi() {
  cerceve::Kurucu k;
  k.komut_isleyici(deneme_isleyici);
  return BasliksizUygulama(std::move(k).al(), baglam());
}

TEST(Cagri, GovdesiPatlayanKomutHataMetniyleYanitlanir) {
  auto app = deneme_uygulamasi();
  const Yanit r = app.cagir("main", "patlayan");
  EXPECT_FALSE(r.basarili);
  EXPECT_EQ(r.govde, "gövde patladı");
  // The framework is unharmed: the next call works.
  const Yanit s = app.cagir("main", "yanki", {{"a", 1}});
  EXPECT_TRUE(s.basarili);
  EXPECT_EQ(s.govde, (Json{{"a", 1}}));
}

TEST(Cagri, HerCagriTamBirKezYanitlanir) {
  auto app = deneme_uygulamasi();
  struct Durum {
    std::string komut;
    bool basarili;
    Json govde;
  };
  // Each row is one way a handler can treat its answerer, with the single answer the page must
  // see. The rows share one app, so a row also shows that the ones before it left the app usable.
  for (const auto& d : std::vector<Durum>{
           {"iki_kez", true, 1},
           {"unutan", false, std::string(cerceve::Yanitlayici::YANITSIZ)},
           {"arka_plan_patlayan", false, std::string(cerceve::Yanitlayici::YANITSIZ)},
           {"arka_plan", true, true},
           {"yok_boyle_komut", false, "Command yok_boyle_komut not found"},
           {"YANKI", false, "Command YANKI not found"},
           {"", false, "Command  not found"},
       }) {
    const Yanit r = app.cagir("main", d.komut);
    EXPECT_EQ(r.basarili, d.basarili) << d.komut;
    EXPECT_EQ(r.govde, d.govde) << d.komut;
  }
}

TEST(Cagri, BozukYukReddedilir) {
  auto app = deneme_uygulamasi();
  std::optional<std::pair<bool, std::string>> sonuc;
  int yanit_sayisi = 0;
  // komut_cagir is called directly because the text must reach the reader as broken JSON. The
  // checks follow at once without waiting, so the refusal has to be answered before this call
  // returns.
  cerceve::komut_cagir(deneme_isleyici, app.uygulama(), "main", "yanki", "{bozuk",
                       cerceve::Yanitlayici([&](bool b, std::string g) {
                         ++yanit_sayisi;
                         sonuc = {b, g};
                       }));
  EXPECT_EQ(yanit_sayisi, 1);
  ASSERT_TRUE(sonuc);
  EXPECT_FALSE(sonuc->first);
  // An error body is JSON as well, a quoted string, so it is parsed before its text is compared.
  EXPECT_TRUE(Json::parse(sonuc->second).get<std::string>().starts_with("invalid IPC payload: "));
}

// What a page may send as the payload: an object, or nothing (read as no arguments). Anything
// else is refused before any command sees it, so an argument-less command does not run as if
// it had been called without arguments; a deeply nested payload is refused by the reader.
TEST(Cagri, YukNesneOlmaliDerinlikSinirli) {
  auto app = deneme_uygulamasi();
  struct Durum {
    std::string yuk;
    bool kabul;
  };
  const std::string derin = std::string(200, '[') + std::string(200, ']');
  // One object around 126 arrays makes 127 levels, which must still be accepted. The refused text
  // above has 200 levels and is not an object either.
  const std::string sinirda = "{\"a\":" + std::string(126, '[') + std::string(126, ']') + "}";
  for (const auto& d : std::vector<Durum>{{"{}", true},
                                          {"", true},
                                          {"{\"a\":1}", true},
                                          {sinirda, true},
                                          {"1", false},
                                          {"[]", false},
                                          {"null", false},
                                          {"\"x\"", false},
                                          {"\xEF\xBB\xBF{}", false},
                                          {derin, false}}) {
    std::optional<std::pair<bool, std::string>> sonuc;
    cerceve::komut_cagir(deneme_isleyici, app.uygulama(), "main", "yanki", d.yuk,
                         cerceve::Yanitlayici([&](bool b, std::string g) { sonuc = {b, g}; }));
    ASSERT_TRUE(sonuc) << d.yuk.substr(0, 40);
    // The payload is cut to 40 bytes in the message so that a failure with a deeply nested row
    // stays readable.
    EXPECT_EQ(sonuc->first, d.kabul) << d.yuk.substr(0, 40) << " → " << sonuc->second;
    if (!d.kabul) {
      EXPECT_TRUE(Json::parse(sonuc->second).get<std::string>().starts_with("invalid IPC payload: "));
    }
  }
}

// An unknown name of megabytes is quoted short in its error; a short one whole.
TEST(Cagri, HataMetniGirdiyiKisaAlintilar) {
  auto app = deneme_uygulamasi();
  for (const std::string& ad : {std::string("yok_boyle"), std::string(5'000'000, 'x'), std::string(3'000, 'x') + "ğ"}) {
    std::string govde;
    cerceve::komut_cagir(deneme_isleyici, app.uygulama(), "main", ad, "{}",
                         cerceve::Yanitlayici([&](bool, std::string g) { govde = std::move(g); }));
    const auto metin = Json::parse(govde).get<std::string>();
    EXPECT_LT(metin.size(), 300u) << metin.substr(0, 80);
    // At least the first 100 bytes of the name must be quoted. For a shorter name substr returns
    // all of it, so the check holds for "yok_boyle" as well.
    EXPECT_TRUE(metin.starts_with("Command " + ad.substr(0, 100))) << metin.substr(0, 80);
    if (ad.size() <= cerceve::ALINTI_SINIRI) {
      EXPECT_EQ(metin, "Command " + ad + " not found");
    }
  }
  // Cut before a character that would not fit whole: the quote stays valid UTF-8.
  const std::string ic = std::string(cerceve::ALINTI_SINIRI - 1, 'a') + "ğ" + "bbb";
  // "ğ" takes two bytes. After ALINTI_SINIRI - 1 letters only its first byte would fit, so the
  // whole character is dropped and "…" marks the cut. The mark comes on top of the limit.
  EXPECT_EQ(cerceve::alinti(ic), std::string(cerceve::ALINTI_SINIRI - 1, 'a') + "…");
  EXPECT_EQ(cerceve::alinti("kısa"), "kısa");
}

TEST(Cagri, EszamanliCagrilarKendiYanitlarini) {
  auto app = deneme_uygulamasi();
  constexpr int N = 16;
  std::vector<std::thread> t;
  // Every slot starts as a failed answer with a null body, so a thread that stored nothing would
  // show up in the final comparison.
  std::vector<Yanit> yanitlar(N, Yanit{false, nullptr});
  std::mutex m;
  // Holds every thread until all 16 have started, so that the calls really overlap.
  std::latch basla(N);
  for (int i = 0; i < N; ++i)
    t.emplace_back([&, i] {
      basla.arrive_and_wait();
      // The promise lives on this thread's stack and the answerer refers to it, so f.get() must
      // return before the lambda ends. A second set_value would throw, which also guards the
      // one-answer rule.
      std::promise<Yanit> p;
      auto f = p.get_future();
      cerceve::komut_cagir(deneme_isleyici, app.uygulama(), "main", "yanki", Json{{"i", i}}.dump(),
                           cerceve::Yanitlayici([&p](bool b, std::string g) { p.set_value({b, Json::parse(g)}); }));
      auto y = f.get();
      // Taken after the wait, so a thread never holds the lock while its call is still running.
      std::lock_guard k(m);
      yanitlar[i] = y;
    });
  for (auto& x : t) x.join();
  for (int i = 0; i < N; ++i) EXPECT_EQ(yanitlar[i].govde, (Json{{"i", i}}));
}

// The commands of the program itself that this build has.
class Komutlar : public ::testing::Test {
 protected:
  void SetUp() override {
    // DIL_TURKCE is a global that outlives the app, so it is reset here and again in TearDown to
    // keep one test's language out of the next.
    DIL_TURKCE = false;
    app_.emplace(uygulama_kurucusu().al(), baglam(), calisma_olayi_isle);
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on an app that did
    // not start.
    ASSERT_TRUE(app_->hazir());
  }
  void TearDown() override { DIL_TURKCE = false; }
  // Declared before app_, so the temporary home exists before the app is built and is removed
  // after the app is gone.
  GeciciEv ev_;
  std::optional<BasliksizUygulama> app_;
};

TEST_F(Komutlar, DilAyarla) {
  struct Durum {
    Json dil;
    bool turkce;
    const char* dosya;
  };
  // Only the exact text "tr" selects Turkish. Any other string is accepted and falls back to
  // English, in the flag and in the file. The first row turns the flag on, so the second shows
  // that it also turns off.
  for (const auto& d : std::vector<Durum>{{"tr", true, "tr"}, {"en", false, "en"}, {"TR", false, "en"},
                                          {"de", false, "en"}, {"", false, "en"}}) {
    const Yanit r = app_->cagir("main", "dil_ayarla", {{"dil", d.dil}});
    ASSERT_TRUE(r.basarili) << r.govde;
    EXPECT_TRUE(r.govde.is_null());
    EXPECT_EQ(DIL_TURKCE.load(), d.turkce) << d.dil;
    std::ifstream f(ev_.yeni_veri() / "menu-dili.txt", std::ios::binary);
    std::string icerik((std::istreambuf_iterator<char>(f)), {});
    // The file holds the bare code with no line end, and each call replaces the text written
    // before.
    EXPECT_EQ(icerik, d.dosya);
  }
  // Set to the value the fallback would not give, so a rejected call that still wrote the flag
  // would be noticed.
  DIL_TURKCE = true;
  const Yanit eksik = app_->cagir("main", "dil_ayarla", Json::object());
  EXPECT_FALSE(eksik.basarili);
  EXPECT_EQ(eksik.govde, "invalid args `dil` for command `dil_ayarla`: command dil_ayarla missing required key dil");
  EXPECT_TRUE(DIL_TURKCE.load()) << "a rejected call changes nothing";
  const Yanit tur = app_->cagir("main", "dil_ayarla", {{"dil", 5}});
  EXPECT_EQ(tur.govde, "invalid args `dil` for command `dil_ayarla`: invalid type: integer `5`, expected a string");
}

TEST_F(Komutlar, EkranGoruntusu) {
  std::string istenen;
  app_->platform().goruntu = [&](std::string_view etiket, std::function<void(Sonuc<std::string>)> geri) {
    istenen = etiket;
    // The length is explicit: six bytes, 0x89 to the line feed. Six bytes make eight Base64
    // characters without padding, the "iVBORw0K" expected below.
    geri(std::string("\x89PNG\r\n", 6));
  };
  const Yanit r = app_->cagir("ws-7", "ekran_goruntusu");
  EXPECT_TRUE(r.basarili);
  EXPECT_EQ(r.govde, "iVBORw0K");
  EXPECT_EQ(istenen, "ws-7") << "the calling window's view is captured";

  app_->platform().goruntu = [](std::string_view, std::function<void(Sonuc<std::string>)> geri) {
    geri(hata("görüntü alınamadı"));
  };
  EXPECT_EQ(app_->cagir("main", "ekran_goruntusu").govde, "görüntü alınamadı");
  // A view that drops the request without an answer.
  app_->platform().goruntu = [](std::string_view, std::function<void(Sonuc<std::string>)>) {};
  // The callback is destroyed without being called, and the page must still get an error instead
  // of waiting forever.
  const Yanit z = app_->cagir("main", "ekran_goruntusu");
  EXPECT_FALSE(z.basarili);
  EXPECT_EQ(z.govde, "zaman-asimi");
}

}  // namespace
}  // namespace tessaravondel_test
