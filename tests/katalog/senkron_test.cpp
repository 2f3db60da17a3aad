// The full synchronisation and the object refresh through the real sidecar against the simulated
// database, and the store health check.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <mutex>
#include <semaphore>
#include <set>
#include <tuple>
#include <filesystem>
#include <string>
#include <thread>

#include "destek/benzetim_testi.hpp"
#include "cekirdek/mesajlar.hpp"
#include "katalog/indeks.hpp"
#include "katalog/senkron.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "oracle/oturum.hpp"
#include "destek/test_kaynak.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::katalog;
using json = tessaravondel_lib::Json;

// Works on one connection name, DEV, which the constructor registers without opening. A test that
// reads the simulated database calls baglan() first. The lock and health check tests do without
// it, since neither needs a session.
class Senkron : public BenzetimTesti {
 protected:
  Senkron() { kaydet("DEV", "hr", "hr"); }
  // Clears the recorded events after opening, so a test that compares event lists sees just what
  // its own calls sent. A failed ASSERT here returns from this helper alone; the test body goes
  // on, already marked as failed.
  void baglan() {
    auto r = baglanti_komutlari::baglanti_ac(app(), "DEV", std::nullopt);
    ASSERT_TRUE(r) << r.error();
    u_.ic->olaylari_temizle();
  }
  // The query has to name its number N, because the first row is read by that key, as in "SELECT
  // count(*) N FROM all_objects".
  std::int64_t db_sayisi(const std::string& sql) {
    auto r = sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", "DEV"}, {"sql", sql}});
    EXPECT_TRUE(r) << r.error();
    return sidecar::json_tamsayi((*r)["satirlar"][0]["N"]);
  }
  // Opens the catalogue file on a connection of its own and does not enter it in the Indeks state.
  // The refresh tests rely on this: looking into the file does not count as the catalogue being
  // open in the process. Callers mostly keep it in a short scope, so it is closed before the next
  // sync or refresh.
  sqlite::Baglanti katalog() {
    auto db = indeks_ac(*indeks_yolu(app(), "DEV"));
    EXPECT_TRUE(db) << db.error();
    return std::move(*db);
  }
  // For queries that give at least one row with a number in the first column, which count(*) does
  // even on an empty table.
  static std::int64_t sayi(sqlite::Baglanti& db, const char* sql) {
    auto d = db.hazirla(sql);
    EXPECT_TRUE(d && *d->adim()) << sql;
    return d->tamsayi(0);
  }
  // A catalogue from an earlier run: one object with a cached source, a synonym, a column list.
  void eski_katalog() {
    // The two rebuild commands make the full-text indexes read their content tables again. They
    // then agree with the rows put in by hand, and a later delete of those rows finds matching
    // index entries.
    auto db = katalog();
    ASSERT_TRUE(db.calistir("INSERT INTO objects (id, owner, name, type) VALUES (1, 'ESKI', 'PKG', 'PACKAGE');"
                            "INSERT INTO kaynaklar VALUES (1, 'eski govde');"
                            "INSERT INTO synonyms VALUES ('ESKI', 'S', 'ESKI', 'PKG');"
                            "INSERT INTO kolon_cache (owner, tablo, veri) VALUES ('HR', 'EMPLOYEES', '[1]');"
                            "INSERT INTO ad_fts(ad_fts) VALUES('rebuild');"
                            "INSERT INTO kaynak_fts(kaynak_fts) VALUES('rebuild');"));
  }
  // Adds objects to the simulated instance through its seeding step.
  void tohumla(std::int64_t obje, std::int64_t sinonim = 0) {
    const auto betik = std::filesystem::path(TSVDL_TEST_KAYNAK) / "../sidecar/benzetim/tohumla.mjs";
    // The single quotes keep a path with spaces as one shell argument. Normal output is dropped,
    // but the step's error output still reaches the test log, and a non-zero exit status fails the
    // helper.
    const auto komut = "node '" + betik.string() + "' TSVDL " + std::to_string(obje) + " " + std::to_string(sinonim) +
                       " 0 >/dev/null";
    ASSERT_EQ(std::system(komut.c_str()), 0) << komut;
  }
  // Returns the payloads in the order they were sent and leaves out other event names. It can be
  // called while a sync is still running, which the dropped table test uses to wait for the first
  // page.
  std::vector<json> senkron_olaylari() {
    std::vector<json> v;
    for (auto& o : u_.ic->olaylar())
      if (o.ad == "senkron") v.push_back(o.yuk);
    return v;
  }
};

TEST_F(Senkron, SozluktenDoldururVeOlaylariGonderir) {
  baglan();
  eski_katalog();
  // The expected counts come from the database before the sync, so the test does not depend on how
  // many objects the simulator starts with.
  const auto toplam = db_sayisi("SELECT count(*) N FROM all_objects");
  const auto sinonim = db_sayisi("SELECT count(*) N FROM all_synonyms");
  ASSERT_GT(toplam, 0);
  auto r = senkron_gorevi(app(), sc(), app().durum<Indeks>(), app().durum<Palet>(), "DEV");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["obje"], toplam);
  EXPECT_TRUE((*r)["sureMs"].is_number_integer());
  const auto olaylar = senkron_olaylari();
  ASSERT_EQ(olaylar.size(), 2u) << "one page, then the closing event";
  EXPECT_EQ(olaylar[0], (json{{"alinan", toplam}, {"toplam", toplam}, {"baglanti", "DEV"}}));
  EXPECT_EQ(olaylar[1], (json{{"alinan", toplam}, {"toplam", toplam}, {"baglanti", "DEV"}, {"bitti", true}}));
  auto db = katalog();
  EXPECT_EQ(sayi(db, "SELECT count(*) FROM objects"), toplam);
  // The old object, its cached source and its synonym have to go, as a full sync replaces these
  // tables. The column list is kept: its one row is still there afterwards.
  EXPECT_EQ(sayi(db, "SELECT count(*) FROM objects WHERE owner = 'ESKI'"), 0);
  EXPECT_EQ(sayi(db, "SELECT count(*) FROM kaynaklar"), 0);
  EXPECT_EQ(sayi(db, "SELECT count(*) FROM synonyms"), sinonim);
  EXPECT_EQ(sayi(db, "SELECT count(*) FROM kolon_cache"), 1);
  // Compares the name index with a plain scan of the same table. An index left behind by the
  // replaced rows would give a different count.
  EXPECT_EQ(sayi(db, "SELECT count(*) FROM ad_fts WHERE ad_fts MATCH 'employees'"),
            sayi(db, "SELECT count(*) FROM objects WHERE name LIKE '%EMPLOYEES%'"));
  EXPECT_EQ(sayi(db, "SELECT count(*) FROM objects WHERE status IS NULL OR last_ddl_time IS NULL"), 0);
  // A full sync leaves the catalogue open in the Indeks state, the condition under which an object
  // refresh writes to it.
  EXPECT_TRUE(app().durum<Indeks>().baglantilar.contains("DEV"));
  EXPECT_EQ(log_satirlari("senkron_tam").size(), 1u);
}

TEST_F(Senkron, SayfalarAnahtarKumesiyleIlerler) {
  baglan();
  const auto taban = db_sayisi("SELECT count(*) N FROM all_objects");
  // 25000 fills one page exactly and 30000 needs a second, partly filled page. The first size
  // checks that an exact fit brings no extra progress event.
  for (const std::int64_t hedef : {25000, 30000}) {
    SCOPED_TRACE(hedef);
    // Seeds just the difference to the target, so the second round adds 30000 - 25000 = 5000
    // objects. The 1000 synonyms come in that round too.
    tohumla(hedef - db_sayisi("SELECT count(*) N FROM all_objects"), hedef == 30000 ? 1000 : 0);
    ASSERT_EQ(db_sayisi("SELECT count(*) N FROM all_objects"), hedef);
    u_.ic->olaylari_temizle();
    auto r = senkron_gorevi(app(), sc(), app().durum<Indeks>(), app().durum<Palet>(), "DEV");
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ((*r)["obje"], hedef);
    std::vector<json> beklenen;
    // Builds one progress event for each page. For 25000 that is 25000 alone; for 30000 it is
    // 25000, then min(30000, 50000) = 30000, where the loop ends.
    for (std::int64_t alinan = std::min<std::int64_t>(hedef, 25000);; alinan = std::min(hedef, alinan + 25000)) {
      beklenen.push_back({{"alinan", alinan}, {"toplam", hedef}, {"baglanti", "DEV"}});
      if (alinan == hedef) break;
    }
    beklenen.push_back({{"alinan", hedef}, {"toplam", hedef}, {"baglanti", "DEV"}, {"bitti", true}});
    EXPECT_EQ(senkron_olaylari(), beklenen);
    auto db = katalog();
    EXPECT_EQ(sayi(db, "SELECT count(*) FROM objects"), hedef);
    // With the row count above, this shows that no object was stored twice where one page ends and
    // the next begins.
    EXPECT_EQ(sayi(db, "SELECT count(DISTINCT obj_id) FROM objects"), hedef);
    EXPECT_EQ(sayi(db, "SELECT count(*) FROM synonyms"), db_sayisi("SELECT count(*) N FROM all_synonyms"));
    EXPECT_EQ(sayi(db, "SELECT count(*) FROM synonyms WHERE owner = 'PUBLIC'"),
              db_sayisi("SELECT count(*) N FROM all_synonyms WHERE owner = 'PUBLIC'"));
  }
  EXPECT_GT(taban, 0);

  // Pages written, then the synonym query's link is lost: everything goes back.
  const auto sinonim = db_sayisi("SELECT count(*) N FROM all_synonyms");
  ariza_yaz(json::array({{{"id", "s"}, {"tur", "kopma"}, {"oturum", "DEV"}, {"sql", "FROM all_synonyms"}}}));
  // Ten more objects make a lost rollback visible: the pages reach 25000 and then 30010, while the
  // catalogue must still hold the 30000 of the last good sync.
  tohumla(10);
  u_.ic->olaylari_temizle();
  auto r = senkron_gorevi(app(), sc(), app().durum<Indeks>(), app().durum<Palet>(), "DEV");
  ASSERT_FALSE(r);
  const auto olaylar = senkron_olaylari();
  ASSERT_EQ(olaylar.size(), 3u) << "two pages, then the closing event with zeros";
  EXPECT_EQ(olaylar[1]["alinan"], 30010);
  EXPECT_EQ(olaylar[2], (json{{"alinan", 0}, {"toplam", 0}, {"baglanti", "DEV"}, {"bitti", true}}));
  auto db = katalog();
  EXPECT_EQ(sayi(db, "SELECT count(*) FROM objects"), 30000);
  EXPECT_EQ(sayi(db, "SELECT count(*) FROM synonyms"), sinonim);
}

TEST_F(Senkron, SayfadaKopmaGeriAlirSayimdaKopmaBirKezDenenir) {
  baglan();
  eski_katalog();
  // The bind :son is in the page query and not in the count, so the link is lost after the count
  // has been answered.
  ariza_yaz(json::array({{{"id", "p"}, {"tur", "kopma"}, {"oturum", "DEV"}, {"sql", "object_id > :son"}}}));
  auto r = senkron_gorevi(app(), sc(), app().durum<Indeks>(), app().durum<Palet>(), "DEV");
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("ORA-03113"), std::string::npos) << r.error();
  // The closing event comes after a failure too, with both numbers at zero, so a listener waiting
  // for "bitti" is released.
  EXPECT_EQ(senkron_olaylari().back(), (json{{"alinan", 0}, {"toplam", 0}, {"baglanti", "DEV"}, {"bitti", true}}));
  {
    auto db = katalog();
    EXPECT_EQ(sayi(db, "SELECT count(*) FROM objects WHERE owner = 'ESKI'"), 1);
    EXPECT_EQ(sayi(db, "SELECT count(*) FROM kaynaklar"), 1);
    EXPECT_EQ(sayi(db, "SELECT count(*) FROM synonyms"), 1);
  }
  // The session under the failed page stays broken until it is opened again.
  baglan();
  // The sql field is a pattern, so the brackets and the star are escaped. At the count nothing has
  // been written yet, and a second try can still end in a complete sync.
  ariza_yaz(json::array({{{"id", "c"}, {"tur", "kopma"}, {"oturum", "DEV"}, {"sql", "count\\(\\*\\) N FROM all_objects"}}}));
  auto t = senkron_gorevi(app(), sc(), app().durum<Indeks>(), app().durum<Palet>(), "DEV");
  ASSERT_TRUE(t) << t.error();
  EXPECT_GT((*t)["obje"].get<std::int64_t>(), 0);
}

TEST_F(Senkron, IkinciSenkronReddedilirOlaySiz) {
  // The spaces around the name are ignored: this lock also blocks the sync of "DEV" below. It is
  // held as long as kilit lives, so kilit has to stay in scope until the last check.
  auto kilit = senkron_kilidi_al(" DEV ");
  ASSERT_TRUE(kilit);
  // Needs no open session, because the lock is refused before the database is asked. No closing
  // event is sent either; one would look like the end of the sync that holds the lock.
  auto r = senkron_gorevi(app(), sc(), app().durum<Indeks>(), app().durum<Palet>(), "DEV");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "A metadata sync is already running for this connection");
  EXPECT_TRUE(senkron_olaylari().empty());
  EXPECT_FALSE(senkron_kilidi_al("DEV"));
  EXPECT_TRUE(senkron_kilidi_al("dev")) << "letter case makes another name";
}

// At namespace scope, so that a hand-off arriving after the test body has ended does not touch a
// destroyed object.
std::counting_semaphore<16> teslimler{0};

TEST_F(Senkron, ObjeTazeleAcikKatalogdaSatirlariDegistirir) {
  baglan();
  obje_teslimi_ayarla([](cerceve::Uygulama, std::string, std::string, std::string tip, std::string) {
    if (tip == "TABLE") teslimler.release();
  });
  // The hand-off may come after the refresh has returned, so the test waits for it, for ten
  // seconds at the most.
  const auto teslim_edildi = [] { return teslimler.try_acquire_for(std::chrono::seconds(10)); };
  // No catalogue open in this process: read, handed over, nothing written, no event.
  eski_katalog();
  auto n = indeks_obje_tazele_gorevi(app(), "DEV", "HR", "EMPLOYEES");
  ASSERT_TRUE(n) << n.error();
  // The result counts the rows read from the database, not those written: it is 1 here although
  // the catalogue stays unchanged.
  EXPECT_EQ(*n, 1u);
  EXPECT_TRUE(teslim_edildi());
  {
    auto db = katalog();
    EXPECT_EQ(sayi(db, "SELECT count(*) FROM objects WHERE owner = 'HR'"), 0);
  }
  for (auto& o : u_.ic->olaylar()) EXPECT_NE(o.ad, "indeks-degisti");

  // Opens the catalogue in the Indeks state. The same refresh call now writes its row and sends
  // the change event.
  ASSERT_TRUE(indeks_baglantisi(app(), app().durum<Indeks>(), "DEV"));
  n = indeks_obje_tazele_gorevi(app(), "DEV", "HR", "EMPLOYEES");
  ASSERT_TRUE(n) << n.error();
  EXPECT_EQ(*n, 1u);
  EXPECT_TRUE(teslim_edildi());
  // The dropped (never existing) name of the old catalogue goes with its source.
  auto y = indeks_obje_tazele_gorevi(app(), "DEV", "ESKI", "PKG");
  ASSERT_TRUE(y) << y.error();
  EXPECT_EQ(*y, 0u);
  {
    auto db = katalog();
    // Each underscore stands for exactly one character, so the pattern checks the shape of a time
    // such as 2026-01-02 03:04:05 without fixing its value.
    EXPECT_EQ(sayi(db, "SELECT count(*) FROM objects WHERE owner = 'HR' AND name = 'EMPLOYEES' AND type = 'TABLE' "
                       "AND obj_id > 0 AND last_ddl_time LIKE '____-__-__ __:__:__'"),
              1);
    EXPECT_EQ(sayi(db, "SELECT count(*) FROM objects WHERE owner = 'ESKI'"), 0);
    EXPECT_EQ(sayi(db, "SELECT count(*) FROM kaynaklar"), 0);
    // The column list of HR.EMPLOYEES, which a full sync keeps, does not survive the refresh of
    // that table.
    EXPECT_EQ(sayi(db, "SELECT count(*) FROM kolon_cache"), 0);
  }
  std::vector<json> degisti;
  for (auto& o : u_.ic->olaylar())
    if (o.ad == "indeks-degisti") degisti.push_back(o.yuk);
  // "var" tells whether the database still has the object: true for the refresh that found one
  // row, false for the one that found none. The refresh made before the catalogue was open adds no
  // entry.
  EXPECT_EQ(degisti, (std::vector<json>{{{"ad", "EMPLOYEES"}, {"baglanti", "DEV"}, {"owner", "HR"}, {"var", true}},
                                        {{"ad", "PKG"}, {"baglanti", "DEV"}, {"owner", "ESKI"}, {"var", false}}}));
  // A failed query: no hand-off, the sidecar's text.
  auto h = indeks_obje_tazele_gorevi(app(), "YOK", "HR", "EMPLOYEES");
  EXPECT_FALSE(h);
  obje_teslimi_ayarla(nullptr);
  // Both table hand-offs were taken above, so a count left here would mean one too many.
  EXPECT_FALSE(teslimler.try_acquire());
}

std::mutex paket_kilidi;
// A multiset, so that the same hand-off made twice shows up as a second entry. Handler and test
// both reach it under paket_kilidi.
std::multiset<std::string> paket_teslimleri;
std::counting_semaphore<16> paket_teslimi{0};

TEST_F(Senkron, PaketVeGovdesiIkiSatirIkiTeslim) {
  baglan();
  for (const char* ddl : {"CREATE OR REPLACE PACKAGE pk_tazele AS PROCEDURE p; END pk_tazele;",
                          "CREATE OR REPLACE PACKAGE BODY pk_tazele AS PROCEDURE p IS BEGIN NULL; END p; END pk_tazele;"}) {
    auto r = sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", "DEV"}, {"sql", ddl}});
    ASSERT_TRUE(r) << r.error();
  }
  {
    auto db = katalog();
    // The old catalogue knows the body alone, with no obj_id and with a cached source. The refresh
    // has to replace that row and add the package itself, which is why both rows are later checked
    // for obj_id > 0.
    ASSERT_TRUE(db.calistir("INSERT INTO objects (id, owner, name, type) VALUES (5, 'HR', 'PK_TAZELE', 'PACKAGE BODY');"
                            "INSERT INTO kaynaklar VALUES (5, 'eski govde');"
                            "INSERT INTO ad_fts(ad_fts) VALUES('rebuild');"
                            "INSERT INTO kaynak_fts(kaynak_fts) VALUES('rebuild');"));
  }
  ASSERT_TRUE(indeks_baglantisi(app(), app().durum<Indeks>(), "DEV"));
  obje_teslimi_ayarla([](cerceve::Uygulama, std::string baglanti, std::string owner, std::string tip, std::string ad) {
    {
      std::lock_guard g(paket_kilidi);
      paket_teslimleri.insert(baglanti + "|" + owner + "|" + tip + "|" + ad);
    }
    // Released after the insert and outside the lock: once the test has taken two counts, both
    // entries are in the set and the mutex is not held up by the handler that woke it.
    paket_teslimi.release();
  });
  auto n = indeks_obje_tazele_gorevi(app(), "DEV", "HR", "PK_TAZELE");
  ASSERT_TRUE(n) << n.error();
  EXPECT_EQ(*n, 2u);
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(paket_teslimi.try_acquire_for(std::chrono::seconds(10)));
  obje_teslimi_ayarla(nullptr);
  {
    std::lock_guard g(paket_kilidi);
    EXPECT_EQ(paket_teslimleri,
              (std::multiset<std::string>{"DEV|HR|PACKAGE BODY|PK_TAZELE", "DEV|HR|PACKAGE|PK_TAZELE"}));
  }
  auto db = katalog();
  EXPECT_EQ(sayi(db, "SELECT count(*) FROM objects WHERE owner = 'HR' AND name = 'PK_TAZELE' AND obj_id > 0"), 2);
  EXPECT_EQ(sayi(db, "SELECT count(*) FROM kaynaklar"), 0);
  // With rank 1, FTS5 also compares the index with its content table. Words of the deleted source
  // still in the index would make this statement fail.
  EXPECT_TRUE(db.calistir("INSERT INTO kaynak_fts(kaynak_fts, rank) VALUES('integrity-check', 1)"));
  bool goruldu = false;
  for (auto& o : u_.ic->olaylar())
    if (o.ad == "indeks-degisti") {
      // Package and body share one name, so each change event must carry the same payload
      // whichever type it came from. The flag catches the case where no event was sent and the
      // loop checked nothing.
      EXPECT_EQ(o.yuk, (json{{"ad", "PK_TAZELE"}, {"baglanti", "DEV"}, {"owner", "HR"}, {"var", true}}));
      goruldu = true;
    }
  EXPECT_TRUE(goruldu);
}

TEST(ObjeSatirlari, BosVeEksikDegerlerBosMetin) {
  // Covers the forms a value can arrive in: a null STATUS and an absent LDT both become empty
  // text, the string "12" is read as 12, and 1.5 gives 0 instead of being cut to 1.
  const auto v = obje_satirlarini_oku(json::array(
      {{{"OBJECT_ID", 7}, {"OBJECT_TYPE", "VIEW"}, {"STATUS", nullptr}},
       {{"OBJECT_ID", "12"}, {"OBJECT_TYPE", "TABLE"}, {"STATUS", "VALID"}, {"LDT", "2026-01-02 03:04:05"}},
       {{"OBJECT_ID", 1.5}}}));
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(std::tuple(v[0].tip, v[0].durum, v[0].ldt, v[0].obj_id), std::tuple("VIEW", "", "", 7));
  EXPECT_EQ(std::tuple(v[1].tip, v[1].durum, v[1].ldt, v[1].obj_id),
            std::tuple("TABLE", "VALID", "2026-01-02 03:04:05", 12));
  EXPECT_EQ(v[2].obj_id, 0) << "a fraction is no object id";
  EXPECT_TRUE(obje_satirlarini_oku(nullptr).empty());
}

TEST_F(Senkron, DbPingSayarVeDilindeYanitlar) {
  auto a = db_ping(app(), app());
  ASSERT_TRUE(a) << a.error();
  // The index path of an empty name is used just for its directory, where the health check's own
  // database lies beside the catalogues.
  const auto yol = (*indeks_yolu(app(), "")).parent_path() / "tessaravondel.db";
  // Each check adds a row before it counts, so the first call reports 1 and the second 2.
  EXPECT_EQ(*a, "SQLite is healthy: 1 rows, " + yol.string());
  DIL_TURKCE = true;
  auto b = db_ping(app(), app());
  ASSERT_TRUE(b);
  EXPECT_EQ(*b, "SQLite sağlam: 2 kayıt, " + yol.string());
  EXPECT_EQ(log_satirlari("db_ping").size(), 2u);
}

TEST_F(Senkron, SenkronSirasindaDusurulenTabloKatalogdanCikar) {
  baglan();
  ASSERT_TRUE(sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", "DEV"}, {"sql", "create table dusen (n number)"}}));
  ASSERT_TRUE(senkron_gorevi(app(), sc(), app().durum<Indeks>(), app().durum<Palet>(), "DEV"));
  const auto dusen_sayisi = [&] {
    auto db = katalog();
    return sayi(db, "SELECT count(*) FROM objects WHERE owner = 'HR' AND name = 'DUSEN'");
  };
  ASSERT_EQ(dusen_sayisi(), 1);
  // A second session is opened beforehand, because DEV itself will be busy with the held page
  // query when the table is dropped.
  ASSERT_TRUE(oturum::oturum_hazirla(app(), sc(), "DEV", "DEV::ws1", true));

  // The next sync reads its page (the table still in it), then is held on the empty page after
  // it and again on the synonyms, its write transaction open all the while.
  const json p1 = {{"id", "p1"}, {"tur", "gecikme"}, {"oturum", "DEV"}, {"sql", "object_id > :son"}, {"ms", 0}};
  const json p2 = {{"id", "p2"}, {"tur", "gecikme"}, {"oturum", "DEV"}, {"sql", "object_id > :son"}, {"ms", 600000}, {"tutulur", true}};
  const json sin = {{"id", "s"}, {"tur", "gecikme"}, {"oturum", "DEV"}, {"sql", "FROM all_synonyms"}, {"ms", 600000}, {"tutulur", true}};
  ariza_yaz(json::array({p1, p2, sin}));
  u_.ic->olaylari_temizle();
  Sonuc<json> senkron = json();
  std::thread s([&] { senkron = senkron_gorevi(app(), sc(), app().durum<Indeks>(), app().durum<Palet>(), "DEV"); });
  while (senkron_olaylari().empty()) std::this_thread::yield();
  // A closing event in first place would mean that the sync had already ended, and the steps below
  // would no longer meet it in progress.
  ASSERT_FALSE(senkron_olaylari().front().contains("bitti"));

  // Dropped meanwhile on another session; the page then asks for the object refresh, whose query
  // waits on the sync's session behind the held page.
  ASSERT_TRUE(sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", "DEV::ws1"}, {"sql", "drop table dusen"}}));
  Sonuc<std::uint64_t> tazele = 0u;
  std::thread t([&] { tazele = indeks_obje_tazele_gorevi(app(), "DEV", "HR", "DUSEN"); });
  // Both calls are written to the sidecar (the pending table holds them; the write is done once
  // the client's lock is free), so the refresh's query is answered before the synonyms query.
  for (;;) {
    // Waits for two pending calls, the sync's held page and the refresh's query. The number is
    // copied out and both locks are released before yielding, so that the two threads can go on.
    std::size_t n = 0;
    {
      std::lock_guard k(sc().kilit);
      std::lock_guard g(sc().cocuk->bekleyenler->kilit);
      n = sc().cocuk->bekleyenler->girdiler.size();
    }
    if (n >= 2) break;
    std::this_thread::yield();
  }
  // Leaving out p2 lets the held page go, and the refresh's query after it, while the sync stays
  // held at the synonyms. The refresh must therefore return before the sync commits. Joining s
  // before the last rule is removed would leave the test waiting on the held query.
  ariza_yaz(json::array({sin}));
  t.join();
  ariza_yaz(json::array());
  s.join();
  ASSERT_TRUE(tazele) << tazele.error();
  EXPECT_EQ(*tazele, 0u);
  ASSERT_TRUE(senkron) << senkron.error();
  EXPECT_EQ(dusen_sayisi(), 0) << "the refresh that met the sync is applied after its commit";

  // The page hears of the change before the sync's closing event, so the tree it reloads then is right.
  std::vector<std::string> sira;
  for (auto& o : u_.ic->olaylar()) {
    if (o.ad == "indeks-degisti") {
      EXPECT_EQ(o.yuk, (json{{"ad", "DUSEN"}, {"baglanti", "DEV"}, {"owner", "HR"}, {"var", false}}));
      sira.push_back(o.ad);
    }
    if (o.ad == "senkron" && o.yuk.contains("bitti")) sira.push_back("bitti");
  }
  EXPECT_EQ(sira, (std::vector<std::string>{"indeks-degisti", "bitti"}));

  // With no sync running a refresh is written at once again.
  ASSERT_TRUE(sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", "DEV"}, {"sql", "create table dusen (n number)"}}));
  auto geri = indeks_obje_tazele_gorevi(app(), "DEV", "HR", "DUSEN");
  ASSERT_TRUE(geri) << geri.error();
  EXPECT_EQ(*geri, 1u);
  EXPECT_EQ(dusen_sayisi(), 1);
}

TEST_F(Senkron, SidecarOlurseNeyinOldugunuSoyler) {
  baglan();
  ASSERT_TRUE(senkron_gorevi(app(), sc(), app().durum<Indeks>(), app().durum<Palet>(), "DEV"));
  struct Durum {
    const char* ne;
    const char* sql;      // the sync's call held when the sidecar is killed
    const char* anahtar;  // what the sync answers
  } durumlar[] = {
      {"while the count waits", "count\\(\\*\\) N FROM all_objects", "sidecar.sonlandi"},
      {"while a page waits", "object_id > :son", "sidecar.sonlandi"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ne);
    // The previous round killed the child and its sessions with it, so DEV has to be opened again
    // for each case.
    baglan();
    ariza_yaz(json::array({{{"id", "t"}, {"tur", "gecikme"}, {"oturum", "DEV"}, {"sql", d.sql}, {"ms", 600000}, {"tutulur", true}}}));
    Sonuc<json> r = json();
    std::thread s([&] { r = senkron_gorevi(app(), sc(), app().durum<Indeks>(), app().durum<Palet>(), "DEV"); });
    // Kills the sidecar only once it lists DEV among its running sessions, so that a call is
    // surely in flight. The status call is answered even while the query on DEV is held.
    for (;;) {
      auto durum = sidecar::sidecar_cagir(sc(), "durum", json::object());
      ASSERT_TRUE(durum) << durum.error();
      const auto& k = (*durum)["kosan"];
      if (std::find(k.begin(), k.end(), json("DEV")) != k.end()) break;
    }
    sidecar_cocugunu_oldur();
    s.join();
    // Clears the rule after the sync has ended; otherwise the next child could hold a query of the
    // following round.
    ariza_yaz(json::array());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), ceviri_bicimle(d.anahtar, {}));
    EXPECT_EQ(r.error().find("120"), std::string::npos) << r.error();
  }
  // A call on a session of the dead child, made after the next one started, is told the same.
  auto y = sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", "DEV"}, {"sql", "select 1 from dual"}});
  ASSERT_FALSE(y);
  EXPECT_EQ(y.error(), ceviri_bicimle("sidecar.oturum-gitti", {}));
  // A name that was never opened is still simply not connected.
  auto hic = sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", "HIC"}, {"sql", "select 1 from dual"}});
  ASSERT_FALSE(hic);
  EXPECT_EQ(hic.error(), "not connected: HIC");
}

TEST_F(Senkron, YazilamayanKatalogDosyasiniVeNedeniniSoyler) {
  baglan();
  ASSERT_TRUE(senkron_gorevi(app(), sc(), app().durum<Indeks>(), app().durum<Palet>(), "DEV"));
  const auto yol = *indeks_yolu(app(), "DEV");
  std::int64_t once = 0;
  {
    auto db = katalog();
    once = sayi(db, "SELECT count(*) FROM objects");
  }
  // Gives the next sync rows the catalogue does not have, so it has more to write than the limit
  // below lets through.
  tohumla(3000);
  // No file of this process may grow past a few pages from now on (the system's own answer to a
  // write there, as to one on a full disk, is an error of the write): the catalogue's log, which
  // the sync writes, cannot take its rows. The sidecar, started before, keeps its own limits.
  rlimit eski{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &eski), 0);
  // The default action of SIGXFSZ ends the process. With the signal ignored, the write returns
  // EFBIG instead, and the sync can report it.
  const auto eski_sinyal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit dar = eski;
  // Lowers the soft limit alone, to 65636 bytes. The hard limit stays as it was, so the old value
  // can be set again without special rights.
  dar.rlim_cur = 64 * 1024 + 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &dar), 0);
  auto r = senkron_gorevi(app(), sc(), app().durum<Indeks>(), app().durum<Palet>(), "DEV");
  // Limit and signal are put back before the result is checked, as a failing ASSERT would leave
  // the test here and keep the limit for the tests after it.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &eski), 0);
  std::signal(SIGXFSZ, eski_sinyal);
  ASSERT_FALSE(r);
  // The system's reason where SQLite kept it, else SQLite's own.
  const std::string beklenen[] = {
      ceviri_bicimle("senkron.yazilamadi", {TamMetin{yol.string()}, TamMetin{std::strerror(EFBIG)}}),
      ceviri_bicimle("senkron.yazilamadi", {TamMetin{yol.string()}, TamMetin{sqlite3_errstr(SQLITE_IOERR)}}),
  };
  EXPECT_TRUE(r.error() == beklenen[0] || r.error() == beklenen[1]) << r.error();
  auto db = katalog();
  EXPECT_EQ(sayi(db, "SELECT count(*) FROM objects"), once) << "rolled back";
}

}  // namespace
}  // namespace tessaravondel_test
