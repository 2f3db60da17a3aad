// The administration views against the real sidecar script and the simulated database: the
// session list and a session's detail, killing, the blocking chain of three sessions and the
// locked objects with their fallbacks, the wait diagnosis, redo/undo/temp, the summary's counters,
// the alert log, and what a user without the dictionary reads gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <set>
#include <string>
#include <vector>

#include <fmt/chrono.h>

#include "cekirdek/mesajlar.hpp"
#include "dba/dba_sorgu.hpp"
#include "dba/oturum_izleme.hpp"
#include "dba/yonetim.hpp"
#include "destek/benzetim_testi.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using json = tessaravondel_lib::Json;

class Yonetim : public BenzetimTesti {
 protected:
  Yonetim() {
    kaydet("DEV", "hr", "hr");
    kaydet("SC", "scott", "tiger");
    kaydet("SYS1", "system", "manager");
  }
  void baglan(std::string_view ad) {
    auto r = baglanti_komutlari::baglanti_ac(app(), ad, std::nullopt);
    ASSERT_TRUE(r) << r.error();
  }
  // One statement in a session of its own ("SYS1::<ad>"), opened on first use.
  Sonuc<json> oturumda(std::string_view ad, std::string_view sql) {
    return dba::dba_sorgu_calistir(app(), sc(), "SYS1", "SYS1::" + std::string(ad), "deneme", sql, json::object());
  }
  std::int64_t sid(std::string_view ad) {
    auto r = dba::oturum_sid_bul(app(), sc(), "SYS1", "SYS1::" + std::string(ad));
    EXPECT_TRUE(r && *r) << (r ? "no session" : r.error());
    return r && *r ? **r : -1;
  }
  // Reads the chain until it holds n rows: the waits begin when the sidecar has sent them on.
  json zincir_bekle(std::size_t n) {
    for (int i = 0; i < 20000; i++) {
      auto r = dba::dba_kilitler(app(), sc(), "SYS1");
      if (!r) {
        ADD_FAILURE() << r.error();
        return {};
      }
      if ((*r)["zincir"].size() == n) return *r;
    }
    ADD_FAILURE() << "the chain never held " << n << " rows";
    return {};
  }
};

std::string metin(const json& satir, const char* ad) { return dba::satir_metin_al(satir, ad); }

TEST(YonetimSorgulari, TheKillStatementIsMadeOfTheTwoIntegersOnly) {
  EXPECT_EQ(dba::kill_sql(57, 12345, false), "ALTER SYSTEM KILL SESSION '57,12345'");
  EXPECT_EQ(dba::kill_sql(57, 12345, true), "ALTER SYSTEM KILL SESSION '57,12345' IMMEDIATE");
  EXPECT_EQ(dba::kill_sql(-3, 0, false), "ALTER SYSTEM KILL SESSION '-3,0'");
}

// The text of the statement a session runs is that of its own child cursor: V$SESSION names it by
// SQL_ID and SQL_CHILD_NUMBER, V$SQL keeps one row per SQL_ID and CHILD_NUMBER.
TEST(YonetimSorgulari, ASessionsStatementIsReadFromItsOwnChildCursor) {
  const struct {
    std::string sql;
    const char* beklenen;
  } durumlar[] = {
      {dba::oturumlar_sql(false),
       "SELECT s.sid, s.serial# serial_no, s.username, s.status, s.osuser, s.machine, s.program, s.module,\n"
       "       s.event, s.seconds_in_wait, s.blocking_session, s.sql_id,\n"
       "       to_char(s.logon_time,'YYYY-MM-DD HH24:MI') logon_time, q.sql_text\n"
       "  FROM v$session s LEFT JOIN v$sql q ON q.sql_id = s.sql_id AND q.child_number = s.sql_child_number\n"
       " WHERE s.type = 'USER' \n"
       " ORDER BY DECODE(s.status,'ACTIVE',0,1), s.seconds_in_wait DESC NULLS LAST, s.sid\n"
       " FETCH FIRST 500 ROWS ONLY"},
      {std::string(dba::KILIT_ZINCIRI_SQL),
       "SELECT s.sid, s.serial# serial_no, s.username, s.status, s.event, s.seconds_in_wait, s.blocking_session,\n"
       "       s.machine, s.program, s.module, s.action,\n"
       "       (SELECT sql_text FROM v$sql q WHERE q.sql_id = s.sql_id AND q.child_number = s.sql_child_number) sql_text\n"
       "  FROM v$session s\n"
       " WHERE s.blocking_session IS NOT NULL\n"
       "    OR s.sid IN (SELECT blocking_session FROM v$session WHERE blocking_session IS NOT NULL)\n"
       " ORDER BY s.blocking_session NULLS FIRST, s.sid"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(d.sql, d.beklenen);
  EXPECT_NE(dba::oturumlar_sql(true).find("WHERE s.type = 'USER' AND s.status = 'ACTIVE'\n"), std::string::npos);
}

TEST(YonetimSorgulari, TheAlertLogClampsItsRowsAndBindsATrimmedSearch) {
  const struct {
    const char* arama;
    std::int64_t satir;
    const char* fetch;
    json baglar;
  } durumlar[] = {
      {"", 0, "FETCH FIRST 1 ROWS ONLY", {{"gun", 7}}},
      {" \t ", -5, "FETCH FIRST 1 ROWS ONLY", {{"gun", 7}}},
      {"", 1, "FETCH FIRST 1 ROWS ONLY", {{"gun", 7}}},
      {"x", 2000, "FETCH FIRST 2000 ROWS ONLY", {{"arama", "%x%"}, {"gun", 7}}},
      {" ORA-600 ", 5000, "FETCH FIRST 2000 ROWS ONLY", {{"arama", "%ORA-600%"}, {"gun", 7}}},
      {"a%b'c", 200, "FETCH FIRST 200 ROWS ONLY", {{"arama", "%a%b'c%"}, {"gun", 7}}},
  };
  for (const auto& d : durumlar) {
    const auto [sql, baglar] = dba::alert_sorgusu(d.arama, d.satir);
    EXPECT_TRUE(sql.ends_with(std::string(" ORDER BY originating_timestamp DESC ") + d.fetch)) << sql;
    EXPECT_EQ(sql.find("LIKE UPPER(:arama)") != std::string::npos, d.baglar.contains("arama")) << sql;
    EXPECT_EQ(sql.find("a%b"), std::string::npos) << "the search is never part of the text";
    EXPECT_EQ(baglar, d.baglar) << d.arama;
  }
}

// The read is bounded by the time each line was written (ORIGINATING_TIMESTAMP of
// V$DIAG_ALERT_EXT, a TIMESTAMP WITH TIME ZONE), against the server's clock less a day interval
// (NUMTODSINTERVAL(n, 'DAY')); the days are a bound value, clamped.
TEST(YonetimSorgulari, TheAlertLogReadsOnlyItsLastDays) {
  const auto [sql, baglar] = dba::alert_sorgusu("ora-", 200, 30);
  EXPECT_EQ(sql,
            "SELECT to_char(originating_timestamp AT TIME ZONE to_char(SYSTIMESTAMP,'TZH:TZM'),'YYYY-MM-DD HH24:MI:SS') zaman, "
            "to_char(SYSTIMESTAMP,'TZH:TZM') sunucu_dilim, message_level seviye, message_type tip, message_text mesaj "
            "FROM v$diag_alert_ext WHERE originating_timestamp > SYSTIMESTAMP - NUMTODSINTERVAL(:gun, 'DAY') "
            "AND UPPER(message_text) LIKE UPPER(:arama) ORDER BY originating_timestamp DESC FETCH FIRST 200 ROWS ONLY");
  EXPECT_EQ(baglar, (json{{"arama", "%ora-%"}, {"gun", 30}}));
  const std::pair<std::optional<std::int64_t>, std::int64_t> gunler[] = {
      {std::nullopt, 7}, {1, 1}, {0, 1}, {-4, 1}, {90, 90}, {3660, 3660}, {100000, 3660}};
  for (const auto& [gun, beklenen] : gunler)
    EXPECT_EQ(dba::alert_sorgusu("", 10, gun).second["gun"], beklenen) << gun.value_or(-999);
}

TEST(YonetimSorgulari, WaitSecondsAreDecimalTextOrTheIntegerMember) {
  const struct {
    const char* metin;
    json yedek;
    std::int64_t beklenen;
  } durumlar[] = {{"17", nullptr, 17},  {"+4", 9, 4},      {"", 9, 9},   {"abc", -2, -2}, {"", "12", 0},
                  {"", 1.5, 0},         {"-", nullptr, 0}, {"1 ", 3, 3}, {"", json(std::uint64_t{18446744073709551615ULL}), 0}};
  for (const auto& d : durumlar) EXPECT_EQ(dba::saniye_metni(d.metin, d.yedek), d.beklenen) << d.metin << d.yedek;
}

TEST_F(Yonetim, SessionsListActiveOnesFirstWithTheirStatementAndTheActiveFilterDropsTheRest) {
  baglan("SYS1");
  baglan("DEV");
  // a session left idle, and one that waits for the first one's row while it runs its UPDATE
  ASSERT_TRUE(oturumda("a", "UPDATE hr.employees SET salary = salary WHERE employee_id = 100"));
  ASSERT_TRUE(oturumda("b", "SELECT 1 FROM dual"));
  auto bekleyen = std::async(std::launch::async, [&] {
    return oturumda("b", "UPDATE hr.employees SET salary = salary + 1 WHERE employee_id = 100");
  });
  zincir_bekle(2);

  auto hepsi = dba::dba_oturumlar(app(), sc(), "SYS1", false);
  ASSERT_TRUE(hepsi) << hepsi.error();
  ASSERT_TRUE(hepsi->is_array());
  bool aktif_bitti = false;
  std::vector<std::string> kullanicilar;
  for (const auto& s : *hepsi) {
    EXPECT_NE(metin(s, "USERNAME"), "") << "background sessions are never listed: " << s.dump();
    const bool aktif = metin(s, "STATUS") == "ACTIVE";
    EXPECT_FALSE(aktif && aktif_bitti) << "an active session after an inactive one";
    if (!aktif) aktif_bitti = true;
  }
  EXPECT_TRUE(aktif_bitti) << "the idle sessions are listed too";
  const auto b = std::to_string(sid("b"));
  const auto satir = std::find_if(hepsi->begin(), hepsi->end(), [&](const json& s) { return metin(s, "SID") == b; });
  ASSERT_NE(satir, hepsi->end());
  EXPECT_EQ(metin(*satir, "STATUS"), "ACTIVE");
  EXPECT_EQ(metin(*satir, "EVENT"), "enq: TX - row lock contention");
  EXPECT_EQ(metin(*satir, "BLOCKING_SESSION"), std::to_string(sid("a")));
  EXPECT_EQ(metin(*satir, "SQL_TEXT"), "UPDATE hr.employees SET salary = salary + 1 WHERE employee_id = 100");

  auto aktifler = dba::dba_oturumlar(app(), sc(), "SYS1", true);
  ASSERT_TRUE(aktifler) << aktifler.error();
  EXPECT_FALSE(aktifler->empty());
  for (const auto& s : *aktifler) EXPECT_EQ(metin(s, "STATUS"), "ACTIVE") << s.dump();
  EXPECT_LT(aktifler->size(), hepsi->size());

  ASSERT_TRUE(oturumda("a", "ROLLBACK"));
  ASSERT_TRUE(bekleyen.get());
  ASSERT_TRUE(oturumda("b", "ROLLBACK"));
}

TEST_F(Yonetim, TheDetailHoldsTheEightStatisticsAndNoFinishedOperation) {
  baglan("SYS1");
  ASSERT_TRUE(oturumda("a", "COMMIT"));
  auto r = dba::dba_oturum_detay(app(), sc(), "SYS1", sid("a"));
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["longops"], json::array());
  std::vector<std::string> adlar;
  for (const auto& s : (*r)["istatistik"]) adlar.push_back(metin(s, "NAME"));
  EXPECT_EQ(adlar, (std::vector<std::string>{"CPU used by this session", "execute count", "logical reads",
                                             "parse count (total)", "physical reads", "session pga memory",
                                             "user commits", "user rollbacks"}));
  const auto commit = std::find_if((*r)["istatistik"].begin(), (*r)["istatistik"].end(),
                                   [](const json& s) { return metin(s, "NAME") == "user commits"; });
  EXPECT_EQ(metin(*commit, "VALUE"), "1");
  auto yok = dba::dba_oturum_detay(app(), sc(), "SYS1", 99999);
  ASSERT_TRUE(yok) << yok.error();
  EXPECT_EQ(*yok, (json{{"longops", json::array()}, {"istatistik", json::array()}}));
}

TEST_F(Yonetim, KillEndsTheSessionAndSaysSoAWrongSerialAndAUserWithoutTheRightFail) {
  baglan("SYS1");
  baglan("DEV");
  ASSERT_TRUE(oturumda("kurban", "SELECT 1 FROM dual"));
  const auto s = sid("kurban");
  auto serial = dba::dba_sorgula(app(), sc(), "SYS1", "deneme",
                                 "SELECT serial# s FROM v$session WHERE sid = " + std::to_string(s), json::object());
  ASSERT_TRUE(serial && !serial->empty());
  const auto seri = dba::sid_degeri((*serial)[0]["S"]).value_or(-1);

  auto yanlis = dba::dba_kill(app(), sc(), "SYS1", s, seri + 1, false);
  ASSERT_FALSE(yanlis);
  EXPECT_TRUE(yanlis.error().starts_with("ORA-00030")) << yanlis.error();
  EXPECT_TRUE(log_satirlari("dba_kill_yapildi").empty());

  auto hr = dba::dba_kill(app(), sc(), "DEV", s, seri, true);
  ASSERT_FALSE(hr);
  EXPECT_EQ(hr.error(), ceviri("dba.kill-yetkisiz", false));

  auto r = dba::dba_kill(app(), sc(), "SYS1", s, seri, true);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, "Session " + std::to_string(s) + "," + std::to_string(seri) + " has been killed");
  const auto olcum = log_satirlari("| dba_kill_yapildi |");
  ASSERT_EQ(olcum.size(), 1u);
  EXPECT_NE(olcum[0].find("SYS1 sid=" + std::to_string(s)), std::string::npos) << olcum[0];
  EXPECT_EQ(log_satirlari("| dba_kill |").size(), 1u);
  auto kalan = dba::dba_sorgula(app(), sc(), "SYS1", "deneme",
                                "SELECT count(*) n FROM v$session WHERE sid = " + std::to_string(s) + " AND serial# = " +
                                    std::to_string(seri),
                                json::object());
  ASSERT_TRUE(kalan) << kalan.error();
  EXPECT_EQ(metin((*kalan)[0], "N"), "0") << "the server ended the session";
  EXPECT_FALSE(oturumda("kurban", "SELECT 1 FROM dual")) << "its client finds it gone";
}

TEST_F(Yonetim, AChainOfThreeComesHeadFirstWithItsRowExclusiveTablesAndFallsBackToDbaLock) {
  baglan("SYS1");
  // c waits for b, b waits for a
  ASSERT_TRUE(oturumda("a", "UPDATE hr.employees SET salary = salary WHERE employee_id = 100"));
  ASSERT_TRUE(oturumda("b", "UPDATE hr.departments SET department_name = department_name WHERE department_id = 10"));
  ASSERT_TRUE(oturumda("c", "SELECT 1 FROM dual"));
  auto b_bekler = std::async(std::launch::async, [&] {
    return oturumda("b", "UPDATE hr.employees SET salary = salary WHERE employee_id = 100");
  });
  zincir_bekle(2);
  auto c_bekler = std::async(std::launch::async, [&] {
    return oturumda("c", "UPDATE hr.departments SET department_name = department_name WHERE department_id = 10");
  });
  const auto k = zincir_bekle(3);
  const auto a = std::to_string(sid("a")), b = std::to_string(sid("b")), c = std::to_string(sid("c"));
  ASSERT_EQ(k["zincir"].size(), 3u);
  EXPECT_EQ(metin(k["zincir"][0], "SID"), a);
  EXPECT_EQ(metin(k["zincir"][0], "BLOCKING_SESSION"), "");
  EXPECT_EQ(metin(k["zincir"][1], "BLOCKING_SESSION"), a);
  EXPECT_EQ(metin(k["zincir"][2], "SID"), c);
  EXPECT_EQ(metin(k["zincir"][2], "BLOCKING_SESSION"), b);
  EXPECT_EQ(metin(k["zincir"][2], "SQL_TEXT"),
            "UPDATE hr.departments SET department_name = department_name WHERE department_id = 10");
  EXPECT_TRUE(k["objelerHata"].is_null());
  std::set<std::string> objeler;
  for (const auto& o : k["objeler"]) objeler.insert(metin(o, "SID") + " " + metin(o, "OBJECT_NAME") + " " + metin(o, "KILIT_MODU"));
  EXPECT_TRUE(objeler.contains(a + " EMPLOYEES ROW-X")) << k["objeler"].dump();
  EXPECT_TRUE(objeler.contains(b + " DEPARTMENTS ROW-X")) << k["objeler"].dump();

  // the waiter's diagnosis names its holder
  auto t = dba::bekleme_teshisi(app(), sc(), "SYS1", std::stoll(c));
  ASSERT_TRUE(t) << t.error();
  EXPECT_EQ((*t)["bekliyor"], true);
  EXPECT_EQ((*t)["olay"], "enq: TX - row lock contention");
  EXPECT_EQ((*t)["durum"], "WAITING");
  EXPECT_EQ((*t)["obje"], "");
  ASSERT_EQ((*t)["tutanlar"].size(), 1u);
  EXPECT_EQ(metin((*t)["tutanlar"][0], "B_SID"), b);
  EXPECT_EQ(metin((*t)["tutanlar"][0], "B_USER"), "SYSTEM");
  EXPECT_GE((*t)["saniye"].get<std::int64_t>(), 0);

  // the summary counts the two blocked sessions
  auto ozet = dba::dba_ozet(app(), sc(), "SYS1");
  ASSERT_TRUE(ozet) << ozet.error();
  EXPECT_EQ(metin((*ozet)["sayaclar"][0], "BLOKLU"), "2");
  bool satir_kilidi = false;
  for (const auto& s : (*ozet)["bekleyenler"])
    if (metin(s, "EVENT") == "enq: TX - row lock contention") satir_kilidi = metin(s, "ADET") == "2";
  EXPECT_TRUE(satir_kilidi) << (*ozet)["bekleyenler"].dump();

  // v$locked_object refused: dba_lock's own words; both refused: the object side says why
  ariza_yaz(json::array({{{"id", "lo"}, {"tur", "hata"}, {"sql", "v\\$locked_object"}, {"kez", 0},
                          {"hata", "ORA-00942: table or view does not exist"}}}));
  auto yedek = dba::dba_kilitler(app(), sc(), "SYS1");
  ASSERT_TRUE(yedek) << yedek.error();
  EXPECT_TRUE((*yedek)["objelerHata"].is_null());
  ASSERT_FALSE((*yedek)["objeler"].empty());
  EXPECT_EQ(metin((*yedek)["objeler"][0], "KILIT_MODU"), "Row-X (SX)");
  EXPECT_EQ((*yedek)["zincir"].size(), 3u);
  ariza_yaz(json::array({{{"id", "lo"}, {"tur", "hata"}, {"sql", "v\\$locked_object|dba_lock"}, {"kez", 0},
                          {"hata", "ORA-01031: insufficient privileges"}}}));
  auto ikisi = dba::dba_kilitler(app(), sc(), "SYS1");
  ASSERT_TRUE(ikisi) << ikisi.error();
  EXPECT_EQ((*ikisi)["objeler"], json::array());
  EXPECT_EQ((*ikisi)["objelerHata"], ceviri("dba.kilitli-objeler-yetkisiz", false));
  ariza_yaz(json::array({{{"id", "lo"}, {"tur", "hata"}, {"sql", "v\\$locked_object"}, {"kez", 0},
                          {"hata", "ORA-01013: user requested cancel of current operation"}}}));
  auto diger = dba::dba_kilitler(app(), sc(), "SYS1");
  ASSERT_TRUE(diger) << diger.error();
  ASSERT_TRUE((*diger)["objelerHata"].is_string());
  EXPECT_TRUE((*diger)["objelerHata"].get<std::string>().starts_with("ORA-01013")) << (*diger)["objelerHata"];
  EXPECT_EQ((*diger)["objeler"], json::array());
  ariza_yaz(json::array());

  ASSERT_TRUE(oturumda("a", "ROLLBACK"));
  ASSERT_TRUE(b_bekler.get());
  ASSERT_TRUE(oturumda("b", "ROLLBACK"));
  ASSERT_TRUE(c_bekler.get());
  ASSERT_TRUE(oturumda("c", "ROLLBACK"));
  auto sakin = dba::dba_kilitler(app(), sc(), "SYS1");
  ASSERT_TRUE(sakin) << sakin.error();
  EXPECT_EQ((*sakin)["zincir"], json::array());
}

TEST_F(Yonetim, TheDiagnosisOfAnUnknownSidOrAnIdleSession) {
  baglan("SYS1");
  auto yok = dba::bekleme_teshisi(app(), sc(), "SYS1", 99999);
  ASSERT_TRUE(yok) << yok.error();
  EXPECT_EQ(*yok, (json{{"bekliyor", false}}));
  ASSERT_TRUE(oturumda("a", "SELECT 1 FROM dual"));
  auto bos = dba::bekleme_teshisi(app(), sc(), "SYS1", sid("a"));
  ASSERT_TRUE(bos) << bos.error();
  EXPECT_EQ((*bos)["bekliyor"], true) << "a session always shows an event";
  EXPECT_EQ((*bos)["olay"], "SQL*Net message from client");
  EXPECT_EQ((*bos)["tutanlar"], json::array());
}

TEST_F(Yonetim, RedoUndoAndTempHaveTheirFourParts) {
  baglan("SYS1");
  auto r = dba::dba_redo_undo_temp(app(), sc(), "SYS1");
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ((*r)["redo"].size(), 3u);
  EXPECT_EQ(metin((*r)["redo"][2], "STATUS"), "CURRENT");
  EXPECT_EQ(metin((*r)["redo"][0], "MB"), "200");
  EXPECT_FALSE((*r)["switchSaatlik"].empty());
  EXPECT_LE((*r)["switchSaatlik"].size(), 9u) << "switches of the last day only";
  EXPECT_EQ((*r)["undo"].size(), 144u) << "the newest 144 intervals";
  ASSERT_EQ((*r)["temp"].size(), 1u);
  EXPECT_EQ(metin((*r)["temp"][0], "TABLESPACE_NAME"), "TEMP");
  EXPECT_EQ(metin((*r)["temp"][0], "DOLULUK"), "6.3");
}

TEST_F(Yonetim, TheAlertLogSearchIgnoresCaseAndTakesRowsAddedByATest) {
  baglan("SYS1");
  auto hepsi = dba::dba_alert_log(app(), sc(), "SYS1", "", 200);
  ASSERT_TRUE(hepsi) << hepsi.error();
  ASSERT_GE(hepsi->size(), 5u);
  EXPECT_EQ(metin((*hepsi)[0], "SUNUCU_DILIM"), "+00:00");
  for (std::size_t i = 1; i < hepsi->size(); i++) EXPECT_GE(metin((*hepsi)[i - 1], "ZAMAN"), metin((*hepsi)[i], "ZAMAN"));
  auto bir = dba::dba_alert_log(app(), sc(), "SYS1", "", 0);
  ASSERT_TRUE(bir) << bir.error();
  EXPECT_EQ(bir->size(), 1u);
  auto ora = dba::dba_alert_log(app(), sc(), "SYS1", "  ora-0 ", 50);
  ASSERT_TRUE(ora) << ora.error();
  ASSERT_FALSE(ora->empty());
  for (const auto& s : *ora) EXPECT_NE(metin(s, "MESAJ").find("ORA-0"), std::string::npos) << s.dump();

  ariza_yaz(json::array({{{"id", "al"}, {"tur", "gorunum"}, {"gorunum", "V$DIAG_ALERT_EXT"}, {"kez", 0},
                          {"satirlar", json::array({{{"ORIGINATING_TIMESTAMP", "2030-01-01 10:00:00.000000 +03:00"},
                                                     {"MESSAGE_TYPE", 3},
                                                     {"MESSAGE_LEVEL", 2},
                                                     {"MESSAGE_TEXT", "ORA-01578: ORACLE data block corrupted"}}})}}}));
  auto ek = dba::dba_alert_log(app(), sc(), "SYS1", "block corrupted", 5);
  ASSERT_TRUE(ek) << ek.error();
  ASSERT_EQ(ek->size(), 1u);
  EXPECT_EQ(metin((*ek)[0], "ZAMAN"), "2030-01-01 07:00:00") << "in the server's zone";
  EXPECT_EQ(metin((*ek)[0], "SEVIYE"), "2");
}

// A line ten days old is past the week read by default, and within a month.
TEST_F(Yonetim, TheAlertLogReadsTheDaysAskedFor) {
  baglan("SYS1");
  // the simulated server's clock is this machine's
  const auto on_gun_once = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now() - std::chrono::days(10));
  ariza_yaz(json::array({{{"id", "eski"}, {"tur", "gorunum"}, {"gorunum", "V$DIAG_ALERT_EXT"}, {"kez", 0},
                          {"satirlar", json::array({{{"ORIGINATING_TIMESTAMP", fmt::format("{:%F %T}.000000 +00:00", on_gun_once)},
                                                     {"MESSAGE_TYPE", 2},
                                                     {"MESSAGE_LEVEL", 1},
                                                     {"MESSAGE_TEXT", "ORA-00603: ORACLE server session terminated"}}})}}}));
  const std::pair<std::optional<std::int64_t>, std::size_t> durumlar[] = {{std::nullopt, 0}, {7, 0}, {9, 0}, {11, 1}, {30, 1}};
  for (const auto& [gun, adet] : durumlar) {
    auto r = dba::dba_alert_log(app(), sc(), "SYS1", "ORA-00603", 200, gun);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->size(), adet) << gun.value_or(-1);
  }
}

TEST_F(Yonetim, AUserWithoutTheDictionaryGetsEachViewsOwnText) {
  baglan("SC");
  auto& s = sc();
  const auto& a = app();
  const struct {
    Sonuc<json> r;
    const char* anahtar;
  } durumlar[] = {
      {dba::dba_oturumlar(a, s, "SC", false), "dba.oturumlar-yetkisiz"},
      {dba::dba_oturum_detay(a, s, "SC", 1), "dba.oturum-detay-yetkisiz"},
      {dba::dba_kilitler(a, s, "SC"), "dba.kilitler-yetkisiz"},
      {dba::dba_redo_undo_temp(a, s, "SC"), "dba.redo-undo-temp-yetkisiz"},
      {dba::dba_ozet(a, s, "SC"), "dba.ozet-yetkisiz"},
      {dba::dba_alert_log(a, s, "SC", "", 10), "dba.alert-log-yetkisiz"},
  };
  for (const auto& d : durumlar) {
    ASSERT_FALSE(d.r) << d.anahtar;
    EXPECT_EQ(d.r.error(), ceviri(d.anahtar, false));
  }
  auto kill = dba::dba_kill(a, s, "SC", 1, 1, false);
  ASSERT_FALSE(kill);
  EXPECT_EQ(kill.error(), ceviri("dba.kill-yetkisiz", false));
  // the diagnosis has no privilege text of its own
  auto t = dba::bekleme_teshisi(a, s, "SC", 1);
  ASSERT_FALSE(t);
  EXPECT_TRUE(t.error().starts_with("ORA-00942")) << t.error();
}

}  // namespace
}  // namespace tessaravondel_test
