// The read-only administration views against the real sidecar script and the simulated database:
// users with their profiles, the Resource Manager, the backup history with its cap, the audit
// trail's row clamps and search, a failure of a later statement leaving nothing partial, and what
// a user without the dictionary gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cekirdek/mesajlar.hpp"
#include "dba/dba_sorgu.hpp"
#include "dba/hesap_yonetimi.hpp"
#include "destek/benzetim_testi.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "oracle/baglantilar.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using json = tessaravondel_lib::Json;

class HesapYonetimi : public BenzetimTesti {
 protected:
  HesapYonetimi() {
    kaydet("DEV", "hr", "hr");
    kaydet("SC", "scott", "tiger");
    kaydet("SYS1", "system", "manager");
  }
  void baglan(std::string_view ad) {
    auto r = baglanti_komutlari::baglanti_ac(app(), ad, std::nullopt);
    ASSERT_TRUE(r) << r.error();
  }
};

std::string metin(const json& satir, const char* ad) { return dba::satir_metin_al(satir, ad); }

TEST(HesapYonetimiSorgulari, TheAuditTrailClampsItsRowsAndBindsATrimmedSearch) {
  const struct {
    const char* arama;
    std::int64_t satir;
    const char* fetch;
    json baglar;
  } durumlar[] = {
      {"", 0, "FETCH FIRST 1 ROWS ONLY", json::object()},
      {"  \t", -5, "FETCH FIRST 1 ROWS ONLY", json::object()},
      {"", 5000, "FETCH FIRST 2000 ROWS ONLY", json::object()},
      {" scott ", 200, "FETCH FIRST 200 ROWS ONLY", {{"arama", "%scott%"}}},
      {"x'_%", 2000, "FETCH FIRST 2000 ROWS ONLY", {{"arama", "%x'_%%"}}},
  };
  for (const auto& d : durumlar) {
    const auto [sql, baglar] = dba::audit_sorgusu(d.arama, d.satir);
    EXPECT_TRUE(sql.ends_with(std::string(" ORDER BY timestamp DESC ") + d.fetch)) << sql;
    EXPECT_EQ(baglar, d.baglar) << d.arama;
    if (d.baglar.empty())
      EXPECT_NE(sql.find("WHERE 1=1  ORDER BY"), std::string::npos) << "no filter without a search: " << sql;
    else
      EXPECT_NE(sql.find("OR UPPER(obj_name) LIKE UPPER(:arama))"), std::string::npos) << sql;
    EXPECT_EQ(sql.find("scott"), std::string::npos) << "the search is never part of the text";
    EXPECT_EQ(sql.find("x'"), std::string::npos) << "the search is never part of the text";
  }
}

// The whole statement of each trail, with and without a search. The unified trail's columns are
// those of UNIFIED_AUDIT_TRAIL in the Database Reference (DBUSERNAME, EVENT_TIMESTAMP,
// OBJECT_SCHEMA, OBJECT_NAME, ACTION_NAME, RETURN_CODE, OS_USERNAME, TERMINAL), under the
// traditional trail's names so that one table shows either.
TEST(HesapYonetimiSorgulari, EachTrailsStatementReadsItsOwnColumns) {
  const struct {
    dba::DenetimIzi iz;
    const char* arama;
    const char* sql;
  } durumlar[] = {
      {dba::DenetimIzi::Unified, "",
       "SELECT dbusername username, to_char(event_timestamp,'YYYY-MM-DD HH24:MI:SS') zaman, object_schema owner, "
       "object_name obj_name, action_name, return_code returncode, os_username, terminal FROM unified_audit_trail "
       "WHERE 1=1  ORDER BY event_timestamp DESC FETCH FIRST 200 ROWS ONLY"},
      {dba::DenetimIzi::Unified, "hr",
       "SELECT dbusername username, to_char(event_timestamp,'YYYY-MM-DD HH24:MI:SS') zaman, object_schema owner, "
       "object_name obj_name, action_name, return_code returncode, os_username, terminal FROM unified_audit_trail "
       "WHERE 1=1 AND (UPPER(dbusername) LIKE UPPER(:arama) OR UPPER(action_name) LIKE UPPER(:arama) OR "
       "UPPER(object_name) LIKE UPPER(:arama)) ORDER BY event_timestamp DESC FETCH FIRST 200 ROWS ONLY"},
      {dba::DenetimIzi::Geleneksel, "",
       "SELECT username, to_char(timestamp,'YYYY-MM-DD HH24:MI:SS') zaman, owner, obj_name, action_name, returncode, "
       "os_username, terminal FROM dba_audit_trail WHERE 1=1  ORDER BY timestamp DESC FETCH FIRST 200 ROWS ONLY"},
  };
  for (const auto& d : durumlar) {
    const auto [sql, baglar] = dba::audit_sorgusu(d.arama, 200, d.iz);
    EXPECT_EQ(sql, d.sql);
    EXPECT_EQ(baglar.empty(), *d.arama == '\0') << sql;
  }
  // Whether the unified trail holds any record: EXISTS stops at the first one.
  EXPECT_EQ(dba::UNIFIED_AUDIT_VAR_SQL,
            "SELECT CASE WHEN EXISTS (SELECT 1 FROM unified_audit_trail) THEN 1 ELSE 0 END adet FROM dual");
  for (const auto& [ad, iz] : {std::pair{"unified", std::optional(dba::DenetimIzi::Unified)},
                               std::pair{"geleneksel", std::optional(dba::DenetimIzi::Geleneksel)},
                               std::pair{"", std::optional<dba::DenetimIzi>()}, std::pair{"UNIFIED", std::optional<dba::DenetimIzi>()}})
    EXPECT_EQ(dba::denetim_izi(ad), iz) << ad;
}

TEST_F(HesapYonetimi, UsersComeWithTheirProfilesLimitsAndTheDictionaryGrantIsEnough) {
  baglan("SYS1");
  baglan("DEV");
  for (const char* b : {"SYS1", "DEV"}) {
    auto r = dba::dba_kullanicilar(app(), sc(), b);
    ASSERT_TRUE(r) << b << ": " << r.error();
    const auto& k = (*r)["kullanicilar"];
    ASSERT_GE(k.size(), 4u);
    for (std::size_t i = 1; i < k.size(); i++) EXPECT_LT(metin(k[i - 1], "USERNAME"), metin(k[i], "USERNAME"));
    const auto hr = std::find_if(k.begin(), k.end(), [](const json& s) { return metin(s, "USERNAME") == "HR"; });
    ASSERT_NE(hr, k.end());
    EXPECT_EQ(metin(*hr, "ACCOUNT_STATUS"), "OPEN");
    EXPECT_EQ(metin(*hr, "PROFILE"), "DEFAULT");
    EXPECT_EQ(metin(*hr, "OLUSTURULMA").size(), 10u) << "YYYY-MM-DD: " << hr->dump();
    EXPECT_TRUE(hr->contains("KILIT_TARIHI") && (*hr)["KILIT_TARIHI"].is_null()) << hr->dump();
    const auto& p = (*r)["profiller"];
    const auto deneme = std::find_if(p.begin(), p.end(), [](const json& s) { return metin(s, "RESOURCE_NAME") == "FAILED_LOGIN_ATTEMPTS"; });
    ASSERT_NE(deneme, p.end());
    EXPECT_EQ(metin(*deneme, "PROFILE"), "DEFAULT");
    EXPECT_EQ(metin(*deneme, "RESOURCE_TYPE"), "PASSWORD");
    EXPECT_EQ(metin(*deneme, "LIMIT"), "10");
  }
}

TEST_F(HesapYonetimi, ALaterStatementsFailureGivesNothingOfTheEarlierOnes) {
  baglan("SYS1");
  const struct {
    const char* sql;
    const char* hata;
    const char* beklenen_anahtar;  // null: the error text unchanged
  } durumlar[] = {
      {"dba_profiles", "ORA-00942: table or view does not exist", "dba.kullanicilar-yetkisiz"},
      {"dba_profiles", "ORA-01555: snapshot too old: rollback segment number 9 too small", nullptr},
      {"dba_rsrc_plan_directives", "ORA-01031: insufficient privileges", "dba.resource-manager-yetkisiz"},
      {"v\\$backup_datafile", "ORA-00942: table or view does not exist", "dba.rman-yetkisiz"},
  };
  for (const auto& d : durumlar) {
    ariza_yaz(json::array({{{"id", std::string(d.sql) + d.hata}, {"tur", "hata"}, {"sql", d.sql}, {"hata", d.hata}}}));
    const std::string s = d.sql;
    auto r = s == "dba_profiles"               ? dba::dba_kullanicilar(app(), sc(), "SYS1")
             : s == "dba_rsrc_plan_directives" ? dba::dba_resource_manager(app(), sc(), "SYS1")
                                               : dba::dba_rman(app(), sc(), "SYS1");
    ASSERT_FALSE(r) << d.sql << ": " << r->dump();
    if (d.beklenen_anahtar)
      EXPECT_EQ(r.error(), ceviri(d.beklenen_anahtar, false)) << d.sql;
    else
      EXPECT_TRUE(r.error().starts_with(d.hata)) << "passed on unchanged: " << r.error();
  }
  ariza_yaz(json::array());
  EXPECT_TRUE(dba::dba_kullanicilar(app(), sc(), "SYS1"));
}

TEST_F(HesapYonetimi, ResourceManagerListsTheActivePlanThePlansAndTheirDirectives) {
  baglan("SYS1");
  auto r = dba::dba_resource_manager(app(), sc(), "SYS1");
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ((*r)["aktifPlan"].size(), 1u);
  EXPECT_EQ(metin((*r)["aktifPlan"][0], "NAME"), "DEFAULT_PLAN");
  EXPECT_EQ(metin((*r)["aktifPlan"][0], "IS_TOP_PLAN"), "TRUE");
  const auto& planlar = (*r)["planlar"];
  ASSERT_GE(planlar.size(), 2u);
  for (std::size_t i = 1; i < planlar.size(); i++) EXPECT_LT(metin(planlar[i - 1], "PLAN"), metin(planlar[i], "PLAN"));
  const auto& d = (*r)["directifler"];
  const auto sys = std::find_if(d.begin(), d.end(), [](const json& s) {
    return metin(s, "PLAN") == "DEFAULT_PLAN" && metin(s, "GROUP_OR_SUBPLAN") == "SYS_GROUP";
  });
  ASSERT_NE(sys, d.end());
  EXPECT_EQ(metin(*sys, "MGMT_P1"), "90");
  for (std::size_t i = 1; i < d.size(); i++) {
    const auto a = metin(d[i - 1], "PLAN") + "/" + metin(d[i - 1], "GROUP_OR_SUBPLAN");
    const auto b = metin(d[i], "PLAN") + "/" + metin(d[i], "GROUP_OR_SUBPLAN");
    EXPECT_LT(a, b);
  }
}

TEST_F(HesapYonetimi, BackupsAreNewestFirstAndCappedAtAHundred) {
  baglan("SYS1");
  auto once = dba::dba_rman(app(), sc(), "SYS1");
  ASSERT_TRUE(once) << once.error();
  const auto& joblar = (*once)["joblar"];
  ASSERT_FALSE(joblar.empty());
  ASSERT_LT(joblar.size(), 100u);
  for (std::size_t i = 1; i < joblar.size(); i++) EXPECT_GE(metin(joblar[i - 1], "BASLANGIC"), metin(joblar[i], "BASLANGIC"));
  const auto basarisiz = std::find_if(joblar.begin(), joblar.end(), [](const json& s) { return metin(s, "STATUS") == "FAILED"; });
  EXPECT_NE(basarisiz, joblar.end()) << "the seeded history holds a failed night";
  EXPECT_FALSE((*once)["datafileler"].empty());

  // 150 more jobs, in the future of the seeded ones: the newest hundred are all of them
  json ek = json::array();
  for (int i = 0; i < 150; i++) {
    const std::string gun = std::to_string(10 + i / 24);
    const std::string saat = (i % 24 < 10 ? "0" : "") + std::to_string(i % 24);
    ek.push_back({{"SESSION_KEY", 5000 + i},
                  {"START_TIME", "2031-01-" + gun + " " + saat + ":00:00"},
                  {"END_TIME", "2031-01-" + gun + " " + saat + ":30:00"},
                  {"INPUT_BYTES", 1572864},
                  {"OUTPUT_BYTES", 524288},
                  {"STATUS", i == 149 ? "RUNNING" : "COMPLETED"},
                  {"INPUT_TYPE", "ARCHIVELOG"},
                  {"ELAPSED_SECONDS", 93}});
  }
  ariza_yaz(json::array({{{"id", "rman"}, {"tur", "gorunum"}, {"gorunum", "V$RMAN_BACKUP_JOB_DETAILS"}, {"kez", 0}, {"satirlar", ek}}}));
  auto sonra = dba::dba_rman(app(), sc(), "SYS1");
  ASSERT_TRUE(sonra) << sonra.error();
  const auto& yeni = (*sonra)["joblar"];
  ASSERT_EQ(yeni.size(), 100u);
  EXPECT_EQ(metin(yeni[0], "SESSION_KEY"), "5149");
  EXPECT_EQ(metin(yeni[0], "STATUS"), "RUNNING");
  EXPECT_EQ(metin(yeni[0], "BASLANGIC"), "2031-01-16 05:00");
  EXPECT_EQ(metin(yeni[0], "BITIS"), "2031-01-16 05:30");
  EXPECT_EQ(metin(yeni[0], "INPUT_MB"), "2") << "1.5 MB rounded";
  EXPECT_EQ(metin(yeni[0], "OUTPUT_MB"), "1") << "0.5 MB rounded up";
  EXPECT_EQ(metin(yeni[0], "DAKIKA"), "1.6");
  EXPECT_EQ(metin(yeni[99], "SESSION_KEY"), "5050");
}

TEST_F(HesapYonetimi, TheAuditTrailIsNewestFirstAndSearchedWithoutRegardToCase) {
  baglan("SYS1");
  auto hepsi_yaniti = dba::dba_audit(app(), sc(), "SYS1", "", 200);
  ASSERT_TRUE(hepsi_yaniti) << hepsi_yaniti.error();
  EXPECT_EQ((*hepsi_yaniti)["iz"], "geleneksel") << "the unified trail of this instance is empty";
  const json* hepsi = &(*hepsi_yaniti)["satirlar"];
  ASSERT_GE(hepsi->size(), 5u);
  for (std::size_t i = 1; i < hepsi->size(); i++) EXPECT_GE(metin((*hepsi)[i - 1], "ZAMAN"), metin((*hepsi)[i], "ZAMAN"));
  auto bir = dba::dba_audit(app(), sc(), "SYS1", "", -5);
  ASSERT_TRUE(bir) << bir.error();
  EXPECT_EQ((*bir)["satirlar"].size(), 1u);

  const struct {
    const char* arama;
    const char* alan;
    const char* icerir;
  } durumlar[] = {{" scott ", "USERNAME", "SCOTT"}, {"logon", "ACTION_NAME", "LOGON"}, {"employ", "OBJ_NAME", "EMPLOYEES"}};
  for (const auto& d : durumlar) {
    auto y = dba::dba_audit(app(), sc(), "SYS1", d.arama, 200);
    ASSERT_TRUE(y) << y.error();
    const json* r = &(*y)["satirlar"];
    ASSERT_FALSE(r->empty()) << d.arama;
    EXPECT_LT(r->size(), hepsi->size()) << d.arama;
    for (const auto& s : *r) {
      const bool bulundu = metin(s, "USERNAME").find(d.icerir) != std::string::npos ||
                           metin(s, "ACTION_NAME").find(d.icerir) != std::string::npos ||
                           metin(s, "OBJ_NAME").find(d.icerir) != std::string::npos;
      EXPECT_TRUE(bulundu) << d.arama << ": " << s.dump();
    }
  }
  // a quote in the search is a bound value, not a broken statement
  auto tirnak = dba::dba_audit(app(), sc(), "SYS1", "o'brien", 10);
  ASSERT_TRUE(tirnak) << tirnak.error();
  EXPECT_TRUE((*tirnak)["satirlar"].empty());

  ariza_yaz(json::array({{{"id", "au"}, {"tur", "gorunum"}, {"gorunum", "DBA_AUDIT_TRAIL"}, {"kez", 0},
                          {"satirlar", json::array({{{"OS_USERNAME", "kim"},
                                                     {"USERNAME", "APP_X"},
                                                     {"TERMINAL", "pts/9"},
                                                     {"TIMESTAMP", "2031-02-03 04:05:06"},
                                                     {"OWNER", "HR"},
                                                     {"OBJ_NAME", "PAYROLL"},
                                                     {"ACTION_NAME", "SELECT"},
                                                     {"RETURNCODE", 1031}}})}}}));
  auto ek_yaniti = dba::dba_audit(app(), sc(), "SYS1", "payroll", 5);
  ASSERT_TRUE(ek_yaniti) << ek_yaniti.error();
  const json& ek = (*ek_yaniti)["satirlar"];
  ASSERT_EQ(ek.size(), 1u);
  EXPECT_EQ(metin(ek[0], "ZAMAN"), "2031-02-03 04:05:06");
  EXPECT_EQ(metin(ek[0], "RETURNCODE"), "1031");
  EXPECT_EQ(metin(ek[0], "OS_USERNAME"), "kim");
}

// A database in unified auditing writes UNIFIED_AUDIT_TRAIL and leaves DBA_AUDIT_TRAIL empty: the
// view reads the unified trail there, says so, and reads the traditional one when asked; on a
// database in mixed mode the first unified record moves the view to the unified trail.
TEST_F(HesapYonetimi, TheUnifiedTrailIsReadWhereItHoldsRecords) {
  auto r = baglantilar::baglanti_kaydet(app(), tanim("UNI", "system", "dev", "TSVDLPDB"), "manager", std::nullopt);
  ASSERT_TRUE(r) << r.error();
  baglan("UNI");
  auto uni = dba::dba_audit(app(), sc(), "UNI", "", 200);
  ASSERT_TRUE(uni) << uni.error();
  EXPECT_EQ((*uni)["iz"], "unified");
  const json& satirlar = (*uni)["satirlar"];
  ASSERT_GE(satirlar.size(), 5u);
  EXPECT_EQ(metin(satirlar[0], "ACTION_NAME"), "LOGOFF");
  EXPECT_EQ(metin(satirlar[0], "USERNAME"), "HR");
  for (std::size_t i = 1; i < satirlar.size(); i++) EXPECT_GE(metin(satirlar[i - 1], "ZAMAN"), metin(satirlar[i], "ZAMAN"));
  auto ara = dba::dba_audit(app(), sc(), "UNI", "salaries", 200);
  ASSERT_TRUE(ara) << ara.error();
  ASSERT_EQ((*ara)["satirlar"].size(), 1u);
  EXPECT_EQ(metin((*ara)["satirlar"][0], "OWNER"), "HR") << "OBJECT_SCHEMA under the traditional name";
  EXPECT_EQ(metin((*ara)["satirlar"][0], "RETURNCODE"), "942");
  // Asked for, the traditional trail: empty on this database, and said to be the traditional one.
  auto eski = dba::dba_audit(app(), sc(), "UNI", "", 200, dba::DenetimIzi::Geleneksel);
  ASSERT_TRUE(eski) << eski.error();
  EXPECT_EQ(*eski, json::parse(R"({"iz":"geleneksel","satirlar":[]})"));

  // Mixed mode: a unified record appears, and the unified trail is shown, also to a search that
  // matches none of its records (the trail does not change with the search).
  baglan("SYS1");
  ariza_yaz(json::array({{{"id", "ua"}, {"tur", "gorunum"}, {"gorunum", "UNIFIED_AUDIT_TRAIL"}, {"kez", 0},
                          {"satirlar", json::array({{{"OS_USERNAME", "oracle"},
                                                     {"DBUSERNAME", "SYS"},
                                                     {"TERMINAL", "pts/2"},
                                                     {"EVENT_TIMESTAMP", "2031-02-03 04:05:06"},
                                                     {"ACTION_NAME", "LOGON"},
                                                     {"RETURN_CODE", 1017},
                                                     {"UNIFIED_AUDIT_POLICIES", "ORA_LOGON_FAILURES"}}})}}}));
  auto karma = dba::dba_audit(app(), sc(), "SYS1", "", 200);
  ASSERT_TRUE(karma) << karma.error();
  EXPECT_EQ((*karma)["iz"], "unified");
  ASSERT_EQ((*karma)["satirlar"].size(), 1u);
  EXPECT_EQ(metin((*karma)["satirlar"][0], "USERNAME"), "SYS");
  EXPECT_EQ(metin((*karma)["satirlar"][0], "RETURNCODE"), "1017");
  auto hic = dba::dba_audit(app(), sc(), "SYS1", "employees", 200);
  ASSERT_TRUE(hic) << hic.error();
  EXPECT_EQ(*hic, json::parse(R"({"iz":"unified","satirlar":[]})"));
}


TEST_F(HesapYonetimi, AUserWithoutTheDictionaryGetsEachViewsOwnText) {
  baglan("SC");
  auto& s = sc();
  const auto& a = app();
  const struct {
    Sonuc<json> r;
    const char* anahtar;
  } durumlar[] = {
      {dba::dba_kullanicilar(a, s, "SC"), "dba.kullanicilar-yetkisiz"},
      {dba::dba_resource_manager(a, s, "SC"), "dba.resource-manager-yetkisiz"},
      {dba::dba_rman(a, s, "SC"), "dba.rman-yetkisiz"},
      {dba::dba_audit(a, s, "SC", "x", 10), "dba.audit-yetkisiz"},
      {dba::dba_audit(a, s, "SC", "x", 10, dba::DenetimIzi::Unified), "dba.audit-unified-yetkisiz"},
  };
  for (const auto& d : durumlar) {
    ASSERT_FALSE(d.r) << d.anahtar;
    EXPECT_EQ(d.r.error(), ceviri(d.anahtar, false));
  }
}

}  // namespace
}  // namespace tessaravondel_test
