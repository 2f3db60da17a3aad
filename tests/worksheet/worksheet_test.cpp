// Worksheet runs against the real sidecar and the simulated database: the guard, the session,
// paging, DBMS_OUTPUT, the one recovery after a lost link, cancel, commit and rollback, and the
// history rows they leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <latch>
#include <sstream>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "cekirdek/mesajlar.hpp"
#include "cerceve/varliklar.hpp"
#include "destek/benzetim_testi.hpp"
#include "destek/komut_yaniti.hpp"
#include "uygulama/calistir.hpp"
#include "kabuk/yapilandirma.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "oracle/baglantilar.hpp"
#include "oracle/gecis.hpp"
#include "oracle/sidecar.hpp"
#include "worksheet/gecmis.hpp"
#include "worksheet/worksheet.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using json = tessaravondel_lib::Json;
namespace fs = std::filesystem;
namespace w = tessaravondel_lib::worksheet;

class Worksheet : public BenzetimTesti {
 protected:
  Worksheet() {
    for (auto [ad, tip] : {std::pair{"DEV", "dev"}, {"URETIM", "prod"}, {"BUYUK", "PROD"}}) kaydet(ad, "hr", "hr", tip);
  }
  void baglan(const char* ad) {
    auto r = baglanti_komutlari::baglanti_ac(app(), ad, std::nullopt);
    ASSERT_TRUE(r) << r.error();
  }
  Sonuc<json> calistir(std::string sql, std::string baglanti = "DEV", bool onayli = false, std::int64_t ws = 1,
                       std::optional<std::int64_t> ilk = std::nullopt) {
    w::WsCalistirIstegi i;
    i.baglanti = std::move(baglanti);
    i.ws = ws;
    i.sql = std::move(sql);
    i.degiskenler = json::object();
    i.ilk = ilk;
    i.onayli = onayli;
    return w::ws_calistir(app(), sc(), i);
  }
  json gecmis(std::string baglanti = "DEV") {
    auto g = gecmis::gecmis_listesi(app(), baglanti, std::nullopt);
    EXPECT_TRUE(g) << g.error();
    return g ? *g : json();
  }
  Sonuc<json> cagir(std::string metod, json params) { return sidecar::sidecar_cagir(sc(), metod, std::move(params)); }
};

const std::string ONAYSIZ = "This statement needs confirmation and was not run.";

TEST_F(Worksheet, KoruyucuDenetimOturumdanOnce) {
  struct Durum {
    const char* baglanti;
    const char* sql;
    bool onayli;
    bool reddedilir;
  } durumlar[] = {
      // The refused ones first: they must not even start the sidecar.
      {"DEV", "delete from employees", false, true},
      {"DEV", "  DROP TABLE departments", false, true},
      {"URETIM", "insert into departments values (990, 'x', 'y')", false, true},
      // Not refused, but nothing is connected: only the worksheet's stale session is dropped.
      {"DEV", "insert into departments values (990, 'x', 'y')", false, false},
      {"BUYUK", "insert into departments values (990, 'x', 'y')", false, false},
      {"DEV", "delete from employees", true, false},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(std::string(d.baglanti) + ": " + d.sql);
    auto r = calistir(d.sql, d.baglanti, d.onayli);
    ASSERT_FALSE(r) << "none of them is connected";
    if (d.reddedilir) {
      EXPECT_EQ(r.error(), ONAYSIZ);
      EXPECT_EQ(sc().cocuk, nullptr) << "a refused run sends nothing";
    } else {
      EXPECT_EQ(r.error(), "'" + std::string(d.baglanti) + "' is not connected — nothing was run. Connect first.");
    }
  }
  EXPECT_EQ(gecmis(), json::array()) << "and leaves no history";

  // A definitions file that cannot be read is taken as production.
  std::ofstream(ev_.yeni_veri() / "baglantilar.json") << "[bozuk";
  EXPECT_EQ(calistir("insert into departments values (990, 'x', 'y')").error(), ONAYSIZ);
}

TEST_F(Worksheet, CalistirSayfalaCiktiVeGecmis) {
  baglan("DEV");
  auto r = calistir("select employee_id from employees order by employee_id", "DEV", false, 1, 5);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["kolonlar"], json::array({"EMPLOYEE_ID"}));
  EXPECT_EQ((*r)["satirlar"].size(), 5u);
  EXPECT_EQ((*r)["bitti"], false);
  EXPECT_EQ((*r)["cikti"], json::array()) << "DBMS_OUTPUT is read after every run: " << *r;
  auto d = w::ws_devam(app().durum<sidecar::SidecarDurum>(), "DEV", 1, 500);
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ((*d)["bitti"], true);
  const auto toplam = (*calistir("select count(*) as n from employees"))["satirlar"][0]["N"].get<std::size_t>();
  EXPECT_EQ(5 + (*d)["satirlar"].size(), toplam);

  auto c = calistir("begin dbms_output.put_line('merhaba'); dbms_output.put_line('dünya'); end;");
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ((*c)["cikti"], json::array({"merhaba", "dünya"}));

  auto h = calistir("select * from yok_boyle");
  ASSERT_FALSE(h);
  EXPECT_NE(h.error().find("ORA-00942"), std::string::npos);

  const auto g = gecmis();
  ASSERT_EQ(g.size(), 4u) << g;
  EXPECT_EQ(g[0]["durum"], "hata");
  EXPECT_EQ(g[0]["sure_ms"], 0);
  EXPECT_NE(g[0]["hata"].get<std::string>().find("ORA-00942"), std::string::npos);
  EXPECT_EQ(g[3]["sql_metin"], "select employee_id from employees order by employee_id");
  EXPECT_EQ(g[3]["durum"], "basarili");
  EXPECT_TRUE(g[3]["hata"].is_null());

  EXPECT_FALSE(w::ws_devam(app().durum<sidecar::SidecarDurum>(), "DEV", 7, 500)) << "a worksheet without a session";
  w::ws_kapat(app().durum<sidecar::SidecarDurum>(), "DEV", 7);
}

// The program's own reads leave the user's history alone, on success and on failure.
TEST_F(Worksheet, KendiOkumalariGecmiseYazilmaz) {
  baglan("DEV");
  struct Durum {
    const char* sql;
    bool gecmis;
    bool basarili;
    std::optional<std::string> kayit;  // the history's new row, or none
  } durumlar[] = {
      {"select count(*) from employees", false, true, std::nullopt},
      {"select * from yok_boyle", false, false, std::nullopt},
      {"select last_name from employees where employee_id = 100", true, true, "select last_name from employees where employee_id = 100"},
      {"select * from yok_boyle", true, false, "select * from yok_boyle"},
  };
  std::size_t onceki = gecmis().size();
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.sql);
    w::WsCalistirIstegi i;
    i.baglanti = "DEV";
    i.ws = 1;
    i.sql = d.sql;
    i.degiskenler = json::object();
    i.gecmis = d.gecmis;
    EXPECT_EQ(static_cast<bool>(w::ws_calistir(app(), sc(), i)), d.basarili);
    const auto g = gecmis();
    if (!d.kayit) {
      EXPECT_EQ(g.size(), onceki);
    } else {
      ASSERT_EQ(g.size(), onceki + 1);
      EXPECT_EQ(g[0]["sql_metin"], *d.kayit);
      EXPECT_EQ(g[0]["durum"], d.basarili ? "basarili" : "hata");
    }
    onceki = g.size();
  }
}

// What ws_devam hands the page is the sidecar's own text of the page, never read into values on
// the way: the same page as the one read into a value, and the same errors; also through the
// command, whose page is answered from the thread that reads the sidecar (once: a second answer
// would break the test's promise).
TEST_F(Worksheet, DevamSayfasiMetinOlarakAyniSayfa) {
  baglan("DEV");
  auto& durum = app().durum<sidecar::SidecarDurum>();
  const std::string sql = "select n, 'satır ' || n as ad, n / 4 as ceyrek from sayilar where n <= 40 order by n";
  for (std::int64_t ws : {1, 2, 3}) ASSERT_TRUE(calistir(sql, "DEV", false, ws, 2));
  const auto komutla = [&](std::int64_t ws) { return komut_yaniti(app(), "ws_devam", {{"baglanti", "DEV"}, {"ws", ws}, {"adet", 3}}); };
  for (int sayfa = 0;; ++sayfa) {
    SCOPED_TRACE(sayfa);
    auto deger = w::ws_devam(durum, "DEV", 1, 3);
    auto metin = w::ws_devam_metni(durum, "DEV", 2, 3);
    const auto komut = komutla(3);
    ASSERT_TRUE(deger) << deger.error();
    ASSERT_TRUE(metin) << metin.error();
    EXPECT_EQ(json::parse(*metin), *deger) << *metin;
    ASSERT_TRUE(komut.basarili) << komut.govde;
    EXPECT_EQ(komut.govde, *deger);
    if ((*deger)["bitti"] == true) break;
    ASSERT_LT(sayfa, 100);
  }
  auto deger = w::ws_devam(durum, "DEV", 7, 3);
  auto metin = w::ws_devam_metni(durum, "DEV", 7, 3);
  const auto komut = komutla(7);
  ASSERT_FALSE(metin) << *metin;
  ASSERT_FALSE(deger);
  EXPECT_EQ(metin.error(), deger.error());
  EXPECT_NE(metin.error().find("DEV::ws7"), std::string::npos) << metin.error();
  EXPECT_FALSE(komut.basarili);
  EXPECT_EQ(komut.govde, deger.error());
}

// The worksheet's session holds one cursor, and ws_devam names no result: any later statement
// closes the cursor of a query before it. What the next ws_devam then answers is the sole
// ground for the worksheet refusing to fetch for any result but the last query's.
TEST_F(Worksheet, SonrakiIfadeOncekiSorgununImleciniKapatir) {
  baglan("DEV");
  struct Durum {
    const char* ad;
    const char* sonraki;
    bool basarili;
    const char* devam;  // first value of the next page, or none when ws_devam fails
  } durumlar[] = {
      {"a statement without rows", "begin null; end;", true, nullptr},
      {"a failing statement", "select * from yok_boyle", false, nullptr},
      {"another query: its rows, not the first's", "select n + 100000 as n from sayilar order by 1", true, "100006"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    auto ilk = calistir("select n from sayilar order by n", "DEV", false, 1, 5);
    ASSERT_TRUE(ilk) << ilk.error();
    ASSERT_EQ((*ilk)["bitti"], false);
    auto s = calistir(d.sonraki, "DEV", false, 1, 5);
    EXPECT_EQ(static_cast<bool>(s), d.basarili) << (s ? s->dump() : s.error());
    auto sayfa = w::ws_devam(app().durum<sidecar::SidecarDurum>(), "DEV", 1, 3);
    if (d.devam == nullptr) {
      ASSERT_FALSE(sayfa) << *sayfa;
      EXPECT_NE(sayfa.error().find("no open result set"), std::string::npos) << sayfa.error();
    } else {
      ASSERT_TRUE(sayfa) << sayfa.error();
      EXPECT_EQ((*sayfa)["satirlar"][0]["N"].dump(), d.devam);
    }
  }
}

TEST_F(Worksheet, KopanBagdaSorguTekrarlanirDegisiklikTekrarlanmaz) {
  baglan("DEV");
  ASSERT_TRUE(calistir("select 1 from dual"));
  ariza_yaz(json::array({{{"id", "s"}, {"tur", "kopma"}, {"oturum", "DEV::ws1"}, {"sql", "from departments"}}}));
  auto r = calistir("  \n  SELECT department_name FROM departments");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["yenidenBaglandi"], true);
  EXPECT_TRUE((*r)["eskiSid"].is_string());
  EXPECT_NE((*r)["eskiSid"], "?") << "the sidecar told the lost SID";
  EXPECT_TRUE((*r)["eskiOturum"].is_string()) << *r;
  EXPECT_GT((*r)["satirlar"].size(), 0u);
  EXPECT_EQ(gecmis()[0]["durum"], "basarili");

  ariza_yaz(json::array({{{"id", "u"}, {"tur", "kopma"}, {"oturum", "DEV::ws1"}, {"sql", "^update"}}}));
  auto u = calistir("update departments set department_name = department_name where department_id = 10");
  ASSERT_FALSE(u);
  EXPECT_TRUE(u.error().starts_with("The connection dropped and was re-established")) << u.error();
  EXPECT_TRUE(u.error().ends_with(w::MESAJ_ISARETI));
  const auto satir = gecmis()[0];
  EXPECT_EQ(satir["durum"], "hata");
  EXPECT_EQ(satir["hata"].get<std::string>().find('\x1f'), std::string::npos) << "history holds no marker";
  EXPECT_TRUE(u.error().starts_with(satir["hata"].get<std::string>().substr(0, 40)));

  for (const char* sql : {"-- yorum\nselect 1 from dual", "(select 1 from dual)"}) {
    SCOPED_TRACE(sql);
    ariza_yaz(json::array({{{"id", std::string("y") + sql}, {"tur", "kopma"}, {"oturum", "DEV::ws1"}}}));
    auto y = calistir(sql);
    ASSERT_FALSE(y);
    EXPECT_TRUE(y.error().ends_with(w::MESAJ_ISARETI)) << "not a plain query, not repeated: " << y.error();
  }

  ariza_yaz(json::array(
      {{{"id", "iki"}, {"tur", "kopma"}, {"oturum", "DEV::ws1"}, {"sql", "from departments"}, {"kez", 2}}}));
  auto iki = calistir("select * from departments");
  ASSERT_FALSE(iki);
  EXPECT_NE(iki.error().find("ORA-03113"), std::string::npos) << "the second loss is returned as it is";
  EXPECT_FALSE(iki.error().ends_with(w::MESAJ_ISARETI));
}

TEST_F(Worksheet, EszamanliIlkCalistirmalarOturumuBirKezAcar) {
  // Several first runs of each new worksheet at once: none may close the session another one is
  // opening, and each worksheet's session is opened exactly once.
  baglan("DEV");
  constexpr int SAYFA = 4, CAGRI = 6;
  std::vector<std::optional<Sonuc<json>>> sonuclar(SAYFA * CAGRI);
  std::latch basla(SAYFA * CAGRI);
  {
    std::vector<std::jthread> iplikler;
    for (int i = 0; i < SAYFA * CAGRI; ++i)
      iplikler.emplace_back([&, i] {
        basla.arrive_and_wait();
        sonuclar[i] = calistir("select count(*) as n from employees", "DEV", false, 20 + i % SAYFA);
      });
  }
  for (const auto& s : sonuclar) {
    ASSERT_TRUE(s.has_value());
    ASSERT_TRUE(*s) << s->error();
    EXPECT_GT((**s)["satirlar"][0]["N"].get<std::int64_t>(), 0);
  }
  const auto acilislar = log_satirlari("| ws_oturum_ac |");
  for (int ws = 20; ws < 20 + SAYFA; ++ws) {
    const std::string ad = "| DEV::ws" + std::to_string(ws);
    EXPECT_EQ(std::ranges::count_if(acilislar, [&](const std::string& l) { return l.ends_with(ad); }), 1) << ad;
  }
}

TEST_F(Worksheet, IptalVeIslemler) {
  baglan("DEV");
  ASSERT_TRUE(calistir("select 1 from dual"));
  ariza_yaz(json::array(
      {{{"id", "yavas"}, {"tur", "gecikme"}, {"oturum", "DEV::ws1"}, {"sql", "from dual"}, {"ms", 60000}}}));
  Sonuc<json> yavas = json();
  std::thread t([&] { yavas = calistir("select 2 from dual"); });
  for (;;) {
    auto i = w::ws_iptal(sc(), app(), "DEV", 1);
    ASSERT_TRUE(i) << i.error();
    if ((*i)["durum"] == "kesildi") break;
  }
  t.join();
  ASSERT_FALSE(yavas);
  EXPECT_NE(yavas.error().find("ORA-01013"), std::string::npos);
  EXPECT_EQ(gecmis()[0]["durum"], "iptal");

  ariza_yaz(json::array());
  ASSERT_TRUE(calistir("update departments set department_name = 'X' where department_id = 10"));
  auto islemli = w::islemli_oturumlar(app().durum<sidecar::SidecarDurum>(), "DEV::ws1");
  ASSERT_TRUE(islemli) << islemli.error();
  EXPECT_EQ((*islemli)["islemli"], json::array({"DEV::ws1"}));
  ASSERT_TRUE(w::ws_rollback(app().durum<sidecar::SidecarDurum>(), "DEV", 1));
  auto geri = calistir("select department_name from departments where department_id = 10");
  ASSERT_TRUE(geri) << geri.error();
  EXPECT_EQ((*geri)["satirlar"][0]["DEPARTMENT_NAME"], "Administration");

  ASSERT_TRUE(calistir("update departments set department_name = 'Y' where department_id = 10"));
  ASSERT_TRUE(w::ws_commit(app().durum<sidecar::SidecarDurum>(), "DEV", 1));
  auto ana = cagir("sorgula", {{"ad", "DEV"}, {"sql", "select department_name from departments where department_id = 10"}});
  ASSERT_TRUE(ana) << ana.error();
  EXPECT_EQ((*ana)["satirlar"][0]["DEPARTMENT_NAME"], "Y") << "committed work is seen by the main session";

  // A commit that loses the link reports the lost transaction and drops the session.
  ASSERT_TRUE(calistir("update departments set department_name = 'Z' where department_id = 10"));
  ariza_yaz(json::array({{{"id", "c"}, {"tur", "kopma"}, {"oturum", "DEV::ws1"}}}));
  auto c = w::ws_commit(app().durum<sidecar::SidecarDurum>(), "DEV", 1);
  ASSERT_FALSE(c);
  EXPECT_TRUE(c.error().starts_with("The session was lost — uncommitted changes were NOT saved.")) << c.error();
  EXPECT_TRUE(c.error().ends_with(")" + std::string(w::KOPMA_ISARETI))) << c.error();
  auto acik = cagir("durum", json::object());
  ASSERT_TRUE(acik);
  EXPECT_EQ(std::count((*acik)["baglantilar"].begin(), (*acik)["baglantilar"].end(), "DEV::ws1"), 0);

  auto r = w::ws_rollback(app().durum<sidecar::SidecarDurum>(), "DEV", 1);
  ASSERT_FALSE(r) << "no session any more";
  EXPECT_FALSE(r.error().ends_with(w::KOPMA_ISARETI)) << r.error();
  w::ws_kapat(app().durum<sidecar::SidecarDurum>(), "DEV", 1);
  ASSERT_TRUE(calistir("select 1 from dual")) << "the next run opens a new session";
}

// Kills this process's sidecar child with SIGKILL and waits until it has ended (not reaped: the
// client must find out by itself).
void sidecari_oldur() {
  pid_t cocuk = 0;
  for (const auto& g : fs::directory_iterator("/proc")) {
    const auto ad = g.path().filename().string();
    if (ad.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(g.path() / "stat");
    std::string satir;
    std::getline(stat, satir);
    const auto p = satir.rfind(')');
    if (p == std::string::npos) continue;
    std::istringstream kalan(satir.substr(p + 2));
    char hal = 0;
    pid_t ebeveyn = 0;
    kalan >> hal >> ebeveyn;
    if (ebeveyn != ::getpid()) continue;
    std::ifstream komut(g.path() / "cmdline");
    const std::string k((std::istreambuf_iterator<char>(komut)), {});
    if (k.find("index.mjs") != std::string::npos) cocuk = std::stoi(ad);
  }
  ASSERT_NE(cocuk, 0) << "the sidecar child is running";
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, cocuk, 0));
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::kill(cocuk, SIGKILL), 0);
  pollfd p{fd, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, -1), 1);
  ::close(fd);
}

TEST_F(Worksheet, SidecarOlunceAcikIslemKayipOlarakBildirilir) {
  enum class Ilk { Calistir, Commit, Rollback };
  // A row each: the dead client's session keeps its row locks on the server.
  struct Durum {
    Ilk ilk;
    int bolum;
    const char* ad;
  } durumlar[] = {{Ilk::Calistir, 10, "Administration"}, {Ilk::Commit, 20, "Marketing"}, {Ilk::Rollback, 50, "Shipping"}};
  for (const auto& [ilk, bolum, ad] : durumlar) {
    SCOPED_TRACE(bolum);
    const std::string kosul = " where department_id = " + std::to_string(bolum);
    baglan("DEV");
    ASSERT_TRUE(calistir("update departments set department_name = 'KAYIP'" + kosul));
    ASSERT_TRUE(calistir("select 1 from dual", "DEV", false, 2)) << "a second worksheet without a transaction";
    sidecari_oldur();

    auto liste = w::islemli_oturumlar(sc(), "DEV::");
    ASSERT_TRUE(liste) << liste.error();
    EXPECT_EQ((*liste)["kopuk"], json::array({"DEV::ws1"})) << *liste;
    EXPECT_EQ((*liste)["islemli"], json::array()) << *liste;

    Sonuc<void> ilk_cagri = {};
    baglan("DEV");
    switch (ilk) {
      case Ilk::Calistir: {
        auto r = calistir("select 1 from dual");
        ilk_cagri = r ? Sonuc<void>{} : Sonuc<void>(hata(r.error()));
        break;
      }
      case Ilk::Commit: ilk_cagri = w::ws_commit(sc(), "DEV", 1); break;
      case Ilk::Rollback: ilk_cagri = w::ws_rollback(sc(), "DEV", 1); break;
    }
    ASSERT_FALSE(ilk_cagri) << "the lost transaction is not answered as success";
    EXPECT_TRUE(ilk_cagri.error().starts_with("The session was lost — uncommitted changes were NOT saved.")) << ilk_cagri.error();
    EXPECT_TRUE(ilk_cagri.error().ends_with(w::KOPMA_ISARETI));

    auto sonra = w::islemli_oturumlar(sc(), "DEV::");
    ASSERT_TRUE(sonra) << sonra.error();
    EXPECT_EQ((*sonra)["kopuk"], json::array()) << "told once, no longer listed: " << *sonra;
    ASSERT_TRUE(calistir("select 1 from dual", "DEV", false, 2)) << "the other worksheet was told nothing";
    auto deger = calistir("select department_name from departments" + kosul);
    ASSERT_TRUE(deger) << deger.error();
    EXPECT_EQ((*deger)["satirlar"][0]["DEPARTMENT_NAME"], ad) << "nothing was committed";
    w::ws_kapat(sc(), "DEV", 1);
    w::ws_kapat(sc(), "DEV", 2);
  }
}

TEST(WorksheetKomutlari, ArgumanlarOkunmadanHicbirSeyYapilmaz) {
  GeciciEv ev;
  DIL_TURKCE = false;
  BasliksizUygulama u(uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({})));
  const json temel = {{"baglanti", "HR"}, {"ws", 1}, {"sql", "select 1 from dual"}, {"degiskenler", nullptr}};
  struct Durum {
    const char* komut;
    json ek;
    const char* hata_basi;
  } durumlar[] = {
      {"ws_calistir", {{"maxSatir", "5000"}}, "invalid args `maxSatir` for command `ws_calistir`"},
      {"ws_calistir", {{"ws", 1.5}}, "invalid args `ws` for command `ws_calistir`"},
      {"ws_devam", {{"adet", 2.5}}, "invalid args `adet` for command `ws_devam`"},
  };
  for (const auto& d : durumlar) {
    json arg = temel;
    if (std::string_view(d.komut) == "ws_devam") arg = {{"baglanti", "HR"}, {"ws", 1}};
    arg.update(d.ek);
    auto y = u.cagir("main", d.komut, arg);
    ASSERT_FALSE(y.basarili) << d.komut;
    EXPECT_TRUE(y.govde.get<std::string>().starts_with(d.hata_basi)) << y.govde;
  }
  EXPECT_EQ(u.uygulama().durum<sidecar::SidecarDurum>().cocuk, nullptr) << "nothing reached the sidecar";
  auto bos = u.cagir("main", "ws_kapat", {{"baglanti", "HR"}, {"ws", 9}});
  EXPECT_TRUE(bos.basarili) << bos.govde;
  EXPECT_EQ(bos.govde, nullptr);
}

TEST(WorksheetMetinleri, KopmaVeOturumAdi) {
  DIL_TURKCE = false;
  EXPECT_EQ(w::ws_oturum_adi("HR", 3), "HR::ws3");
  EXPECT_EQ(w::ws_oturum_adi("HR", -1), "HR::ws-1");
  using enum HataTuru;
  const std::string kopuk = ceviri_bicimle("ws.kopma-geri-alindi", {"NJS-500: kopuk"}) + std::string(w::KOPMA_ISARETI);
  struct Durum {
    Hata hata;
    std::string beklenen;
  };
  const std::vector<Durum> durumlar{
      {{Diger, "ORA-00942: yok", {}}, "ORA-00942: yok"},
      {{Diger, "ORA-00942: yok", 5}, "ORA-00942: yok\x1f" "5"},
      {{Kopma, "NJS-500: kopuk\r\nikinci satır", {}}, kopuk},
      {{Kopma, "NJS-500: kopuk", {}}, kopuk},
      {{Kopma, "ORA-02396: exceeded maximum idle time", {}}, "ORA-02396: exceeded maximum idle time"},
      {{BaglantiYok, "not connected: HR::ws1", {}}, "not connected: HR::ws1"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(w::ws_kopma_mesaji(d.hata), d.beklenen) << d.hata.metin;
}

}  // namespace
}  // namespace tessaravondel_test
