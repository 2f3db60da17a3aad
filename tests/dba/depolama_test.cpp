// The storage views: the tablespaces' growth history in the connection's catalogue, sampled by an
// injected clock (no waiting), with its hourly rule, its trend and a history that never fails the
// command; the restore statement's quoting; the job statements' quoting; and the tablespace,
// recycle-bin and job commands against the real sidecar script and the simulated database.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ctime>
#include <map>
#include <string>

#include "cekirdek/mesajlar.hpp"
#include "cekirdek/sqlite.hpp"
#include "dba/dba_sorgu.hpp"
#include "dba/depolama.hpp"
#include "dba/joblar.hpp"
#include "destek/benzetim_testi.hpp"
#include "oracle/baglanti_komutlari.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using json = tessaravondel_lib::Json;

constexpr std::int64_t T0 = 1'800'000'000;  // a fixed instant; the history only compares times

class TsGecmisi : public ::testing::Test {
 protected:
  TsGecmisi() {
    auto db = sqlite::Baglanti::ac(":memory:");
    EXPECT_TRUE(db) << db.error();
    ix.baglantilar["DEV"] = std::make_shared<IndeksBaglantisi>(IndeksBaglantisi{std::move(*db)});
  }
  sqlite::Baglanti& db() { return ix.baglantilar["DEV"]->db; }
  json gecir(json satirlar, std::int64_t saniye, std::string_view baglanti = "  DEV ") {
    const dba::UtcSaniye saat = [saniye] { return saniye; };
    dba::ts_gecmis_isle(ix, baglanti, satirlar, saat);
    return satirlar;
  }
  std::int64_t ornek_sayisi() {
    auto d = db().hazirla("SELECT count(*) FROM ts_gecmis");
    EXPECT_TRUE(d && *d->adim());
    return d->tamsayi(0);
  }
  static json satir(const char* ad, json mb) { return json::array({{{"TABLESPACE_NAME", ad}, {"KULLANILAN_MB", std::move(mb)}}}); }
  Indeks ix;
};

TEST_F(TsGecmisi, SamplesAtMostHourlyAndGivesATrendOnlyAfterMoreThanFiftySevenMinutes) {
  const struct {
    int dakika;
    const char* mb;
    std::int64_t ornekler;
    const char* mb_gun;  // nullptr: no trend
    const char* gun;
  } adimlar[] = {
      {0, "100", 1, nullptr, nullptr},
      {30, "101", 1, nullptr, nullptr},          // 0.0208 day is not over 0.04
      {58, "102", 1, "49.7", "0.0"},             // 2 MB over 58 minutes; no new sample within the hour
      {61, "103", 2, "70.8", "0.0"},             // over an hour: a second sample, the trend still from the first
      {24 * 60, "124", 3, "24.0", "1.0"},
  };
  for (const auto& a : adimlar) {
    SCOPED_TRACE(a.dakika);
    const json r = gecir(satir("USERS", a.mb), T0 + a.dakika * 60);
    EXPECT_EQ(ornek_sayisi(), a.ornekler);
    if (a.mb_gun) {
      EXPECT_EQ(r[0].value("TREND_MB_GUN", ""), a.mb_gun);
      EXPECT_EQ(r[0].value("TREND_GUN", ""), a.gun);
    } else {
      EXPECT_FALSE(r[0].contains("TREND_MB_GUN"));
      EXPECT_FALSE(r[0].contains("TREND_GUN"));
    }
  }
}

TEST_F(TsGecmisi, AShrinkKeepsItsMinusSignEvenWhenItRoundsToZero) {
  gecir(satir("USERS", "100"), T0);
  EXPECT_EQ(gecir(satir("USERS", "40"), T0 + 2 * 86400)[0]["TREND_MB_GUN"], "-30.0");
  EXPECT_EQ(gecir(satir("USERS", "99.9"), T0 + 4 * 86400)[0]["TREND_MB_GUN"], "-0.0");
}

TEST_F(TsGecmisi, ReadsTheUsedSizeAsTextOrAsTheNumberTheSidecarSends) {
  const struct {
    json mb;
    double saklanan;
  } durumlar[] = {{"250", 250}, {json(250), 250}, {json(12.5), 12.5}, {"1e3", 1000}, {"12 ", 0}, {"abc", 0}, {json(nullptr), 0}};
  int n = 0;
  for (const auto& d : durumlar) {
    const std::string ad = "TS" + std::to_string(n++);
    gecir(satir(ad.c_str(), d.mb), T0);
    auto s = db().hazirla("SELECT kullanilan_mb FROM ts_gecmis WHERE ts_adi = ?1");
    ASSERT_TRUE(s && s->bagla_metin(1, ad) && *s->adim()) << ad;
    EXPECT_DOUBLE_EQ(s->kayan(0), d.saklanan) << d.mb.dump();
  }
}

TEST_F(TsGecmisi, WithoutAnOpenCatalogueTheRowsStayAsTheyAreAndNothingIsWritten) {
  const json r = gecir(satir("USERS", "5"), T0, "OTHER");
  EXPECT_EQ(r, satir("USERS", "5"));
  // nothing was created in the catalogue that is open
  auto d = db().hazirla("SELECT count(*) FROM sqlite_master WHERE name = 'ts_gecmis'");
  ASSERT_TRUE(d && *d->adim());
  EXPECT_EQ(d->tamsayi(0), 0);
}

TEST_F(TsGecmisi, AnEmptyReplyStillCreatesTheTableWithItsIndex) {
  EXPECT_EQ(gecir(json::array(), T0), json::array());
  auto d = db().hazirla("SELECT name FROM sqlite_master WHERE tbl_name = 'ts_gecmis' ORDER BY name");
  ASSERT_TRUE(d && *d->adim());
  EXPECT_EQ(d->metin(0), "ix_ts_gecmis");
  ASSERT_TRUE(*d->adim());
  EXPECT_EQ(d->metin(0), "ts_gecmis");
}

TEST_F(TsGecmisi, AStoredValueOfAnotherTypeOnlyCostsThatTablespaceItsTrend) {
  gecir(satir("USERS", "1"), T0);
  ASSERT_TRUE(db().calistir("INSERT INTO ts_gecmis VALUES ('BOZUK', 1, 'dün')"));
  const json r = gecir(json::array({{{"TABLESPACE_NAME", "BOZUK"}, {"KULLANILAN_MB", "9"}}, {{"TABLESPACE_NAME", "USERS"}, {"KULLANILAN_MB", "3"}}}),
                       T0 + 86400);
  EXPECT_FALSE(r[0].contains("TREND_MB_GUN"));
  EXPECT_EQ(r[1]["TREND_MB_GUN"], "2.0");
}

TEST(GeriGetirDdl, TakesQuotesOutAndTrimsAndUpperCasesOnlyTheNewName) {
  const struct {
    const char* owner;
    const char* bin;
    std::optional<std::string_view> yeni;
    const char* beklenen;
  } durumlar[] = {
      {"HR", "EMP", std::nullopt, R"(FLASHBACK TABLE "HR"."EMP" TO BEFORE DROP)"},
      {"HR", "BIN$abc==$0", " emp_old ", R"(FLASHBACK TABLE "HR"."BIN$abc==$0" TO BEFORE DROP RENAME TO "EMP_OLD")"},
      {"HR", "BIN$x", "   ", R"(FLASHBACK TABLE "HR"."BIN$x" TO BEFORE DROP)"},
      {"H\"R", "B\"IN ", "a\"b", R"(FLASHBACK TABLE "HR"."BIN " TO BEFORE DROP RENAME TO "AB")"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(dba::geri_getir_ddl(d.owner, d.bin, d.yeni), d.beklenen);
}

TEST(JobDegistir, KeepsTheNamesCaseAndDoublesSingleQuotesOnlyInsideTheLiteral) {
  EXPECT_EQ(dba::job_degistir_sql("HR", "Gece_Isi", true), R"(BEGIN DBMS_SCHEDULER.ENABLE('"HR"."Gece_Isi"'); END;)");
  EXPECT_EQ(dba::job_degistir_sql("H\"R", "O'NEIL", false),
            R"(BEGIN DBMS_SCHEDULER.DISABLE('"HR"."O''NEIL"', force => TRUE); END;)");
  EXPECT_EQ(dba::job_tam_adi("H\"R", "O'NEIL"), R"("HR"."O'NEIL")");
}

class DepolamaKomutlari : public BenzetimTesti {
 protected:
  DepolamaKomutlari() {
    kaydet("SYS1", "system", "manager");
    kaydet("SC", "scott", "tiger");
  }
  void baglan(std::string_view ad) {
    auto r = baglanti_komutlari::baglanti_ac(app(), ad, std::nullopt);
    ASSERT_TRUE(r) << r.error();
  }
  void yonet(std::string_view ad, std::string_view sql) {
    auto r = sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", ad}, {"sql", sql}, {"degiskenler", json::object()}, {"maxSatir", 1}});
    ASSERT_TRUE(r) << sql << ": " << r.error();
  }
  // the bin's row of a table by its name before the drop, or null
  json cop_satiri(std::string_view baglanti, std::string_view ad) {
    auto r = dba::dba_recyclebin(app(), sc(), baglanti);
    EXPECT_TRUE(r) << r.error();
    if (!r) return nullptr;
    for (const auto& s : *r)
      if (s.value("ORIGINAL_NAME", "") == ad) return s;
    return nullptr;
  }
};

TEST_F(DepolamaKomutlari, TablespacesComeFullestFirstAndTheirHistoryGrowsInTheOpenCatalogue) {
  baglan("SYS1");
  Indeks ix;
  auto db = sqlite::Baglanti::ac(":memory:");
  ASSERT_TRUE(db);
  ix.baglantilar["SYS1"] = std::make_shared<IndeksBaglantisi>(IndeksBaglantisi{std::move(*db)});
  std::int64_t simdi = T0;
  const dba::UtcSaniye saat = [&simdi] { return simdi; };
  auto r = dba::dba_tablespace(app(), sc(), ix, "SYS1", saat);
  ASSERT_TRUE(r) << r.error();
  ASSERT_GE(r->size(), 6u);
  EXPECT_EQ((*r)[0]["TABLESPACE_NAME"], "ARSIV16K");  // its 16 KB blocks count twice the bytes
  EXPECT_EQ(dba::satir_metin_al((*r)[0], "KULLANILAN_MB"), "819");
  EXPECT_FALSE((*r)[0].contains("TREND_MB_GUN"));
  // a segment that grows makes USERS grow: the trend follows the real size
  ariza_yaz(json::array({{{"id", "s"}, {"tur", "segment"}, {"nesne", "HR.EMPLOYEES"}, {"bayt", 48 * 1048576}}}));
  simdi += 2 * 86400;
  r = dba::dba_tablespace(app(), sc(), ix, "SYS1", saat);
  ASSERT_TRUE(r) << r.error();
  for (const auto& s : *r) {
    if (s["TABLESPACE_NAME"] != "USERS") continue;
    EXPECT_EQ(s.value("TREND_GUN", ""), "2.0");
    EXPECT_EQ(s.value("TREND_MB_GUN", ""), "24.0");
  }
}

TEST_F(DepolamaKomutlari, AUserWithoutTheDictionaryGetsTheViewsText) {
  baglan("SC");
  Indeks ix;
  const dba::UtcSaniye saat = [] { return T0; };
  auto t = dba::dba_tablespace(app(), sc(), ix, "SC", saat);
  ASSERT_FALSE(t);
  EXPECT_EQ(t.error(), ceviri("dba.tablespace-yetkisiz", false));
}

TEST_F(DepolamaKomutlari, ADroppedTableIsRestoredByItsBinNameAndUnderANewNameWhenItsOwnIsTaken) {
  baglan("SYS1");
  yonet("SYS1", "CREATE TABLE hr.gt_cop (a NUMBER)");
  yonet("SYS1", "DROP TABLE hr.gt_cop");
  auto satir = cop_satiri("SYS1", "GT_COP");
  ASSERT_TRUE(satir.is_object());
  EXPECT_EQ(satir["OWNER"], "HR");
  EXPECT_EQ(satir["CAN_UNDROP"], "YES");
  EXPECT_EQ(dba::satir_metin_al(satir, "MB"), "0.0625");  // 8 blocks of the segment's own 8 KB
  const std::string bin = satir["OBJECT_NAME"];
  auto r = dba::dba_geri_getir(app(), sc(), "SYS1", "HR", "GT_COP", bin, std::nullopt);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, ceviri_bicimle("dba.geri-getirildi", {"HR.GT_COP"}));
  EXPECT_TRUE(cop_satiri("SYS1", "GT_COP").is_null());

  // dropped again while a new table has the name: Oracle's error passes unchanged
  yonet("SYS1", "DROP TABLE hr.gt_cop");
  yonet("SYS1", "CREATE TABLE hr.gt_cop (b NUMBER)");
  const std::string bin2 = cop_satiri("SYS1", "GT_COP")["OBJECT_NAME"];
  r = dba::dba_geri_getir(app(), sc(), "SYS1", "HR", "GT_COP", bin2, std::nullopt);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().rfind("ORA-38312: original name is used by an existing object", 0), 0u) << r.error();
  r = dba::dba_geri_getir(app(), sc(), "SYS1", "HR", "GT_COP", bin2, " gt_cop_eski ");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, ceviri_bicimle("dba.geri-getirildi", {"HR.GT_COP_ESKI"}));
  EXPECT_TRUE(cop_satiri("SYS1", "GT_COP").is_null());
  // by the name before the drop, with nothing of that name in the bin
  r = dba::dba_geri_getir(app(), sc(), "SYS1", "HR", "GT_YOK", std::nullopt, std::nullopt);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().rfind("ORA-38305", 0), 0u) << r.error();
}

TEST_F(DepolamaKomutlari, AUserWithoutTheInstancesBinGetsItsOwnDroppedTables) {
  baglan("SC");
  yonet("SC", "CREATE TABLE gt_kendi (a NUMBER)");
  yonet("SC", "DROP TABLE gt_kendi");
  auto satir = cop_satiri("SC", "GT_KENDI");
  ASSERT_TRUE(satir.is_object());
  EXPECT_EQ(satir["OWNER"], "SCOTT");
  // only the user's own bin is counted after the restore
  auto r = dba::dba_geri_getir(app(), sc(), "SC", "SCOTT", "GT_KENDI", std::string(satir["OBJECT_NAME"]), std::nullopt);
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(cop_satiri("SC", "GT_KENDI").is_null());
}

// A scheduler time in UTC, as the views keep it: `dakika` minutes from now.
std::string utc_dakika_once(int dakika) {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - std::chrono::minutes(dakika));
  std::tm g{};
  ::gmtime_r(&t, &g);
  char metin[32];
  std::strftime(metin, sizeof metin, "%Y-%m-%d %H:%M:%S", &g);
  return std::string(metin) + ".000000 +00:00";
}

TEST_F(DepolamaKomutlari, JobsComeRunningThenBrokenAndALateJobIsOneMoreThanTenMinutesPastItsNextRun) {
  const auto is = [](const char* ad, const char* acik, int dakika) {
    return json{{"OWNER", "GT"}, {"JOB_NAME", ad}, {"ENABLED", acik}, {"STATE", "SCHEDULED"}, {"FAILURE_COUNT", 0},
                {"NEXT_RUN_DATE", utc_dakika_once(dakika)}, {"REPEAT_INTERVAL", "FREQ=HOURLY"}};
  };
  ariza_yaz(json::array({{{"id", "j"}, {"tur", "gorunum"}, {"gorunum", "DBA_SCHEDULER_JOBS"},
                          {"satirlar", json::array({is("ON_BIR", "TRUE", 11), is("DOKUZ", "TRUE", 9), is("KAPALI", "FALSE", 60)})}}}));
  baglan("SYS1");
  auto r = dba::dba_joblar(app(), sc(), "SYS1");
  ASSERT_TRUE(r) << r.error();
  ASSERT_GE(r->size(), 8u);
  EXPECT_EQ((*r)[0]["STATE"], "RUNNING");
  EXPECT_EQ((*r)[1]["STATE"], "BROKEN");
  std::map<std::string, std::string> gecikmis;
  for (const auto& s : *r) gecikmis[s.value("JOB_NAME", "")] = dba::satir_metin_al(s, "GECIKMIS");
  EXPECT_EQ(gecikmis["ON_BIR"], "1");
  EXPECT_EQ(gecikmis["DOKUZ"], "0");
  EXPECT_EQ(gecikmis["KAPALI"], "0");  // a disabled job is never late
  EXPECT_EQ(gecikmis["ISTAT_TOPLA"], "1");
  EXPECT_EQ(gecikmis["GECE_YEDEK"], "0");
}

TEST_F(DepolamaKomutlari, AJobsLastTwentyRunsAndItsEnableAndDisable) {
  baglan("SYS1");
  auto k = dba::dba_job_calismalari(app(), sc(), "SYS1", "SYS", "RAPOR_OZET");
  ASSERT_TRUE(k) << k.error();
  ASSERT_EQ(k->size(), 20u);
  EXPECT_EQ(dba::satir_metin_al((*k)[0], "HATA_NO"), "1555");
  EXPECT_EQ(dba::satir_metin_al((*k)[0], "SURE"), "+000 00:00:04");
  EXPECT_EQ(std::string((*k)[0]["BILGI"]).rfind("ORA-01555", 0), 0u);
  EXPECT_GT(std::string((*k)[0]["ZAMAN"]), std::string((*k)[19]["ZAMAN"]));  // newest first
  k = dba::dba_job_calismalari(app(), sc(), "SYS1", "SYS", "ESKI_GOREV");
  ASSERT_TRUE(k) << k.error();
  EXPECT_TRUE(k->empty());

  auto d = dba::dba_job_degistir(app(), sc(), "SYS1", "S\"YS", "ESKI_GOREV", true);
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(*d, R"("SYS"."ESKI_GOREV" ENABLE edildi)");
  d = dba::dba_job_degistir(app(), sc(), "SYS1", "SYS", "ESKI_GOREV", false);
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(*d, R"("SYS"."ESKI_GOREV" DISABLE edildi)");
  // a single quote inside the name reaches the scheduler as it was typed
  d = dba::dba_job_degistir(app(), sc(), "SYS1", "SYS", "O'NEIL", true);
  ASSERT_FALSE(d);
  EXPECT_EQ(d.error().rfind(R"(ORA-27476: "SYS"."O'NEIL" does not exist)", 0), 0u) << d.error();
}

}  // namespace
}  // namespace tessaravondel_test
