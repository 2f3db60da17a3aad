// Git projects: the project file, its lock and migration, the object files and digests, the
// repository set-up and the error texts, on real folders and repositories of the test's own.
#include <gtest/gtest.h>
#include <git2.h>
#include <sys/stat.h>

#include <atomic>
#include <map>
#include <set>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "cekirdek/mesajlar.hpp"
#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "destek/test_anahtarligi.hpp"
#include "git/calisma.hpp"
#include "git/depo.hpp"
#include "git/git.hpp"
#include "git/hata.hpp"
#include "git/kayit.hpp"
#include "git/metinler.hpp"
#include "git/obje_dosyasi.hpp"
#include "git/proje_deposu.hpp"
#include "git/proje_komutlari.hpp"
#include "kabuk/yapilandirma.hpp"
#include "katalog/indeks.hpp"
#include "oracle/baglantilar.hpp"
#include "uygulama/calistir.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::git;
namespace fs = std::filesystem;

std::string oku(const fs::path& p) {
  std::ifstream g(p, std::ios::binary);
  std::ostringstream s;
  s << g.rdbuf();
  return s.str();
}
void yaz(const fs::path& p, std::string_view s) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << s;
}
// The git command line's answer (stdout, trimmed of the final line end).
std::string git_cli(const fs::path& klasor, const std::string& arg) {
  std::string komut = "git -C '" + klasor.string() + "' " + arg + " 2>/dev/null";
  std::string c;
  if (FILE* f = ::popen(komut.c_str(), "r")) {
    char tampon[512];
    while (std::fgets(tampon, sizeof tampon, f)) c += tampon;
    ::pclose(f);
  }
  while (!c.empty() && c.back() == '\n') c.pop_back();
  return c;
}

GitTrackedObject izlenen(std::string owner, std::string tip, std::string ad, std::string repo_yolu = "r") {
  GitTrackedObject o;
  o.owner = std::move(owner);
  o.tip = std::move(tip);
  o.ad = std::move(ad);
  o.repo_yolu = std::move(repo_yolu);
  return o;
}

class GitProjeleri : public ::testing::Test {
 protected:
  GitProjeleri() {
    DIL_TURKCE = false;
    app().durum<baglantilar::BaglantilarDurum>().kimlik_ayarla(anahtarlik_);
  }
  ~GitProjeleri() override { DIL_TURKCE = eski_dil_; }

  const cerceve::Uygulama& app() { return u_.uygulama; }
  fs::path dosya() { return ev_.yeni_veri() / "git_projeler.json"; }
  GitArkaPlanDurum& arka() { return app().durum<GitArkaPlanDurum>(); }
  Indeks& ix() { return app().durum<Indeks>(); }
  GitProje proje(std::string ad, std::string klasor) {
    GitProje p;
    p.ad = std::move(ad);
    p.baglanti = "HR";
    p.klasor_yolu = std::move(klasor);
    p.surum = 2;
    return p;
  }
  // A catalogue for the connection with these (owner, type, name) rows.
  void katalog_kur(const std::string& baglanti, const std::vector<std::array<std::string, 3>>& satirlar) {
    auto yol = katalog::indeks_yolu(app(), baglanti);
    ASSERT_TRUE(yol) << yol.error();
    auto db = katalog::indeks_ac(*yol);
    ASSERT_TRUE(db) << db.error();
    for (const auto& s : satirlar) {
      auto d = db->hazirla("INSERT INTO objects(owner, type, name) VALUES (?1, ?2, ?3)");
      ASSERT_TRUE(d);
      ASSERT_TRUE(d->hepsini_bagla(s[0], s[1], s[2]));
      ASSERT_TRUE(d->calistir());
    }
  }
  std::string kok() { return (ev_.kok() / "depolar").string(); }

  const bool eski_dil_ = DIL_TURKCE.load();
  GeciciEv ev_;
  KaydedenUygulama u_{uygulama_kurucusu().al(), uygulama_yapilandirmasi()};
  std::shared_ptr<TestAnahtarligi> anahtarlik_ = std::make_shared<TestAnahtarligi>();
};

// The file as the program writes it: every member, nulls, "[]" on the member's line, the
// tracked object's two optional members left out when absent, control characters escaped short
// or as \u00xx, U+007F and non-ASCII unescaped.
constexpr std::string_view ALTIN =
    "[\n"
    "  {\n"
    "    \"ad\": \"crm \\\"ana\\\" \\\\ şube\",\n"
    "    \"baglanti\": \"HR\\t\\u0001\\u001f\x7f\",\n"
    "    \"klasor_yolu\": \"/srv/crm\",\n"
    "    \"remote_url\": null,\n"
    "    \"owner_listesi\": [],\n"
    "    \"auth\": {\n"
    "      \"yontem\": \"ssh_anahtar_dosyasi\",\n"
    "      \"kullanici\": \"git\",\n"
    "      \"ozel_anahtar_yolu\": \"/k/id\",\n"
    "      \"genel_anahtar_yolu\": null\n"
    "    },\n"
    "    \"tracked_objects\": [\n"
    "      {\n"
    "        \"owner\": \"HR\",\n"
    "        \"tip\": \"PACKAGE BODY\",\n"
    "        \"ad\": \"P1\",\n"
    "        \"repo_yolu\": \"/srv/crm/HR/PACKAGE BODY/P1.sql\",\n"
    "        \"son_bilinen_db_hash\": null,\n"
    "        \"son_bilinen_git_hash\": null,\n"
    "        \"last_ddl_time\": null,\n"
    "        \"etkin\": true\n"
    "      },\n"
    "      {\n"
    "        \"owner\": \"HR\",\n"
    "        \"tip\": \"TYPE\",\n"
    "        \"ad\": \"T\",\n"
    "        \"repo_yolu\": \"x\",\n"
    "        \"son_bilinen_db_hash\": \"a\",\n"
    "        \"son_bilinen_git_hash\": \"b\",\n"
    "        \"last_ddl_time\": \"2024-01-01\",\n"
    "        \"bekleyen_db_hash\": \"\",\n"
    "        \"head_hash_farkli\": \"d\",\n"
    "        \"etkin\": false\n"
    "      }\n"
    "    ],\n"
    "    \"otomatik_senkron\": true,\n"
    "    \"bildirim\": false,\n"
    "    \"otomatik_stage\": true,\n"
    "    \"otomatik_commit\": false,\n"
    "    \"otomatik_push\": false,\n"
    "    \"ddl_poll_araligi_dk\": 5,\n"
    "    \"surum\": 2,\n"
    "    \"son_bilinen_head_oid\": \"abc\"\n"
    "  },\n"
    "  {\n"
    "    \"ad\": \"b\",\n"
    "    \"baglanti\": \"c\",\n"
    "    \"klasor_yolu\": \"d\",\n"
    "    \"remote_url\": \"https://e.example/r.git\",\n"
    "    \"owner_listesi\": [\n"
    "      \"HR\",\n"
    "      \"SCOTT\"\n"
    "    ],\n"
    "    \"auth\": {\n"
    "      \"yontem\": \"credential_helper\"\n"
    "    },\n"
    "    \"tracked_objects\": [],\n"
    "    \"otomatik_senkron\": true,\n"
    "    \"bildirim\": true,\n"
    "    \"otomatik_stage\": false,\n"
    "    \"otomatik_commit\": false,\n"
    "    \"otomatik_push\": false,\n"
    "    \"ddl_poll_araligi_dk\": null,\n"
    "    \"surum\": 1,\n"
    "    \"son_bilinen_head_oid\": null\n"
    "  }\n"
    "]";

TEST_F(GitProjeleri, DosyaBaytBaytGeriYazilir) {
  yaz(dosya(), ALTIN);
  auto liste = git_projeleri_oku(app());
  ASSERT_TRUE(liste) << liste.error();
  ASSERT_EQ(liste->size(), 2u);
  EXPECT_EQ((*liste)[0].tracked_objects[1].bekleyen_db_hash, std::optional<std::string>(""));
  EXPECT_TRUE(std::holds_alternative<SshAnahtarDosyasi>((*liste)[0].auth));
  ASSERT_TRUE(git_projeleri_yaz(app(), *liste));
  EXPECT_EQ(oku(dosya()), ALTIN);
  ASSERT_TRUE(git_projeleri_yaz(app(), {}));
  EXPECT_EQ(oku(dosya()), "[]");
}

// The writer hands the text to the disk a project at a time once a megabyte has gathered: the
// file is still the pretty text byte for byte, over one piece and many, and no temporary file
// stays beside it.
TEST_F(GitProjeleri, BuyukListeParcaParcaYazilir) {
  for (int projeler : {1, 3, 7}) {
    SCOPED_TRACE(projeler);
    std::vector<GitProje> liste;
    for (int p = 0; p < projeler; ++p) {
      GitProje g;
      g.ad = "p" + std::to_string(p);
      g.klasor_yolu = "/srv/" + g.ad;
      g.surum = 2;
      for (int i = 0; i < 4000; ++i) {
        GitTrackedObject o;
        o.owner = "HR";
        o.tip = "PACKAGE BODY";
        o.ad = "PAKET_" + std::to_string(i) + "_ş";
        o.repo_yolu = g.klasor_yolu + "/HR/PACKAGE BODY/" + o.ad + ".sql";
        o.son_bilinen_db_hash = icerik_ozeti(o.ad);
        g.tracked_objects.push_back(std::move(o));
      }
      liste.push_back(std::move(g));
    }
    ASSERT_TRUE(git_projeleri_yaz(app(), liste));
    const std::string metin = oku(dosya());
    EXPECT_GT(metin.size(), std::size_t{1} << 20);
    EXPECT_EQ(metin, git_projeleri_metni(liste));
    auto geri = git_projeleri_oku(app());
    ASSERT_TRUE(geri) << geri.error();
    EXPECT_EQ(*geri, liste);
  }
  int dosyalar = 0;
  for (const auto& g : fs::directory_iterator(dosya().parent_path())) dosyalar += g.path().filename().string().starts_with(".git_projeler");
  EXPECT_EQ(dosyalar, 0);
}

TEST_F(GitProjeleri, EksikUyelerVarsayilanlaYazilir) {
  // Only the required members; the tag last and an unknown member in auth; a four-member
  // tracked object.
  yaz(dosya(),
      R"([{"x":1,"ad":"a","baglanti":"b","klasor_yolu":"k","owner_listesi":[],
          "auth":{"kullanici":"u","fazla":[1],"yontem":"https_kullanici_sifre"},
          "tracked_objects":[{"owner":"O","tip":"T","ad":"A","repo_yolu":"r","bekleyen_db_hash":null}]}])");
  auto liste = git_projeleri_oku(app());
  ASSERT_TRUE(liste) << liste.error();
  const auto& p = (*liste)[0];
  EXPECT_EQ(p.surum, 1u);
  EXPECT_TRUE(p.otomatik_senkron && p.bildirim && !p.otomatik_stage);
  EXPECT_EQ(std::get<HttpsKullaniciSifre>(p.auth).kullanici, "u");
  EXPECT_EQ(json_metni(p.tracked_objects[0]),
            R"({"owner":"O","tip":"T","ad":"A","repo_yolu":"r","son_bilinen_db_hash":null,)"
            R"("son_bilinen_git_hash":null,"last_ddl_time":null,"etkin":true})");
  EXPECT_EQ(json_metni(p),
            R"({"ad":"a","baglanti":"b","klasor_yolu":"k","remote_url":null,"owner_listesi":[],)"
            R"("auth":{"yontem":"https_kullanici_sifre","kullanici":"u"},"tracked_objects":[)" +
                json_metni(p.tracked_objects[0]) +
                R"(],"otomatik_senkron":true,"bildirim":true,"otomatik_stage":false,"otomatik_commit":false,)"
                R"("otomatik_push":false,"ddl_poll_araligi_dk":null,"surum":1,"son_bilinen_head_oid":null})");
}

TEST_F(GitProjeleri, BozukDosyalar) {
  struct {
    const char* ad;
    std::string metin;
    const char* parca;  // part of the reader's message
  } durumlar[] = {
      {"empty", "", "EOF"},
      {"white space", "  \n ", "EOF"},
      {"an object", "{}", "a sequence"},
      {"no owner_listesi", R"([{"ad":"a","baglanti":"b","klasor_yolu":"k"}])", "owner_listesi"},
      {"tracked object without repo_yolu",
       R"([{"ad":"a","baglanti":"b","klasor_yolu":"k","owner_listesi":[],"tracked_objects":[{"owner":"O","tip":"T","ad":"A"}]}])",
       "repo_yolu"},
      {"auth without its tag", R"([{"ad":"a","baglanti":"b","klasor_yolu":"k","owner_listesi":[],"auth":{}}])", "yontem"},
      {"a tag outside the four",
       R"([{"ad":"a","baglanti":"b","klasor_yolu":"k","owner_listesi":[],"auth":{"yontem":"parola"}}])", "parola"},
      {"auth as a bare string",
       R"([{"ad":"a","baglanti":"b","klasor_yolu":"k","owner_listesi":[],"auth":"credential_helper"}])",
       "internally tagged enum GitAuthYontemi"},
      {"a negative interval",
       R"([{"ad":"a","baglanti":"b","klasor_yolu":"k","owner_listesi":[],"ddl_poll_araligi_dk":-1}])", "u32"},
      {"a member twice", R"([{"ad":"a","ad":"b","baglanti":"b","klasor_yolu":"k","owner_listesi":[]}])", "ad"},
      {"trailing text", "[] x", "trailing"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    yaz(dosya(), d.metin);
    auto r = git_projeleri_oku(app());
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().starts_with(DOSYA_BOZUK)) << r.error();
    EXPECT_NE(r.error().find(d.parca), std::string::npos) << r.error();
    EXPECT_FALSE(git_proje_bul(app(), "a")) << "the lookup fails with the same text";
  }
  yaz(dosya(), "[\"\xff\"]");
  auto r = git_projeleri_oku(app());
  ASSERT_FALSE(r);
  EXPECT_FALSE(r.error().starts_with(DOSYA_BOZUK)) << "not UTF-8 is the reader's failure, not a corrupt list";
  fs::remove(dosya());
  auto bos = git_projeleri_oku(app());
  ASSERT_TRUE(bos);
  EXPECT_TRUE(bos->empty());
  EXPECT_EQ(git_proje_bul(app(), "Crm").error(), "git projesi bulunamadı: Crm");
}

TEST_F(GitProjeleri, YenidenKayittaDurumAktarilir) {
  GitProje eski = proje("p", "/a");
  eski.son_bilinen_head_oid = "h";
  GitTrackedObject o{.owner = "HR", .tip = "T", .ad = "A", .repo_yolu = "r", .son_bilinen_db_hash = "db",
                     .son_bilinen_git_hash = "g", .last_ddl_time = "t", .bekleyen_db_hash = "bk",
                     .head_hash_farkli = "hf", .etkin = true};
  eski.tracked_objects = {o};
  GitProje ayni = proje("p", "/a");
  ayni.tracked_objects = {izlenen("X", "Y", "Z", "q")};
  git_proje_durumu_aktar(ayni, eski);
  EXPECT_EQ(ayni.tracked_objects, eski.tracked_objects);
  EXPECT_EQ(ayni.son_bilinen_head_oid, "h");

  GitProje baska = proje("p", "/b");
  baska.son_bilinen_head_oid = "yeni";
  git_proje_durumu_aktar(baska, eski);
  ASSERT_EQ(baska.tracked_objects.size(), 1u);
  const auto& b = baska.tracked_objects[0];
  EXPECT_FALSE(b.son_bilinen_git_hash || b.head_hash_farkli || baska.son_bilinen_head_oid);
  EXPECT_EQ(b.son_bilinen_db_hash, "db");
  EXPECT_EQ(b.last_ddl_time, "t");
  EXPECT_EQ(b.bekleyen_db_hash, "bk");
}

TEST_F(GitProjeleri, EskiBicimKataloktanTasinir) {
  katalog_kur("HR", {{"HR", "PROCEDURE", "P"}, {"HR", "PACKAGE BODY", "K"}, {"HR", "PACKAGE", "K"},
                     {"HR", "VIEW", "V"}, {"HR", "TYPE BODY", "T"}, {"HR", "TYPE", "T"}, {"SCOTT", "FUNCTION", "F"},
                     {"hr", "TRIGGER", "KUCUK"}});
  GitProje eski = proje("eski", "/d");
  eski.surum = 1;
  eski.owner_listesi = {"HR", "SCOTT"};
  eski.tracked_objects = {izlenen("X", "Y", "Z", "q")};
  GitProje yeni = proje("yeni", "/e");
  yeni.tracked_objects = {izlenen("X", "Y", "Z", "q")};
  ASSERT_TRUE(git_projeleri_yaz(app(), {eski, yeni}));
  auto liste = git_proje_listesi(app(), ix());
  ASSERT_TRUE(liste) << liste.error();
  std::vector<std::string> alinan;
  for (const auto& o : (*liste)[0].tracked_objects) alinan.push_back(o.owner + "|" + o.tip + "|" + o.ad);
  EXPECT_EQ(alinan, (std::vector<std::string>{"HR|PACKAGE|K", "HR|PACKAGE BODY|K", "HR|PROCEDURE|P", "HR|TYPE|T",
                                              "SCOTT|FUNCTION|F"}));
  EXPECT_EQ((*liste)[0].tracked_objects[1].repo_yolu, "/d/HR/PACKAGE BODY/K.sql");
  EXPECT_EQ((*liste)[0].surum, 2u);
  EXPECT_EQ((*liste)[1], yeni) << "a current record is left as it was";
  auto dosyada = git_projeleri_oku(app());
  ASSERT_TRUE(dosyada);
  EXPECT_EQ(*dosyada, *liste) << "saved";

  // Nothing old: no write at all (the file is replaced by a rename, so its inode would change).
  struct stat once {}, sonra {};
  ::stat(dosya().c_str(), &once);
  ASSERT_TRUE(git_proje_listesi(app(), ix()));
  ::stat(dosya().c_str(), &sonra);
  EXPECT_EQ(once.st_ino, sonra.st_ino);

  // An empty owner list needs the catalogue but no query.
  GitProje bos = proje("bos", "/f");
  bos.surum = 0;
  bos.tracked_objects = eski.tracked_objects;
  ASSERT_TRUE(git_projeleri_yaz(app(), {bos}));
  auto b = git_proje_listesi(app(), ix());
  ASSERT_TRUE(b) << b.error();
  EXPECT_TRUE((*b)[0].tracked_objects.empty());
}

TEST_F(GitProjeleri, TasimaHatasiHicbirSeyYazmaz) {
  katalog_kur("HR", {{"HR", "PROCEDURE", "P"}});
  GitProje a = proje("a", "/a"), b = proje("b", "/b"), c = proje("c", "/c");
  a.surum = b.surum = c.surum = 1;
  a.owner_listesi = c.owner_listesi = {"HR"};
  b.baglanti = "katalogu-yok";
  ASSERT_TRUE(git_projeleri_yaz(app(), {a, b, c}));
  const std::string once = oku(dosya());
  auto r = git_proje_listesi(app(), ix());
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), katalog::INDEKS_YOK);
  EXPECT_EQ(oku(dosya()), once);
}

TEST_F(GitProjeleri, KilitliYazmalarKaybolmaz) {
  ASSERT_TRUE(git_projeleri_yaz(app(), {proje("sayac", "/s")}));
  std::atomic<bool> bitti{false};
  std::atomic<int> yirtik{0};
  std::thread okuyucu([&] {
    while (!bitti) {
      auto r = git_projeleri_oku(app());
      if (!r) ++yirtik;
    }
  });
  std::vector<std::thread> yazicilar;
  for (int t = 0; t < 8; ++t)
    yazicilar.emplace_back([&] {
      for (int i = 0; i < 100; ++i) {
        std::lock_guard k(git_projeler_kilidi());
        auto l = git_projeleri_oku(app());
        ASSERT_TRUE(l);
        l->front().tracked_objects.push_back(izlenen("O", "T", "A", "r"));
        ASSERT_TRUE(git_projeleri_yaz(app(), *l));
      }
    });
  for (auto& y : yazicilar) y.join();
  bitti = true;
  okuyucu.join();
  EXPECT_EQ(git_projeleri_oku(app())->front().tracked_objects.size(), 800u);
  EXPECT_EQ(yirtik.load(), 0) << "a reader saw half a file";
}

TEST_F(GitProjeleri, IcerikOzeti) {
  // RFC 1321's test suite.
  const std::pair<std::string, std::string> rfc[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [girdi, ozet] : rfc) EXPECT_EQ(md5_hex(girdi), ozet) << girdi;
  // One class each: the same digest within, different ones across.
  const std::vector<std::vector<std::string>> siniflar = {
      {"a\nb", "a\r\nb", "a\rb", "a\nb\n\n\n", "a \t\nb\u00a0\u3000", "a\nb\r\n"},
      {" a\nb"},
      {"a\n\nb"},
      {"", " \t\r\n\n", "\u2028"},
  };
  std::set<std::string> hepsi;
  for (const auto& s : siniflar) {
    const auto o = icerik_ozeti(s.front());
    for (const auto& m : s) EXPECT_EQ(icerik_ozeti(m), o) << m;
    hepsi.insert(o);
  }
  EXPECT_EQ(hepsi.size(), siniflar.size());
  EXPECT_EQ(icerik_ozeti(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(utf8_onarimli("a\xff" "b\xe2\x82"), "a\uFFFDb\uFFFD");
}

TEST_F(GitProjeleri, ObjeDosyasiYolKurali) {
  const fs::path klasor = fs::path(kok()) / "p";
  fs::create_directories(klasor);
  fs::create_directories(ev_.kok() / "disari");
  fs::create_directory_symlink(ev_.kok() / "disari", klasor / "HR");
  fs::create_directories(klasor / "IC");
  fs::create_directory_symlink(klasor / "IC", klasor / "BAGLI");
  struct {
    const char* owner;
    const char* tip;
    const char* ad;
    bool olur;
  } durumlar[] = {
      {"A", "PACKAGE BODY", "P1", true}, {"A", "T", "java/lang/X", true}, {"BAGLI", "T", "ic", true},
      {"A", "T", "..", false},           {"..", "T", "x", false},         {"A", "T", "\\x", false},
      {"C:", "T", "x", false},           {"A", "T", "C:x", false},        {".git", "T", "x", false},
      {"A", "T", "a/../../x", false},    {"A", "T", "a//b", false},       {"A", "", "x", false},
      {"A", "T", "/etc/x", false},       {"HR", "T", "disari", false},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(std::string(d.owner) + "/" + d.tip + "/" + d.ad);
    GitTrackedObject o = izlenen(d.owner, d.tip, d.ad, "");
    o.bekleyen_db_hash = "b";
    auto r = obje_dosyasi_yaz(klasor.string(), o, "metin\r\n");
    EXPECT_EQ(static_cast<bool>(r), d.olur) << (r ? "" : r.error());
    if (d.olur) {
      auto yol = obje_dosya_yolu(klasor.string(), d.owner, d.tip, d.ad);
      EXPECT_EQ(oku(*yol), "metin\r\n");
      EXPECT_EQ(o.son_bilinen_db_hash, icerik_ozeti("metin"));
      EXPECT_FALSE(o.bekleyen_db_hash);
    } else {
      EXPECT_FALSE(o.son_bilinen_db_hash);
      EXPECT_EQ(o.bekleyen_db_hash, "b");
    }
  }
  EXPECT_TRUE(fs::is_empty(ev_.kok() / "disari")) << "nothing written outside the project folder";
  EXPECT_TRUE(fs::exists(klasor / "A/PACKAGE BODY/P1.sql"));
  EXPECT_TRUE(fs::exists(klasor / "A/T/java/lang/X.sql"));
  // A link standing in the file's own place is replaced, not written through.
  const fs::path hedef = ev_.kok() / "disari-dosya";
  yaz(hedef, "dokunma");
  fs::create_symlink(hedef, klasor / "A/T/link.sql");
  GitTrackedObject l = izlenen("A", "T", "link", "");
  ASSERT_TRUE(obje_dosyasi_yaz(klasor.string(), l, "yeni"));
  EXPECT_EQ(oku(hedef), "dokunma");
  EXPECT_FALSE(fs::is_symlink(klasor / "A/T/link.sql"));
}

// The files of a whole list written together are those the object-by-object writes make: the same
// bytes, permissions and digests, nothing left beside them, and at a failure the same first error
// with the objects before it written and the rest untouched.
TEST_F(GitProjeleri, ObjeDosyalariBirlikteYazilinca) {
  // The same folder in two copies: a link inside it, one outside it, a file already in place.
  auto kur = [&](const std::string& ad) {
    const fs::path k = fs::path(kok()) / ad;
    fs::create_directories(k / "IC");
    fs::create_directory_symlink(k / "IC", k / "BAGLI");
    fs::create_directories(ev_.kok() / (ad + "-disari"));
    fs::create_directory_symlink(ev_.kok() / (ad + "-disari"), k / "DIS");
    yaz(k / "A/T/ESKI.sql", "eski metin, daha uzun olan");
    ::chmod((k / "A/T/ESKI.sql").c_str(), 0600);
    return k;
  };
  auto agac = [](const fs::path& k) {
    std::map<std::string, std::pair<std::string, fs::perms>> m;
    for (const auto& g : fs::recursive_directory_iterator(k))
      if (g.is_regular_file() && !g.is_symlink())
        m[fs::relative(g.path(), k).string()] = {oku(g.path()), fs::status(g.path()).permissions()};
    return m;
  };
  struct Yazim {
    const char *owner, *tip, *ad, *metin;
  };
  const std::vector<Yazim> hepsi_olur = {
      {"A", "PACKAGE BODY", "P1", "CREATE OR REPLACE PACKAGE BODY p1 IS\r\nEND;\r\n"},
      {"A", "PACKAGE BODY", "P2", ""},
      {"A", "T", "ESKI", "yeni"},
      {"B", "VIEW", "java/lang/X", "  satır  \n\n"},
      {"BAGLI", "T", "ic", "bağlı klasörün içinde"},
      {"A", "PACKAGE BODY", "P1", "aynı nesne ikinci kez, son yazılan kalır"},
  };
  struct Durum {
    const char* ad;
    std::vector<Yazim> liste;
    std::size_t yazilan;
  };
  const std::vector<Durum> durumlar = {
      {"hepsi", hepsi_olur, hepsi_olur.size()},
      {"bos-liste", {}, 0},
      {"gecersiz-ad",
       {{"A", "T", "ILK", "1"}, {"A", "T", "IKINCI", "2"}, {"A", "T", "..", "x"}, {"A", "T", "SON", "3"}},
       2},
      {"disari-baglanti", {{"A", "T", "ILK", "1"}, {"DIS", "T", "X", "x"}, {"C", "T", "SON", "3"}}, 1},
      {"ilk-basarisiz", {{"..", "T", "X", "x"}, {"A", "T", "SON", "3"}}, 0},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const fs::path tek = kur(std::string(d.ad) + "-tek"), toplu = kur(std::string(d.ad) + "-toplu");
    std::vector<GitTrackedObject> tekler, toplular;
    for (const auto& y : d.liste) {
      auto o = izlenen(y.owner, y.tip, y.ad, "");
      o.bekleyen_db_hash = "b";
      tekler.push_back(o);
      toplular.push_back(o);
    }
    std::optional<std::string> tek_hata;
    std::size_t tek_yazilan = 0;
    for (std::size_t i = 0; i < d.liste.size(); ++i) {
      if (auto r = obje_dosyasi_yaz(tek.string(), tekler[i], d.liste[i].metin); !r) {
        tek_hata = r.error();
        break;
      }
      ++tek_yazilan;
    }
    std::vector<ObjeYazimi> yazimlar;
    for (std::size_t i = 0; i < d.liste.size(); ++i) yazimlar.push_back({&toplular[i], d.liste[i].metin});
    const auto r = obje_dosyalari_yaz(toplu.string(), yazimlar);
    EXPECT_EQ(tek_yazilan, d.yazilan);
    EXPECT_EQ(r.yazilan, d.yazilan);
    EXPECT_EQ(r.hata.has_value(), d.yazilan < d.liste.size());
    // the error names the file in its own copy of the folder
    auto adsiz = [&](std::optional<std::string> h, const fs::path& k) {
      if (h)
        for (auto i = h->find(k.string()); i != std::string::npos; i = h->find(k.string()))
          h->replace(i, k.string().size(), "K");
      return h;
    };
    EXPECT_EQ(adsiz(r.hata, toplu), adsiz(tek_hata, tek));
    for (std::size_t i = 0; i < d.liste.size(); ++i) {
      EXPECT_EQ(toplular[i].son_bilinen_db_hash, tekler[i].son_bilinen_db_hash) << i;
      EXPECT_EQ(toplular[i].bekleyen_db_hash, tekler[i].bekleyen_db_hash) << i;
      EXPECT_EQ(toplular[i].son_bilinen_db_hash.has_value(), i < d.yazilan) << i;
    }
    const auto a = agac(toplu);
    EXPECT_EQ(a, agac(tek));
    for (const auto& [yol, _] : a) EXPECT_FALSE(yol.ends_with(".tmp")) << yol;
    EXPECT_TRUE(fs::is_empty(ev_.kok() / (std::string(d.ad) + "-toplu-disari")));
  }
}

TEST_F(GitProjeleri, DepoHazirlama) {
  const std::string yok = kok() + "/a/b/c";
  EXPECT_EQ(git_depo_hazirla(yok, false).error(), "git-klasor-yok:" + yok);
  EXPECT_FALSE(fs::exists(yok));
  ASSERT_TRUE(git_depo_hazirla(yok, true));
  EXPECT_EQ(git_cli(yok, "rev-parse --is-inside-work-tree"), "true");
  EXPECT_EQ(git_cli(yok, "rev-list --all --count"), "0") << "unborn HEAD, no commit";
  std::vector<std::string> girdiler;
  for (const auto& e : fs::directory_iterator(yok)) girdiler.push_back(e.path().filename().string());
  EXPECT_EQ(girdiler, std::vector<std::string>{".git"});

  // A file, a plain folder and a subfolder of a working tree are no repositories.
  yaz(kok() + "/dosya", "x");
  fs::create_directories(kok() + "/duz");
  fs::create_directories(yok + "/alt");
  for (const std::string& p : {kok() + "/dosya", kok() + "/duz", yok + "/alt"})
    EXPECT_EQ(git_depo_hazirla(p, false).error(), "git-depo-yok:" + p);
  ASSERT_TRUE(git_depo_hazirla(yok + "/alt", true));
  EXPECT_TRUE(fs::exists(yok + "/alt/.git")) << "a nested repository";

  // An existing repository with history is only opened.
  yaz(yok + "/f.txt", "1");
  git_cli(yok, "-c user.name=t -c user.email=t@e add f.txt");
  git_cli(yok, "-c user.name=t -c user.email=t@e commit -qm ilk");
  const auto head = git_cli(yok, "rev-parse HEAD");
  ASSERT_TRUE(git_depo_hazirla(yok, true));
  EXPECT_EQ(git_cli(yok, "rev-parse HEAD"), head);
  EXPECT_EQ(git_depo_ac(kok() + "/yok").error(), "git-klasor-yok:" + kok() + "/yok");
  EXPECT_TRUE(git_depo_ac(yok));
}

TEST_F(GitProjeleri, HeadOzetleriVeYenidenOzetleme) {
  const std::string d = kok() + "/h";
  ASSERT_TRUE(git_depo_hazirla(d, true));
  EXPECT_FALSE(head_ozeti_oku(d, "HR", "PACKAGE BODY", "P1")) << "no commit yet";
  yaz(fs::path(d) / "HR/PACKAGE BODY/P1.sql", "a  \r\nb\r\n");
  yaz(fs::path(d) / "HR/TYPE/BOZUK.sql", "x\xff");
  git_cli(d, "add -A");
  git_cli(d, "-c user.name=t -c user.email=t@e commit -qm ilk");
  EXPECT_EQ(head_ozeti_oku(d, "HR", "PACKAGE BODY", "P1"), icerik_ozeti("a\nb"));
  EXPECT_EQ(head_ozeti_oku(d, "HR", "TYPE", "BOZUK"), icerik_ozeti("x\uFFFD")) << "HEAD's bytes decoded with replacement";
  EXPECT_FALSE(head_ozeti_oku(d, "HR", "TYPE", "YOK"));
  EXPECT_FALSE(head_ozeti_oku(d, "HR", "..", "x"));
  {
    auto depo = depo_ac_duz(d);
    ASSERT_TRUE(depo);
    const auto harita = head_ozetleri(depo->get(), {"HR/PACKAGE BODY/P1.sql", "HR/TYPE/YOK.sql"});
    EXPECT_EQ(harita, (std::map<std::string, std::string>{{"HR/PACKAGE BODY/P1.sql", icerik_ozeti("a\nb")}}));
  }
  GitProje p = proje("h", d);
  p.tracked_objects = {izlenen("HR", "PACKAGE BODY", "P1"), izlenen("HR", "TYPE", "BOZUK"), izlenen("HR", "TYPE", "YOK")};
  for (auto& o : p.tracked_objects) o.son_bilinen_git_hash = "eski";
  const auto once = p;
  yolu_verilenleri_yeniden_ozetle(p, {});
  EXPECT_EQ(p, once);
  const std::vector<std::string> yollar = {"HR/PACKAGE BODY/P1.sql", "HR/TYPE/BOZUK.sql", "hr/TYPE/YOK.sql"};
  yolu_verilenleri_yeniden_ozetle(p, yollar);
  EXPECT_EQ(p.tracked_objects[0].son_bilinen_git_hash, icerik_ozeti("a\nb"));
  EXPECT_FALSE(p.tracked_objects[1].son_bilinen_git_hash) << "a working-tree file that is not UTF-8 clears it";
  EXPECT_EQ(p.tracked_objects[2].son_bilinen_git_hash, "eski") << "a path in another case is not listed";
}

TEST_F(GitProjeleri, CommitOzetleriYalnizListelenenlere) {
  const std::string d = kok() + "/c";
  GitProje p = proje("p", d);
  p.tracked_objects = {izlenen("HR", "PACKAGE", "PKG_A"), izlenen("HR", "PACKAGE", "PKG_B")};
  p.tracked_objects[1].son_bilinen_git_hash = "eski";
  ASSERT_TRUE(git_projeleri_yaz(app(), {p}));
  yaz(fs::path(d) / "HR/PACKAGE/PKG_A.sql", "a\n");
  yaz(fs::path(d) / "HR/PACKAGE/PKG_B.sql", "b\n");
  const std::vector<std::string> yollar = {"HR/PACKAGE/PKG_A.sql", "hr/PACKAGE/PKG_B.sql"};
  EXPECT_EQ(commit_ozetlerini_kaydet(app(), "p", yollar), Sonuc<bool>(true));
  const auto l = git_projeleri_oku(app());
  ASSERT_TRUE(l);
  EXPECT_EQ((*l)[0].tracked_objects[0].son_bilinen_git_hash, icerik_ozeti("a"));
  EXPECT_EQ((*l)[0].tracked_objects[1].son_bilinen_git_hash, "eski") << "a path in another case does not match";
  EXPECT_EQ(commit_ozetlerini_kaydet(app(), "q", yollar), Sonuc<bool>(false));
}

TEST_F(GitProjeleri, OriginUrlVeKimlik) {
  const std::string d = kok() + "/o";
  ASSERT_TRUE(git_depo_hazirla(d, true));
  EXPECT_EQ(origin_url_oku(d, std::nullopt), std::nullopt);
  EXPECT_EQ(origin_url_oku(d, "  "), std::optional<std::string>("  "));
  git_cli(d, "remote add origin /srv/uzak.git");
  for (auto oneri : {std::optional<std::string>{}, std::optional<std::string>(""), std::optional<std::string>(" \t")})
    EXPECT_EQ(origin_url_oku(d, oneri), std::optional<std::string>("/srv/uzak.git"));
  EXPECT_EQ(origin_url_oku(d, "https://baska"), std::optional<std::string>("https://baska"));
  EXPECT_EQ(git_cli(d, "remote get-url origin"), "/srv/uzak.git") << "the remote is not changed";

  ASSERT_TRUE(kimlik_yaz(d, "Ad Soyad", "a@e.example"));
  EXPECT_EQ(git_cli(d, "config --local user.name"), "Ad Soyad");
  EXPECT_EQ(git_cli(d, "config --local user.email"), "a@e.example");
  EXPECT_FALSE(fs::exists(ev_.kok() / ".gitconfig")) << "the global configuration stays untouched";
  const std::string b = kok() + "/baska";
  ASSERT_TRUE(git_depo_hazirla(b, true));
  EXPECT_EQ(git_cli(b, "config user.name"), "");
  EXPECT_FALSE(kimlik_yaz(kok() + "/yok", "a", "b"));
}

TEST_F(GitProjeleri, ProjeOlusturVeSil) {
  const std::string d = kok() + "/crm";
  EXPECT_EQ(git_proje_olustur(app(), arka(), proje("  ", d), true).error(), AD_KLASOR_ZORUNLU);
  EXPECT_EQ(git_proje_olustur(app(), arka(), proje("p", " \u3000"), true).error(), AD_KLASOR_ZORUNLU);
  EXPECT_EQ(git_proje_olustur(app(), arka(), proje("p", d), false).error(), "git-klasor-yok:" + d);
  EXPECT_FALSE(fs::exists(d));
  GitProje sifreli = proje("p", d);
  sifreli.remote_url = "https://u:gizli@h.example/r.git";
  EXPECT_EQ(git_proje_olustur(app(), arka(), sifreli, true).error(), URL_SIFRELI);
  EXPECT_FALSE(fs::exists(d)) << "refused before anything is made";

  ASSERT_TRUE(git_proje_olustur(app(), arka(), proje("a", kok() + "/a"), true));
  auto bayrak = std::make_shared<std::atomic<bool>>(false);
  arka().poll_bayraklari["p"] = bayrak;
  auto l = git_proje_olustur(app(), arka(), proje("p", d), true);
  ASSERT_TRUE(l) << l.error();
  EXPECT_EQ(l->size(), 2u);
  EXPECT_TRUE(bayrak->load()) << "the running poll thread is stopped";
  // Saved again under the same name: the place and the tracked objects stay.
  {
    auto dosyada = git_projeleri_oku(app());
    (*dosyada)[1].tracked_objects = {izlenen("HR", "T", "A", "r")};
    ASSERT_TRUE(git_projeleri_yaz(app(), *dosyada));
  }
  git_cli(d, "remote add origin /srv/x.git");
  auto tekrar = git_proje_olustur(app(), arka(), proje("p", d), false);
  ASSERT_TRUE(tekrar) << tekrar.error();
  EXPECT_EQ((*tekrar)[1].ad, "p");
  EXPECT_EQ((*tekrar)[1].tracked_objects.size(), 1u);
  EXPECT_EQ((*tekrar)[1].remote_url, std::optional<std::string>("/srv/x.git"));
  EXPECT_EQ(git_proje_bul(app(), "P").error(), "git projesi bulunamadı: P") << "names are case-sensitive";

  // Removal: every entry of the name, the poll stopped; the folder stays.
  auto liste = *git_projeleri_oku(app());
  liste.push_back(liste[1]);
  ASSERT_TRUE(git_projeleri_yaz(app(), liste));
  auto bayrak2 = std::make_shared<std::atomic<bool>>(false);
  arka().poll_bayraklari["p"] = bayrak2;
  auto kalan = git_proje_sil(app(), arka(), "p");
  ASSERT_TRUE(kalan);
  ASSERT_EQ(kalan->size(), 1u);
  EXPECT_EQ((*kalan)[0].ad, "a");
  EXPECT_TRUE(bayrak2->load());
  EXPECT_FALSE(arka().poll_bayraklari.contains("p"));
  EXPECT_TRUE(fs::exists(d + "/.git"));
  EXPECT_TRUE(git_proje_sil(app(), arka(), "yok")) << "an unknown name is no error";
  fs::remove(dosya());
  ASSERT_TRUE(git_proje_sil(app(), arka(), "x"));
  EXPECT_EQ(oku(dosya()), "[]");
}

TEST_F(GitProjeleri, FormDenetimiVeSir) {
  const fs::path anahtar = ev_.kok() / ".ssh/id_ed25519";
  yaz(anahtar, "k");
  struct {
    std::optional<std::string> yol;
    std::optional<bool> beklenen;
  } yollar[] = {{std::nullopt, std::nullopt},
                {"   ", std::nullopt},
                {" " + anahtar.string() + " ", true},
                {(ev_.kok() / ".ssh").string(), false},
                {(ev_.kok() / "yok").string(), false}};
  for (const auto& y : yollar) EXPECT_EQ(git_form_denetle(app(), std::nullopt, y.yol).anahtar_var, y.beklenen);

  EXPECT_FALSE(git_form_denetle(app(), "crm", std::nullopt).sir_var);
  ASSERT_TRUE(git_auth_sifre_kaydet(app(), "crm", Gizli(std::string("tok en "))));
  EXPECT_EQ(*anahtarlik_->oku("git::crm"), std::optional<std::string>("tok en ")) << "stored as typed";
  EXPECT_TRUE(git_form_denetle(app(), " crm\t", std::nullopt).sir_var);
  EXPECT_FALSE(git_form_denetle(app(), "Crm", std::nullopt).sir_var);
  EXPECT_FALSE(git_form_denetle(app(), "  ", std::nullopt).sir_var);
  // A keyring that keeps an empty secret still gives no "stored" answer for it.
  (void)git_auth_sifre_kaydet(app(), "bos", Gizli(std::string()));
  EXPECT_FALSE(git_form_denetle(app(), "bos", std::nullopt).sir_var) << "an empty secret counts as none";
  anahtarlik_->yazma_hatasi("kilitli");
  auto r = git_auth_sifre_kaydet(app(), "crm", Gizli(std::string("x")));
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("kilitli"), std::string::npos);
  EXPECT_EQ(json_metni(git_form_denetle(app(), std::nullopt, std::nullopt)), R"({"anahtar_var":null,"sir_var":false})");
}

TEST_F(GitProjeleri, KlasorAcSistemAciciyla) {
  ASSERT_TRUE(git_projeleri_yaz(app(), {proje("p", "/artik/yok")}));
  ASSERT_TRUE(git_klasor_ac(app(), "p")) << "a missing folder is still handed to the opener";
  EXPECT_EQ(u_.ic->acilanlar().back(), "/artik/yok");
  EXPECT_EQ(git_klasor_ac(app(), "q").error(), "git projesi bulunamadı: q");
}

TEST(GitHatalari, GosterimVeSiniflandirma) {
  struct {
    const char* mesaj;
    int sinif, kod;
    const char* kod_metni;  // "" for none
    const char* gosterim;
  } durumlar[] = {
      {"x", 6, -3, "", "x; class=Repository (6); code=NotFound (-3)"},
      {"x", 0, -1, "", "x"},
      {"x", 35, -2, "", "x"},
      {"x", 1, -26, "", "x; class=NoMemory (1); code=GenericError (-26)"},
      {"x", 34, -37, "", "x; class=Http (34); code=Timeout (-37)"},
      {"x", 3, -30, "", "x; class=Invalid (3)"},
      {"exists", 4, -4, "git-e-dal-var:", nullptr},
      {"exists", 10, -4, "", nullptr},
      {"ff", 0, -11, "git-e-push-geride:", nullptr},
      {"spec", 4, -12, "git-e-dal-adi:", nullptr},
      {"the given reference name 'refs/heads/a b' is not valid", 3, -1, "git-e-dal-adi:", nullptr},
      {"c", 0, -13, "git-e-cakisma:", nullptr},
      {"1 conflict prevents checkout", 20, -1, "git-e-cakisma:", nullptr},
      {"l", 10, -14, "git-e-kilitli:", nullptr},
      {"cert", 16, -17, "git-e-host-anahtari:", nullptr},
      {"Failed to authenticate SSH session: Unable to exchange encryption keys", 23, -16, "git-e-ssh-algoritma:", nullptr},
      {"Unable to open private key file (authentication)", 23, -16, "git-e-anahtar-yok:", nullptr},
      {"too many redirects or authentication replays", 34, -1, "git-e-kimlik:", nullptr},
      {"x", 26, -16, "git-e-kimlik:", nullptr},
      {"unexpected http status code: 403", 34, -1, "git-e-kimlik:", nullptr},
      {"the SSL certificate is invalid", 16, -1, "git-e-host-anahtari:", nullptr},
      {"certificate", 12, -1, "git-e-host-anahtari:", nullptr},
      {"could not find repository at '/x'", 6, -3, "git-e-uzak-depo-yok:", nullptr},
      {"unexpected http status code: 404", 34, -1, "git-e-uzak-depo-yok:", nullptr},
      {"failed to connect to h: Connection timed out", 12, -1, "git-e-ag:", nullptr},
      {"operation timed out", 10, -1, "", nullptr},
      {"Connection refused", 2, -1, "git-e-ag:", nullptr},
      {"nothing known", 3, -1, "", nullptr},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.mesaj + std::string(" ") + std::to_string(d.sinif) + " " + std::to_string(d.kod));
    const GitHatasi h{d.mesaj, d.sinif, d.kod};
    EXPECT_EQ(std::string(git_hata_kodu(h).value_or("")), d.kod_metni);
    if (d.gosterim) {
      EXPECT_EQ(git_hatasi_gosterim(h), d.gosterim);
    }
    EXPECT_EQ(git_hatasi_metne(h), d.kod_metni + git_hatasi_gosterim(h));
  }
  EXPECT_EQ(git_hatasi_metne({"git-e-sir-yok:no password/token stored for user 'u'", 26, -16}),
            "git-e-sir-yok:no password/token stored for user 'u'");
  EXPECT_EQ(push_red_siniflandir("refs/heads/main", "fetch first"), "git-e-push-geride:refs/heads/main: fetch first");
  EXPECT_EQ(push_red_siniflandir("refs/heads/main", "Stale Info"), "git-e-push-geride:refs/heads/main: Stale Info");
  EXPECT_EQ(push_red_siniflandir("refs/heads/main", "hook declined"), "git-e-push-red:refs/heads/main: hook declined");
  // A real failure taken from libgit2 carries its class and code.
  libgit2_baslat();
  git_repository* r = nullptr;
  const int kod = git_repository_open(&r, "/tsvdl-yok/hic");
  const auto h = son_git_hatasi(kod);
  EXPECT_EQ(h.kod, -3);
  EXPECT_NE(git_hatasi_gosterim(h).find("; code=NotFound (-3)"), std::string::npos) << git_hatasi_gosterim(h);
}

}  // namespace
}  // namespace tessaravondel_test
