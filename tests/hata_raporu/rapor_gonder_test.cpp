// Sending an error report against the loopback stand-in for the report service: the service's
// answers, what reaches it (path, headers, body members, masking, cuts, the package) and what is
// refused before any request.
#include "hata_raporu/rapor_gonder.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <variant>

#include <fmt/format.h>

#include "cekirdek/json.hpp"
#include "cekirdek/mesajlar.hpp"
#include "cekirdek/taban64.hpp"
#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "destek/http_sunucusu.hpp"
#include "destek/komut_yaniti.hpp"
#include "hata_raporu/rapor_kayitlari.hpp"
#include "kabuk/gunluk.hpp"
#include "kabuk/yapilandirma.hpp"
#include "uygulama/calistir.hpp"
#include "destek/test_kaynak.hpp"

namespace tessaravondel_test {
namespace {

namespace fs = std::filesystem;
namespace http = tessaravondel_lib::cerceve::http;
using tessaravondel_lib::Json;
using tsvdl_test::HttpSunucusu;

const std::string US = "\x1f";

Json j(std::string_view metin) {
  auto d = json_deger_oku(metin);
  EXPECT_TRUE(d) << metin;
  return d ? *d : Json();
}

// A loopback port nobody listens on: bound, then let go.
int kapali_port() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(s);
  return ntohs(a.sin_port);
}

Form baslikli(std::string baslik) {
  Form f;
  f.baslik = std::move(baslik);
  f.onem = "orta";
  return f;
}

class RaporGonder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sunucu_ = new HttpSunucusu(); }
  static void TearDownTestSuite() {
    delete sunucu_;
    sunucu_ = nullptr;
  }
  void SetUp() override { sunucu_->sifirla(); }
  static HttpSunucusu& s() { return *sunucu_; }
  static std::string taban() { return s().adres(""); }
  static void cevap(const Json& kurallar) { s().ayarla("/api/hata/gonder", kurallar); }
  static Json istekler() { return s().kayitlar("/api/hata/gonder"); }

  // The last line of the diagnostics log.
  std::string son_log_satiri() {
    auto l = log_oku(app_.uygulama(), 1);
    EXPECT_TRUE(l) << l.error();
    if (!l || (*l)["satirlar"].empty()) return "";
    return (*l)["satirlar"].back().get<std::string>();
  }

  // The package of a recorded body written out and read back by Python's zipfile.
  Json zip_oku(const std::string& bayt) {
    const auto yol = ev_.kok() / "gonderilen.zip";
    std::ofstream(yol, std::ios::binary) << bayt;
    const auto betik = fs::path(TSVDL_TEST_KAYNAK) / "hata_raporu/zip_oku.py";
    std::string c;
    std::FILE* f = ::popen(fmt::format("/usr/bin/python3 '{}' '{}' 2>&1", betik.string(), yol.string()).c_str(), "r");
    if (!f) return Json::object();
    char tampon[4096];
    while (const auto n = std::fread(tampon, 1, sizeof tampon, f)) c.append(tampon, n);
    EXPECT_EQ(::pclose(f), 0) << c;
    auto d = json_deger_oku(c);
    EXPECT_TRUE(d) << c;
    return d ? *d : Json::object();
  }

  GeciciEv ev_;
  BasliksizUygulama app_{uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({}))};
  inline static HttpSunucusu* sunucu_ = nullptr;
};

TEST_F(RaporGonder, ServisinCevaplari) {
  struct Durum {
    Json kural;
    std::variant<std::int64_t, std::string> beklenen;
  };
  const Durum durumlar[] = {
      {{{"govde", R"({"id":4711})"}}, std::int64_t{4711}},
      {{{"durum", 201}, {"govde", R"({"id":-5,"x":[1]})"}}, std::int64_t{-5}},
      {{{"govde", R"({"id":9223372036854775807})"}}, std::int64_t{9223372036854775807}},
      {{{"govde", R"({"id":9223372036854775808})"}}, std::string(RAPOR_ULASILAMADI)},
      {{{"govde", R"({"id":"4711"})"}}, std::string(RAPOR_ULASILAMADI)},
      {{{"govde", R"({"id":4711.5})"}}, std::string(RAPOR_ULASILAMADI)},
      {{{"govde", R"({"tamam":true})"}}, std::string(RAPOR_ULASILAMADI)},
      {{{"govde", R"([4711])"}}, std::string(RAPOR_ULASILAMADI)},
      {{{"govde", "4711"}}, std::string(RAPOR_ULASILAMADI)},
      {{{"durum", 413}}, std::string(RAPOR_COK_BUYUK)},
      {{{"durum", 429}, {"govde", R"({"hata":"yavas"})"}}, std::string(RAPOR_HIZ_SINIRI)},
      {{{"durum", 400}, {"govde", R"({"hata":"r"})"}}, std::string(RAPOR_REDDEDILDI) + US + "r"},
      {{{"durum", 403}, {"govde", R"({"hata":"anahtar yok ç"})"}}, std::string(RAPOR_REDDEDILDI) + US + "anahtar yok ç"},
      {{{"durum", 400}, {"govde", "<html>bad</html>"}}, std::string(RAPOR_REDDEDILDI) + US + "?"},
      {{{"durum", 422}, {"govde", R"({"hata":7})"}}, std::string(RAPOR_REDDEDILDI) + US + "?"},
      {{{"durum", 404}}, std::string(RAPOR_REDDEDILDI) + US + "?"},
      {{{"durum", 503}}, std::string(RAPOR_ULASILAMADI)},
      {{{"durum", 500}, {"govde", R"({"id":1})"}}, std::string(RAPOR_ULASILAMADI)},
      {{{"durum", 304}}, std::string(RAPOR_ULASILAMADI)},
      {{{"yonlendir", "/api/hata/baska"}}, std::string(RAPOR_ULASILAMADI)},
      {{{"kopar", true}}, std::string(RAPOR_ULASILAMADI)},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.kural.dump());
    s().sifirla();
    s().ayarla("/api/hata/baska", Json::array({{{"govde", R"({"id":1})"}}}));
    cevap(Json::array({d.kural}));
    const auto r = rapor_gonder_istek(taban() + "/api/hata", R"({"baslik":"t"})");
    if (const auto* id = std::get_if<std::int64_t>(&d.beklenen)) {
      ASSERT_TRUE(r) << r.error();
      EXPECT_EQ(*r, *id);
    } else {
      ASSERT_FALSE(r) << *r;
      EXPECT_EQ(r.error(), std::get<std::string>(d.beklenen));
    }
    EXPECT_EQ(istekler().size(), 1u);
    // A redirect is not followed: the report never reaches another address.
    EXPECT_TRUE(s().kayitlar("/api/hata/baska").empty());
  }
}

TEST_F(RaporGonder, UlasilamayanSunucu) {
  // Nobody listening; plain http to another machine (refused before any connection); no service.
  for (const std::string t : {fmt::format("http://127.0.0.1:{}/api/hata", kapali_port()),
                              std::string("http://192.0.2.7/api/hata"), std::string("ftp://127.0.0.1/api/hata"),
                              std::string("")}) {
    SCOPED_TRACE(t);
    const auto r = rapor_gonder_istek(t, "{}");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), RAPOR_ULASILAMADI);
  }
}

TEST_F(RaporGonder, CevapsizServisZamanAsimi) {
  // The service takes the request and never answers. The client's clock is the test's: each
  // reading is 61 seconds later, so the 120-second limit has passed by the third.
  cevap(Json::array({{{"bekle", true}}}));
  auto a = rapor_http_ayarlari();
  EXPECT_EQ(a.toplam_suresi_ms, 120'000);
  EXPECT_EQ(a.baglanti_suresi_ms, 10'000);
  auto sayac = std::make_shared<std::atomic<int>>(0);
  const auto t0 = std::chrono::steady_clock::now();
  a.saat = [sayac, t0] { return t0 + std::chrono::seconds(61 * sayac->fetch_add(1)); };
  const auto r = rapor_gonder_istek(taban() + "/api/hata", "{}", a);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), RAPOR_ULASILAMADI);
  EXPECT_GE(sayac->load(), 3);
}

TEST_F(RaporGonder, IstekVeGovde) {
  cevap(Json::array({{{"govde", R"({"id":4711})"}}}));
  Form f;
  // 250 characters of title around a connect string: masked first, then cut to 200.
  f.baslik = "  ORA-01017 scott/Tiger77@PROD " + std::string(250, 'x') + "  ";
  // 20,001 characters whose 20,000th is outside the BMP: the cut keeps it whole.
  f.aciklama = std::string(19'999, 'a') + "\U0001D11E" + "b";
  f.adimlar = "1. conn hr/Gizli1@xe\n2. password=Sakla99";
  f.beklenen = std::string(10'005, 'e');
  f.gerceklesen = "Authorization: Bearer abcdefghijklmnop ve https://u:Parola9@h.example/x";
  f.onem = "Yuksek";
  f.e_posta = " \u00a0kisi@example.com\t";
  const std::vector<Parca> parcalar{{"mesajlar", "mesajlar.txt", "metin", "api_key=ZZtop1234 ok", 20}};

  auto sonuc = hata_raporu_gonder(app_.uygulama(), f, parcalar, taban());
  ASSERT_TRUE(sonuc) << sonuc.error();
  EXPECT_EQ(sonuc->id, 4711);

  const Json kayit = istekler();
  ASSERT_EQ(kayit.size(), 1u);
  const Json& istek = kayit[0];
  EXPECT_EQ(istek["yontem"], "POST");
  EXPECT_EQ(istek["basliklar"]["content-type"], "application/json");
  EXPECT_EQ(istek["basliklar"]["user-agent"], fmt::format("Tessaravondel/{}", SURUM));
  EXPECT_EQ(istek["basliklar"].value("user-agent", ""), "Tessaravondel/0.18.8");

  const std::string metin = istek["govde"].get<std::string>();
  const Json g = j(metin);
  std::vector<std::string> adlar;
  const auto sirali = nlohmann::ordered_json::parse(metin);
  for (const auto& [ad, _] : sirali.items()) adlar.push_back(ad);
  EXPECT_EQ(adlar, (std::vector<std::string>{"baslik", "aciklama", "adimlar", "beklenen", "gerceklesen", "onem", "e_posta",
                                             "surum", "platform", "mimari", "os_surum", "zip"}));
  const std::string baslik = g["baslik"].get<std::string>();
  EXPECT_TRUE(baslik.starts_with("ORA-01017 scott/***@PROD xxx")) << baslik;
  EXPECT_EQ(baslik.size(), 200u);
  EXPECT_EQ(g["aciklama"], std::string(19'999, 'a') + "\U0001D11E");
  EXPECT_EQ(g["adimlar"], "1. conn hr/***@xe\n2. password=***");
  EXPECT_EQ(g["beklenen"], std::string(10'000, 'e'));
  EXPECT_EQ(g["gerceklesen"], "Authorization: Bearer *** ve https://***@h.example/x");
  EXPECT_EQ(g["onem"], "orta");
  EXPECT_EQ(g["e_posta"], "kisi@example.com");
  EXPECT_EQ(g["surum"], std::string(SURUM));
  EXPECT_EQ(g["platform"], "linux");
  EXPECT_TRUE(g["mimari"].is_string());
  EXPECT_TRUE(g["os_surum"].is_string());
  for (const char* sir : {"Tiger77", "Gizli1", "Sakla99", "abcdefghijklmnop", "Parola9", "ZZtop1234"})
    EXPECT_EQ(metin.find(sir), std::string::npos) << sir;

  // The package: padded Base64 of a ZIP with rapor.json first and the parts, its size the answer's.
  const std::string b64 = g["zip"].get<std::string>();
  EXPECT_EQ(b64.size() % 4, 0u);
  const auto paket = taban64_coz_kati(b64);
  ASSERT_TRUE(paket);
  EXPECT_EQ(sonuc->boyut, paket->size());
  const Json z = zip_oku(*paket);
  ASSERT_EQ(z["girdiler"].size(), 2u);
  EXPECT_EQ(z["girdiler"][0]["ad"], "rapor.json");
  // A secret at the end of a form text is masked without taking the closing quote along.
  const Json rapor = j(z["girdiler"][0]["metin"].get<std::string>());
  EXPECT_EQ(rapor["adimlar"], "1. conn hr/***@xe\n2. password=***");
  EXPECT_EQ(rapor["gerceklesen"], g["gerceklesen"]);
  EXPECT_EQ(z["girdiler"][1]["ad"], "mesajlar.txt");
  EXPECT_EQ(z["girdiler"][1]["metin"], "api_key=*** ok");
  EXPECT_TRUE(z["bozuk"].is_null());

  EXPECT_TRUE(son_log_satiri().ends_with(fmt::format(" | hata_raporu_gonder | 0.0 | #4711 {} bayt", sonuc->boyut)))
      << son_log_satiri();
}

TEST_F(RaporGonder, SistemKaydiVeOnem) {
  Json sistem = {{"surum", "1.2"}, {"platform", 3}, {"os_surum", std::string(119, 'o') + "\u00e7\u00e7"}};
  const Json g = j(rapor_govdesi(baslikli("t"), "PK", sistem));
  EXPECT_EQ(g["surum"], "1.2");
  EXPECT_TRUE(g["platform"].is_null());
  EXPECT_TRUE(g["mimari"].is_null());
  EXPECT_EQ(g["os_surum"], std::string(119, 'o') + "\u00e7");
  EXPECT_EQ(g["zip"], "UEs=");
  EXPECT_TRUE(j(rapor_govdesi(baslikli("t"), "", Json())) ["os_surum"].is_null());

  for (const auto& [girdi, beklenen] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
           {"dusuk", "dusuk"}, {"orta", "orta"}, {"yuksek", "yuksek"}, {"engelleyici", "engelleyici"},
           {"Orta", "orta"}, {"", "orta"}, {"x", "orta"}, {" dusuk", "orta"}})
    EXPECT_EQ(rapor_onemi(girdi), beklenen) << girdi;
}

TEST_F(RaporGonder, BasliksizRaporHicbirSeyYapmaz) {
  // A corrupt screenshot would fail the packing: the title is checked before it.
  const std::vector<Parca> bozuk{{"ekran", "ekran.png", "png", "bu base64 değil", 3}};
  for (const std::string b : {"", "   ", "\t\n", "\u00a0\u3000"}) {
    const auto r = hata_raporu_gonder(app_.uygulama(), baslikli(b), bozuk, taban());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), RAPOR_BASLIK_ZORUNLU);
  }
  const auto r = hata_raporu_gonder(app_.uygulama(), baslikli("t"), bozuk, taban());
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "hatarapor.hata.ek-bozuk");
  // No service configured: nothing is sent anywhere.
  const auto y = hata_raporu_gonder(app_.uygulama(), baslikli("t"), {}, "");
  ASSERT_FALSE(y);
  EXPECT_EQ(y.error(), RAPOR_ULASILAMADI);
  EXPECT_TRUE(istekler().empty());
}

TEST_F(RaporGonder, PaketSiniriVeSonuc) {
  cevap(Json::array({{{"govde", R"({"id":4711})"}}}));
  const auto r = rapor_paketini_gonder(app_.uygulama(), baslikli("t"), std::string(52'311, 'z'), taban());
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(yanit_gonderim_sonucu(r->id, r->boyut), R"({"id":4711,"boyut":52311})");
  EXPECT_TRUE(son_log_satiri().ends_with(" | hata_raporu_gonder | 0.0 | #4711 52311 bayt")) << son_log_satiri();

  s().sifirla();
  cevap(Json::array({{{"govde", R"({"id":8})"}}}));
  const auto tam = rapor_paketini_gonder(app_.uygulama(), baslikli("t"), std::string(RAPOR_PAKET_SINIRI, 'z'), taban());
  ASSERT_TRUE(tam) << tam.error();
  EXPECT_EQ(tam->boyut, 10'485'760u);
  ASSERT_EQ(istekler().size(), 1u);
  EXPECT_EQ(taban64_coz_kati(j(istekler()[0]["govde"].get<std::string>())["zip"].get<std::string>())->size(), 10'485'760u);

  s().sifirla();
  const auto fazla = rapor_paketini_gonder(app_.uygulama(), baslikli("t"), std::string(RAPOR_PAKET_SINIRI + 1, 'z'), taban());
  ASSERT_FALSE(fazla);
  EXPECT_EQ(fazla.error(), RAPOR_COK_BUYUK);
  EXPECT_TRUE(istekler().empty());
  // A failed send writes no log entry.
  EXPECT_TRUE(son_log_satiri().ends_with("#8 10485760 bayt")) << son_log_satiri();
}

// What the report window receives when a send or a save fails: the message table's text in the UI's
// language, the service's reason inside it; never the key the text is looked up by.
TEST_F(RaporGonder, KomutlarinHatalariMesajTablosununMetinleridir) {
  const std::string ad(RAPOR_SUNUCU_AYARI);
  const char* eski = std::getenv(ad.c_str());
  const std::string eski_deger = eski ? eski : "";
  const bool eski_dil = DIL_TURKCE.load();
  const std::string kapali = fmt::format("http://127.0.0.1:{}", kapali_port());
  const Json bozuk_ek = Json::array({{{"kimlik", "ekran"}, {"ad", "ekran.png"}, {"tur", "png"}, {"icerik", "abc"}, {"boyut", 3}}});
  const struct {
    const char* ne;
    const char* komut;
    std::string baslik;
    Json parcalar;
    Json cevap;  // the service's answer; null: nobody listens
    std::string_view ingilizce, turkce;
  } durumlar[] = {
      {"no title", "hata_raporu_gonder", " ", Json::array(), Json::object(), "A title is required.", "Başlık zorunlu."},
      {"refused with a reason", "hata_raporu_gonder", "t", Json::array(), {{"durum", 400}, {"govde", R"({"hata":"title too vague"})"}},
       "The server rejected the report (title too vague).", "Sunucu raporu reddetti (title too vague)."},
      {"refused without one", "hata_raporu_gonder", "t", Json::array(), {{"durum", 403}}, "The server rejected the report (?).",
       "Sunucu raporu reddetti (?)."},
      {"too many", "hata_raporu_gonder", "t", Json::array(), {{"durum", 429}},
       "Too many reports in a short time. Wait a minute and try again.", "Kısa sürede çok fazla rapor. Bir dakika bekleyip yeniden dene."},
      {"too large", "hata_raporu_gonder", "t", Json::array(), {{"durum", 413}},
       "The report is larger than 10 MB. Remove some attachments (logs, screenshot) and try again.",
       "Rapor 10 MB'tan büyük. Bazı ekleri (log, ekran görüntüsü) kaldırıp yeniden dene."},
      {"service down", "hata_raporu_gonder", "t", Json::array(), Json(), "Could not reach the report server.",
       "Rapor sunucusuna ulaşılamadı."},
      {"a 2xx without a number", "hata_raporu_gonder", "t", Json::array(), {{"govde", "{}"}}, "Could not reach the report server.",
       "Rapor sunucusuna ulaşılamadı."},
      {"corrupt attachment sent", "hata_raporu_gonder", "t", bozuk_ek, Json::object(), "An attachment is corrupt.", "Bir ek bozuk."},
      {"corrupt attachment saved", "hata_raporu_kaydet", "t", bozuk_ek, Json::object(), "An attachment is corrupt.", "Bir ek bozuk."},
  };
  for (const bool turkce : {false, true}) {
    DIL_TURKCE.store(turkce);
    for (const auto& d : durumlar) {
      SCOPED_TRACE(fmt::format("{} ({})", d.ne, turkce ? "tr" : "en"));
      s().sifirla();
      if (!d.cevap.is_null()) cevap(Json::array({d.cevap}));
      ::setenv(ad.c_str(), (d.cevap.is_null() ? kapali : taban()).c_str(), 1);
      const auto y = komut_yaniti(app_.uygulama(), d.komut, {{"form", {{"baslik", d.baslik}}}, {"parcalar", d.parcalar}});
      EXPECT_FALSE(y.basarili);
      EXPECT_EQ(y.govde, turkce ? d.turkce : d.ingilizce);
    }
  }
  DIL_TURKCE.store(eski_dil);
  if (eski) ::setenv(ad.c_str(), eski_deger.c_str(), 1); else ::unsetenv(ad.c_str());
}

// Every text the window can be given, in both languages, and other texts as they came.
TEST(RaporHataMetni, AnahtarlarinVeSinirinMetinleri) {
  const bool eski_dil = DIL_TURKCE.load();
  const struct {
    std::string hata;
    std::string_view ingilizce, turkce;
  } durumlar[] = {
      {std::string(RAPOR_REDDEDILDI) + US + "a\x1f b", "The server rejected the report (a\x1f b).", "Sunucu raporu reddetti (a\x1f b)."},
      {std::string(RAPOR_REDDEDILDI), "The server rejected the report (?).", "Sunucu raporu reddetti (?)."},
      {"zip", "The report is too large for one ZIP archive. Remove some attachments and try again.",
       "Rapor tek bir ZIP arşivine sığmayacak kadar büyük. Bazı ekleri kaldırıp yeniden dene."},
      {"deflate: insufficient memory", "deflate: insufficient memory", "deflate: insufficient memory"},
      {"No space left on device (os error 28)", "No space left on device (os error 28)", "No space left on device (os error 28)"},
      {std::string(RAPOR_ULASILAMADI) + US + "x", "Could not reach the report server.", "Rapor sunucusuna ulaşılamadı."},
      {"hatarapor.hata.baska", "hatarapor.hata.baska", "hatarapor.hata.baska"},
  };
  for (const bool turkce : {false, true}) {
    DIL_TURKCE.store(turkce);
    for (const auto& d : durumlar) EXPECT_EQ(rapor_hata_metni(d.hata), turkce ? d.turkce : d.ingilizce) << d.hata;
  }
  DIL_TURKCE.store(eski_dil);
}

TEST(RaporSunucusu, OrtamDegiskeniVeSonEgikCizgiler) {
  const std::string ad(RAPOR_SUNUCU_AYARI);
  const char* eski = std::getenv(ad.c_str());
  const std::string eski_deger = eski ? eski : "";
  ::setenv(ad.c_str(), "https://rapor.example:8443//", 1);
  EXPECT_EQ(rapor_sunucusu(), "https://rapor.example:8443");
  if (eski) ::setenv(ad.c_str(), eski_deger.c_str(), 1); else ::unsetenv(ad.c_str());
}

}  // namespace
}  // namespace tessaravondel_test
