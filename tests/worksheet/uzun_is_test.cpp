// Background jobs against the real sidecar script and the simulated database: ids, results,
// commits, the cancel race, lost links, interrupted ONLINE index builds and the server status
// check. Job threads go through the state's thread starter, which the fixture replaces so that
// it can join them, hold them back before they run, or refuse to start them.
#include <gtest/gtest.h>

#include <algorithm>
#include <pthread.h>

#include <fstream>
#include <future>
#include <thread>

#include "cekirdek/mesajlar.hpp"
#include "destek/benzetim_testi.hpp"
#include "uygulama/calistir.hpp"
#include "kabuk/yapilandirma.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "oracle/baglantilar.hpp"
#include "oracle/sidecar.hpp"
#include "worksheet/uzun_is.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using json = tessaravondel_lib::Json;
namespace fs = std::filesystem;
namespace ui = tessaravondel_lib::uzun_is;

std::string metin(std::string_view anahtar) { return std::string(ceviri(anahtar, false)); }

// ---- the parts that need no database ------------------------------------------------------------

TEST(UzunIsSaf, SorguMu) {
  const std::pair<const char*, bool> tablo[] = {
      {"select 1 from dual", true},
      {"  \n SELECT 1 FROM dual", true},
      {"WiTh x AS (SELECT 1 FROM dual) SELECT * FROM x", true},
      {"-- ten rows\n  with x as (select 1 from dual) select * from x", true},
      {"/* a */ select 1 from dual", true},
      {"/* a */ -- b\n /* c */ select 1 from dual", true},
      {"select1", true},  // only the leading run of letters counts
      {"selectx from t", false},
      {"(select 1 from dual)", false},
      {"update t set a = 1", false},
      {"-- only a comment select", false},
      {"/* unclosed select", false},
      {"", false},
  };
  for (const auto& [sql, beklenen] : tablo) EXPECT_EQ(ui::sorgu_mu(sql), beklenen) << sql;
}

TEST(UzunIsSaf, Etiket) {
  EXPECT_EQ(ui::is_etiketi("  select *\n\tfrom   t\r\n where a = 1  "), "select * from t where a = 1");
  const std::string uzun(100, 'x');
  EXPECT_EQ(ui::is_etiketi(uzun), std::string(60, 'x'));
  std::string harfler;
  for (int i = 0; i < 70; ++i) harfler += "\xC5\x9F";  // ş: characters are counted, not bytes
  std::string beklenen;
  for (int i = 0; i < 60; ++i) beklenen += "\xC5\x9F";
  EXPECT_EQ(ui::is_etiketi(harfler), beklenen);
  EXPECT_EQ(ui::is_etiketi("x\xC2\xA0\xE2\x80\x83y"), "x y") << "Unicode blanks split words too";
  EXPECT_EQ(ui::is_etiketi(""), "");
}

TEST(UzunIsSaf, IsletimSistemiIpligi) {
  // the promise lives with the detached thread, which may still hold it after the answer
  auto p = std::make_shared<std::promise<std::pair<std::thread::id, std::string>>>();
  auto f = p->get_future();
  ASSERT_TRUE(ui::isletim_sistemi_ipligi("uzun-is-12345678901", [p] {
    char ad[16] = {};
    pthread_getname_np(pthread_self(), ad, sizeof ad);
    p->set_value({std::this_thread::get_id(), ad});
  }));
  const auto [kim, ad] = f.get();
  EXPECT_NE(kim, std::this_thread::get_id());
  EXPECT_EQ(ad, "uzun-is-1234567") << "the name is cut to what the kernel keeps";
}

TEST(UzunIsSaf, OnlineIndeksAdi) {
  using A = ui::IndeksAdi;
  const std::pair<const char*, std::optional<A>> tablo[] = {
      {"create unique index emp_ix on employees (a) online", A{std::nullopt, "EMP_IX"}},
      {R"(CREATE INDEX "Hr"."Emp_Ix" ON "Hr"."T" (a) ONLINE)", A{"Hr", "Emp_Ix"}},
      {"ALTER INDEX hr.emp_ix REBUILD ONLINE PARALLEL 4", A{"HR", "EMP_IX"}},
      {"  create bitmap index b_ix on t (a)\n  tablespace users\n  online", A{std::nullopt, "B_IX"}},
      {R"(create index "a.b" on t (x) online)", A{std::nullopt, "a.b"}},
      {"create index hr . emp_ix on t (x) online", A{"HR", "EMP_IX"}},
      // upper-cased as Oracle stores an unquoted name, letters beyond ASCII included
      {"create index m\xC3\xBC\xC5\x9Fteri_ix on t (a) online", A{std::nullopt, "M\xC3\x9C\xC5\x9ETERI_IX"}},
      {"create index i on t (a)", std::nullopt},
      {"create bitmap index i online", std::nullopt},
      {"create index i on t (a) onlinex", std::nullopt},
      {"drop index i online", std::nullopt},
      {"alter index i rebuild", std::nullopt},
  };
  for (const auto& [sql, beklenen] : tablo) EXPECT_EQ(ui::online_indeks_adi(sql), beklenen) << sql;
  EXPECT_EQ(ui::tanimlayici_normalle("  \"Ab\" "), "Ab");
  EXPECT_EQ(ui::tanimlayici_normalle("ab$1"), "AB$1");
  EXPECT_EQ(ui::tanimlayici_normalle("\""), "\"");
}

TEST(UzunIsSaf, KayitBicimi) {
  ui::UzunIsKaydi k{.id = 7, .baglanti = "DEV", .sql = "select 1 from dual", .durum = "bitti",
                    .baslangic_ms = 1700000000000, .sure_ms = 12, .hata = std::nullopt, .satir = 1,
                    .uyari = std::nullopt, .sunucu = std::nullopt, .sonuc_var = true, .commit_edildi = false};
  EXPECT_EQ(json_metni(k),
            R"({"id":7,"baglanti":"DEV","sql":"select 1 from dual","durum":"bitti","baslangicMs":1700000000000,)"
            R"("sureMs":12,"hata":null,"satir":1,"uyari":null,"sunucu":null,"sonucVar":true,"commitEdildi":false})");
}

// ---- against the simulated database -------------------------------------------------------------

class UzunIsBenzetim : public BenzetimTesti {
 protected:
  UzunIsBenzetim() {
    kaydet("DEV", "hr", "hr");
    kaydet("SYS1", "system", "manager");
    kaydet("SC", "scott", "tiger");
    durum().baslatici = [this](std::string, std::function<void()> govde) -> Sonuc<void> {
      std::lock_guard k(iplik_kilidi_);
      if (baslatma_hatasi_) return hata(*baslatma_hatasi_);
      if (tut_) tutulanlar_.push_back(std::move(govde));
      else iplikler_.emplace_back(std::move(govde));
      return {};
    };
  }
  ~UzunIsBenzetim() override {
    // whatever a failed test left running is cancelled, so that every thread ends
    for (const auto& k : ui::uzun_isler(durum()))
      if (k.durum == ui::KOSUYOR) (void)ui::uzun_is_iptal(durum(), sc(), static_cast<std::int64_t>(k.id));
    tutulanlari_birak();
    iplikleri_bekle();
  }

  ui::UzunIsDurum& durum() { return app().durum<ui::UzunIsDurum>(); }

  void baglan(std::string_view ad) {
    auto r = baglanti_komutlari::baglanti_ac(app(), ad, std::nullopt);
    ASSERT_TRUE(r) << r.error();
  }
  Sonuc<json> cagir(std::string metod, json params) { return sidecar::sidecar_cagir(sc(), metod, std::move(params)); }
  json sorgu(std::string_view oturum, std::string_view sql, json degiskenler = json::object()) {
    auto r = cagir("sorgula", {{"ad", oturum}, {"sql", sql}, {"degiskenler", std::move(degiskenler)}, {"maxSatir", 100}});
    EXPECT_TRUE(r) << r.error();
    return r ? (*r)["satirlar"] : json::array();
  }
  std::vector<std::string> acik_oturumlar() {
    auto d = cagir("durum", json::object());
    EXPECT_TRUE(d) << d.error();
    return d ? (*d)["baglantilar"].get<std::vector<std::string>>() : std::vector<std::string>{};
  }
  bool acik_mi(std::string_view oturum) {
    const auto a = acik_oturumlar();
    return std::find(a.begin(), a.end(), oturum) != a.end();
  }

  std::uint64_t baslat(std::string_view baglanti, std::string sql) {
    auto r = ui::uzun_is_baslat(app(), durum(), sc(), baglanti, std::move(sql));
    EXPECT_TRUE(r) << r.error();
    return r ? *r : 0;
  }
  std::optional<ui::UzunIsKaydi> kayit(std::uint64_t id) {
    for (auto& k : ui::uzun_isler(durum()))
      if (k.id == id) return k;
    return std::nullopt;
  }
  // Until the sidecar is running the job's statement (the job must still be running).
  void kosana_kadar(std::string_view baglanti, std::uint64_t id) {
    const std::string oturum = ui::is_oturumu_adi(baglanti, id);
    for (;;) {
      auto d = cagir("durum", json::object());
      ASSERT_TRUE(d) << d.error();
      for (const auto& k : (*d)["kosan"])
        if (k == oturum) return;
      const auto r = kayit(id);
      ASSERT_TRUE(r && r->durum == ui::KOSUYOR) << "the job ended before it was seen running";
    }
  }
  void iplikleri_bekle() {
    std::vector<std::jthread> v;
    {
      std::lock_guard k(iplik_kilidi_);
      v.swap(iplikler_);
    }
  }
  void tutulanlari_birak() {
    std::vector<std::function<void()>> v;
    {
      std::lock_guard k(iplik_kilidi_);
      tut_ = false;
      v.swap(tutulanlar_);
    }
    for (auto& g : v) {
      std::lock_guard k(iplik_kilidi_);
      iplikler_.emplace_back(std::move(g));
    }
  }
  std::vector<KayitliOlay> olaylar(std::string_view ad) {
    std::vector<KayitliOlay> o;
    for (auto& e : u_.ic->olaylar())
      if (e.ad == ad) o.push_back(e);
    return o;
  }

  std::mutex iplik_kilidi_;
  std::vector<std::jthread> iplikler_;
  std::vector<std::function<void()>> tutulanlar_;
  bool tut_ = false;
  std::optional<std::string> baslatma_hatasi_;
};

TEST_F(UzunIsBenzetim, KimliklerBoslukluArtar) {
  EXPECT_TRUE(ui::uzun_isler(durum()).empty());
  auto kapali = ui::uzun_is_baslat(app(), durum(), sc(), "DEV", "select 1 from dual");
  ASSERT_FALSE(kapali);
  EXPECT_EQ(kapali.error(), "'DEV' is not connected — nothing was run. Connect first.");
  baglan("DEV");
  auto tehlikeli = ui::uzun_is_baslat(app(), durum(), sc(), "DEV", "DELETE FROM employees");
  ASSERT_FALSE(tehlikeli);
  EXPECT_EQ(tehlikeli.error(), metin("ws.onaysiz-tehlikeli"));

  EXPECT_EQ(baslat("DEV", "SELECT 1 AS bir FROM dual"), 1u) << "refused starts take no id";
  // the session of job 2 reports another user: its start fails after the id was taken
  ariza_yaz({{{"id", "k1"}, {"tur", "kimlik"}, {"oturum", "DEV::is2"}, {"kullanici", "SCOTT"}}});
  auto kimlik = ui::uzun_is_baslat(app(), durum(), sc(), "DEV", "SELECT 2 AS iki FROM dual");
  ASSERT_FALSE(kimlik);
  EXPECT_NE(kimlik.error().find("Safety stop"), std::string::npos) << kimlik.error();
  EXPECT_EQ(baslat("DEV", "SELECT 3 AS uc FROM dual"), 3u);
  iplikleri_bekle();

  const auto liste = ui::uzun_isler(durum());
  ASSERT_EQ(liste.size(), 2u);
  EXPECT_EQ(liste[0].id, 3u) << "newest first";
  EXPECT_EQ(liste[1].id, 1u);
  for (const auto& k : liste) EXPECT_EQ(k.durum, ui::BITTI) << k.id;
  EXPECT_FALSE(acik_mi("DEV::is2"));
}

TEST_F(UzunIsBenzetim, UretimKuraliVeOkunamayanTanimlar) {
  kaydet("PRD", "hr", "hr", "prod");
  kaydet("BUYUK", "hr", "hr", "PROD");
  baglan("DEV");
  baglan("PRD");
  baglan("BUYUK");
  const std::string dml = "UPDATE employees SET salary = salary WHERE employee_id = 100";
  auto uretim = ui::uzun_is_baslat(app(), durum(), sc(), "PRD", dml);
  ASSERT_FALSE(uretim);
  EXPECT_EQ(uretim.error(), metin("ws.onaysiz-tehlikeli"));
  EXPECT_EQ(baslat("BUYUK", dml), 1u) << "only the exact tag prod is production";
  EXPECT_EQ(baslat("DEV", dml), 2u);
  iplikleri_bekle();

  // a list that cannot be read is taken for production: DML is refused before anything else
  auto yol = baglantilar::baglantilar_yolu(app());
  ASSERT_TRUE(yol);
  std::ofstream(*yol, std::ios::trunc) << "{bozuk";
  auto bozuk = ui::uzun_is_baslat(app(), durum(), sc(), "DEV", dml);
  ASSERT_FALSE(bozuk);
  EXPECT_EQ(bozuk.error(), metin("ws.onaysiz-tehlikeli"));
  EXPECT_EQ(durum().son_id, 2u);
}

TEST_F(UzunIsBenzetim, SorguIlkBinSatiriTutar) {
  baglan("DEV");
  const std::string sql = "SELECT a.n FROM sayilar a, sayilar b\n\tWHERE b.n <= 2";
  const auto id = baslat("DEV", sql);
  const auto on = baslat("DEV", "-- ten rows\nwith x as (select n from sayilar where n <= 10) select n from x");
  iplikleri_bekle();

  const auto k = kayit(id);
  ASSERT_TRUE(k);
  EXPECT_EQ(k->durum, ui::BITTI);
  EXPECT_EQ(k->satir, 1000);
  EXPECT_TRUE(k->sonuc_var);
  EXPECT_FALSE(k->commit_edildi);
  const auto s = ui::uzun_is_sonuc(durum(), static_cast<std::int64_t>(id));
  EXPECT_EQ(s["kolonlar"], json::array({"N"}));
  EXPECT_EQ(s["satirlar"].size(), 1000u);
  EXPECT_EQ(s["bitti"], false) << "there were more rows than were kept";

  const auto kk = kayit(on);
  ASSERT_TRUE(kk);
  EXPECT_EQ(kk->satir, 10);
  EXPECT_EQ(ui::uzun_is_sonuc(durum(), static_cast<std::int64_t>(on))["bitti"], true);

  const auto biten = olaylar("uzun-is-bitti");
  ASSERT_EQ(biten.size(), 2u);
  const auto& y = biten[0].yuk["id"] == id ? biten[0].yuk : biten[1].yuk;
  EXPECT_EQ(y, (json{{"id", id}, {"satir", 1000}, {"sureMs", k->sure_ms}, {"etiket", "SELECT a.n FROM sayilar a, sayilar b WHERE b.n <= 2"},
                     {"sonucVar", true}}));
  EXPECT_TRUE(olaylar("uzun-is-mesaj").empty());
  EXPECT_FALSE(acik_mi("DEV::is1")) << "the job's session ends with the job";
  EXPECT_FALSE(acik_mi("DEV::is2"));
  EXPECT_EQ(log_satirlari("| uzun_is |").size(), 2u);
  EXPECT_TRUE(ui::uzun_is_sonuc(durum(), 99).is_null());
  EXPECT_TRUE(ui::uzun_is_sonuc(durum(), -1).is_null());
}

TEST_F(UzunIsBenzetim, GuncellemeSatirSayisiVeCommit) {
  baglan("DEV");
  const auto id = baslat("DEV", "UPDATE employees SET salary = salary + 1 WHERE department_id = 60");
  iplikleri_bekle();
  const auto k = kayit(id);
  ASSERT_TRUE(k);
  EXPECT_EQ(k->durum, ui::BITTI);
  EXPECT_EQ(k->satir, 2);
  EXPECT_FALSE(k->sonuc_var);
  EXPECT_TRUE(k->commit_edildi);
  EXPECT_TRUE(ui::uzun_is_sonuc(durum(), static_cast<std::int64_t>(id)).is_null());
  // seen from another session: the change outlived the job's session
  EXPECT_EQ(sorgu("DEV", "SELECT SUM(salary) AS toplam FROM employees WHERE department_id = 60"),
            json::array({{{"TOPLAM", 15002}}}));
  const auto biten = olaylar("uzun-is-bitti");
  ASSERT_EQ(biten.size(), 1u);
  EXPECT_EQ(biten[0].yuk["satir"], 2);
  EXPECT_EQ(biten[0].yuk["sonucVar"], false);
}

TEST_F(UzunIsBenzetim, KosarkenIptal) {
  baglan("DEV");
  const auto id = baslat("DEV", "BEGIN DBMS_SESSION.SLEEP(120); END;");
  kosana_kadar("DEV", id);
  ASSERT_TRUE(ui::uzun_is_iptal(durum(), sc(), static_cast<std::int64_t>(id)));
  {
    const auto k = kayit(id);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->durum, ui::IPTAL) << "shown as cancelled at once";
  }
  iplikleri_bekle();
  const auto k = kayit(id);
  ASSERT_TRUE(k);
  EXPECT_EQ(k->durum, ui::IPTAL);
  ASSERT_TRUE(k->hata);
  EXPECT_NE(k->hata->find("ORA-01013"), std::string::npos) << *k->hata;
  EXPECT_FALSE(k->sonuc_var);
  EXPECT_TRUE(olaylar("uzun-is-bitti").empty());
  EXPECT_TRUE(olaylar("uzun-is-mesaj").empty());
  EXPECT_FALSE(acik_mi("DEV::is1"));

  // cancelling a job that is over changes nothing; then it can be removed
  EXPECT_TRUE(ui::uzun_is_iptal(durum(), sc(), static_cast<std::int64_t>(id)));
  EXPECT_EQ(kayit(id)->hata, k->hata);
  EXPECT_TRUE(ui::uzun_is_sil(durum(), static_cast<std::int64_t>(id)));
  EXPECT_FALSE(kayit(id));
  EXPECT_TRUE(ui::uzun_is_sil(durum(), 12345)) << "an unknown id is not an error";
}

TEST_F(UzunIsBenzetim, GonderilmedenIptalEdilenIsHicKosmaz) {
  baglan("DEV");
  tut_ = true;
  const auto id = baslat("DEV", "UPDATE employees SET salary = 1 WHERE employee_id = 100");
  ASSERT_TRUE(acik_mi("DEV::is1"));
  ASSERT_TRUE(ui::uzun_is_iptal(durum(), sc(), static_cast<std::int64_t>(id)));
  tutulanlari_birak();
  iplikleri_bekle();
  const auto k = kayit(id);
  ASSERT_TRUE(k);
  EXPECT_EQ(k->durum, ui::IPTAL);
  EXPECT_FALSE(k->hata);
  EXPECT_FALSE(k->commit_edildi);
  EXPECT_EQ(sorgu("DEV", "SELECT salary FROM employees WHERE employee_id = 100"), json::array({{{"SALARY", 24000}}}));
  EXPECT_FALSE(acik_mi("DEV::is1"));
  EXPECT_EQ(log_satirlari("| uzun_is |").size(), 1u);

  // a cancelled job may be removed before its thread ran: the thread then only cleans up
  tut_ = true;
  const auto ikinci = baslat("DEV", "UPDATE employees SET salary = 2 WHERE employee_id = 100");
  ASSERT_TRUE(ui::uzun_is_iptal(durum(), sc(), static_cast<std::int64_t>(ikinci)));
  ASSERT_TRUE(ui::uzun_is_sil(durum(), static_cast<std::int64_t>(ikinci)));
  tutulanlari_birak();
  iplikleri_bekle();
  EXPECT_FALSE(kayit(ikinci));
  EXPECT_FALSE(acik_mi("DEV::is2"));
  EXPECT_EQ(log_satirlari("| uzun_is |").size(), 2u);
  EXPECT_EQ(sorgu("DEV", "SELECT salary FROM employees WHERE employee_id = 100"), json::array({{{"SALARY", 24000}}}));
}

TEST_F(UzunIsBenzetim, UlasmayanIptalIsiKosturur) {
  baglan("DEV");
  const auto id = baslat("DEV", "BEGIN DBMS_SESSION.SLEEP(120); END;");
  kosana_kadar("DEV", id);
  ariza_yaz({{{"id", "i1"}, {"tur", "iptal"}, {"oturum", "DEV::is1"}}});
  auto r = ui::uzun_is_iptal(durum(), sc(), static_cast<std::int64_t>(id));
  ASSERT_FALSE(r) << "a break that did not get through is not a cancel";
  EXPECT_NE(r.error().find("ORA-12152"), std::string::npos) << r.error();
  EXPECT_EQ(kayit(id)->durum, ui::KOSUYOR);
  auto sil = ui::uzun_is_sil(durum(), static_cast<std::int64_t>(id));
  ASSERT_FALSE(sil);
  EXPECT_EQ(sil.error(), "A running job cannot be removed — cancel it first");

  ASSERT_TRUE(ui::uzun_is_iptal(durum(), sc(), static_cast<std::int64_t>(id)));
  iplikleri_bekle();
  const auto k = kayit(id);
  EXPECT_EQ(k->durum, ui::IPTAL);
  ASSERT_TRUE(k->hata);
  EXPECT_NE(k->hata->find("ORA-01013"), std::string::npos);
}

TEST_F(UzunIsBenzetim, KopanBaglantiVeSunucuDurumu) {
  baglan("SYS1");
  ariza_yaz({{{"id", "k1"}, {"tur", "kopma"}, {"oturum", "SYS1::is1"}, {"sql", "sayilar"}}});
  const auto id = baslat("SYS1", "SELECT COUNT(*) FROM hr.sayilar");
  iplikleri_bekle();
  const auto k = kayit(id);
  ASSERT_TRUE(k);
  EXPECT_EQ(k->durum, ui::KOPUK);
  ASSERT_TRUE(k->hata);
  EXPECT_NE(k->hata->find("NJS-500"), std::string::npos) << *k->hata;
  EXPECT_TRUE(olaylar("uzun-is-bitti").empty());
  const auto mesaj = olaylar("uzun-is-mesaj");
  ASSERT_EQ(mesaj.size(), 1u);
  EXPECT_EQ(mesaj[0].yuk, (json{{"mesaj", ceviri_bicimle("is.kopuk-mesaj", {"SELECT COUNT(*) FROM hr.sayilar"})}}));

  // the server still holds the session in its call: the check says so, with its SID
  const auto satir = sorgu("SYS1", "SELECT sid FROM v$session WHERE client_identifier = 'SYS1::is1'");
  ASSERT_EQ(satir.size(), 1u);
  auto c = ui::uzun_is_denetle(app(), durum(), sc(), static_cast<std::int64_t>(id));
  ASSERT_TRUE(c) << c.error();
  const std::string on = "The job is still running in Oracle: SID " + satir[0]["SID"].dump() + " (";
  EXPECT_TRUE(c->starts_with(on)) << *c;
  EXPECT_EQ(kayit(id)->sunucu, *c);
  EXPECT_TRUE(acik_mi("SYS1::denetle"));
  EXPECT_FALSE(acik_mi("SYS1::dba")) << "the check keeps off the DBA views' session";
}

TEST_F(UzunIsBenzetim, SunucuDurumuCumleleri) {
  auto yok = ui::uzun_is_denetle(app(), durum(), sc(), 5);
  ASSERT_FALSE(yok);
  EXPECT_EQ(yok.error(), "The job's state in Oracle could not be verified: ?");

  baglan("SYS1");
  baglan("DEV");
  // a job held back before its statement: its session is open and idle on the server
  tut_ = true;
  const auto bekleyen = baslat("SYS1", "SELECT 1 FROM dual");
  tut_ = false;
  const auto sid = sorgu("SYS1", "SELECT sid FROM v$session WHERE client_identifier = 'SYS1::is1'").at(0)["SID"].dump();
  auto bosta = ui::uzun_is_denetle(app(), durum(), sc(), static_cast<std::int64_t>(bekleyen));
  ASSERT_TRUE(bosta) << bosta.error();
  EXPECT_EQ(*bosta, ceviri_bicimle("is.sunucu-bekliyor-degil", {sid}));

  const auto uyuyan = baslat("SYS1", "BEGIN DBMS_SESSION.SLEEP(120); END;");
  kosana_kadar("SYS1", uyuyan);
  auto kosan = ui::uzun_is_denetle(app(), durum(), sc(), static_cast<std::int64_t>(uyuyan));
  ASSERT_TRUE(kosan) << kosan.error();
  const auto sid2 = sorgu("SYS1", "SELECT sid FROM v$session WHERE client_identifier = 'SYS1::is2'").at(0)["SID"].dump();
  EXPECT_TRUE(kosan->starts_with("The job is still running in Oracle: SID " + sid2 + " (PL/SQL lock timer, "))
      << *kosan;
  ASSERT_TRUE(ui::uzun_is_iptal(durum(), sc(), static_cast<std::int64_t>(uyuyan)));
  tutulanlari_birak();
  iplikleri_bekle();
  auto gitti = ui::uzun_is_denetle(app(), durum(), sc(), static_cast<std::int64_t>(uyuyan));
  ASSERT_TRUE(gitti) << gitti.error();
  EXPECT_EQ(*gitti, metin("is.sunucu-yok"));
  EXPECT_EQ(kayit(uyuyan)->sunucu, *gitti);

  // SCOTT may not read v$session: the sentence says why, in one line
  baglan("SC");
  const auto sc_is = baslat("SC", "SELECT 1 FROM dual");
  iplikleri_bekle();
  auto okunamadi = ui::uzun_is_denetle(app(), durum(), sc(), static_cast<std::int64_t>(sc_is));
  ASSERT_TRUE(okunamadi) << okunamadi.error();
  EXPECT_EQ(*okunamadi, "The job's state in Oracle could not be verified: ORA-00942: table or view does not exist");
  EXPECT_EQ(kayit(sc_is)->sunucu, *okunamadi);
}

TEST_F(UzunIsBenzetim, YarimKalanOnlineIndeksUyarisi) {
  baglan("DEV");
  baglan("SC");
  // the HR job's first trace call also loses its link: the trace reopens the session and asks again
  ariza_yaz({{{"id", "g1"}, {"tur", "gecikme"}, {"sql", "create index"}, {"ms", 600000}, {"kez", 0}},
             {{"id", "k1"}, {"tur", "kopma"}, {"oturum", "DEV::is1"}, {"sql", "all_objects"}}});
  const std::string hr_sql = "CREATE INDEX emp_name_ix ON employees (last_name, first_name) ONLINE";
  const std::string sc_sql = "create index dept_name_ix on dept (dname) online";
  const auto hr = baslat("DEV", hr_sql);
  kosana_kadar("DEV", hr);
  ASSERT_TRUE(ui::uzun_is_iptal(durum(), sc(), static_cast<std::int64_t>(hr)));
  const auto sc_is = baslat("SC", sc_sql);
  kosana_kadar("SC", sc_is);
  ASSERT_TRUE(ui::uzun_is_iptal(durum(), sc(), static_cast<std::int64_t>(sc_is)));
  iplikleri_bekle();

  // HR may read the build flag (it is set); SCOTT may not (the entry may be unfinished)
  const auto kesin = ceviri_bicimle("is.online-iz-kesin", {"HR.EMP_NAME_IX"});
  const auto olasi = ceviri_bicimle("is.online-iz-olasi", {"SCOTT.DEPT_NAME_IX"});
  EXPECT_EQ(kayit(hr)->uyari, kesin);
  EXPECT_EQ(kayit(sc_is)->uyari, olasi);
  EXPECT_EQ(kayit(hr)->durum, ui::IPTAL);
  std::vector<std::string> mesajlar;
  for (const auto& o : olaylar("uzun-is-mesaj")) mesajlar.push_back(o.yuk["mesaj"]);
  std::sort(mesajlar.begin(), mesajlar.end());
  EXPECT_EQ(mesajlar, (std::vector<std::string>{ceviri_bicimle("is.mesaj", {ui::is_etiketi(hr_sql), TamMetin{kesin}}),
                                                ceviri_bicimle("is.mesaj", {sc_sql, TamMetin{olasi}})}));

  // the status check traces again through its own session; a warning it finds is kept
  auto c = ui::uzun_is_denetle(app(), durum(), sc(), static_cast<std::int64_t>(sc_is));
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(kayit(sc_is)->uyari, olasi);

  // a build that completes leaves no warning
  ariza_yaz(json::array());
  const auto tamam = baslat("DEV", "CREATE INDEX emp_mail2_ix ON employees (email, last_name) ONLINE");
  iplikleri_bekle();
  EXPECT_EQ(kayit(tamam)->durum, ui::BITTI);
  EXPECT_FALSE(kayit(tamam)->uyari);
}

TEST_F(UzunIsBenzetim, IplikBaslamazsaIsBasarisizVeOturumKapali) {
  baglan("DEV");
  baslatma_hatasi_ = "Resource temporarily unavailable";
  auto r = ui::uzun_is_baslat(app(), durum(), sc(), "DEV", "SELECT 1 FROM dual");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "Resource temporarily unavailable");
  const auto k = kayit(1);
  ASSERT_TRUE(k);
  EXPECT_EQ(k->durum, ui::HATA);
  EXPECT_EQ(k->hata, "Resource temporarily unavailable");
  EXPECT_FALSE(acik_mi("DEV::is1"));
  EXPECT_TRUE(ui::uzun_is_sil(durum(), 1)) << "a failed job can be removed";
}

}  // namespace
}  // namespace tessaravondel_test
