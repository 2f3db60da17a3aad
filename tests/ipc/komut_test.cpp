// The command layer: the table, argument reading by the table, and how calls are answered.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <latch>
#include <set>
#include <stdexcept>

#include "destek/basliksiz.hpp"
#include "ipc/komut.hpp"
#include "ipc/komut_tablosu.hpp"
#include "uygulama/komutlar.hpp"
#include "izleme/izleme.hpp"
#include "uygulama/calistir.hpp"
#include "kabuk/yapilandirma.hpp"

namespace tessaravondel_test {
namespace {

using ipc::ArgTuru;
using ipc::Kip;

TEST(KomutTablosu, SayilarVeAdlar) {
  const auto t = uygulama_komutlari().satirlar();
  EXPECT_EQ(t.size(), 229u);
  std::map<Kip, int> kip;
  std::set<std::string_view> adlar;
  for (const auto& k : t) {
    ++kip[k.kip];
    EXPECT_TRUE(adlar.insert(k.ad).second) << k.ad;
    EXPECT_GE(k.ad.size(), 6u) << k.ad;
    EXPECT_LE(k.ad.size(), 29u) << k.ad;
    for (char c : k.ad) EXPECT_TRUE((c >= 'a' && c <= 'z') || c == '_') << k.ad;
    std::set<std::string_view> anahtarlar;
    for (const auto& a : k.argumanlar) {
      EXPECT_TRUE(anahtarlar.insert(a.anahtar).second) << k.ad << " " << a.anahtar;
      EXPECT_EQ(a.tur == ArgTuru::Kayit || a.tur == ArgTuru::KayitListesi, !a.kayit.empty()) << k.ad;
    }
  }
  EXPECT_EQ(kip[Kip::Esz], 62);
  EXPECT_EQ(kip[Kip::Asenkron], 162);
  EXPECT_EQ(kip[Kip::Isleyicide], 5);
  for (std::string_view ad : {"ddl_al", "baglanti_ice_aktar_dosyasi_ac"}) EXPECT_NE(uygulama_komutlari().bul(ad), nullptr) << ad;
  for (std::string_view ad : {"WS_CALISTIR", "ws_calistir ", "", "ws_calistirr", "ws_calisti"})
    EXPECT_EQ(uygulama_komutlari().bul(ad), nullptr) << ad;
}

TEST(KomutTablosu, ArgumanSirasi) {
  // The order decides which error a call with several bad arguments gets.
  const auto anahtarlar = [](std::string_view ad) {
    std::vector<std::string_view> v;
    for (const auto& a : uygulama_komutlari().bul(ad)->argumanlar) v.push_back(a.anahtar);
    return v;
  };
  using V = std::vector<std::string_view>;
  EXPECT_EQ(anahtarlar("ws_calistir"), (V{"baglanti", "ws", "sql", "degiskenler", "maxSatir", "ilk", "tampon", "onayli", "gecmis"}));
  EXPECT_EQ(anahtarlar("ws_devam"), (V{"baglanti", "ws", "adet"}));
  EXPECT_EQ(anahtarlar("baglanti_kaydet"), (V{"tanim", "sifre", "eskiAd", "yeni"}));
  EXPECT_EQ(anahtarlar("indeks_olustur"), (V{"seed", "obje", "kaynakliPaket"}));
  EXPECT_EQ(uygulama_komutlari().bul("log_oku")->argumanlar[0].tur, ArgTuru::SecimliUsize);
  EXPECT_EQ(uygulama_komutlari().bul("baglanti_kaydet")->argumanlar[0].kayit, "BaglantiTanim");
}

TEST(KomutTablosu, HerAlaninSatirlariSiraliBirlesir) {
  std::string_view onceki;
  // Every row is found as itself, also in a copy with other bodies: names whose hashes meet
  // must each still reach their own row.
  constexpr ipc::GovdeBagi HICBIRI[] = {{"ws_kapat", nullptr}};
  const auto kopya = uygulama_komutlari().yalniz(HICBIRI);
  for (const auto& k : uygulama_komutlari().satirlar()) {
    EXPECT_LT(onceki, k.ad);
    onceki = k.ad;
    EXPECT_EQ(uygulama_komutlari().bul(k.ad), &k) << k.ad;
    ASSERT_NE(kopya.bul(k.ad), nullptr) << k.ad;
    EXPECT_EQ(kopya.bul(k.ad)->ad, k.ad);
  }
  // Rows of two areas, each sorted, merge into one sorted set whatever the order of the areas.
  constexpr ipc::KomutTanimi A[] = {{"bbbbbb", Kip::Esz, ipc::ARGSIZ, ipc::Enjekte::Hic, "null"},
                                    {"dddddd", Kip::Esz, ipc::ARGSIZ, ipc::Enjekte::Hic, "null"}};
  constexpr ipc::KomutTanimi B[] = {{"aaaaaaaa", Kip::Asenkron, ipc::ARGSIZ, ipc::Enjekte::Hic, "null"},
                                    {"cccccc", Kip::Esz, ipc::ARGSIZ, ipc::Enjekte::Hic, "null"}};
  const ipc::KomutKumesi k{A, B};
  std::vector<std::string_view> adlar;
  for (const auto& s : k.satirlar()) adlar.push_back(s.ad);
  EXPECT_EQ(adlar, (std::vector<std::string_view>{"aaaaaaaa", "bbbbbb", "cccccc", "dddddd"}));
  for (std::string_view ad : {"aaaaaaaa", "bbbbbb", "cccccc", "dddddd"}) {
    ASSERT_NE(k.bul(ad), nullptr) << ad;
    EXPECT_EQ(k.bul(ad)->ad, ad);
  }
  for (std::string_view ad : {"aaaaaaa", "aaaaaaaaa", "bbbbbbb", "", "eeeeee"}) EXPECT_EQ(k.bul(ad), nullptr) << ad;
}

TEST(KomutTablosuOlum, IkiAlandaAyniAdSureciBitirir) {
  constexpr ipc::KomutTanimi A[] = {{"ws_kapat", Kip::Esz, ipc::ARGSIZ, ipc::Enjekte::Hic, "null"}};
  constexpr ipc::KomutTanimi B[] = {{"ws_kapat", Kip::Asenkron, ipc::ARGSIZ, ipc::Enjekte::Hic, "null"}};
  EXPECT_DEATH(ipc::KomutKumesi({A, B}), "ws_kapat");
}

// --- reading arguments by the table ---------------------------------------------------------

class ArgumanOkuma : public ::testing::Test {
 protected:
  ArgumanOkuma() : app_(uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({}))) {}

  Sonuc<ipc::Argumanlar> oku(std::string komut, std::variant<Json, std::string> yuk) {
    cerceve::Cagri c{komut, std::move(yuk), "main", app_.uygulama(), cerceve::Yanitlayici(nullptr)};
    return ipc::argumanlari_oku(*uygulama_komutlari().bul(komut), c);
  }
  std::string red(std::string komut, std::variant<Json, std::string> yuk) {
    auto r = oku(std::move(komut), std::move(yuk));
    return r ? "(okundu)" : r.error();
  }
  BasliksizUygulama app_;
};

TEST_F(ArgumanOkuma, RetMetinleri) {
  struct Durum {
    std::string komut;
    Json arg;
    std::string beklenen;
  };
  const auto sar = [](std::string k, std::string c, std::string ic) {
    return "invalid args `" + k + "` for command `" + c + "`: " + ic;
  };
  const std::vector<Durum> durumlar{
      {"nls_ayarla", {{"tarih", "DD.MM.YYYY"}}, sar("zaman", "nls_ayarla", "command nls_ayarla missing required key zaman")},
      {"nls_ayarla", {{"tarih", nullptr}, {"zaman", "x"}}, sar("tarih", "nls_ayarla", "invalid type: null, expected a string")},
      {"menu_madde_etkin", {{"id", "a"}, {"etkin", "true"}},
       sar("etkin", "menu_madde_etkin", "invalid type: string \"true\", expected a boolean")},
      {"ws_pencere_ac", {{"wsId", 3.5}, {"baslik", "b"}, {"istek", nullptr}},
       sar("wsId", "ws_pencere_ac", "invalid type: floating point `3.5`, expected i64")},
      {"ws_pencere_ac", {{"wsId", 9223372036854775808ull}, {"baslik", "b"}, {"istek", nullptr}},
       sar("wsId", "ws_pencere_ac", "invalid value: integer `9223372036854775808`, expected i64")},
      {"ek_pencere_ac", {{"etiket", "ayarlar"}}, sar("istek", "ek_pencere_ac", "command ek_pencere_ac missing required key istek")},
      {"gercek_plan", {{"baglanti", "DEV"}}, sar("sqlParcasi", "gercek_plan", "command gercek_plan missing required key sqlParcasi")},
      // The first argument that fails is the one named, even when a later one is wrong too.
      {"ws_devam", {{"baglanti", "DEV"}, {"adet", 10.5}}, sar("ws", "ws_devam", "command ws_devam missing required key ws")},
      {"ws_devam", {{"baglanti", "DEV"}, {"ws", 1}, {"adet", 10.5}},
       sar("adet", "ws_devam", "invalid type: floating point `10.5`, expected i64")},
      {"indeks_olustur", {{"seed", 1}, {"obje", -1}, {"kaynakliPaket", 1}},
       sar("obje", "indeks_olustur", "invalid value: integer `-1`, expected usize")},
      {"dba_kill", {{"baglanti", "DEV"}, {"sid", 1}, {"serial", 2}, {"hemen", "evet"}},
       sar("hemen", "dba_kill", "invalid type: string \"evet\", expected a boolean")},
      {"log_oku", {{"satirSayisi", -1}}, sar("satirSayisi", "log_oku", "invalid value: integer `-1`, expected usize")},
      {"ws_calistir", {{"baglanti", "DEV"}, {"ws", "3"}, {"sql", "x"}, {"degiskenler", nullptr}},
       sar("ws", "ws_calistir", "invalid type: string \"3\", expected i64")},
      {"ws_calistir", {{"baglanti", "DEV"}, {"ws", 3}, {"sql", "x"}},
       sar("degiskenler", "ws_calistir", "command ws_calistir missing required key degiskenler")},
      // A key spelt in another case is absent.
      {"dil_ayarla", {{"Dil", "tr"}}, sar("dil", "dil_ayarla", "command dil_ayarla missing required key dil")},
      // Arguments sent as an array: every key is absent.
      {"nls_ayarla", Json::array({"a", "b"}), sar("tarih", "nls_ayarla", "command nls_ayarla missing required key tarih")},
  };
  for (const auto& d : durumlar) EXPECT_EQ(red(d.komut, d.arg), d.beklenen) << d.komut << " " << d.arg.dump();
}

TEST_F(ArgumanOkuma, HamBaytYukuIlkJsonArgumandaReddedilir) {
  EXPECT_EQ(red("log_oku", std::string("\x01\x02")),
            "invalid args `satirSayisi` for command `log_oku`: command log_oku expected a value for key satirSayisi but "
            "the IPC call used a bytes payload");
  // Without JSON arguments nothing is read, whatever the payload.
  EXPECT_TRUE(oku("git_proje_listesi", std::string("\x01")));
  EXPECT_TRUE(oku("uzun_isler", Json{{"bilinmeyen", 1}}));
}

TEST_F(ArgumanOkuma, SecimliVeDegerler) {
  auto a = oku("ws_calistir", Json{{"baglanti", "DEV"}, {"ws", -4}, {"sql", "select 1"}, {"degiskenler", nullptr},
                                   {"maxSatir", nullptr}, {"fazla", true}});
  ASSERT_TRUE(a) << a.error();
  EXPECT_EQ(a->metin("baglanti"), "DEV");
  EXPECT_EQ(a->i64("ws"), -4);
  EXPECT_TRUE(a->json("degiskenler").is_null()) << "null is a JSON value";
  for (std::string_view k : {"maxSatir", "ilk", "tampon"}) EXPECT_FALSE(a->secimli_i64(k)) << k;
  EXPECT_FALSE(a->secimli_mantiksal("onayli"));

  auto l = oku("log_oku", Json{{"satirSayisi", 7}});
  ASSERT_TRUE(l);
  EXPECT_EQ(l->secimli_u64("satirSayisi"), 7u);
  auto j = oku("eklenti_cagri", Json{{"id", "x"}, {"metod", "m"}, {"params", nullptr}});
  ASSERT_TRUE(j);
  EXPECT_FALSE(j->secimli_json("params")) << "an optional JSON value given null is none";
}

// --- answering --------------------------------------------------------------------------------

struct Deneme {
  static inline std::atomic<int> bekleyen{0};
  static inline std::mutex m;
  static inline std::condition_variable cv;
  static inline bool yavas_birak = false;
};

Sonuc<std::string> hizli(ipc::KomutBaglami&) { return std::string("\"hizli\""); }
Sonuc<std::string> yavas(ipc::KomutBaglami&) {
  std::unique_lock k(Deneme::m);
  Deneme::cv.wait(k, [] { return Deneme::yavas_birak; });
  return std::string("\"yavas\"");
}
Sonuc<std::string> patlayan(ipc::KomutBaglami&) { throw std::runtime_error("a\"b\\c\n"); }
Sonuc<std::string> hatali(ipc::KomutBaglami&) { return hata("ORA-00942: table or view does not exist\x1f" "14"); }
Sonuc<std::string> degerli(ipc::KomutBaglami& b) { return std::to_string(b.arg.i64("ws") * 2); }

Sonuc<std::string> is_parcacigi(ipc::KomutBaglami& b) {
  return std::string(b.app.platform().ana_is_parcacigindami() ? "\"ana\"" : "\"havuz\"");
}

// Bodies bound to real names of the table, so the table decides mode and arguments.
constexpr ipc::GovdeBagi DENEME_GOVDELERI[] = {
    {"agac_ara", is_parcacigi},         // answered in the handler, but waits on the catalogue lock
    {"agac_objeler", is_parcacigi},     // sync, but waits on the catalogue lock
    {"baglanti_kaydet", is_parcacigi},  // sync, but may wait on the keyring
    {"baglanti_sil", is_parcacigi},     // sync, but may wait on the keyring
    {"db_ping", yavas},        // async, no arguments
    {"dba_ozet", patlayan},    // async, baglanti
    {"eklenti_baslat", is_parcacigi},  // sync in the table, but waits on a child process
    {"export_durum", is_parcacigi},    // sync
    {"git_auth_sifre_kaydet", is_parcacigi},  // sync, but may wait on the keyring
    {"git_proje_listesi", hatali},  // sync, no arguments
    {"uzun_isler", hizli},     // async, no arguments
    {"ws_kapat", degerli},     // async, baglanti and ws
};

class Yanitlama : public ::testing::Test {
 protected:
  Yanitlama() : app_(uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({}))) {
    Deneme::yavas_birak = false;
  }
  // Starts a call and gives a future of its answer.
  std::future<Yanit> baslat(std::string komut, Json arg = Json::object(), bool* bilindi = nullptr) {
    auto soz = std::make_shared<std::promise<Yanit>>();
    auto f = soz->get_future();
    auto sayac = std::make_shared<std::atomic<int>>(0);
    cerceve::Cagri c{komut, std::move(arg), "main", app_.uygulama(),
                     cerceve::Yanitlayici([soz, sayac](bool b, std::string g) {
                       if (++*sayac == 1) soz->set_value({b, Json::parse(g)});
                       else ADD_FAILURE() << "answered twice";
                     })};
    static const ipc::KomutKumesi deneme = uygulama_komutlari().yalniz(DENEME_GOVDELERI);
    const bool b = ipc::komut_isle(c, deneme);
    if (bilindi) *bilindi = b;
    return f;
  }
  static Yanit al(std::future<Yanit>& f) {
    if (f.wait_for(std::chrono::seconds(30)) != std::future_status::ready) return {false, "yanıt gelmedi"};
    return f.get();
  }
  BasliksizUygulama app_;
};

TEST_F(Yanitlama, BilinmeyenVeGovdesizKomutlar) {
  for (std::string ad : {"WS_KAPAT", "ws_kapat ", "", "yok_boyle", "ddl_al" /* in the table, no body */}) {
    bool bilindi = true;
    auto f = baslat(ad, Json::object(), &bilindi);
    EXPECT_FALSE(bilindi) << ad;
  }
}

TEST_F(Yanitlama, SonucHataVePanik) {
  auto f1 = baslat("ws_kapat", {{"baglanti", "DEV"}, {"ws", 21}});
  EXPECT_EQ(al(f1).govde, 42);
  auto f2 = baslat("git_proje_listesi");
  const Yanit h = al(f2);
  EXPECT_FALSE(h.basarili);
  EXPECT_EQ(h.govde, "ORA-00942: table or view does not exist\x1f" "14") << "an offset after U+001F passes unchanged";
  auto f3 = baslat("dba_ozet", {{"baglanti", "DEV"}});
  const Yanit p = al(f3);
  EXPECT_FALSE(p.basarili);
  const std::string metin = p.govde.get<std::string>();
  EXPECT_TRUE(metin.starts_with("task ")) << metin;
  EXPECT_TRUE(metin.ends_with(" panicked with message \"a\\\"b\\\\c\\n\"")) << metin;
  // The layer is unharmed.
  auto f4 = baslat("ws_kapat", {{"baglanti", "DEV"}, {"ws", 1}});
  EXPECT_EQ(al(f4).govde, 2);
  // An argument error of an async command is answered from its task, with the body not run.
  auto f5 = baslat("ws_kapat", {{"baglanti", "DEV"}});
  EXPECT_EQ(al(f5).govde, "invalid args `ws` for command `ws_kapat`: command ws_kapat missing required key ws");
}

TEST_F(Yanitlama, HizliCagriYavastanOnceYanitlanir) {
  auto yavas_f = baslat("db_ping");
  auto hizli_f = baslat("uzun_isler");
  EXPECT_EQ(al(hizli_f).govde, "hizli");
  EXPECT_EQ(yavas_f.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
  {
    std::lock_guard k(Deneme::m);
    Deneme::yavas_birak = true;
  }
  Deneme::cv.notify_all();
  EXPECT_EQ(al(yavas_f).govde, "yavas");
}

TEST_F(Yanitlama, IkiYuzEszamanliCagri) {
  constexpr int N = 200;
  std::vector<std::future<Yanit>> f;
  for (int i = 0; i < N; ++i) {
    if (i % 3 == 0) f.push_back(baslat("db_ping"));
    else f.push_back(baslat("ws_kapat", {{"baglanti", "DEV"}, {"ws", i}}));
  }
  {
    std::lock_guard k(Deneme::m);
    Deneme::yavas_birak = true;
  }
  Deneme::cv.notify_all();
  for (int i = 0; i < N; ++i) {
    const Yanit y = al(f[i]);
    ASSERT_TRUE(y.basarili) << i << " " << y.govde;
    if (i % 3 == 0) EXPECT_EQ(y.govde, "yavas");
    else EXPECT_EQ(y.govde, 2 * i);
  }
}

TEST_F(Yanitlama, DusurulenVeBaslatilamayanGorev) {
  app_.platform().isleri_dusur = true;
  auto f = baslat("uzun_isler");
  const Yanit d = al(f);
  EXPECT_FALSE(d.basarili);
  EXPECT_TRUE(d.govde.get<std::string>().starts_with("task "));
  EXPECT_TRUE(d.govde.get<std::string>().ends_with(" was cancelled")) << d.govde;
  app_.platform().isleri_dusur = false;
  app_.platform().is_parcacigi_baslatilamaz = true;
  auto g = baslat("uzun_isler");
  const Yanit b = al(g);
  EXPECT_FALSE(b.basarili);
  EXPECT_TRUE(b.govde.get<std::string>().starts_with("OS can't spawn worker thread: ")) << b.govde;
}

TEST_F(Yanitlama, BekleyenEszamanliGovdeHavuzdaCalisir) {
  const Json tanim{{"ad", "A"}, {"host", "h"}, {"port", 1}, {"servis", "s"}, {"kullanici", "U"}, {"tip", "test"}};
  struct Durum {
    std::string komut;
    Json arg;
    std::string nerede;
  };
  const std::vector<Durum> durumlar{
      {"export_durum", Json::object(), "ana"},
      {"agac_ara", {{"aranan", "ab"}}, "havuz"},
      {"agac_objeler", {{"owner", "HR"}, {"tip", "TABLE"}, {"offset", 0}, {"limit", 200}}, "havuz"},
      // Waits on a child process or the credential store: the contract is kept, the pool runs it.
      {"eklenti_baslat", {{"id", "x"}}, "havuz"},
      {"baglanti_kaydet", {{"tanim", tanim}}, "havuz"},
      {"baglanti_sil", {{"ad", "A"}}, "havuz"},
      {"git_auth_sifre_kaydet", {{"projeAd", "p"}, {"sifre", "s"}}, "havuz"},
  };
  for (const auto& d : durumlar) {
    auto f = baslat(d.komut, d.arg);
    EXPECT_EQ(al(f).govde, d.nerede) << d.komut;
  }
}

TEST_F(Yanitlama, IzlemeLisansi) {
  auto& iz = app_.uygulama().durum<izleme::IzlemeDurum>();
  for (bool acik : {true, false}) {
    const Yanit y = app_.cagir("main", "izleme_lisans", {{"acik", acik}});
    EXPECT_EQ(y.govde, acik);
    EXPECT_EQ(iz.lisans.load(), acik);
  }
}

TEST(DegerJsonMetni, Sikisik) {
  EXPECT_EQ(*ipc::deger_json_metni(Json{{"b", Json::array({1, 2})}, {"a", nullptr}}), "{\"a\":null,\"b\":[1,2]}");
  EXPECT_EQ(*ipc::deger_json_metni(Json::object()), "{}");
}

}  // namespace
}  // namespace tessaravondel_test
