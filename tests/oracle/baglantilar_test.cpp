// Saved connections: the file, its validation and the passwords that go with each name, against
// the real Secret Service of the test session.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include "cekirdek/mesajlar.hpp"
#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "destek/test_anahtarligi.hpp"
#include "uygulama/calistir.hpp"
#include "cerceve/varliklar.hpp"
#include "kabuk/yapilandirma.hpp"
#include "oracle/baglantilar.hpp"
#include "oracle/oturum.hpp"
#include "oracle/tns.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
namespace bg = tessaravondel_lib::baglantilar;
namespace fs = std::filesystem;

// A definition that passes validation as it stands. Tests change only what they are about; the
// user is not blank, so the default user does not interfere.
BaglantiTanim tanim(std::string ad, std::string tur = "servis", std::string host = "db.example",
                    std::string servis = "ORCL") {
  return {.ad = std::move(ad), .host = std::move(host), .port = 1521, .servis = std::move(servis),
          .kullanici = "HR", .tip = "dev", .rol = "normal", .baglanti_turu = std::move(tur), .tns_yol = {}, .grup = {}};
}

// Keeps the list order, so comparisons check position as well as membership.
std::vector<std::string> adlar(const std::vector<BaglantiTanim>& l) {
  std::vector<std::string> a;
  for (const auto& t : l) a.push_back(t.ad);
  return a;
}

// Each test gets its own temporary home, application and key store. Declaration order matters: the
// home is made before the application and destroyed after it, and the old language value is taken
// before the constructor body changes it.
class Baglantilar : public ::testing::Test {
 protected:
  Baglantilar() {
    // Error texts are compared in English, so the language is fixed before any call. The key store
    // is replaced here too, before a test can save a password.
    DIL_TURKCE = false;
    durum().kimlik_ayarla(anahtarlik_);
  }
  ~Baglantilar() override { DIL_TURKCE = eski_dil_; }

  const cerceve::Uygulama& app() { return u_.uygulama; }
  bg::BaglantilarDurum& durum() { return app().durum<bg::BaglantilarDurum>(); }
  fs::path dosya() { return ev_.yeni_veri() / "baglantilar.json"; }
  // None means the file could not be opened, which keeps a missing file apart from an empty one.
  std::optional<std::string> dosya_metni() {
    std::ifstream g(dosya(), std::ios::binary);
    if (!g) return std::nullopt;
    std::ostringstream s;
    s << g.rdbuf();
    return s.str();
  }
  // The folder is made first because a test may write the file before any application call has
  // created it.
  void dosyaya_yaz(std::string_view s) {
    fs::create_directories(dosya().parent_path());
    std::ofstream(dosya(), std::ios::binary) << s;
  }
  // Only the outer result is unwrapped; the optional left over is none when the name has no
  // password.
  std::optional<std::string> parola(std::string_view ad) { return *anahtarlik_->oku(ad); }
  std::vector<std::string> kayitli() { return adlar(*bg::baglanti_listesi(app())); }
  // The defaults describe a plain save: no password given, no rename, and an existing definition
  // of the same name may be replaced.
  auto kaydet(BaglantiTanim t, std::optional<std::string> sifre = std::nullopt,
              std::optional<std::string> eski = std::nullopt, bool yeni = false) {
    return bg::baglanti_kaydet(app(), std::move(t), std::move(sifre), std::move(eski), yeni);
  }

  const bool eski_dil_ = DIL_TURKCE.load();
  GeciciEv ev_;
  KaydedenUygulama u_{uygulama_kurucusu().al(), uygulama_yapilandirmasi()};
  std::shared_ptr<TestAnahtarligi> anahtarlik_ = std::make_shared<TestAnahtarligi>();
};

TEST_F(Baglantilar, DosyaBicimiBaytBaytAyni) {
  BaglantiTanim tam = tanim("tam", "tnsnames", "", "PROD");
  tam.tns_yol = "/etc/oracle";
  tam.grup = "Üretim \"A\"";
  tam.rol = "sysdba";
  struct Durum {
    const char* ad;
    std::vector<BaglantiTanim> kaydedilen;
    std::vector<std::string> silinen;
    std::string beklenen;
  } durumlar[] = {
      {"one definition, absent members as null",
       {tanim("HR")},
       {},
       "[\n  {\n    \"ad\": \"HR\",\n    \"host\": \"db.example\",\n    \"port\": 1521,\n    \"servis\": \"ORCL\",\n"
       "    \"kullanici\": \"HR\",\n    \"tip\": \"dev\",\n    \"rol\": \"normal\",\n    \"baglanti_turu\": \"servis\",\n"
       "    \"tns_yol\": null,\n    \"grup\": null\n  }\n]"},
      {"every member set, escaped text",
       {tam},
       {},
       "[\n  {\n    \"ad\": \"tam\",\n    \"host\": \"\",\n    \"port\": 1521,\n    \"servis\": \"PROD\",\n"
       "    \"kullanici\": \"HR\",\n    \"tip\": \"dev\",\n    \"rol\": \"sysdba\",\n    \"baglanti_turu\": \"tnsnames\",\n"
       "    \"tns_yol\": \"/etc/oracle\",\n    \"grup\": \"Üretim \\\"A\\\"\"\n  }\n]"},
      {"the last one deleted", {tanim("HR")}, {"HR"}, "[]"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    // Every case starts without a file, so the expected text holds only that case's definitions.
    fs::remove(dosya());
    for (const auto& t : d.kaydedilen) ASSERT_TRUE(kaydet(t));
    for (const auto& s : d.silinen) ASSERT_TRUE(bg::baglanti_sil(app(), s));
    EXPECT_EQ(dosya_metni(), d.beklenen);
    // After a deletion the list is no longer what was saved, so the read-back comparison would not
    // apply.
    if (!d.silinen.empty()) continue;
    auto geri = bg::baglanti_listesi(app());
    ASSERT_TRUE(geri) << geri.error();
    EXPECT_EQ(*geri, d.kaydedilen) << "read back as written";
  }
}

TEST_F(Baglantilar, DosyaYokBozukOkunamaz) {
  EXPECT_EQ(bg::baglanti_listesi(app()).value(), std::vector<BaglantiTanim>{}) << "no file: an empty list";
  // Listing may create the folder but must not create the file.
  EXPECT_FALSE(fs::exists(dosya()));
  EXPECT_TRUE(fs::is_directory(dosya().parent_path())) << "the folder is made before the path is used";

  struct Durum {
    const char* ad;
    std::string icerik;
    // Only the beginning of the message is compared, since the parser's own detail and position
    // follow it.
    std::string hata_basi;
  } durumlar[] = {
      {"cut short", "[{\"ad\":\"HR\"", "baglantilar.json bozuk: "},
      {"duplicate member",
       R"([{"ad":"a","ad":"b","host":"","port":1,"servis":"s","kullanici":"","tip":"dev"}])",
       "baglantilar.json bozuk: duplicate field `ad`"},
      {"not UTF-8", "[\"\xff\"]", dosya().string() + ": stream did not contain valid UTF-8"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    dosyaya_yaz(d.icerik);
    // Listing, saving and deleting all have to read the file first, so each must stop with the
    // same error. All three calls run before the first check, and the file is compared after them.
    // The save carries a password to show that none is stored when the file cannot be read.
    for (auto r : {bg::baglanti_listesi(app()), kaydet(tanim("YENI"), "x"), bg::baglanti_sil(app(), "a")}) {
      ASSERT_FALSE(r);
      EXPECT_TRUE(r.error().starts_with(d.hata_basi)) << r.error();
    }
    EXPECT_EQ(dosya_metni(), d.icerik) << "a file that cannot be read is never replaced by a new list";
    EXPECT_EQ(parola("YENI"), std::nullopt);
  }

  // Something that exists but is no file is reported, not taken for an empty list.
  fs::remove(dosya());
  // A folder under the file's name exists but cannot be read as text. Taking it for a missing file
  // would give an empty list, so the error must name the path, and saving must fail too.
  fs::create_directory(dosya());
  auto r = bg::baglanti_listesi(app());
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find(dosya().string()), std::string::npos) << r.error();
  EXPECT_FALSE(kaydet(tanim("YENI")));
}

TEST_F(Baglantilar, DogrulamaSirasiVeMetinleri) {
  // Refused only when a slash stands before the @ with text in front of it. "hr/gizli@db:1521/x"
  // matches; "@db/x" and "hr@db:1521/x" have their slash after the @ and are saved.
  const std::string desen =
      "servis dizesinde şifre gibi görünen bir metin tespit edildi (kullanici/sifre@… deseni) — şifreyi ayrı şifre "
      "alanına gir, servis dizesine yazma";
  const std::string ad_hatasi =
      "a connection name cannot contain \"::\" or control characters, nor start with \"git::\"";
  // Blank means blank after trimming, and the ideographic space U+3000 counts. An unknown type
  // such as "xyz" follows the host and service rules. The bytes c2 85 are the control character
  // U+0085, so the name check has to look at code points rather than bytes. "git:x" passes because
  // only the double colon is reserved. Brackets are refused for SID connections because host and
  // SID are placed inside a bracketed descriptor, where "h)(PORT=1" would end the host part early.
  struct Durum {
    BaglantiTanim t;
    std::optional<std::string> hata;  // none: saved
  } durumlar[] = {
      {tanim("  ", "servis"), "name, host and service/SID are required"},
      {tanim("a", "servis", "h", " \t"), "name, host and service/SID are required"},
      {tanim("a", "ozel", "", ""), "name and connect string are required"},
      {tanim("a", "tnsnames", "", "\u3000"), "name and TNS alias are required"},
      {tanim("a", "xyz", "", ""), "name, host and service/SID are required"},
      {tanim("a", "sid", " ", "ORCL"), "name, host and service/SID are required"},
      {tanim("a", "servis", "", "ORCL"), "name, host and service/SID are required"},
      {tanim("t", "tnsnames", "", "PROD"), std::nullopt},
      {tanim("x", "xyz", "", "s"), std::nullopt},
      {tanim("o1", "ozel", "", "hr/gizli@db:1521/x"), desen},
      {tanim("o2", "ozel", "", "@db/x"), std::nullopt},
      {tanim("o3", "ozel", "", "(DESCRIPTION=(ADDRESS=(HOST=h)))"), std::nullopt},
      {tanim("o4", "ozel", "", "hr@db:1521/x"), std::nullopt},
      {tanim("a::ws1"), ad_hatasi},
      {tanim("git::proje"), ad_hatasi},
      {tanim("a\tb"), ad_hatasi},
      {tanim("a\xc2\x85" "b"), ad_hatasi},
      {tanim("s1", "sid", "h)(PORT=1", "ORCL"), "host and SID of a SID connection cannot contain '(', ')' or '='"},
      {tanim("s2", "sid", "h", "X)(SERVICE_NAME=Y"), "host and SID of a SID connection cannot contain '(', ')' or '='"},
      {tanim("git:x"), std::nullopt},
  };
  // The cases share one file and run in order, so accepted definitions pile up. Refused ones use
  // names that no accepted case uses, otherwise the check for a missing password would find an
  // earlier one.
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.t.ad + " / " + d.t.baglanti_turu + " / " + d.t.servis);
    auto r = kaydet(d.t, "pw");
    if (d.hata) {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error(), *d.hata);
      EXPECT_EQ(parola(d.t.ad), std::nullopt) << "nothing is stored for a refused definition";
    } else {
      ASSERT_TRUE(r) << r.error();
      EXPECT_EQ(parola(d.t.ad), "pw");
    }
  }
  // The accepted names in the order they were saved; a refused definition leaves no trace in the
  // list.
  EXPECT_EQ(kayitli(), (std::vector<std::string>{"t", "x", "o2", "o3", "o4", "git:x"}));
  // The message language is looked up at the time of the call, so switching it now changes the
  // next error.
  DIL_TURKCE = true;
  EXPECT_EQ(kaydet(tanim("a", "tnsnames", "", "")).error(), "ad ve TNS takma adı zorunlu");
}

TEST_F(Baglantilar, VarsayilanKullanici) {
  auto bosluklu = tanim("a");
  // Spaces and tabs alone count as no user, so the listing shows the default in their place.
  bosluklu.kullanici = " \t ";
  auto cevreli = tanim("b");
  // Trimming is used only to decide whether the name is blank; the value itself is stored
  // untrimmed.
  cevreli.kullanici = " hr ";
  ASSERT_TRUE(kaydet(bosluklu));
  ASSERT_TRUE(kaydet(cevreli));
  const auto l = *bg::baglanti_listesi(app());
  EXPECT_EQ(l[0].kullanici, "TSVAPP");
  EXPECT_EQ(l[1].kullanici, " hr ") << "a real name keeps its spaces";

  // A file written by hand with a blank user is listed with the default, not rewritten.
  const std::string el = R"([{"ad":"c","host":"h","port":1,"servis":"s","kullanici":"","tip":"dev"}])";
  dosyaya_yaz(el);
  // The default is filled in while reading, and the file keeps its empty text because listing does
  // not write.
  EXPECT_EQ(bg::baglanti_listesi(app())->at(0).kullanici, "TSVAPP");
  EXPECT_EQ(dosya_metni(), el);
}

TEST_F(Baglantilar, YerindeDegisirYeniSonaEklenir) {
  // Three entries put B in the middle, so an edit that removed and appended it would show up as A,
  // C, B.
  for (const char* a : {"A", "B", "C"}) ASSERT_TRUE(kaydet(tanim(a)));
  auto b = tanim("B");
  b.servis = "YENI";
  auto l = kaydet(b);
  ASSERT_TRUE(l);
  EXPECT_EQ(adlar(*l), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(l->at(1).servis, "YENI");
  EXPECT_EQ(*l, *bg::baglanti_listesi(app())) << "the reply is the list as written";
  ASSERT_TRUE(kaydet(tanim("D")));
  EXPECT_EQ(kayitli(), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(Baglantilar, SifreVeYenidenAdlandirma) {
  // The session identities live in application state beside the connections. They are keyed by
  // connection name, so a rename has to clear the old key.
  auto& kimlikler = app().durum<oturum::OturumKimlikKaydi>();
  const tessaravondel_lib::Json yanit = {{"db", {{"DB", "ORCL"}, {"KUL", "HR"}}}};

  ASSERT_TRUE(kaydet(tanim("A"), "eski"));
  // The identity is registered with the same password as the stored one, so the checks below can
  // tell a harmless save from one that drops it.
  oturum::oturum_kimligi_kaydet(kimlikler, "A", yanit, "eski");

  // Saving again without a password, or with the same or a blank old name, leaves it alone.
  for (std::optional<std::string> eski : {std::optional<std::string>{}, std::optional<std::string>("A"),
                                          std::optional<std::string>("  ")}) {
    // An empty password means keep the stored one, not erase it. An old name that is blank or
    // equal to the new one is no rename, so the session identity survives as well.
    ASSERT_TRUE(kaydet(tanim("A"), "", eski));
    EXPECT_EQ(parola("A"), "eski");
    EXPECT_TRUE(oturum::oturum_kimligi_al(kimlikler, "A"));
  }

  // A rename without a new password moves the stored one and forgets the old session identity.
  auto l = kaydet(tanim("B"), std::nullopt, "A");
  // The entry is renamed where it stands: the list holds B alone, with no A left beside it.
  ASSERT_TRUE(l) << l.error();
  EXPECT_EQ(adlar(*l), std::vector<std::string>{"B"});
  EXPECT_EQ(parola("B"), "eski");
  // The password must end up under one name only; a leftover under A would be picked up by a later
  // connection called A.
  EXPECT_EQ(parola("A"), std::nullopt);
  EXPECT_FALSE(oturum::oturum_kimligi_al(kimlikler, "A"));

  // A rename with a new password stores that one.
  ASSERT_TRUE(kaydet(tanim("C"), "yeni", "B"));
  EXPECT_EQ(parola("C"), "yeni");
  EXPECT_EQ(parola("B"), std::nullopt);

  // A connection that never had a password can still be renamed.
  ASSERT_TRUE(kaydet(tanim("D")));
  // Finding no password to move is not an error, and no empty entry is created under the new name.
  ASSERT_TRUE(kaydet(tanim("E"), std::nullopt, "D"));
  EXPECT_EQ(kayitli(), (std::vector<std::string>{"C", "E"}));
  EXPECT_EQ(parola("E"), std::nullopt);

  // A rename of a name that is not stored appends under the new name.
  ASSERT_TRUE(kaydet(tanim("F"), std::nullopt, "yok"));
  // An unknown old name does not stop the save; the definition is added at the end like a new one.
  EXPECT_EQ(kayitli(), (std::vector<std::string>{"C", "E", "F"}));
}

TEST_F(Baglantilar, BaskasininAdiAlinamaz) {
  ASSERT_TRUE(kaydet(tanim("A"), "a-sifre"));
  ASSERT_TRUE(kaydet(tanim("B"), "b-sifre"));
  // The file text from before the refused calls. Comparing bytes also catches a rewrite that would
  // leave the list equal but the text different.
  const auto once = dosya_metni();
  struct Durum {
    const char* ad;
    BaglantiTanim t;
    std::optional<std::string> sifre, eski;
    // With yeni set, an existing name is a clash. Without it the same save of A would count as an
    // edit and replace the definition.
    bool yeni;
  } durumlar[] = {
      {"rename onto B", tanim("B"), std::nullopt, "A", false},
      {"rename onto B with a password", tanim("B"), "x", "A", false},
      {"new definition named A", tanim("A"), "x", std::nullopt, true},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    auto r = kaydet(d.t, d.sifre, d.eski, d.yeni);
    ASSERT_FALSE(r);
    // The message names the wanted name, not the old one: renaming A to B complains about B.
    EXPECT_EQ(r.error(), "a connection named '" + d.t.ad + "' already exists");
    EXPECT_EQ(dosya_metni(), once);
    // Both passwords are checked because a refused rename touches two names: it must neither move
    // A's password nor overwrite B's.
    EXPECT_EQ(parola("A"), "a-sifre");
    EXPECT_EQ(parola("B"), "b-sifre");
  }
  EXPECT_TRUE(kaydet(tanim("Y"), "y", std::nullopt, true)) << "a free name is fine for a new definition";
}

TEST_F(Baglantilar, BasarisizYazmaHicbirSeyiDegistirmez) {
  ASSERT_TRUE(kaydet(tanim("A"), "a-sifre"));
  const auto once = dosya_metni();
  // Replaces the file writer with one that fails without writing, so what follows shows what a
  // save or delete leaves behind when the list cannot be stored.
  durum().yazici_ayarla([](const fs::path&, std::string_view) -> Sonuc<void> { return hata("disk full"); });
  // A new save, an edit with a new password, a rename and a deletion all run before the checks.
  // Together they must leave the key store as it was: "degisti" under A, or any entry under B or
  // C, would mean passwords changed although the file did not.
  for (auto r : {kaydet(tanim("B"), "b-sifre"), kaydet(tanim("A"), "degisti"), kaydet(tanim("C"), std::nullopt, "A"),
                 bg::baglanti_sil(app(), "A")}) {
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "disk full");
  }
  EXPECT_EQ(dosya_metni(), once);
  EXPECT_EQ(parola("A"), "a-sifre");
  EXPECT_EQ(parola("B"), std::nullopt);
  EXPECT_EQ(parola("C"), std::nullopt);
}

TEST_F(Baglantilar, ParolaYazilamazsaDosyaGeriGelir) {
  ASSERT_TRUE(kaydet(tanim("A"), "a-sifre"));
  const auto once = dosya_metni();
  // From here on the key store refuses writes, while the file can still be written.
  anahtarlik_->yazma_hatasi("keyring locked");
  // The first call stores a given password; the second gives none but has to write A's password
  // under C. Both need the key store, so both fail, and the file must read as it did before.
  for (auto r : {kaydet(tanim("B"), "b"), kaydet(tanim("C"), std::nullopt, "A")}) {
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "Could not write to system credential store: keyring locked");
    EXPECT_EQ(dosya_metni(), once);
  }
  EXPECT_EQ(parola("A"), "a-sifre") << "the old entry stays when the move failed";

  // Without any file before, the failed first save leaves no file behind.
  fs::remove(dosya());
  // There is no earlier text to return to here, so undoing the save means having no file at all,
  // not an empty list.
  EXPECT_FALSE(kaydet(tanim("B"), "b"));
  EXPECT_FALSE(fs::exists(dosya()));
  anahtarlik_->yazma_hatasi(std::nullopt);
}

TEST_F(Baglantilar, SilmeParolayiVeKimligiSiler) {
  auto& kimlikler = app().durum<oturum::OturumKimlikKaydi>();
  ASSERT_TRUE(kaydet(tanim("A"), "a"));
  ASSERT_TRUE(kaydet(tanim("B"), "b"));
  // An identity is registered for A so that the deletion has one to forget; its content does not
  // matter for that.
  oturum::oturum_kimligi_kaydet(kimlikler, "A", tessaravondel_lib::Json::object(), "a");
  auto l = bg::baglanti_sil(app(), "A");
  ASSERT_TRUE(l);
  EXPECT_EQ(adlar(*l), std::vector<std::string>{"B"});
  EXPECT_EQ(parola("A"), std::nullopt);
  // Only the deleted name loses its password.
  EXPECT_EQ(parola("B"), "b");
  EXPECT_FALSE(oturum::oturum_kimligi_al(kimlikler, "A"));
  // Deleting an unknown name is no error; the reply is the unchanged list.
  EXPECT_EQ(adlar(*bg::baglanti_sil(app(), "yok")), std::vector<std::string>{"B"}) << "an unknown name removes nothing";
}

// Each save reads the list, changes it and writes it back. If two threads did that at once, the
// later write would drop the other's entry, so the 6 × 5 = 30 distinct names must all be there at
// the end.
TEST_F(Baglantilar, EszamanliKayitlarKaybolmaz) {
  constexpr int IPLIK = 6, HER_BIRI = 5;
  std::vector<std::thread> iplikler;
  // Threads only count their failures; the check is made once, after all of them have joined.
  std::atomic<int> hatalar{0};
  for (int i = 0; i < IPLIK; ++i)
    iplikler.emplace_back([&, i] {
      for (int j = 0; j < HER_BIRI; ++j)
        if (!kaydet(tanim(fmt::format("c{}-{}", i, j)))) ++hatalar;
    });
  for (auto& t : iplikler) t.join();
  EXPECT_EQ(hatalar.load(), 0);
  auto l = kayitli();
  // The threads interleave freely, so the saved order is not predictable. Both lists are sorted
  // the same way before comparing.
  std::sort(l.begin(), l.end());
  std::vector<std::string> beklenen;
  for (int i = 0; i < IPLIK; ++i)
    for (int j = 0; j < HER_BIRI; ++j) beklenen.push_back(fmt::format("c{}-{}", i, j));
  std::sort(beklenen.begin(), beklenen.end());
  EXPECT_EQ(l, beklenen);
}

TEST(BaglantiKomutlari, SayfadanKaydetListeleSil) {
  GeciciEv ev;
  DIL_TURKCE = false;
  // Here the calls go through the command layer with JSON arguments, as a page makes them, instead
  // of calling the functions directly.
  BasliksizUygulama u(uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({})));
  auto anahtarlik = std::make_shared<TestAnahtarligi>();
  // The key store is replaced before the first command, so the password goes to the test's own
  // store.
  u.uygulama().durum<bg::BaglantilarDurum>().kimlik_ayarla(anahtarlik);
  // Only the six required members, with an empty user; the expected reply below shows the defaults
  // and nulls filled in.
  const tessaravondel_lib::Json t = {{"ad", "HR"}, {"host", "db"}, {"port", 1521}, {"servis", "ORCL"},
                            {"kullanici", ""}, {"tip", "dev"}};
  const tessaravondel_lib::Json kayitli = tessaravondel_lib::Json::array(
      {{{"ad", "HR"}, {"host", "db"}, {"port", 1521}, {"servis", "ORCL"}, {"kullanici", "TSVAPP"}, {"tip", "dev"},
        {"rol", "normal"}, {"baglanti_turu", "servis"}, {"tns_yol", nullptr}, {"grup", nullptr}}});

  // The page sends eskiAd for the old name, and null there means no rename.
  auto y = u.cagir("baglantilar", "baglanti_kaydet", {{"tanim", t}, {"sifre", "gizli"}, {"eskiAd", nullptr}});
  ASSERT_TRUE(y.basarili) << y.govde;
  EXPECT_EQ(y.govde, kayitli);
  EXPECT_EQ(anahtarlik->oku("HR").value(), std::optional<std::string>("gizli"));
  // The list is the same whichever window asks: it was saved from one and is read from another.
  EXPECT_EQ(u.cagir("main", "baglanti_listesi").govde, kayitli);

  // sifre and eskiAd are left out entirely this time. The error is about the name, so absent
  // optional arguments are accepted.
  y = u.cagir("baglantilar", "baglanti_kaydet", {{"tanim", t}, {"yeni", true}});
  EXPECT_FALSE(y.basarili);
  EXPECT_EQ(y.govde, "a connection named 'HR' already exists");

  y = u.cagir("baglantilar", "baglanti_sil", {{"ad", "HR"}});
  ASSERT_TRUE(y.basarili) << y.govde;
  EXPECT_EQ(y.govde, tessaravondel_lib::Json::array());
  // The password goes with the definition, also when the deletion comes from a page.
  EXPECT_EQ(anahtarlik->oku("HR").value(), std::optional<std::string>{});
}

TEST(BaglantiDizesi, Turlere) {
  // Expected values are whole results, so built strings and errors are compared the same way.
  // Service connections are joined exactly as given: " db", 1521 and "ORCL " become " db:1521/ORCL
  // ", spaces included. A free connect string is trimmed at both ends. The bracket and equals
  // check for SID runs here too, so it also covers a definition that never went through a save.
  struct Durum {
    BaglantiTanim t;
    Sonuc<std::string> beklenen;
  } durumlar[] = {
      {tanim("a", "servis", "db", "ORCL"), "db:1521/ORCL"},
      {tanim("a", "xyz", " db", "ORCL "), " db:1521/ORCL "},
      {tanim("a", "sid", "db", "ORCL"),
       "(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=db)(PORT=1521))(CONNECT_DATA=(SID=ORCL)))"},
      {tanim("a", "ozel", "", "  db:1/x\n"), "db:1/x"},
      {tanim("a", "sid", "db", "OR=CL"), hata("host and SID of a SID connection cannot contain '(', ')' or '='")},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.t.baglanti_turu + " " + d.t.servis);
    EXPECT_EQ(bg::baglanti_dizesi_kur(d.t), d.beklenen);
  }
}

TEST(BaglantiDizesi, TnsTakmaAdi) {
  GeciciEv ev;
  DIL_TURKCE = false;
  const auto klasor = ev.kok() / "tns";
  fs::create_directories(klasor);
  // The alias is written in lower case and looked up as PROD, so the match ignores case. The
  // expected descriptor has the spaces around the equals sign and the brackets removed.
  std::ofstream(klasor / "tnsnames.ora") << "prod = (DESCRIPTION = (ADDRESS=(HOST=p)(PORT=1))(CONNECT_DATA=(SID=X)))\n";
  auto t = tanim("a", "tnsnames", "", "PROD");
  // The folder comes from the definition itself, so the lookup uses the file just written.
  t.tns_yol = klasor.string();
  EXPECT_EQ(bg::baglanti_dizesi_kur(t), "(DESCRIPTION=(ADDRESS=(HOST=p)(PORT=1))(CONNECT_DATA=(SID=X)))");
  // An alias missing from the file must give the same error as calling tns_takma_ad_coz directly,
  // with nothing added around it.
  t.servis = "yok";
  auto r = bg::baglanti_dizesi_kur(t);
  ASSERT_FALSE(r);
  EXPECT_EQ(r, tns::tns_takma_ad_coz(klasor.string(), "yok")) << "resolution errors pass through unchanged";
}

}  // namespace
}  // namespace tessaravondel_test
