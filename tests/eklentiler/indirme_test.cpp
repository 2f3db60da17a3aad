// The resumable download engine and the model downloads, against the loopback file server.
#include "eklentiler/indirme.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "cekirdek/mesajlar.hpp"
#include "destek/http_sunucusu.hpp"
#include "eklentiler/gecici_klasor.hpp"
#include "eklentiler/metinler.hpp"
#include "eklentiler/model.hpp"

namespace {

namespace fs = std::filesystem;
using namespace tessaravondel_lib;
using namespace tessaravondel_lib::eklentiler;
using tsvdl_test::GeciciKlasor;
using tsvdl_test::HttpSunucusu;

// The events of one download, as the windows would get them.
struct Olaylar {
  std::mutex kilit;
  std::condition_variable cv;
  std::vector<Json> liste;
  std::function<void(const Json&)> her_olayda;

  OlayYayici yayici() {
    return [this](std::string_view ad, const Json& yuk) {
      EXPECT_EQ(ad, "kanal");
      if (her_olayda) her_olayda(yuk);
      std::lock_guard k(kilit);
      liste.push_back(yuk);
      cv.notify_all();
    };
  }
  std::vector<Json> kopya() {
    std::lock_guard k(kilit);
    return liste;
  }
};

class Indirme : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sunucu_ = new HttpSunucusu(); }
  static void TearDownTestSuite() {
    delete sunucu_;
    sunucu_ = nullptr;
  }
  void SetUp() override { sunucu_->sifirla(); }
  static HttpSunucusu& s() { return *sunucu_; }

  fs::path hedef() const { return k_.kok() / "model.gguf"; }

  Sonuc<IndirmeSonucu> indir(const std::string& yol, Olaylar* o = nullptr, cerceve::http::Basliklar b = {}) {
    Olaylar yedek;
    IlerlemeBaglami baglam((o ? o : &yedek)->yayici(), "kanal");
    return indirme_baslat(hedef(), s().adres(yol), b, baglam);
  }
  // The Range header each request of the path carried ("" for none).
  static std::vector<std::string> araliklar(const std::string& yol) {
    std::vector<std::string> v;
    for (const auto& k : s().kayitlar(yol)) v.push_back(k["basliklar"].value("range", ""));
    return v;
  }

  GeciciKlasor k_;
  inline static HttpSunucusu* sunucu_ = nullptr;
};

TEST_F(Indirme, AFreshDownloadSendsNoRangeAndCompletesAtTheStatedLength) {
  Olaylar o;
  auto r = indir("/a", &o);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, IndirmeSonucu::Tamamlandi);
  EXPECT_EQ(GeciciKlasor::oku(hedef()), HttpSunucusu::dosya(5000));
  EXPECT_EQ(araliklar("/a"), std::vector<std::string>{""});
  const auto l = o.kopya();
  ASSERT_FALSE(l.empty());  // the first report always goes out
  EXPECT_EQ(l[0]["ev"], "indirme-ilerleme");
  EXPECT_EQ(l[0]["toplam"], 5000);
  EXPECT_FALSE(indirme_eksik_mi(hedef()));
  EXPECT_FALSE(indirme_suruyor_mu(hedef()));
}

TEST_F(Indirme, APartialFileResumesWithARangeAndCountsWhatWasThere) {
  GeciciKlasor::yaz(hedef(), HttpSunucusu::dosya(1000));
  Olaylar o;
  auto r = indir("/a", &o);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(GeciciKlasor::oku(hedef()), HttpSunucusu::dosya(5000));
  EXPECT_EQ(araliklar("/a"), std::vector<std::string>{"bytes=1000-"});
  const auto l = o.kopya();
  ASSERT_FALSE(l.empty());
  EXPECT_GT(l[0]["alinan"].get<std::uint64_t>(), 1000u);
  EXPECT_EQ(l[0]["toplam"], 5000);
}

TEST_F(Indirme, RepliesThatDoNotContinueTheFileStartItOver) {
  struct Durum {
    const char* ad;
    Json kurallar;
    std::vector<std::string> araliklar;
  };
  const Durum durumlar[] = {
      {"the range ignored", Json::array({{{"aralik", "yoksay"}}}), {"bytes=1000-"}},
      {"416 with another total",
       Json::array({{{"durum", 416}, {"cr", "bytes */4000"}}, Json::object()}),
       {"bytes=1000-", ""}},
      {"416 without content-range",
       Json::array({{{"durum", 416}, {"cr", nullptr}}, Json::object()}),
       {"bytes=1000-", ""}},
  };
  for (const auto& d : durumlar) {
    s().sifirla();
    GeciciKlasor::yaz(hedef(), std::string(1000, 'x'));
    s().ayarla("/a", d.kurallar);
    auto r = indir("/a");
    ASSERT_TRUE(r) << d.ad << ": " << r.error();
    EXPECT_EQ(GeciciKlasor::oku(hedef()), HttpSunucusu::dosya(5000)) << d.ad;
    EXPECT_EQ(araliklar("/a"), d.araliklar) << d.ad;
  }
}

TEST_F(Indirme, ACompleteFileAnswered416IsDoneWithoutWriting) {
  GeciciKlasor::yaz(hedef(), HttpSunucusu::dosya(5000));
  const auto once = fs::last_write_time(hedef());
  Olaylar o;
  auto r = indir("/a", &o);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, IndirmeSonucu::Tamamlandi);
  EXPECT_EQ(araliklar("/a"), std::vector<std::string>{"bytes=5000-"});
  EXPECT_EQ(fs::last_write_time(hedef()), once);
  const auto l = o.kopya();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0]["alinan"], 5000);
  EXPECT_EQ(l[0]["toplam"], 5000);
}

TEST_F(Indirme, FailuresLeaveTheRightFileBehind) {
  struct Durum {
    const char* ad;
    std::string onceki;  // the file before ("" none)
    Json kurallar;
    std::string hata;
    std::uint64_t sonra;  // its size after
  };
  const Durum durumlar[] = {
      {"416 with no file", "", Json::array({{{"durum", 416}}}), "The download failed: HTTP 416", 0},
      {"404 keeps a partial file", std::string(100, 'x'), Json::array({{{"durum", 404}}}),
       "The download failed: HTTP 404", 100},
      {"a total of *", HttpSunucusu::dosya(1000), Json::array({{{"cr", "bytes 1000-4999/*"}}}),
       "The server did not state the file's size; the download could not be verified as complete", 5000},
      {"a non-ASCII total", HttpSunucusu::dosya(1000), Json::array({{{"cr", "bytes 1000-4999/5000\u00e9"}}}),
       "The server did not state the file's size; the download could not be verified as complete", 5000},
      {"no length at all", "", Json::array({{{"uzunluksuz", true}}}), "The server did not state the file's size; the download could not be verified as complete", 5000},
      {"cut at 3000", "", Json::array({{{"kes", 3000}}}),
       "The download is incomplete: 3000/5000 bytes (the connection broke off; it can be resumed)", 3000},
  };
  for (const auto& d : durumlar) {
    s().sifirla();
    std::error_code e;
    fs::remove(hedef(), e);
    fs::remove(indirme_durum_yolu(hedef()), e);
    if (!d.onceki.empty()) GeciciKlasor::yaz(hedef(), d.onceki);
    s().ayarla("/a", d.kurallar);
    auto r = indir("/a");
    ASSERT_FALSE(r) << d.ad;
    EXPECT_EQ(r.error(), d.hata) << d.ad;
    EXPECT_EQ(fs::exists(hedef()) ? fs::file_size(hedef()) : 0u, d.sonra) << d.ad;
  }
}

TEST_F(Indirme, ACutDownloadResumesWhereItStoppedAndIsNotReadyMeanwhile) {
  s().ayarla("/a", Json::array({{{"kes", 3000}, {"etag", "\"v1\""}}, {{"etag", "\"v1\""}}}));
  ASSERT_FALSE(indir("/a"));
  EXPECT_TRUE(indirme_eksik_mi(hedef()));
  EXPECT_FALSE(model_hazir_mi(hedef()));
  const Json d = model_durumu(hedef());
  EXPECT_EQ(d["var"], false);
  EXPECT_EQ(d["boyut"], 3000);
  auto r = indir("/a");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(araliklar("/a"), (std::vector<std::string>{"", "bytes=3000-"}));
  EXPECT_EQ(s().kayitlar("/a")[1]["basliklar"]["if-range"], "\"v1\"");
  EXPECT_EQ(GeciciKlasor::oku(hedef()), HttpSunucusu::dosya(5000));
  EXPECT_TRUE(model_hazir_mi(hedef()));
  EXPECT_EQ(model_durumu(hedef())["var"], true);
}

TEST_F(Indirme, BytesOfAnotherFileAreNeverJoined) {
  struct Durum {
    const char* ad;
    Json ikinci;  // rules of the resume
    std::string beklenen;
    std::vector<std::string> araliklar;
  };
  const Durum durumlar[] = {
      {"the file changed on the server",
       Json::array({{{"tohum", 1}, {"etag", "\"v2\""}}}),
       HttpSunucusu::dosya(5000, 1),
       {"", "bytes=3000-"}},
      {"a range that starts elsewhere",
       Json::array({{{"cr", "bytes 0-1999/5000"}, {"etag", "\"v1\""}}, Json::object()}),
       HttpSunucusu::dosya(5000),
       {"", "bytes=3000-", ""}},
      {"another total",
       Json::array({{{"boyut", 6000}, {"etag", "\"v1\""}}, {{"boyut", 6000}}}),
       HttpSunucusu::dosya(6000),
       {"", "bytes=3000-", ""}},
  };
  for (const auto& d : durumlar) {
    s().sifirla();
    std::error_code e;
    fs::remove(hedef(), e);
    fs::remove(indirme_durum_yolu(hedef()), e);
    s().ayarla("/a", Json::array({{{"kes", 3000}, {"etag", "\"v1\""}}}));
    ASSERT_FALSE(indir("/a")) << d.ad;
    s().ayarla("/a", d.ikinci);
    auto r = indir("/a");
    ASSERT_TRUE(r) << d.ad << ": " << r.error();
    EXPECT_EQ(GeciciKlasor::oku(hedef()) == d.beklenen, true) << d.ad;
    EXPECT_EQ(araliklar("/a"), d.araliklar) << d.ad;
  }
  // Another address for the same target starts from zero.
  s().sifirla();
  std::error_code e;
  fs::remove(hedef(), e);
  s().ayarla("/a", Json::array({{{"kes", 3000}}}));
  ASSERT_FALSE(indir("/a"));
  s().ayarla("/b", Json::array({{{"tohum", 2}}}));
  ASSERT_TRUE(indir("/b"));
  EXPECT_EQ(araliklar("/b"), std::vector<std::string>{""});
  EXPECT_TRUE(GeciciKlasor::oku(hedef()) == HttpSunucusu::dosya(5000, 2));
}

TEST_F(Indirme, ARedirectToAnotherHostIsFollowed) {
  s().ayarla("/y", Json::array({{{"yonlendir", s().adres("/a", "localhost")}}}));
  auto r = indir("/y");
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(GeciciKlasor::oku(hedef()) == HttpSunucusu::dosya(5000));
}

TEST_F(Indirme, NoReplyIsARequestFailure) {
  IlerlemeBaglami baglam({}, "kanal");
  auto r = indirme_baslat(hedef(), "http://127.0.0.1:9/a", {}, baglam);
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("The download request failed: ")) << r.error();
  EXPECT_FALSE(fs::exists(hedef()));
  r = indirme_baslat(hedef(), "http://192.0.2.1/a", {}, baglam);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("only https"), std::string::npos) << r.error();
}

TEST_F(Indirme, ASecondDownloadOfOneTargetIsRefusedAndThePauseStopsTheFirst) {
  s().ayarla("/a", Json::array({{{"boyut", 200000}, {"damla", {{"bayt", 2000}, {"ms", 20}}}}}));
  Olaylar o;
  std::promise<void> ilk_olay;
  std::once_flag bir_kez;
  o.her_olayda = [&](const Json&) { std::call_once(bir_kez, [&] { ilk_olay.set_value(); }); };
  std::thread t;
  Sonuc<IndirmeSonucu> birinci = hata("not run");
  t = std::thread([&] { birinci = indir("/a", &o); });
  ilk_olay.get_future().wait();
  EXPECT_TRUE(indirme_suruyor_mu(hedef()));

  auto ikinci = indir("/a");
  ASSERT_FALSE(ikinci);
  EXPECT_EQ(ikinci.error(), ceviri_bicimle("indirme.zaten-indiriliyor", {TamMetin{hedef().string()}}));
  EXPECT_TRUE(indirme_suruyor_mu(hedef()));

  const auto alinan = fs::file_size(hedef());
  EXPECT_TRUE(indirme_duraklat(hedef()));
  t.join();
  ASSERT_TRUE(birinci) << birinci.error();
  EXPECT_EQ(*birinci, IndirmeSonucu::Duraklatildi);
  EXPECT_LE(fs::file_size(hedef()), alinan + 64 * 1024);
  EXPECT_LT(fs::file_size(hedef()), 200000u);
  EXPECT_TRUE(indirme_duraklatilmis_mi(hedef()));
  EXPECT_FALSE(indirme_duraklat(hedef()));  // nothing runs now
  EXPECT_EQ(model_durumu(hedef())["duraklatilmis"], true);

  // Resumed to the end, the marker goes.
  s().ayarla("/a", Json::array({{{"boyut", 200000}}}));
  auto r = indir("/a");
  ASSERT_TRUE(r) << r.error();
  EXPECT_FALSE(indirme_duraklatilmis_mi(hedef()));
  EXPECT_TRUE(GeciciKlasor::oku(hedef()) == HttpSunucusu::dosya(200000));
}

TEST(IndirmeIlerlemesi, AtMostFiveEventsInAnySecond) {
  IndirmeSaati::time_point simdi{};
  std::vector<IndirmeSaati::time_point> olaylar;
  const auto kayit = [&](std::string_view, const Json&) { olaylar.push_back(simdi); };
  // The densest one-second window, both ends included.
  const auto en_yogun = [&] {
    std::size_t en_cok = 0;
    for (std::size_t i = 0; i < olaylar.size(); ++i) {
      std::size_t j = i;
      while (j < olaylar.size() && olaylar[j] - olaylar[i] <= std::chrono::seconds(1)) ++j;
      en_cok = std::max(en_cok, j - i);
    }
    return en_cok;
  };
  // Blocks every 1 ms for three seconds (10 MB a second in 10 KiB blocks), and blocks at exact
  // multiples of 200 ms, where a second would hold six events at a 200 ms spacing.
  // [block spacing, the fewest events three seconds must still give]
  const std::pair<std::chrono::microseconds, std::size_t> durumlar[] = {{std::chrono::microseconds(1000), 14},
                                                                        {std::chrono::microseconds(200'000), 7}};
  for (const auto& [adim, en_az] : durumlar) {
    olaylar.clear();
    simdi = IndirmeSaati::time_point{} + std::chrono::hours(1);
    IlerlemeBaglami b(kayit, "kanal", [&] { return simdi; });
    const auto bas = simdi;
    for (; simdi - bas <= std::chrono::seconds(3); simdi += adim) indirme_ilerleme_bildir(b, 1, std::nullopt);
    ASSERT_FALSE(olaylar.empty());
    EXPECT_EQ(olaylar.front(), bas) << "the first report goes at once";
    EXPECT_LE(en_yogun(), 5u) << adim.count();
    EXPECT_GE(olaylar.size(), en_az) << adim.count();
    for (std::size_t i = 1; i < olaylar.size(); ++i) EXPECT_GT(olaylar[i] - olaylar[i - 1], std::chrono::milliseconds(200));
  }

  // Two reports 100 ms apart give one event, the first.
  olaylar.clear();
  IlerlemeBaglami c(kayit, "kanal", [&] { return simdi; });
  indirme_ilerleme_bildir(c, 1, std::nullopt);
  simdi += std::chrono::milliseconds(100);
  indirme_ilerleme_bildir(c, 2, std::nullopt);
  EXPECT_EQ(olaylar.size(), 1u);
}

TEST(ContentRangeToplami, ReadsTheNumberAfterTheLastSlash) {
  const std::pair<std::string, std::optional<std::uint64_t>> durumlar[] = {
      {"bytes 0-99/5000", 5000},
      {"bytes */5000", 5000},
      {"5000", 5000},
      {"bytes 0-1/+7", 7},
      {"bytes 0-99/*", std::nullopt},
      {"bytes 0-99/", std::nullopt},
      {"bytes 0-99/+", std::nullopt},
      {"bytes 0-99/-", std::nullopt},
      {"bytes 0-99/-5", std::nullopt},
      {"bytes 0-99/18446744073709551615", 18446744073709551615ull},
      {"bytes 0-99/18446744073709551616", std::nullopt},
      {"bytes 0-99/50 ", std::nullopt},
      {"bytes 0-99/5000\xC3\xA9", std::nullopt},
      {"bytes\t0-99/5000", 5000},
  };
  for (const auto& [deger, beklenen] : durumlar) EXPECT_EQ(content_range_toplami(deger), beklenen) << deger;
}

TEST_F(Indirme, TheModelThreadTellsItsEndAsOneEvent) {
  Olaylar o;
  model_indirici(o.yayici(), s().adres("/a"), hedef(), "kanal", "model.gguf",
                 std::map<std::string, std::string>{{"X-Anahtar", "k"}});
  auto l = o.kopya();
  ASSERT_FALSE(l.empty());
  EXPECT_EQ(l.back(), (Json{{"ev", "indirme-tamam"}, {"dosya", "model.gguf"}}));
  EXPECT_EQ(s().kayitlar("/a")[0]["basliklar"]["x-anahtar"], "k");

  Olaylar h;
  s().ayarla("/yok", Json::array({{{"durum", 404}}}));
  model_indirici(h.yayici(), s().adres("/yok"), k_.kok() / "baska", "kanal", "baska", std::nullopt);
  l = h.kopya();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0], (Json{{"ev", "indirme-hata"}, {"error", "The download failed: HTTP 404"}}));
  const Json d = model_durumu(k_.kok() / "baska");
  EXPECT_EQ(d, (Json{{"var", false}, {"boyut", nullptr}, {"indiriliyor", false}, {"duraklatilmis", false}}));
}

// A manifest's headers for its model go to the model's own origin only: a redirect to another
// port of this machine, another origin, gets none of them.
TEST_F(Indirme, TheModelsHeadersDoNotFollowARedirectToAnotherOrigin) {
  HttpSunucusu baska;
  s().ayarla("/y", Json::array({{{"yonlendir", baska.adres("/m")}}}));
  Olaylar o;
  model_indirici(o.yayici(), s().adres("/y"), hedef(), "kanal", "model.gguf",
                 std::map<std::string, std::string>{{"X-Anahtar", "k"}, {"Authorization", "Bearer b"}});
  ASSERT_EQ(o.kopya().back(), (Json{{"ev", "indirme-tamam"}, {"dosya", "model.gguf"}}));
  EXPECT_EQ(s().kayitlar("/y")[0]["basliklar"]["x-anahtar"], "k");
  const Json k = baska.kayitlar("/m");
  ASSERT_EQ(k.size(), 1u);
  EXPECT_FALSE(k[0]["basliklar"].contains("x-anahtar"));
  EXPECT_FALSE(k[0]["basliklar"].contains("authorization"));
}

// A bound on the whole file: a reply that states more is not begun, a body that goes past it is
// stopped; the file and its state are gone either way, and no more than the bound was written.
TEST_F(Indirme, ABoundedDownloadStopsAtItsBound) {
  struct Durum {
    const char* ad;
    Json kural;
  } durumlar[] = {
      {"a stated length past the bound", {{"boyut", 1 << 20}}},
      {"no stated length", {{"boyut", 1 << 20}, {"uzunluksuz", true}}},
      {"a resumed file whose total is past the bound", {{"boyut", 1 << 20}}},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    s().sifirla();
    fs::remove(hedef());
    fs::remove(indirme_durum_yolu(hedef()));
    if (std::string_view(d.ad).starts_with("a resumed")) GeciciKlasor::yaz(hedef(), HttpSunucusu::dosya(1000));
    s().ayarla("/b", Json::array({d.kural}));
    Olaylar o;
    IlerlemeBaglami baglam(o.yayici(), "kanal");
    IndirmeAyarlari a;
    a.en_cok_bayt = 100000;
    auto r = indirme_baslat(hedef(), s().adres("/b"), {}, baglam, a);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), ceviri_bicimle("indirme.cok-buyuk", {TamMetin{"100000"}}));
    EXPECT_FALSE(fs::exists(hedef()));
    EXPECT_FALSE(fs::exists(indirme_durum_yolu(hedef())));
    for (const auto& e : o.kopya())
      if (e["ev"] == "indirme-ilerleme") {
        EXPECT_LE(e["alinan"].get<std::uint64_t>(), 100000u);
      }
  }
  // A file of exactly the bound completes.
  s().ayarla("/b", Json::array({{{"boyut", 100000}}}));
  fs::remove(hedef());
  Olaylar o;
  IlerlemeBaglami baglam(o.yayici(), "kanal");
  IndirmeAyarlari a;
  a.en_cok_bayt = 100000;
  auto r = indirme_baslat(hedef(), s().adres("/b"), {}, baglam, a);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, IndirmeSonucu::Tamamlandi);
  EXPECT_EQ(GeciciKlasor::oku(hedef()), HttpSunucusu::dosya(100000));
}

TEST(ModelHedefi, BothNamesPassTheSafeRule) {
  GeciciKlasor k;
  EXPECT_EQ(*model_hedefi(k.kok(), "e", "m.gguf"), k.kok() / "e" / "m.gguf");
  for (auto [id, ad] : {std::pair{"e", "../m"}, std::pair{"e", "a/m"}, std::pair{"..", "m"}, std::pair{"e", ""}}) {
    auto r = model_hedefi(k.kok(), id, ad);
    ASSERT_FALSE(r) << id << " " << ad;
    EXPECT_EQ(r.error(), ceviri_bicimle("eklenti.gecersiz-kimlik", {}));
  }
}

}  // namespace
