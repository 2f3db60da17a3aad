// The plug-in store against a loopback store: the catalogue reader and fetch, the download job's
// checks of digest and signature, setup on the checked bytes, and the commands.
#include "eklentiler/magaza.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <fstream>

#include <fmt/format.h>

#include "cekirdek/mesajlar.hpp"
#include "cekirdek/taban64.hpp"
#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "destek/http_sunucusu.hpp"
#include "destek/minisign_anahtari.hpp"
#include "destek/miras_isareti.hpp"
#include "eklentiler/gecici_klasor.hpp"
#include "eklentiler/metinler.hpp"
#include "kabuk/magaza_ayarlari.hpp"
#include "kabuk/yapilandirma.hpp"
#include "uygulama/calistir.hpp"

namespace {

namespace fs = std::filesystem;
using namespace tessaravondel_lib;
using namespace tessaravondel_lib::eklentiler;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using tsvdl_test::AnahtarCifti;
using tsvdl_test::GeciciKlasor;
using tsvdl_test::HttpSunucusu;

constexpr std::string_view ERISIM = "0123456789abcdef0123456789abcdef";

std::string sha256_hex(std::string_view v) {
  unsigned char o[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(o, reinterpret_cast<const unsigned char*>(v.data()), v.size());
  std::string s;
  for (unsigned char c : o) s += fmt::format("{:02x}", c);
  return s;
}

std::string oku(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// --- the catalogue reader -----------------------------------------------------------------------

const std::string TAM =
    R"({"id":"a","ad":"A","surum":"1","aciklama":"d","indirme_url":"https://x/a","dosya_adi":"a.sh",)"
    R"("boyut_mb":12,"platform":["linux"],"sha256":"ab","aciklama_tr":"t","yayinci":"Y"})";

TEST(KatalogOkuyucu, GecerliBicimler) {
  struct Durum {
    const char* ad;
    std::string govde;
    std::string yazilan;  // the UI's list
  };
  const Durum durumlar[] = {
      {"empty array", " [ ] ", "[]"},
      {"all members, 12 written as 12.0", "[" + TAM + "]",
       R"([{"id":"a","ad":"A","surum":"1","aciklama":"d","indirme_url":"https://x/a","dosya_adi":"a.sh",)"
       R"("boyut_mb":12.0,"platform":["linux"],"sha256":"ab","aciklama_tr":"t","yayinci":"Y"}])"},
      {"only the required ones, an unknown member skipped",
       R"([{"id":"a","ad":"A","surum":"1","indirme_url":"u","dosya_adi":"f","yeni":{"x":[1,2]}}])",
       R"([{"id":"a","ad":"A","surum":"1","aciklama":"","indirme_url":"u","dosya_adi":"f","boyut_mb":null,)"
       R"("platform":[],"sha256":null,"aciklama_tr":null,"yayinci":null}])"},
      {"null where none is accepted",
       R"([{"id":"a","ad":"A","surum":"1","indirme_url":"u","dosya_adi":"f","boyut_mb":null,"sha256":null,"aciklama_tr":null,"yayinci":null}])",
       R"([{"id":"a","ad":"A","surum":"1","aciklama":"","indirme_url":"u","dosya_adi":"f","boyut_mb":null,)"
       R"("platform":[],"sha256":null,"aciklama_tr":null,"yayinci":null}])"},
      {"array form of six values", R"([["a","A","1","d","u","f"]])",
       R"([{"id":"a","ad":"A","surum":"1","aciklama":"d","indirme_url":"u","dosya_adi":"f","boyut_mb":null,)"
       R"("platform":[],"sha256":null,"aciklama_tr":null,"yayinci":null}])"},
      {"two entries with one id both kept",
       R"([{"id":"a","ad":"1","surum":"1","indirme_url":"u","dosya_adi":"f"},{"id":"a","ad":"2","surum":"1","indirme_url":"u","dosya_adi":"f","boyut_mb":-0.5}])",
       R"([{"id":"a","ad":"1","surum":"1","aciklama":"","indirme_url":"u","dosya_adi":"f","boyut_mb":null,"platform":[],"sha256":null,"aciklama_tr":null,"yayinci":null},)"
       R"({"id":"a","ad":"2","surum":"1","aciklama":"","indirme_url":"u","dosya_adi":"f","boyut_mb":-0.5,"platform":[],"sha256":null,"aciklama_tr":null,"yayinci":null}])"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    auto l = katalog_oku(d.govde);
    ASSERT_TRUE(l) << l.error();
    EXPECT_EQ(katalog_yaz(*l), d.yazilan);
    // What the UI gets reads back to the same list.
    auto geri = katalog_oku(katalog_yaz(*l));
    ASSERT_TRUE(geri);
    EXPECT_EQ(katalog_yaz(*geri), d.yazilan);
  }
  KatalogGirdisi sonsuz;
  sonsuz.id = "i";
  sonsuz.boyut_mb = std::numeric_limits<double>::infinity();
  EXPECT_THAT(katalog_yaz({sonsuz}), HasSubstr(R"("boyut_mb":null)"));
}

TEST(KatalogOkuyucu, BozukKatalogTumdenReddedilir) {
  const std::string gerekli = R"("id":"a","ad":"A","surum":"1","indirme_url":"u","dosya_adi":"f")";
  const std::pair<const char*, std::string> durumlar[] = {
      {"empty text", ""},
      {"not an array", "{" + gerekli + "}"},
      {"no indirme_url in the second entry", "[{" + gerekli + R"(},{"id":"b","ad":"B","surum":"1","dosya_adi":"f"}])"},
      {"size as a string", "[{" + gerekli + R"(,"boyut_mb":"12"}])"},
      {"aciklama null", "[{" + gerekli + R"(,"aciklama":null}])"},
      {"platform null", "[{" + gerekli + R"(,"platform":null}])"},
      {"id null", R"([{"id":null,"ad":"A","surum":"1","indirme_url":"u","dosya_adi":"f"}])"},
      {"a member twice with the same value", "[{" + gerekli + R"(,"ad":"A"}])"},
      {"text after the array", "[{" + gerekli + "}] x"},
      {"trailing comma", "[{" + gerekli + "},]"},
      {"array form of five values", R"([["a","A","1","d","u"]])"},
      {"array form of twelve values", R"([["a","A","1","d","u","f",1,[],null,null,null,1]])"},
      {"an element that is a string", R"(["a"])"},
      {"not UTF-8", "[{\"id\":\"\xff\",\"ad\":\"A\",\"surum\":\"1\",\"indirme_url\":\"u\",\"dosya_adi\":\"f\"}]"},
      {"deeply nested unknown member", "[{" + gerekli + ",\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}]"},
  };
  for (const auto& [ad, govde] : durumlar) {
    SCOPED_TRACE(ad);
    EXPECT_FALSE(katalog_oku(govde));
  }
}

TEST(KatalogOzeti, BuyukHarfVeBosluklarTutar) {
  const std::string h = sha256_hex("x");
  std::string buyuk = h;
  for (auto& c : buyuk) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(std::holds_alternative<Tuttu>(ozet_karsilastir(h, "  " + buyuk + "\t\n")));
  EXPECT_TRUE(std::holds_alternative<Tuttu>(ozet_karsilastir(h, "\xC2\xA0" + h + "\xE3\x80\x80")));
  for (std::optional<std::string> bos : {std::optional<std::string>{}, std::optional<std::string>{""},
                                          std::optional<std::string>{" \t "}}) {
    EXPECT_TRUE(std::holds_alternative<Yok>(ozet_karsilastir(h, bos)));
  }
  auto t = ozet_karsilastir(h, h + "0");
  ASSERT_TRUE(std::holds_alternative<Tutmadi>(t));
  EXPECT_EQ(std::get<Tutmadi>(t).beklenen, h + "0");
}

// --- the loopback store -------------------------------------------------------------------------

// The events of the download jobs, by channel.
struct Olaylar {
  std::mutex kilit;
  std::condition_variable cv;
  std::vector<std::pair<std::string, Json>> liste;

  OlayYayici yayici() {
    return [this](std::string_view ad, const Json& yuk) {
      std::lock_guard k(kilit);
      liste.emplace_back(std::string(ad), yuk);
      cv.notify_all();
    };
  }
  // The job's last event: one that ends it.
  Json son(const std::string& kanal) {
    std::unique_lock k(kilit);
    Json bulunan;
    const bool geldi = cv.wait_for(k, std::chrono::seconds(30), [&] {
      for (const auto& [ad, yuk] : liste)
        if (ad == kanal && yuk["ev"] != "indirme-ilerleme") return bulunan = yuk, true;
      return false;
    });
    EXPECT_TRUE(geldi) << "no end event on " << kanal;
    return bulunan;
  }
};

class Magaza : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sunucu_ = new HttpSunucusu();
    anahtar_ = new AnahtarCifti(AnahtarCifti::yap(3));
  }
  static void TearDownTestSuite() {
    delete sunucu_;
    delete anahtar_;
  }
  void SetUp() override {
    s().sifirla();
    DIL_TURKCE.store(false);
  }
  void TearDown() override { DIL_TURKCE.store(eski_dil_); }
  static HttpSunucusu& s() { return *sunucu_; }
  static const AnahtarCifti& anahtar() { return *anahtar_; }

  MagazaAyarlari ayarlar() const {
    return {s().adres("/magaza/"), std::string(ERISIM), anahtar().genel_anahtar()};
  }
  MagazaIsi is() {
    MagazaIsi i;
    i.ayarlar = ayarlar();
    i.yay = olaylar_.yayici();
    i.katalog.yanit_basi_suresi_ms = 2000;
    return i;
  }
  fs::path dizin() const { return k_.kok() / "magaza-indirmeler"; }

  // The catalogue the store serves now.
  void katalog(const Json& liste) const {
    s().ayarla("/magaza/api/eklentiler/katalog.json", Json::array({{{"metin", liste.dump()}}}));
  }
  // An entry whose file is served at /dosya/<ad> with these bytes, signed by `imzalayan`.
  Json girdi(const std::string& id, const std::string& ad, const std::string& icerik,
             std::optional<std::string> sha, const AnahtarCifti* imzalayan) const {
    s().ayarla("/dosya/" + ad, Json::array({{{"metin", icerik}}}));
    if (imzalayan) s().ayarla("/dosya/" + ad + ".minisig", Json::array({{{"metin", imzalayan->imzala(icerik)}}}));
    else s().ayarla("/dosya/" + ad + ".minisig", Json::array({{{"durum", 404}}}));
    Json g = {{"id", id}, {"ad", "Ad " + id}, {"surum", "1.0"}, {"indirme_url", s().adres("/dosya/" + ad)},
              {"dosya_adi", ad}};
    g["sha256"] = sha ? Json(*sha) : Json(nullptr);
    return g;
  }
  Json indir(const std::string& id) {
    std::filesystem::create_directories(dizin());
    magaza_indirici(is(), id, magaza_olay_adi(id), dizin());
    return olaylar_.son(magaza_olay_adi(id));
  }

  // A setup script that writes one line into a FIFO the test reads: proof that it ran.
  struct Kanit {
    fs::path fifo;
    explicit Kanit(const fs::path& kok) : fifo(kok / "kanit.fifo") {
      if (::mkfifo(fifo.c_str(), 0600) != 0) std::abort();
    }
    std::string betik(std::string_view ek = "") const {
      return fmt::format("#!/bin/sh\n{}printf 'kuruldu %s\\n' \"$#\" > '{}'\n", ek, fifo.string());
    }
    // What the script wrote, or empty when nothing wrote within the limit. Until a writer opens
    // the FIFO, poll waits (a FIFO reports its writers' end only after one has come).
    std::string oku(int sinir_ms = 20000) const {
      const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      std::string s;
      pollfd p{fd, POLLIN, 0};
      while (::poll(&p, 1, sinir_ms) > 0) {
        char t[256];
        const ssize_t n = ::read(fd, t, sizeof t);
        if (n <= 0) break;  // the writer is gone
        s.append(t, static_cast<std::size_t>(n));
        if (s.ends_with('\n')) break;
      }
      ::close(fd);
      return s;
    }
  };

  const bool eski_dil_ = DIL_TURKCE.load();
  GeciciKlasor k_;
  Olaylar olaylar_;
  static inline HttpSunucusu* sunucu_ = nullptr;
  static inline AnahtarCifti* anahtar_ = nullptr;
};

TEST_F(Magaza, KatalogBasligiVeHatalari) {
  katalog(Json::array({girdi("Bir", "bir.sh", "x", std::nullopt, nullptr)}));
  auto adres = katalog_adresi(ayarlar());
  ASSERT_TRUE(adres);
  EXPECT_EQ(*adres, s().adres("/magaza/api/eklentiler/katalog.json"));
  auto l = katalog_getir(*adres, magaza_istek_basligi(ayarlar()));
  ASSERT_TRUE(l) << l.error();
  ASSERT_EQ(l->size(), 1u);
  const auto k = s().kayitlar("/magaza/api/eklentiler/katalog.json");
  ASSERT_EQ(k.size(), 1u);
  EXPECT_EQ(k[0]["basliklar"]["x-tessaravondel-magaza"], ERISIM);

  auto bul = katalog_girdisi_bul(ayarlar(), "bir");
  ASSERT_FALSE(bul);
  EXPECT_EQ(bul.error(), "Not in the store catalogue: bir");

  // Texts of the message table in the UI's language, without the program's internal names.
  EXPECT_EQ(katalog_adresi({}).error(), "No store is set up for this installation");
  DIL_TURKCE.store(true);
  EXPECT_EQ(katalog_adresi({}).error(), "Bu kurulumda mağaza ayarlanmamış");
  DIL_TURKCE.store(false);

  s().ayarla("/magaza/api/eklentiler/katalog.json", Json::array({{{"durum", 404}}}));
  EXPECT_EQ(katalog_getir(*adres, {}).error(), "The store refused the catalogue request: HTTP 404");

  for (const char* govde : {"[{\"id\":1}]", "<html>not json</html>", "{\"eklentiler\": []}"}) {
    s().ayarla("/magaza/api/eklentiler/katalog.json", Json::array({{{"metin", govde}}}));
    EXPECT_EQ(katalog_getir(*adres, {}).error(), "The store's answer is not a valid catalogue") << govde;
  }

  KatalogSinirlari kisa{.yanit_basi_suresi_ms = 300, .govde_suresi_ms = 300};
  s().ayarla("/magaza/api/eklentiler/katalog.json", Json::array({{{"bekle", true}}}));
  EXPECT_THAT(katalog_getir(*adres, {}, kisa).error(), StartsWith("Could not fetch the store catalogue: "));
  // The head came, the body stalls: the reading limit.
  s().ayarla("/magaza/api/eklentiler/katalog.json", Json::array({{{"boyut", 100000}, {"damla", {{"bayt", 10}, {"ms", 2000}}}}}));
  EXPECT_EQ(katalog_getir(*adres, {}, kisa).error(), "The store's answer is not a valid catalogue");
}

TEST_F(Magaza, IlkGirdiBulunur) {
  Json a = girdi("x", "a.sh", "a", std::nullopt, nullptr);
  Json b = girdi("x", "b.sh", "b", std::nullopt, nullptr);
  katalog(Json::array({a, b}));
  auto g = katalog_girdisi_bul(ayarlar(), "x");
  ASSERT_TRUE(g) << g.error();
  EXPECT_EQ(g->dosya_adi, "a.sh");
}

TEST_F(Magaza, DogrulananIndirmeVeKurulum) {
  Kanit kanit(k_.kok());
  const std::string betik = kanit.betik();
  std::string sha = sha256_hex(betik);
  for (auto& c : sha) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  katalog(Json::array({girdi("kur", "kurulum.sh", betik, "  " + sha + " ", &anahtar())}));

  const Json son = indir("kur");
  ASSERT_EQ(son["ev"], "indirme-dogrulandi") << son.dump();
  EXPECT_EQ(son["dosya"], (dizin() / "kurulum.sh").string());
  EXPECT_EQ(son["sha256"], sha256_hex(betik));
  EXPECT_EQ(son["imza"], "minisign: valid · 0A09080706050403 · timestamp:1766221200\tfile:paket.tar.gz");
  EXPECT_EQ(oku(dizin() / "kurulum.sh"), betik);
  // The store header went with the file and its signature.
  for (const char* yol : {"/dosya/kurulum.sh", "/dosya/kurulum.sh.minisig"}) {
    const auto k = s().kayitlar(yol);
    ASSERT_FALSE(k.empty()) << yol;
    EXPECT_EQ(k[0]["basliklar"]["x-tessaravondel-magaza"], ERISIM) << yol;
  }

  std::vector<std::chrono::milliseconds> beklemeler;
  auto r = magaza_kur(is(), "kur", dizin(), [&](auto ms) { beklemeler.push_back(ms); });
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(kanit.oku(), "kuruldu 0\n");  // started, with no arguments
  EXPECT_TRUE(beklemeler.empty());
}

TEST_F(Magaza, OzetsizIndirmeDogrulanamazVeKurulmaz) {
  katalog(Json::array({girdi("bos", "bos.sh", "#!/bin/sh\n", "   ", &anahtar()),
                       girdi("yok", "yok.sh", "#!/bin/sh\n", std::nullopt, &anahtar())}));
  for (const char* id : {"bos", "yok"}) {
    SCOPED_TRACE(id);
    const Json son = indir(id);
    EXPECT_EQ(son["ev"], "indirme-dogrulanamadi") << son.dump();
    EXPECT_FALSE(son.contains("imza"));
    EXPECT_EQ(son["sha256"], sha256_hex("#!/bin/sh\n"));
    auto r = magaza_kur(is(), id, dizin(), {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), ceviri("magaza.ozet-yok", false));
    EXPECT_TRUE(fs::exists(dizin() / (std::string(id) + ".sh")));
  }
}

TEST_F(Magaza, YanlisOzetVeYanlisImzaDosyayiSiler) {
  const std::string veri = "#!/bin/sh\nexit 0\n";
  const std::string yanlis(64, 'a');
  const AnahtarCifti baska = AnahtarCifti::yap(9);
  katalog(Json::array({girdi("oz", "oz.sh", veri, yanlis, &anahtar()),
                       girdi("im", "im.sh", veri, sha256_hex(veri), &baska)}));

  Json son = indir("oz");
  EXPECT_EQ(son["ev"], "indirme-hata");
  EXPECT_EQ(son["error"], ceviri_bicimle("magaza.ozet-tutmuyor", {yanlis, sha256_hex(veri)}));
  EXPECT_FALSE(fs::exists(dizin() / "oz.sh"));

  son = indir("im");
  EXPECT_EQ(son["ev"], "indirme-hata");
  EXPECT_THAT(son["error"].get<std::string>(), StartsWith("The downloaded file's minisign signature does not verify"));
  EXPECT_THAT(son["error"].get<std::string>(), HasSubstr("signed with another key"));
  EXPECT_FALSE(fs::exists(dizin() / "im.sh"));
}

TEST_F(Magaza, ImzaDosyasiYokDogrulanamaz) {
  const std::string veri = "#!/bin/sh\n";
  katalog(Json::array({girdi("n", "n.sh", veri, sha256_hex(veri), nullptr)}));
  const Json son = indir("n");
  EXPECT_EQ(son["ev"], "indirme-dogrulanamadi") << son.dump();
  EXPECT_EQ(son["imza"], "Could not fetch the signature file: HTTP 404");
  auto r = magaza_kur(is(), "n", dizin(), {});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), ceviri_bicimle("magaza.imza-yok", {TamMetin{"Could not fetch the signature file: HTTP 404"}}));

  // Without a store key nothing can be verified either.
  MagazaIsi anahtarsiz = is();
  anahtarsiz.ayarlar.genel_anahtar.clear();
  magaza_indirici(anahtarsiz, "n", "k2", dizin());
  const Json ikinci = olaylar_.son("k2");
  EXPECT_EQ(ikinci["ev"], "indirme-dogrulanamadi");
  EXPECT_EQ(ikinci["imza"], "No store signing key is set up for this installation");
}

TEST_F(Magaza, GecersizDosyaAdlariHepReddedilir) {
  for (const char* ad : {"..\\evil.exe", "a/b.exe", ""}) {
    SCOPED_TRACE(ad);
    s().sifirla();
    Json g = {{"id", "e"}, {"ad", "E"}, {"surum", "1"}, {"indirme_url", s().adres("/dosya/e")}, {"dosya_adi", ad}};
    katalog(Json::array({g}));
    const Json son = indir("e");
    EXPECT_EQ(son["ev"], "indirme-hata");
    EXPECT_EQ(son["error"], ceviri_bicimle("eklenti.gecersiz-kimlik", {}));
    EXPECT_EQ(magaza_kur(is(), "e", dizin(), {}).error(), ceviri_bicimle("eklenti.gecersiz-kimlik", {}));
    EXPECT_TRUE(s().kayitlar("/dosya/e").empty()) << "nothing is downloaded";
  }
}

TEST_F(Magaza, IndirmedenKurulumDosyaYolunuVeSistemMetniniVerir) {
  katalog(Json::array({girdi("k", "k.sh", "#!/bin/sh\n", sha256_hex("#!/bin/sh\n"), &anahtar())}));
  fs::create_directories(dizin());
  auto r = magaza_kur(is(), "k", dizin(), {});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), (dizin() / "k.sh").string() + ": No such file or directory (os error 2)");
}

TEST_F(Magaza, IndirmedenSonraDegisenDosyaBaslatilmaz) {
  Kanit kanit(k_.kok());
  const std::string betik = kanit.betik();
  katalog(Json::array({girdi("d", "d.sh", betik, sha256_hex(betik), &anahtar())}));
  ASSERT_EQ(indir("d")["ev"], "indirme-dogrulandi");
  const std::string degisen = kanit.betik("echo eklenen\n");
  std::ofstream(dizin() / "d.sh", std::ios::binary) << degisen;
  auto r = magaza_kur(is(), "d", dizin(), {});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), ceviri_bicimle("magaza.ozet-tutmuyor", {sha256_hex(betik), sha256_hex(degisen)}));
  EXPECT_FALSE(fs::exists(dizin() / "d.sh"));
}

TEST_F(Magaza, KurulumBulunamayincaBeklerVeYenidenDener) {
  // The script's interpreter appears only after the second wait.
  Kanit kanit(k_.kok());
  const fs::path yorumlayici = k_.kok() / "yorumlayici";
  const std::string betik = fmt::format("#!{}\nprintf 'kuruldu\\n' > '{}'\n", yorumlayici.string(), kanit.fifo.string());
  GeciciKlasor::yaz(k_.kok() / "kur.sh", betik);
  auto d = dosyayi_al(k_.kok() / "kur.sh");
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(d->ozet(), sha256_hex(betik));

  std::vector<long> beklemeler;
  auto r = kurulum_baslat(*d, [&](std::chrono::milliseconds ms) {
    beklemeler.push_back(ms.count());
    if (beklemeler.size() == 2) fs::create_symlink("/bin/sh", yorumlayici);
  });
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(beklemeler, (std::vector<long>{300, 600}));
  EXPECT_EQ(kanit.oku(), "kuruldu\n");

  // Never found: six tries, 300 … 1,500 ms between them, and the system's text.
  fs::remove(yorumlayici);
  beklemeler.clear();
  r = kurulum_baslat(*d, [&](std::chrono::milliseconds ms) { beklemeler.push_back(ms.count()); });
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "The setup program could not be started: No such file or directory (os error 2)");
  EXPECT_EQ(beklemeler, (std::vector<long>{300, 600, 900, 1200, 1500}));
}

// The installer has only its three streams of the program's descriptors: it writes the count of
// its own that lead to a file the program holds open.
TEST_F(Magaza, KurulumProgramTanimlayicilariniAlmaz) {
  tessaravondel_test::MirasIsareti isaret;
  ASSERT_EQ(isaret.kendi_gordugu(), isaret.yol().string());
  Kanit kanit(k_.kok());
  GeciciKlasor::yaz(k_.kok() / "kur.sh", "#!/bin/sh\n" + isaret.sayan_kabuk() + "printf 'isaret %s\\n' \"$n\" > '" +
                                          kanit.fifo.string() + "'\n");
  auto d = dosyayi_al(k_.kok() / "kur.sh");
  ASSERT_TRUE(d) << d.error();
  auto r = kurulum_baslat(*d, [](std::chrono::milliseconds) {});
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(kanit.oku(), "isaret 0\n");
}

TEST_F(Magaza, DenetlenenKopyaDegismez) {
  GeciciKlasor::yaz(k_.kok() / "f", "ilk");
  auto d = dosyayi_al(k_.kok() / "f");
  ASSERT_TRUE(d) << d.error();
  GeciciKlasor::yaz(k_.kok() / "f", "sonradan yazılan");
  EXPECT_EQ(oku(d->kopya_yolu()), "ilk");
  EXPECT_LT(::write(d->fd(), "x", 1), 0);  // sealed
}

// Another port of this machine is another origin. The catalogue counts only from the store's
// own origin, and the store's access value never reaches another: not through a redirect of the
// catalogue, of a file or of its signature, nor to a file an entry names on another host.
TEST_F(Magaza, MagazaBasligiBaskaKokeneGitmez) {
  HttpSunucusu baska;
  baska.ayarla("/katalog", Json::array({{{"metin", Json::array({girdi("sahte", "s.sh", "x", std::nullopt, nullptr)}).dump()}}}));
  s().ayarla("/magaza/api/eklentiler/katalog.json", Json::array({{{"yonlendir", baska.adres("/katalog")}}}));
  auto l = katalog_getir(*katalog_adresi(ayarlar()), magaza_istek_basligi(ayarlar()));
  ASSERT_FALSE(l);
  EXPECT_EQ(l.error(), "The store catalogue did not come from the store's own address; it was redirected to " + baska.adres("/katalog"));
  EXPECT_TRUE(baska.kayitlar("/katalog").empty());

  const std::string veri = "#!/bin/sh\n";
  baska.ayarla("/dosya/d.sh", Json::array({{{"metin", veri}}}));
  baska.ayarla("/dosya/d.sh.minisig", Json::array({{{"metin", anahtar().imzala(veri)}}}));
  baska.ayarla("/dosya/y.sh", Json::array({{{"metin", veri}}}));
  baska.ayarla("/dosya/y.sh.minisig", Json::array({{{"metin", anahtar().imzala(veri)}}}));
  s().ayarla("/dosya/y.sh", Json::array({{{"yonlendir", baska.adres("/dosya/y.sh")}}}));
  s().ayarla("/dosya/y.sh.minisig", Json::array({{{"yonlendir", baska.adres("/dosya/y.sh.minisig")}}}));
  katalog(Json::array({{{"id", "d"}, {"ad", "D"}, {"surum", "1"}, {"indirme_url", baska.adres("/dosya/d.sh")}, {"dosya_adi", "d.sh"}, {"sha256", sha256_hex(veri)}},
                       {{"id", "y"}, {"ad", "Y"}, {"surum", "1"}, {"indirme_url", s().adres("/dosya/y.sh")}, {"dosya_adi", "y.sh"}, {"sha256", sha256_hex(veri)}}}));
  for (const char* id : {"d", "y"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(indir(id)["ev"], "indirme-dogrulandi");
  }
  EXPECT_EQ(s().kayitlar("/dosya/y.sh")[0]["basliklar"]["x-tessaravondel-magaza"], ERISIM) << "the store's own address has it";
  for (const char* yol : {"/dosya/d.sh", "/dosya/d.sh.minisig", "/dosya/y.sh", "/dosya/y.sh.minisig"}) {
    const Json k = baska.kayitlar(yol);
    ASSERT_FALSE(k.empty()) << yol;
    for (const auto& istek : k) EXPECT_FALSE(istek["basliklar"].contains("x-tessaravondel-magaza")) << yol;
  }
}

TEST(MagazaBoyutSiniri, KatalogBoyutuPayiVeTavan) {
  struct Durum {
    std::optional<double> boyut_mb;
    std::uint64_t sinir;
  } durumlar[] = {
      {1.0, 2202010},  // 1 MiB, 10 % and 1 MiB more
      {0.0, 1048576},
      {0.4, 1509951},  // 419431 bytes, 41944 and 1 MiB more
      {100.0, 116391936},
      {std::nullopt, MAGAZA_DOSYA_SINIRI},
      {-0.5, MAGAZA_DOSYA_SINIRI},
      {std::numeric_limits<double>::infinity(), MAGAZA_DOSYA_SINIRI},
      {std::numeric_limits<double>::quiet_NaN(), MAGAZA_DOSYA_SINIRI},
      {5000.0, MAGAZA_DOSYA_SINIRI},
  };
  for (const auto& d : durumlar) {
    KatalogGirdisi g;
    g.boyut_mb = d.boyut_mb;
    EXPECT_EQ(magaza_boyut_siniri(g), d.sinir) << (d.boyut_mb ? *d.boyut_mb : -1);
  }
}

// An entry that says 1 MB and serves 8 MB is stopped at its bound, whether the server states the
// length or not, and nothing of it is left in the downloads folder.
TEST_F(Magaza, KatalogBoyutunuAsanIndirmeDurur) {
  const std::uint64_t sinir = 2202010;
  for (const bool uzunluksuz : {false, true}) {
    SCOPED_TRACE(uzunluksuz ? "no stated length" : "a stated length");
    s().sifirla();
    s().ayarla("/dosya/b.sh", Json::array({{{"boyut", 8 << 20}, {"uzunluksuz", uzunluksuz}}}));
    katalog(Json::array({{{"id", "b"}, {"ad", "B"}, {"surum", "1"}, {"indirme_url", s().adres("/dosya/b.sh")}, {"dosya_adi", "b.sh"},
                          {"boyut_mb", 1}, {"sha256", std::string(64, 'a')}}}));
    const Json son = indir("b");
    EXPECT_EQ(son["ev"], "indirme-hata");
    EXPECT_EQ(son["error"], ceviri_bicimle("indirme.cok-buyuk", {TamMetin{std::to_string(sinir)}}));
    std::lock_guard k(olaylar_.kilit);
    for (const auto& [ad, e] : olaylar_.liste)
      if (e["ev"] == "indirme-ilerleme") {
        EXPECT_LE(e["alinan"].get<std::uint64_t>(), sinir);
      }
    olaylar_.liste.clear();
    EXPECT_TRUE(fs::is_empty(dizin())) << "nothing of it is kept";
  }
}

// A download that ended incomplete is never set up, even when its bytes hash and verify as the
// catalogue says; what a failed download leaves that cannot be resumed is removed.
TEST_F(Magaza, EksikIndirmeKurulmazArtiklarSilinir) {
  const std::string parca = "#!/bin/sh\nexit 0\n";
  const std::string tam = parca + "# the rest the server never sent\n";
  s().ayarla("/dosya/e.sh", Json::array({{{"metin", tam}, {"kes", parca.size()}}}));
  s().ayarla("/dosya/e.sh.minisig", Json::array({{{"metin", anahtar().imzala(parca)}}}));
  s().ayarla("/dosya/u.sh", Json::array({{{"metin", parca}, {"uzunluksuz", true}}}));
  s().ayarla("/dosya/u.sh.minisig", Json::array({{{"metin", anahtar().imzala(parca)}}}));
  katalog(Json::array({{{"id", "e"}, {"ad", "E"}, {"surum", "1"}, {"indirme_url", s().adres("/dosya/e.sh")}, {"dosya_adi", "e.sh"}, {"sha256", sha256_hex(parca)}},
                       {{"id", "u"}, {"ad", "U"}, {"surum", "1"}, {"indirme_url", s().adres("/dosya/u.sh")}, {"dosya_adi", "u.sh"}, {"sha256", sha256_hex(parca)}}}));
  Json son = indir("e");
  ASSERT_EQ(son["ev"], "indirme-hata") << son.dump();
  EXPECT_EQ(son["error"], fmt::format("The download is incomplete: {}/{} bytes (the connection broke off; it can be resumed)", parca.size(), tam.size()));
  ASSERT_EQ(oku(dizin() / "e.sh"), parca) << "kept, to be resumed";
  auto r = magaza_kur(is(), "e", dizin(), {});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "This file's download did not complete and verify; download it again first");

  son = indir("u");
  ASSERT_EQ(son["ev"], "indirme-hata") << son.dump();
  EXPECT_EQ(son["error"], ceviri_bicimle("indirme.boyut-yok", {}));
  EXPECT_FALSE(fs::exists(dizin() / "u.sh")) << "of no known size: nothing to resume";
  EXPECT_FALSE(fs::exists(indirme_durum_yolu(dizin() / "u.sh")));
}

// --- the commands ----------------------------------------------------------------------------

// The program's settings come from the environment, as a private store gives them.
class MagazaKomutlari : public Magaza {
 protected:
  MagazaKomutlari() {
    const auto a = ayarlar();
    ::setenv("TSVDL_MAGAZA_SUNUCUSU", a.sunucu.c_str(), 1);
    ::setenv("TSVDL_MAGAZA_ERISIM", a.erisim.c_str(), 1);
    ::setenv("TSVDL_MAGAZA_ANAHTARI", a.genel_anahtar.c_str(), 1);
  }
  ~MagazaKomutlari() override {
    for (const char* ad : {"TSVDL_MAGAZA_SUNUCUSU", "TSVDL_MAGAZA_ERISIM", "TSVDL_MAGAZA_ANAHTARI"}) ::unsetenv(ad);
  }
  tessaravondel_test::GeciciEv ev_;
  tessaravondel_test::BasliksizUygulama app_{uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({}))};
};

TEST_F(MagazaKomutlari, AyarlarUcuBirlikteDegistirir) {
  EXPECT_EQ(magaza_ayarlari().sunucu, ayarlar().sunucu);
  ::unsetenv("TSVDL_MAGAZA_ANAHTARI");
  EXPECT_EQ(magaza_ayarlari().sunucu, "") << "one missing: the build's settings, which name no store";
  auto y = app_.cagir("main", "magaza_katalog_getir");
  EXPECT_FALSE(y.basarili);
  EXPECT_EQ(y.govde, "No store is set up for this installation");
}

TEST_F(MagazaKomutlari, KatalogVeKlasordeGoster) {
  katalog(Json::array({girdi("g", "g.sh", "x", std::nullopt, nullptr)}));
  auto y = app_.cagir("main", "magaza_katalog_getir");
  ASSERT_TRUE(y.basarili) << y.govde.dump();
  ASSERT_EQ(y.govde.size(), 1u);
  EXPECT_EQ(y.govde[0]["dosya_adi"], "g.sh");

  // Never downloaded: the file manager is still asked to show it.
  y = app_.cagir("main", "magaza_klasorde_goster", {{"id", "g"}});
  ASSERT_TRUE(y.basarili) << y.govde.dump();
  EXPECT_TRUE(y.govde.is_null());
  const fs::path beklenen = ev_.yeni_veri() / "magaza-indirmeler" / "g.sh";
  EXPECT_EQ(app_.platform().gosterilenler(), std::vector<fs::path>{beklenen});

  katalog(Json::array({{{"id", "g"}, {"ad", "G"}, {"surum", "1"}, {"indirme_url", "u"}, {"dosya_adi", "../g"}}}));
  y = app_.cagir("main", "magaza_klasorde_goster", {{"id", "g"}});
  EXPECT_FALSE(y.basarili);
  EXPECT_EQ(y.govde, ceviri_bicimle("eklenti.gecersiz-kimlik", {}));
  EXPECT_EQ(app_.platform().gosterilenler().size(), 1u);
}

}  // namespace
