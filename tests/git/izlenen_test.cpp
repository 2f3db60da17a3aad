// Tracked objects against the real sidecar and the simulated database: the list chosen from the
// catalogue, the database text written into the working tree (one or all), and each object's
// state — database against repository — with the quick path for a clean tree whose HEAD did not
// move.
#include <gtest/gtest.h>
#include <git2.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "destek/benzetim_testi.hpp"
#include "destek/test_kaynak.hpp"
#include "git/depo.hpp"
#include "git/izlenen.hpp"
#include "git/obje_dosyasi.hpp"
#include "git/proje_deposu.hpp"
#include "katalog/indeks.hpp"
#include "kaynak/kaynak_getir.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "oracle/sidecar_cagrilari.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::git;
using json = tessaravondel_lib::Json;
namespace fs = std::filesystem;

std::string oku(const fs::path& p) {
  std::ifstream g(p, std::ios::binary);
  std::stringstream s;
  s << g.rdbuf();
  return s.str();
}

GitTrackedObject izlenen(std::string owner, std::string tip, std::string ad, bool etkin = true) {
  GitTrackedObject o;
  o.owner = std::move(owner);
  o.tip = std::move(tip);
  o.ad = std::move(ad);
  o.etkin = etkin;
  return o;
}

class Izlenen : public BenzetimTesti {
 protected:
  Izlenen() {
    kaydet("DEV", "hr", "hr");
    const auto betik = fs::path(TSVDL_TEST_KAYNAK) / "../sidecar/benzetim/kaynak_tohumu.mjs";
    const auto komut = "node '" + betik.string() + "' TSVDL";
    EXPECT_EQ(std::system(komut.c_str()), 0) << komut;
    ::setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
    libgit2_baslat();
    for (auto seviye : {GIT_CONFIG_LEVEL_GLOBAL, GIT_CONFIG_LEVEL_XDG, GIT_CONFIG_LEVEL_SYSTEM})
      git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, seviye, ev_.kok().c_str());
    klasor_ = (ev_.kok() / "depo").string();
    EXPECT_TRUE(git_depo_hazirla(klasor_, true));
  }
  void baglan() {
    auto r = baglanti_komutlari::baglanti_ac(app(), "DEV", std::nullopt);
    ASSERT_TRUE(r) << r.error();
  }
  void calistir(const std::string& sql) {
    auto r = sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", "DEV"}, {"sql", sql}});
    ASSERT_TRUE(r) << sql << ": " << r.error();
  }
  void proje_yaz(std::vector<GitTrackedObject> izlenenler) {
    GitProje p;
    p.ad = "P";
    p.baglanti = "DEV";
    p.klasor_yolu = klasor_;
    p.surum = PROJE_SURUMU;
    for (auto& o : izlenenler)
      if (o.repo_yolu.empty()) o.repo_yolu = (fs::path(klasor_) / o.owner / o.tip / (o.ad + ".sql")).string();
    p.tracked_objects = std::move(izlenenler);
    ASSERT_TRUE(git_projeleri_yaz(app(), {p}));
  }
  GitProje proje() {
    auto p = git_proje_bul(app(), "P");
    EXPECT_TRUE(p) << p.error();
    return p ? *p : GitProje{};
  }
  fs::path projeler_dosyasi() { return *git_projeler_yolu(app()); }
  // The connection's catalogue, open in Indeks, holding these rows.
  void katalog(const std::string& satirlar) {
    auto y = katalog::indeks_yolu(app(), "DEV");
    ASSERT_TRUE(y) << y.error();
    auto db = katalog::indeks_ac(*y);
    ASSERT_TRUE(db) << db.error();
    ASSERT_TRUE(db->calistir("INSERT INTO objects (id, owner, name, type) VALUES " + satirlar));
  }
  std::string cli(const std::string& arg) {
    std::string komut = "git -c user.name=t -c user.email=t@e -C '" + klasor_ + "' " + arg + " 2>&1";
    std::string c;
    if (FILE* f = ::popen(komut.c_str(), "r")) {
      char tampon[512];
      while (std::fgets(tampon, sizeof tampon, f)) c += tampon;
      ::pclose(f);
    }
    return c;
  }
  std::vector<std::string> durumlar(const std::vector<GitIzlenenDurumu>& satirlar) {
    std::vector<std::string> v;
    for (const auto& s : satirlar) v.push_back(s.ad + ":" + s.durum);
    return v;
  }
  std::vector<GitIzlenenDurumu> detay() {
    auto r = izlenen_durumlari_hesapla(app(), "P");
    EXPECT_TRUE(r) << r.error();
    return r ? *r : std::vector<GitIzlenenDurumu>{};
  }
  fs::path dosya(const std::string& owner, const std::string& tip, const std::string& ad) {
    return fs::path(klasor_) / owner / tip / (ad + ".sql");
  }
  std::string klasor_;
};

TEST_F(Izlenen, TheTrackedListIsChosenFromTheCatalogue) {
  proje_yaz({});
  auto& ix = app().durum<Indeks>();
  // never catalogued: refused, and no catalogue file is made
  EXPECT_EQ(git_izlenen_ekle(app(), ix, "P", "HR", "PACKAGE", "PKG_CALISAN").error(), "indeks-yok");
  EXPECT_EQ(git_izlenen_ara(app(), ix, std::string("DEV"), "PKG", std::nullopt, std::nullopt).error(), "indeks-yok");
  EXPECT_FALSE(fs::exists(*katalog::indeks_yolu(app(), "DEV")));

  katalog("(1,'HR','PKG_CALISAN','PACKAGE'),(2,'HR','PKG_CALISAN','PACKAGE BODY'),(3,'HR','EMP_PKG','PACKAGE BODY'),"
          "(4,'SCOTT','PKG_X','PACKAGE'),(5,'HR','A/../B','VIEW')");
  const struct {
    const char *owner, *tip, *ad, *hata;
  } redler[] = {
      {"HR", "PACKAGE", "EMP_PKG", "obje bulunamadı: HR.EMP_PKG (PACKAGE)"},
      {"hr", "PACKAGE", "PKG_CALISAN", "obje bulunamadı: hr.PKG_CALISAN (PACKAGE)"},
      {"HR", "PACKAGE", "pkg_calisan", "obje bulunamadı: HR.pkg_calisan (PACKAGE)"},
      {"HR", "VIEW", "A/../B", nullptr},  // in the catalogue, but no file of the folder
  };
  EXPECT_EQ(git_izlenen_ekle(app(), ix, "Q", "HR", "PACKAGE", "PKG_CALISAN").error(), "git projesi bulunamadı: Q");
  for (const auto& d : redler) {
    auto r = git_izlenen_ekle(app(), ix, "P", d.owner, d.tip, d.ad);
    ASSERT_FALSE(r) << d.ad;
    if (d.hata) {
      EXPECT_EQ(r.error(), d.hata);
    }
  }
  EXPECT_TRUE(proje().tracked_objects.empty());

  auto r = git_izlenen_ekle(app(), ix, "P", "HR", "PACKAGE BODY", "PKG_CALISAN");
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->size(), 1u);
  EXPECT_EQ((*r)[0].repo_yolu, dosya("HR", "PACKAGE BODY", "PKG_CALISAN").string());
  EXPECT_TRUE((*r)[0].etkin);
  EXPECT_FALSE((*r)[0].son_bilinen_db_hash);
  EXPECT_FALSE(fs::exists(dosya("HR", "PACKAGE BODY", "PKG_CALISAN"))) << "adding writes no file";
  // a repeated add answers the same list and still rewrites the file
  const auto sade = json::parse(oku(projeler_dosyasi())).dump();
  std::ofstream(projeler_dosyasi()) << sade;
  const auto sikisik = oku(projeler_dosyasi());
  auto tekrar = git_izlenen_ekle(app(), ix, "P", "HR", "PACKAGE BODY", "PKG_CALISAN");
  ASSERT_TRUE(tekrar);
  EXPECT_EQ(*tekrar, *r);
  EXPECT_NE(oku(projeler_dosyasi()), sikisik);
  ASSERT_TRUE(git_izlenen_ekle(app(), ix, "P", "HR", "PACKAGE", "PKG_CALISAN"));
  auto liste = git_izlenen_listesi(app(), ix, "P");
  ASSERT_TRUE(liste);
  ASSERT_EQ(liste->size(), 2u);
  EXPECT_EQ((*liste)[1].tip, "PACKAGE");

  // the search: exact filters over the catalogue's rows; an empty filter matches nothing
  const struct {
    std::optional<std::string> tip, owner;
    std::vector<std::string> beklenen;
  } aramalar[] = {
      {std::nullopt, std::nullopt, {"HR.PKG_CALISAN PACKAGE", "SCOTT.PKG_X PACKAGE", "HR.EMP_PKG PACKAGE BODY", "HR.PKG_CALISAN PACKAGE BODY"}},
      {std::string("PACKAGE"), std::nullopt, {"HR.PKG_CALISAN PACKAGE", "SCOTT.PKG_X PACKAGE"}},
      {std::string("PACKAGE"), std::string("SCOTT"), {"SCOTT.PKG_X PACKAGE"}},
      {std::nullopt, std::string("hr"), {}},
      {std::string(""), std::nullopt, {}},
  };
  for (const auto& a : aramalar) {
    auto s = git_izlenen_ara(app(), ix, std::string("DEV"), "pkg", a.tip, a.owner);
    ASSERT_TRUE(s) << s.error();
    std::vector<std::string> v;
    for (const auto& x : *s) v.push_back(x.owner + "." + x.ad + " " + x.tip);
    std::ranges::sort(v);
    auto b = a.beklenen;
    std::ranges::sort(b);
    EXPECT_EQ(v, b) << a.tip.value_or("-") << " " << a.owner.value_or("-");
  }

  // untracking keeps the file; an untracked key leaves the list as it is
  fs::create_directories(dosya("HR", "PACKAGE", "PKG_CALISAN").parent_path());
  std::ofstream(dosya("HR", "PACKAGE", "PKG_CALISAN")) << "x";
  auto k = git_izlenen_kaldir(app(), ix, "P", "HR", "PACKAGE", "PKG_CALISAN");
  ASSERT_TRUE(k);
  EXPECT_EQ(k->size(), 1u);
  EXPECT_TRUE(fs::exists(dosya("HR", "PACKAGE", "PKG_CALISAN")));
  auto yok = git_izlenen_kaldir(app(), ix, "P", "HR", "PACKAGE", "PKG_CALISAN");
  ASSERT_TRUE(yok);
  EXPECT_EQ(*yok, *k);
  EXPECT_EQ(git_izlenen_kaldir(app(), ix, "Q", "HR", "PACKAGE", "X").error(), "git projesi bulunamadı: Q");
}

TEST_F(Izlenen, SyncWritesTheDatabaseTextAndSavesTheDigestsOfWhatItWrote) {
  baglan();
  calistir("CREATE OR REPLACE VIEW v_git AS SELECT department_id FROM departments");
  proje_yaz({izlenen("HR", "PACKAGE BODY", "PKG_CALISAN"), izlenen("HR", "PACKAGE", "PKG_CALISAN"),
             izlenen("HR", "PROCEDURE", "P_SELAM", false), izlenen("HR", "VIEW", "V_GIT")});
  auto r = git_proje_senkronla(app(), "P");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->yazilan, 3u);
  const auto p = proje();
  for (const auto& o : p.tracked_objects) {
    const auto yol = dosya(o.owner, o.tip, o.ad);
    if (!o.etkin) {
      EXPECT_FALSE(fs::exists(yol)) << "a disabled object is not synchronised";
      EXPECT_FALSE(o.son_bilinen_db_hash);
      continue;
    }
    auto metin = taze_kaynak_oku(app(), "DEV", o.owner, o.tip, o.ad);
    ASSERT_TRUE(metin) << metin.error();
    EXPECT_EQ(oku(yol), *metin) << "byte for byte: " << o.ad;
    EXPECT_EQ(o.son_bilinen_db_hash, icerik_ozeti(*metin));
  }
  EXPECT_NE(oku(dosya("HR", "PACKAGE BODY", "PKG_CALISAN")).find("PACKAGE BODY pkg_calisan"), std::string::npos);

  // one object on its own, disabled or not; the key compared exactly
  auto tek = git_izlenen_senkronla_tek(app(), "P", "HR", "PROCEDURE", "P_SELAM");
  ASSERT_TRUE(tek) << tek.error();
  EXPECT_TRUE(tek->son_bilinen_db_hash);
  EXPECT_TRUE(fs::exists(dosya("HR", "PROCEDURE", "P_SELAM")));
  EXPECT_EQ(proje().tracked_objects[2].son_bilinen_db_hash, tek->son_bilinen_db_hash);
  EXPECT_EQ(git_izlenen_senkronla_tek(app(), "P", "hr", "PROCEDURE", "P_SELAM").error(),
            "obje izlenmiyor: hr.P_SELAM (PROCEDURE)");

  // the view's fetch fails after the package files were written: the failure is answered, the files
  // stay, and their digests are kept so they do not show as repository changes
  proje_yaz({izlenen("HR", "PACKAGE BODY", "PKG_CALISAN"), izlenen("HR", "VIEW", "V_GIT")});
  fs::remove_all(fs::path(klasor_) / "HR");
  ariza_yaz(json::array({{{"tur", "hata"}, {"sql", "all_views"}, {"hata", "ORA-00942: table or view does not exist"}}}));
  auto yarim = git_proje_senkronla(app(), "P");
  ASSERT_FALSE(yarim);
  EXPECT_TRUE(yarim.error().starts_with("ORA-00942")) << yarim.error();
  EXPECT_TRUE(fs::exists(dosya("HR", "PACKAGE BODY", "PKG_CALISAN")));
  EXPECT_FALSE(fs::exists(dosya("HR", "VIEW", "V_GIT")));
  const auto sonra = proje();
  EXPECT_EQ(sonra.tracked_objects[0].son_bilinen_db_hash, icerik_ozeti(oku(dosya("HR", "PACKAGE BODY", "PKG_CALISAN"))));
  EXPECT_FALSE(sonra.tracked_objects[1].son_bilinen_db_hash);

  // a write refused in the middle (a folder leading out of the project): that failure is answered,
  // the file before it is written with its digest kept, and nothing after it is written
  proje_yaz({izlenen("HR", "PACKAGE", "PKG_CALISAN"), izlenen("HR", "PACKAGE BODY", "PKG_CALISAN"),
             izlenen("HR", "PROCEDURE", "P_SELAM"), izlenen("HR", "VIEW", "V_GIT")});
  ariza_yaz(json::array());
  fs::remove_all(fs::path(klasor_) / "HR");
  fs::create_directories(ev_.kok() / "disari");
  fs::create_directories(fs::path(klasor_) / "HR");
  fs::create_directory_symlink(ev_.kok() / "disari", fs::path(klasor_) / "HR" / "PACKAGE BODY");
  auto dis = git_proje_senkronla(app(), "P");
  ASSERT_FALSE(dis);
  EXPECT_EQ(dis.error(), "invalid path: HR/PACKAGE BODY/PKG_CALISAN.sql") << dis.error();
  EXPECT_TRUE(fs::is_empty(ev_.kok() / "disari"));
  EXPECT_FALSE(fs::exists(dosya("HR", "PROCEDURE", "P_SELAM")));
  EXPECT_FALSE(fs::exists(dosya("HR", "VIEW", "V_GIT")));
  const auto dis_sonra = proje();
  EXPECT_EQ(dis_sonra.tracked_objects[0].son_bilinen_db_hash, icerik_ozeti(oku(dosya("HR", "PACKAGE", "PKG_CALISAN"))));
  EXPECT_FALSE(dis_sonra.tracked_objects[1].son_bilinen_db_hash);
  EXPECT_FALSE(dis_sonra.tracked_objects[2].son_bilinen_db_hash);
  EXPECT_FALSE(dis_sonra.tracked_objects[3].son_bilinen_db_hash);

  // a project removed meanwhile: the save writes nothing and says so
  EXPECT_EQ(izlenen_hashleri_kaydet(app(), "Q", sonra.tracked_objects), false);
  // a folder that is gone: refused before any fetch
  fs::remove_all(klasor_);
  EXPECT_TRUE(git_proje_senkronla(app(), "P").error().starts_with("git-klasor-yok:"));
  EXPECT_TRUE(git_izlenen_senkronla_tek(app(), "P", "HR", "VIEW", "V_GIT").error().starts_with("git-klasor-yok:"));
}

// With the connection's catalogue open, the sync leaves in its source cache the very text it wrote
// as each file (the cache's rows are written a block at a time, not by each fetch).
TEST_F(Izlenen, SyncFillsTheOpenCataloguesSourceCacheWithTheTextsItWrote) {
  baglan();
  katalog("(1,'HR','PKG_CALISAN','PACKAGE'),(2,'HR','PKG_CALISAN','PACKAGE BODY'),(3,'HR','P_SELAM','PROCEDURE')");
  auto& ix = app().durum<Indeks>();
  ASSERT_TRUE(katalog::indeks_baglantisi(app(), ix, "DEV"));
  proje_yaz({izlenen("HR", "PACKAGE", "PKG_CALISAN"), izlenen("HR", "PACKAGE BODY", "PKG_CALISAN"),
             izlenen("HR", "PROCEDURE", "P_SELAM")});
  auto r = git_proje_senkronla(app(), "P");
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->yazilan, 3u);
  for (const auto& o : proje().tracked_objects) {
    SCOPED_TRACE(o.ad + " " + o.tip);
    auto onbellek =
        kaynak::kaynak_oku(app(), sc(), ix, {.baglanti = "DEV", .owner = o.owner, .tip = o.tip, .obje = o.ad});
    ASSERT_TRUE(onbellek) << onbellek.error();
    EXPECT_EQ(onbellek->nereden, "cache");
    EXPECT_EQ(onbellek->icerik, oku(dosya(o.owner, o.tip, o.ad)));
    EXPECT_EQ(o.son_bilinen_db_hash, icerik_ozeti(onbellek->icerik));
  }
}

TEST_F(Izlenen, HashSavesTakeTheThreeDatabaseFieldsOfTheMatchingEntries) {
  auto a = izlenen("HR", "VIEW", "A");
  a.son_bilinen_db_hash = "d-eski";
  a.bekleyen_db_hash = "p-eski";
  a.son_bilinen_git_hash = "g";
  auto kapali = izlenen("HR", "VIEW", "K", false);
  kapali.son_bilinen_db_hash = "k-eski";
  proje_yaz({a, kapali});
  auto yeni_a = a;
  yeni_a.son_bilinen_db_hash = "d-yeni";
  yeni_a.bekleyen_db_hash.reset();  // an empty pending digest is copied over a filled one
  yeni_a.son_bilinen_git_hash = "baska";
  yeni_a.last_ddl_time = "2026-01-01 00:00:00";
  auto yeni_k = kapali;
  yeni_k.son_bilinen_db_hash = "k-yeni";
  ASSERT_EQ(izlenen_hashleri_kaydet(app(), "P", std::vector{yeni_a, yeni_k, izlenen("HR", "VIEW", "YOK")}), true);
  auto p = proje();
  EXPECT_EQ(p.tracked_objects[0].son_bilinen_db_hash, "d-yeni");
  EXPECT_FALSE(p.tracked_objects[0].bekleyen_db_hash);
  EXPECT_EQ(p.tracked_objects[0].last_ddl_time, "2026-01-01 00:00:00");
  EXPECT_EQ(p.tracked_objects[0].son_bilinen_git_hash, "g") << "the repository side is not the save's";
  EXPECT_EQ(p.tracked_objects[1].son_bilinen_db_hash, "k-eski") << "the list save skips disabled entries";
  EXPECT_EQ(p.tracked_objects.size(), 2u);
  ASSERT_EQ(izlenen_hashleri_kaydet_tek(app(), "P", yeni_k), true);
  EXPECT_EQ(proje().tracked_objects[1].son_bilinen_db_hash, "k-yeni") << "the single save applies it";
}

TEST_F(Izlenen, EachObjectsStateDatabaseAgainstRepository) {
  auto kapali = izlenen("HR", "PROCEDURE", "P_SELAM", false);
  kapali.last_ddl_time = "dokunulmaz";
  proje_yaz({izlenen("HR", "PACKAGE BODY", "PKG_CALISAN"), izlenen("HR", "PACKAGE", "PKG_CALISAN"), kapali});
  kapali = proje().tracked_objects[2];

  // not connected: the database side cannot be checked; every row says why, states from the digests
  {
    auto r = detay();
    ASSERT_EQ(r.size(), 2u) << "a disabled object has no row";
    ASSERT_TRUE(r[0].db_kontrol_hata);
    EXPECT_EQ(r[0].db_kontrol_hata, r[1].db_kontrol_hata);
    EXPECT_EQ(r[0].yol, "HR/PACKAGE BODY/PKG_CALISAN.sql");
  }
  baglan();
  ASSERT_TRUE(git_proje_senkronla(app(), "P"));
  cli("add -A");
  cli("commit -qm ilk");

  // first call: the full path; afterwards HEAD is recorded and a second call walks nothing and
  // saves nothing
  const auto yurume = head_yurume_sayisi();
  EXPECT_EQ(durumlar(detay()), (std::vector<std::string>{"PKG_CALISAN:temiz", "PKG_CALISAN:temiz"}));
  EXPECT_EQ(head_yurume_sayisi(), yurume + 1);
  auto p = proje();
  EXPECT_EQ(p.son_bilinen_head_oid, cli("rev-parse HEAD").substr(0, 40));
  EXPECT_TRUE(p.tracked_objects[0].son_bilinen_git_hash);
  EXPECT_TRUE(p.tracked_objects[0].last_ddl_time);
  const auto metin = oku(projeler_dosyasi());
  const auto zaman = fs::last_write_time(projeler_dosyasi());
  EXPECT_EQ(durumlar(detay()), (std::vector<std::string>{"PKG_CALISAN:temiz", "PKG_CALISAN:temiz"}));
  EXPECT_EQ(head_yurume_sayisi(), yurume + 1) << "the quick path walks no tree";
  EXPECT_EQ(oku(projeler_dosyasi()), metin);
  EXPECT_EQ(fs::last_write_time(projeler_dosyasi()), zaman) << "nothing changed: not written";
  EXPECT_EQ(proje().tracked_objects[2], kapali) << "a disabled object is not touched";

  // a new body in the database (the clock moved so the DDL time differs)
  ariza_yaz(json::array({{{"tur", "saat"}, {"saniye", 100}}}));
  calistir("CREATE OR REPLACE PACKAGE BODY pkg_calisan AS\n  PROCEDURE yeni IS BEGIN NULL; END;\nEND pkg_calisan;");
  EXPECT_EQ(durumlar(detay()), (std::vector<std::string>{"PKG_CALISAN:db_degisti", "PKG_CALISAN:temiz"}));
  p = proje();
  EXPECT_TRUE(p.tracked_objects[0].bekleyen_db_hash);
  EXPECT_NE(p.tracked_objects[0].bekleyen_db_hash, p.tracked_objects[0].son_bilinen_db_hash);
  // the same DDL time: no source is read (a failing source query would show in the row)
  ariza_yaz(json::array({{{"tur", "saat"}, {"saniye", 100}},
                         {{"tur", "hata"}, {"sql", "all_source"}, {"hata", "ORA-00942: table or view does not exist"}, {"kez", 0}}}));
  {
    auto r = detay();
    EXPECT_EQ(durumlar(r), (std::vector<std::string>{"PKG_CALISAN:db_degisti", "PKG_CALISAN:temiz"}));
    EXPECT_FALSE(r[0].db_kontrol_hata);
  }
  ariza_yaz(json::array({{{"tur", "saat"}, {"saniye", 100}}}));

  // someone commits other text of the body: both sides changed
  {
    std::ofstream(dosya("HR", "PACKAGE BODY", "PKG_CALISAN"), std::ios::binary) << "PACKAGE BODY pkg_calisan AS\nEND;";
    cli("commit -qam baska");
  }
  EXPECT_EQ(durumlar(detay()), (std::vector<std::string>{"PKG_CALISAN:catisma", "PKG_CALISAN:temiz"}));
  EXPECT_EQ(head_yurume_sayisi(), yurume + 2) << "HEAD moved: the full path";
  EXPECT_EQ(oku(dosya("HR", "PACKAGE BODY", "PKG_CALISAN")), "PACKAGE BODY pkg_calisan AS\nEND;") << "never overwritten";

  // a cosmetic recompile of the package header: a new DDL time, the same text — still clean
  ariza_yaz(json::array({{{"tur", "saat"}, {"saniye", 200}}}));
  const auto spec_oncesi = proje().tracked_objects[1].last_ddl_time;
  calistir("ALTER PACKAGE pkg_calisan COMPILE SPECIFICATION");
  EXPECT_EQ(durumlar(detay()), (std::vector<std::string>{"PKG_CALISAN:catisma", "PKG_CALISAN:temiz"}));
  p = proje();
  EXPECT_NE(p.tracked_objects[1].last_ddl_time, spec_oncesi);
  EXPECT_FALSE(p.tracked_objects[1].bekleyen_db_hash);

  // an uncommitted edit of the package header: the tree is dirty, HEAD is no longer recorded
  std::ofstream(dosya("HR", "PACKAGE", "PKG_CALISAN"), std::ios::app) << "\n-- el ile";
  EXPECT_EQ(durumlar(detay()), (std::vector<std::string>{"PKG_CALISAN:catisma", "PKG_CALISAN:temiz"}));
  EXPECT_FALSE(proje().son_bilinen_head_oid);
}

TEST_F(Izlenen, RepositoryDigestsFollowHeadByTheTable) {
  // the file committed with the database's text while G was another: absorbed, clean
  baglan();
  proje_yaz({izlenen("HR", "PACKAGE", "PKG_CALISAN"), izlenen("hr", "PACKAGE BODY", "PKG_CALISAN")});
  ASSERT_TRUE(git_izlenen_senkronla_tek(app(), "P", "HR", "PACKAGE", "PKG_CALISAN"));
  cli("add -A");
  cli("commit -qm ilk");
  auto l = proje().tracked_objects;
  l[0].son_bilinen_git_hash = "eski";
  l[0].head_hash_farkli = "x";
  proje_yaz(l);
  auto r = detay();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].durum, "temiz");
  const auto p = proje();
  EXPECT_EQ(p.tracked_objects[0].son_bilinen_git_hash, p.tracked_objects[0].son_bilinen_db_hash);
  EXPECT_FALSE(p.tracked_objects[0].head_hash_farkli);
  // a lower-case stored owner: looked up upper-cased, its row and path as stored
  EXPECT_EQ(r[1].owner, "hr");
  EXPECT_EQ(r[1].yol, "hr/PACKAGE BODY/PKG_CALISAN.sql");
  EXPECT_TRUE(p.tracked_objects[1].last_ddl_time || r[1].db_kontrol_hata) << "the database showed the object";
  // the committed file differs from the database text and from G: a repository change that the
  // quick path keeps reporting
  std::ofstream(dosya("HR", "PACKAGE", "PKG_CALISAN"), std::ios::binary) << "PACKAGE pkg_calisan AS END;";
  cli("commit -qam degisti");
  for (int i = 0; i < 2; ++i) EXPECT_EQ(detay()[0].durum, "repo_degisti") << i;
  EXPECT_TRUE(proje().tracked_objects[0].head_hash_farkli);
}

TEST_F(Izlenen, ThePollsCheckWritesOrKeepsAPendingConflictOnce) {
  baglan();
  proje_yaz({izlenen("HR", "PACKAGE BODY", "PKG_CALISAN")});
  ASSERT_TRUE(git_proje_senkronla(app(), "P"));
  cli("add -A");
  cli("commit -qm ilk");
  ASSERT_EQ(detay().size(), 1u);
  auto p = proje();
  // nothing moved: nothing reported
  auto d = izlenenleri_denetle(app(), p);
  ASSERT_TRUE(d) << d.error();
  EXPECT_TRUE(d->empty());
  // the database changes: the file is written and the object reported
  ariza_yaz(json::array({{{"tur", "saat"}, {"saniye", 100}}}));
  calistir("CREATE OR REPLACE PACKAGE BODY pkg_calisan AS\n  PROCEDURE bir IS BEGIN NULL; END;\nEND pkg_calisan;");
  d = izlenenleri_denetle(app(), p);
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(d->size(), 1u);
  EXPECT_NE(oku(dosya("HR", "PACKAGE BODY", "PKG_CALISAN")).find("PROCEDURE bir"), std::string::npos);
  // the repository holds a version of its own and the database changes again: kept, reported once
  cli("checkout -q -- .");
  std::ofstream(dosya("HR", "PACKAGE BODY", "PKG_CALISAN"), std::ios::binary) << "baska";
  cli("commit -qam baska");
  p.tracked_objects[0].son_bilinen_git_hash = "ilk-commit";
  ariza_yaz(json::array({{{"tur", "saat"}, {"saniye", 200}}}));
  calistir("CREATE OR REPLACE PACKAGE BODY pkg_calisan AS\n  PROCEDURE iki IS BEGIN NULL; END;\nEND pkg_calisan;");
  d = izlenenleri_denetle(app(), p);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->size(), 1u);
  EXPECT_EQ(oku(dosya("HR", "PACKAGE BODY", "PKG_CALISAN")), "baska");
  EXPECT_TRUE(p.tracked_objects[0].bekleyen_db_hash);
  d = izlenenleri_denetle(app(), p);
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->empty()) << "no news: not reported again";
}

}  // namespace
}  // namespace tessaravondel_test
