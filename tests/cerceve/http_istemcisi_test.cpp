// The shared HTTP client against the loopback file server.
#include "cerceve/http_istemcisi.hpp"

#include <gtest/gtest.h>

#include <atomic>

#include "destek/http_sunucusu.hpp"

namespace {

namespace http = tessaravondel_lib::cerceve::http;
using tessaravondel_lib::Json;
using tsvdl_test::HttpSunucusu;

class HttpIstemcisi : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sunucu_ = new HttpSunucusu(); }
  static void TearDownTestSuite() {
    delete sunucu_;
    sunucu_ = nullptr;
  }
  void SetUp() override { sunucu_->sifirla(); }
  static HttpSunucusu& s() { return *sunucu_; }

  static http::Istek get(const std::string& adres, http::Basliklar b = {}) {
    http::Istek i;
    i.adres = adres;
    i.basliklar = std::move(b);
    return i;
  }

  inline static HttpSunucusu* sunucu_ = nullptr;
};

TEST_F(HttpIstemcisi, WholeReplySendsTheCallersHeadersInOrderAndNoUserAgent) {
  auto y = http::al(get(s().adres("/a"), {{"X-Bir", "1"}, {"X-Iki", ""}}), 1 << 20);
  ASSERT_TRUE(y) << y.error().metin;
  EXPECT_EQ(y->bas.durum, 200);
  EXPECT_EQ(y->bas.uzunluk, 5000u);
  EXPECT_EQ(y->bas.baslik("Content-Length"), "5000");
  EXPECT_EQ(y->govde, HttpSunucusu::dosya(5000));
  const Json k = s().kayitlar("/a");
  ASSERT_EQ(k.size(), 1u);
  EXPECT_FALSE(k[0]["basliklar"].contains("user-agent"));
  EXPECT_FALSE(k[0]["basliklar"].contains("expect"));
  EXPECT_EQ(k[0]["basliklar"]["x-bir"], "1");
  EXPECT_EQ(k[0]["basliklar"]["x-iki"], "");
}

TEST_F(HttpIstemcisi, RedirectToAnotherHostKeepsPlainHeadersButNotCredentials) {
  s().ayarla("/y", Json::array({{{"yonlendir", s().adres("/hedef", "localhost")}}}));
  auto y = http::al(get(s().adres("/y"), {{"Authorization", "Bearer gizli"}, {"Cookie", "a=b"}, {"X-Magaza", "m"}}),
                    1 << 20);
  ASSERT_TRUE(y) << y.error().metin;
  EXPECT_EQ(y->bas.durum, 200);
  EXPECT_EQ(y->bas.adres, s().adres("/hedef", "localhost"));
  const Json k = s().kayitlar("/hedef");
  ASSERT_EQ(k.size(), 1u);
  EXPECT_FALSE(k[0]["basliklar"].contains("authorization"));
  EXPECT_FALSE(k[0]["basliklar"].contains("cookie"));
  EXPECT_EQ(k[0]["basliklar"]["x-magaza"], "m");
  // The same host keeps them.
  s().ayarla("/y2", Json::array({{{"yonlendir", "/hedef2"}}}));
  ASSERT_TRUE(http::al(get(s().adres("/y2"), {{"Authorization", "Bearer gizli"}}), 1 << 20));
  EXPECT_EQ(s().kayitlar("/hedef2")[0]["basliklar"]["authorization"], "Bearer gizli");
}

// Two loopback servers on two ports are two origins: a header the caller marks as a credential,
// like Authorization, never reaches the second, in any spelling of its name; the first keeps it
// over a redirect of its own; a caller that refuses other origins is not taken there at all.
TEST_F(HttpIstemcisi, MarkedCredentialsNeverReachAnotherOrigin) {
  HttpSunucusu baska;
  s().ayarla("/kimlikli", Json::array({{{"yonlendir", baska.adres("/hedef")}}}));
  s().ayarla("/icerde", Json::array({{{"yonlendir", "/kimlikli"}}}));
  const http::Basliklar basliklar = {{"X-Tessaravondel-Magaza", "erisim"}, {"x-plugin-key", "k"}, {"Proxy-Authorization", "p"},
                                     {"Authorization", "a"}, {"X-Acik", "acik"}};
  http::Ayarlar a;
  a.kimlik_basliklari = {"x-tessaravondel-magaza", "X-Plugin-Key"};
  auto y = http::al(get(s().adres("/icerde"), basliklar), 1 << 20, a);
  ASSERT_TRUE(y) << y.error().metin;
  EXPECT_EQ(y->bas.adres, baska.adres("/hedef"));
  const Json ilk = s().kayitlar("/kimlikli");
  ASSERT_EQ(ilk.size(), 1u);
  EXPECT_EQ(ilk[0]["basliklar"]["x-tessaravondel-magaza"], "erisim") << "the first origin keeps them over its own redirect";
  EXPECT_EQ(ilk[0]["basliklar"]["x-plugin-key"], "k");
  const Json k = baska.kayitlar("/hedef");
  ASSERT_EQ(k.size(), 1u);
  for (const char* ad : {"x-tessaravondel-magaza", "x-plugin-key", "proxy-authorization", "authorization"})
    EXPECT_FALSE(k[0]["basliklar"].contains(ad)) << ad;
  EXPECT_EQ(k[0]["basliklar"]["x-acik"], "acik");

  // Back to the first origin after the other: they stay dropped.
  baska.ayarla("/geri", Json::array({{{"yonlendir", s().adres("/son")}}}));
  s().ayarla("/gidis", Json::array({{{"yonlendir", baska.adres("/geri")}}}));
  ASSERT_TRUE(http::al(get(s().adres("/gidis"), basliklar), 1 << 20, a));
  EXPECT_FALSE(s().kayitlar("/son")[0]["basliklar"].contains("x-tessaravondel-magaza"));

  a.koken_disina_yonlendirme = false;
  baska.sifirla();
  auto r = http::al(get(s().adres("/kimlikli"), basliklar), 1 << 20, a);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().asama, http::Asama::Istek);
  EXPECT_EQ(r.error().koken_disi_adres, baska.adres("/hedef"));
  EXPECT_TRUE(baska.kayitlar("/hedef").empty()) << "nothing was sent there";
  // Its own redirects it still follows.
  s().ayarla("/y3", Json::array({{{"yonlendir", "/hedef3"}}}));
  auto ayni = http::al(get(s().adres("/y3")), 1 << 20, a);
  ASSERT_TRUE(ayni) << ayni.error().metin;
  EXPECT_EQ(ayni->bas.adres, s().adres("/hedef3"));
}

TEST_F(HttpIstemcisi, PostBodyArrivesAndA303GoesOnAsGet) {
  http::Istek i = get(s().adres("/gonder"), {{"Content-Type", "application/json"}});
  i.yontem = "POST";
  i.govde = R"({"a":1})";
  s().ayarla("/gonder", Json::array({{{"yonlendir", "/sonuc"}}}));
  auto y = http::al(i, 1 << 20);
  ASSERT_TRUE(y) << y.error().metin;
  const Json k = s().kayitlar("/gonder");
  ASSERT_EQ(k.size(), 1u);
  EXPECT_EQ(k[0]["yontem"], "POST");
  EXPECT_EQ(k[0]["govde"], R"({"a":1})");
  const Json son = s().kayitlar("/sonuc");
  ASSERT_EQ(son.size(), 1u);
  EXPECT_EQ(son[0]["yontem"], "GET");  // a 302 after a POST
  EXPECT_EQ(son[0]["govde"], "");
}

TEST_F(HttpIstemcisi, RefusalsComeBeforeAnyByteIsSent) {
  struct Durum {
    const char* ad;
    http::Istek istek;
    const char* parca;
  };
  const Durum durumlar[] = {
      {"plain http beyond this machine", get("http://192.0.2.1/a"), "only https"},
      {"not an address", get("::bozuk::"), "not a valid address"},
      {"a line break in a header value", get(s().adres("/a"), {{"X-A", "1\r\nX-B: 2"}}), "not valid"},
      {"a colon in a header name", get(s().adres("/a"), {{"X-A: 1", "2"}}), "not valid"},
      // A name a filter of credentials would not know for Cookie, which a server may still read as it.
      {"a space in a header name", get(s().adres("/a"), {{"Cookie ", "a=b"}}), "not valid"},
      {"a NUL in a header name", get(s().adres("/a"), {{std::string("Cookie\0x", 8), "a=b"}}), "not valid"},
      {"a NUL in a header value", get(s().adres("/a"), {{"X-A", std::string("1\0X", 3)}}), "not valid"},
  };
  for (const auto& d : durumlar) {
    auto y = http::al(d.istek, 1 << 20);
    ASSERT_FALSE(y) << d.ad;
    EXPECT_EQ(y.error().asama, http::Asama::Istek) << d.ad;
    EXPECT_NE(y.error().metin.find(d.parca), std::string::npos) << d.ad << ": " << y.error().metin;
  }
  EXPECT_TRUE(s().kayitlar("/a").empty());
}

TEST_F(HttpIstemcisi, ARedirectToPlainHttpElsewhereAndEndlessRedirectsFail) {
  s().ayarla("/disari", Json::array({{{"yonlendir", "http://192.0.2.1/x"}}}));
  auto y = http::al(get(s().adres("/disari")), 1 << 20);
  ASSERT_FALSE(y);
  EXPECT_NE(y.error().metin.find("only https"), std::string::npos) << y.error().metin;

  s().ayarla("/dongu", Json::array({{{"yonlendir", "/dongu"}}}));
  http::Ayarlar a;
  a.yonlendirme_en_cok = 3;
  y = http::al(get(s().adres("/dongu")), 1 << 20, a);
  ASSERT_FALSE(y);
  EXPECT_EQ(y.error().asama, http::Asama::Istek);
  EXPECT_NE(y.error().metin.find("more than 3 redirects"), std::string::npos) << y.error().metin;
  EXPECT_EQ(s().kayitlar("/dongu").size(), 4u);
}

TEST_F(HttpIstemcisi, ErrorStatusesAreRepliesNotFailures) {
  s().ayarla("/yok", Json::array({{{"durum", 404}}}));
  auto y = http::al(get(s().adres("/yok")), 1 << 20);
  ASSERT_TRUE(y) << y.error().metin;
  EXPECT_EQ(y->bas.durum, 404);
}

TEST_F(HttpIstemcisi, ACutBodyAndAnOversizedReplyFailAfterTheHead) {
  s().ayarla("/kes", Json::array({{{"kes", 3000}}}));
  auto y = http::al(get(s().adres("/kes")), 1 << 20);
  ASSERT_FALSE(y);
  EXPECT_EQ(y.error().asama, http::Asama::Govde);

  y = http::al(get(s().adres("/buyuk")), 4999);
  ASSERT_FALSE(y);
  EXPECT_EQ(y.error().asama, http::Asama::Govde);
  EXPECT_NE(y.error().metin.find("larger than 4999"), std::string::npos);
  // Without a length the limit holds on the bytes themselves.
  s().ayarla("/uzunluksuz", Json::array({{{"uzunluksuz", true}, {"boyut", 200000}}}));
  y = http::al(get(s().adres("/uzunluksuz")), 100000);
  ASSERT_FALSE(y);
  EXPECT_NE(y.error().metin.find("larger than 100000"), std::string::npos);
}

TEST_F(HttpIstemcisi, StreamingGivesChunksOfAtMost64KiBAndTheReceiverCanStop) {
  struct Alici final : http::Alici {
    int baslar = 0;
    std::size_t en_buyuk = 0, toplam = 0, dur_sonra = SIZE_MAX;
    bool bas(const http::YanitBasi&) override { return ++baslar, true; }
    bool parca(std::span<const char> v) override {
      en_buyuk = std::max(en_buyuk, v.size());
      toplam += v.size();
      return toplam < dur_sonra;
    }
  };
  s().ayarla("/m", Json::array({{{"boyut", 1 << 20}}}));
  Alici a;
  auto r = http::gonder(get(s().adres("/m")), a);
  ASSERT_TRUE(r) << r.error().metin;
  EXPECT_EQ(*r, http::Bitis::Tamam);
  EXPECT_EQ(a.baslar, 1);
  EXPECT_EQ(a.toplam, 1u << 20);
  EXPECT_LE(a.en_buyuk, 64u * 1024);

  Alici b;
  b.dur_sonra = 100000;
  r = http::gonder(get(s().adres("/m")), b);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, http::Bitis::Durduruldu);
  EXPECT_LT(b.toplam, 100000u + 64 * 1024);
}

TEST_F(HttpIstemcisi, TheStopFlagEndsATransferThatWaitsForData) {
  struct Alici final : http::Alici {
    std::atomic<bool>* durdur;
    bool bas(const http::YanitBasi&) override { return true; }
    bool parca(std::span<const char>) override {
      durdur->store(true);  // the first chunk came; the next one is far away
      return true;
    }
  };
  std::atomic<bool> durdur{false};
  s().ayarla("/yavas", Json::array({{{"damla", {{"bayt", 100}, {"ms", 60000}}}}}));
  Alici a;
  a.durdur = &durdur;
  http::Ayarlar ay;
  ay.durdur = &durdur;
  auto r = http::gonder(get(s().adres("/yavas")), a, ay);
  ASSERT_TRUE(r) << r.error().metin;
  EXPECT_EQ(*r, http::Bitis::Durduruldu);
}

TEST_F(HttpIstemcisi, TimeLimitsToTheHeadAndBetweenReads) {
  http::Ayarlar ay;
  ay.yanit_basi_suresi_ms = 300;
  ay.okuma_suresi_ms = 300;
  s().ayarla("/sessiz", Json::array({{{"bekle", true}}}));
  auto y = http::al(get(s().adres("/sessiz")), 1 << 20, ay);
  ASSERT_FALSE(y);
  EXPECT_EQ(y.error().asama, http::Asama::Istek);
  EXPECT_NE(y.error().metin.find("no reply within 300 ms"), std::string::npos) << y.error().metin;

  s().ayarla("/damla", Json::array({{{"damla", {{"bayt", 100}, {"ms", 60000}}}}}));
  y = http::al(get(s().adres("/damla")), 1 << 20, ay);
  ASSERT_FALSE(y);
  EXPECT_EQ(y.error().asama, http::Asama::Govde);
  EXPECT_NE(y.error().metin.find("no data for 300 ms"), std::string::npos) << y.error().metin;
}

TEST_F(HttpIstemcisi, TheWholeTransferLimitRunsOnTheCallersClock) {
  // Each reading of the caller's clock is 61 s later: the two-minute limit passes at the third,
  // long before the real clock's limits (which libcurl also holds) could.
  s().ayarla("/sessiz", Json::array({{{"bekle", true}}}));
  http::Ayarlar ay;
  ay.toplam_suresi_ms = 120'000;
  ay.yanit_basi_suresi_ms = 600'000;
  ay.baglanti_suresi_ms = 10'000;
  auto n = std::make_shared<std::atomic<int>>(0);
  const auto t0 = std::chrono::steady_clock::now();
  ay.saat = [n, t0] { return t0 + std::chrono::seconds(61 * n->fetch_add(1)); };
  auto y = http::al(get(s().adres("/sessiz")), 1 << 20, ay);
  ASSERT_FALSE(y);
  EXPECT_EQ(y.error().asama, http::Asama::Istek);
  EXPECT_NE(y.error().metin.find("did not finish within 120000 ms"), std::string::npos) << y.error().metin;
}

}  // namespace
