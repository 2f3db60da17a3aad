// Sessions of a saved connection: connecting, side sessions and their identity check, the one
// retry after a lost link, abandoned sessions, the pass-through and the password change, against
// the real sidecar script and the simulated database (and a scripted sidecar where a server
// situation cannot be simulated honestly, such as a second RAC instance).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "cekirdek/mesajlar.hpp"
#include "destek/benzetim_testi.hpp"
#include "destek/istek_kaydi.hpp"
#include "destek/test_kaynak.hpp"
#include "kabuk/yapilandirma.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "oracle/baglantilar.hpp"
#include "oracle/gecis.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"
#include "uygulama/calistir.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using json = tessaravondel_lib::Json;
namespace fs = std::filesystem;
namespace bk = tessaravondel_lib::baglanti_komutlari;

const fs::path SAHTE = fs::path(TSVDL_TEST_KAYNAK) / "oracle/destek/sahte_sidecar.mjs";

std::vector<std::string> satirlar(const fs::path& p) {
  std::vector<std::string> s;
  std::ifstream g(p);
  for (std::string l; std::getline(g, l);) s.push_back(l);
  return s;
}

class OturumTabani : public BenzetimTesti {
 protected:
  ~OturumTabani() override {
    for (const char* d : {"TSVDL_SAHTE_SENARYO", "TSVDL_SAHTE_KAYIT"}) ::unsetenv(d);
  }
  oturum::OturumKimlikKaydi& kimlikler() { return app().durum<oturum::OturumKimlikKaydi>(); }
  std::vector<KayitliOlay> olaylar(std::string_view ad) {
    std::vector<KayitliOlay> o;
    for (auto& e : u_.ic->olaylar())
      if (e.ad == ad) o.push_back(e);
    return o;
  }
};

// ---- the decision on an abandoned session, with scripted server answers ----------------------

class EskiOturumKarari : public OturumTabani {
 protected:
  // Starts the scripted sidecar; its "sorgula" calls get these replies in turn.
  void senaryo(const json& sorgula) {
    const auto dosya = ev_.kok() / "senaryo.json";
    std::ofstream(dosya) << json{{"sorgula", sorgula}}.dump();
    ::setenv("TSVDL_SAHTE_SENARYO", dosya.c_str(), 1);
    ::setenv("TSVDL_SAHTE_KAYIT", kayit_.c_str(), 1);
    sc().komut_ezme = {"node", SAHTE.string()};
  }
  std::vector<json> istekler() {
    std::vector<json> v;
    for (auto& l : satirlar(kayit_)) v.push_back(json::parse(l));
    return v;
  }
  fs::path kayit_ = ev_.kok() / "istekler.jsonl";
};

json satir(json sid, json serial, json ci = "DEV", json modul = "tessaravondel", json durum = "INACTIVE",
           json benim_inst = "1") {
  return {{"sonuc",
           {{"satirlar", json::array({{{"BENIM_SID", "40"},
                                       {"BENIM_INST", benim_inst},
                                       {"SID", sid},
                                       {"SERIAL", serial},
                                       {"CI", ci},
                                       {"MODUL", modul},
                                       {"DURUM", durum}}})}}}};
}

json ora(std::string metin) { return {{"hata", std::move(metin)}}; }

oturum::EskiOturum eski(std::optional<std::uint64_t> sid, std::optional<std::uint64_t> serial, std::string inst) {
  oturum::EskiOturum e;
  e.sid = sid;
  e.serial = serial;
  e.inst = std::move(inst);
  e.yetim = true;
  return e;
}

TEST_F(EskiOturumKarari, KararTablosu) {
  const json TAMAM = {{"sonuc", {{"satirlar", json::array()}}}};
  const std::string vsession_yok = "ORA-00942: table or view does not exist";
  struct Durum {
    const char* ad;
    oturum::EskiOturum eski;
    json cevaplar;
    std::string beklenen;
    bool oldurme_istendi;
  };
  const std::vector<Durum> durumlar = {
      {"ours: killed",
       eski(17, 901, "1"),
       {satir(17, 901), TAMAM},
       "the old session (SID 17) was terminated on the server",
       true},
      {"already gone",
       eski(17, 901, "1"),
       {satir(nullptr, nullptr, nullptr, nullptr, nullptr)},
       "the old session (SID 17) is already gone on the server",
       false},
      {"SID reused by another session",
       eski(17, 901, "1"),
       {satir(17, 955)},
       "the old session (SID 17) is already gone on the server; that SID now belongs to another session, which was "
       "left untouched",
       false},
      {"the new session has that SID",
       eski(40, 901, "1"),
       {satir(40, 901)},
       "the old session (SID 40) is already gone on the server; that SID now belongs to another session, which was "
       "left untouched",
       false},
      {"other RAC instance",
       eski(17, 901, "2"),
       {satir(17, 901)},
       "the old session (SID 17) could not be closed on the server: it is on another RAC instance (inst 2); left "
       "untouched",
       false},
      {"another program's session",
       eski(17, 901, "1"),
       {satir(17, 901, "DEV", "SQL*Plus")},
       "the old session (SID 17) could not be closed on the server: SID and serial match but "
       "client_identifier/module do not; left untouched",
       false},
      {"already marked killed",
       eski(17, 901, "1"),
       {satir(17, 901, "DEV", "tessaravondel", "KILLED")},
       "the old session (SID 17) is already gone on the server",
       false},
      {"kill: marked for kill",
       eski(17, 901, "1"),
       {satir(17, 901), ora("ORA-00031: session marked for kill")},
       "the old session (SID 17) was terminated on the server",
       true},
      {"kill: no such session",
       eski(17, 901, "1"),
       {satir(17, 901), ora("ORA-00030: User session ID does not exist.")},
       "the old session (SID 17) is already gone on the server",
       true},
      {"kill: no privilege",
       eski(17, 901, "1"),
       {satir(17, 901), ora("ORA-01031: insufficient privileges")},
       "the old session (SID 17) could not be closed on the server: no ALTER SYSTEM privilege (ORA-01031); the "
       "server will close it on its own timeout",
       true},
      {"v$session unreadable",
       eski(17, 901, "1"),
       {ora(vsession_yok)},
       "the old session (SID 17) could not be closed on the server: v$session could not be read (ORA-00942); left "
       "untouched because it could not be verified",
       false},
      {"no serial", eski(17, std::nullopt, "1"), json::array(),
       "the old session (SID 17) could not be closed on the server: its SERIAL# is unknown; left untouched so that no "
       "other session is killed by mistake",
       false},
      {"no SID", eski(std::nullopt, 901, "1"), json::array(), "the old session may still be open on the server: SID ?",
       false},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    sidecar::sidecar_kapat(sc());
    fs::remove(kayit_);
    senaryo(d.cevaplar);
    json yanit = {{"db", {{"DB", "X"}}}, {"eskiOturum", {{"sid", 1}}}};
    oturum::eski_oturum_temizle(app(), sc(), "DEV", d.eski, yanit, true);
    EXPECT_EQ(yanit["eskiOturum"], d.beklenen);
    const auto ist = istekler();
    const std::size_t sorgu_sayisi = d.cevaplar.size();
    ASSERT_EQ(ist.size(), sorgu_sayisi);
    if (!ist.empty()) {
      EXPECT_EQ(ist[0]["params"]["sql"], oturum::ESKI_OTURUM_SORGUSU);
      EXPECT_EQ(ist[0]["params"]["degiskenler"], json({{"sid", *d.eski.sid}}));
      EXPECT_EQ(ist[0]["params"]["ad"], "DEV");
    }
    EXPECT_EQ(ist.size() == 2, d.oldurme_istendi);
    if (d.oldurme_istendi) {
      EXPECT_EQ(ist[1]["params"]["sql"],
                fmt::format("ALTER SYSTEM KILL SESSION '{},{}' IMMEDIATE", *d.eski.sid, *d.eski.serial));
    }
  }
  const auto o = olaylar("eski-oturum");
  ASSERT_EQ(o.size(), durumlar.size());
  EXPECT_EQ(o[0].yuk, json({{"oturum", "DEV"},
                            {"mesaj",
                             "DEV: the connection dropped, the session was reopened (the old session (SID 17) "
                             "was terminated on the server)"}}));
  EXPECT_EQ(log_satirlari("eski_oturum_temizlik").size(), durumlar.size());
}

TEST_F(EskiOturumKarari, YetimDegilseYaDaBildirilmezse) {
  senaryo({satir(17, 901), json{{"sonuc", nullptr}}});
  json yanit = {{"eskiOturum", {{"sid", 17}, {"yetim", false}}}};
  oturum::eski_oturum_temizle(app(), sc(), "DEV", oturum::yetim_oturum_oku(yanit["eskiOturum"]), yanit, true);
  EXPECT_FALSE(yanit.contains("eskiOturum")) << "removed even when nothing is to be done";
  EXPECT_TRUE(istekler().empty());

  json git = json::object();
  oturum::eski_oturum_temizle(app(), sc(), "DEV::git-poll", oturum::EskiOturum{17, 901, std::nullopt, true}, git,
                              false);
  EXPECT_TRUE(olaylar("eski-oturum").empty()) << "a quiet caller gets no event";
  EXPECT_EQ(log_satirlari("eski_oturum_temizlik").size(), 1u) << "but the log has it";
  EXPECT_TRUE(git["eskiOturum"].is_string());
}

TEST(KisaHata, Metinler) {
  struct Durum {
    std::string girdi, beklenen;
  } durumlar[] = {
      {"", ""},
      {"NJS-500: x ORA-01013: user requested cancel of current operation", "ORA-01013"},
      {"birinci satır\r\nikinci\nüçüncü", "birinci satır"},
      {"ORA-ABCDE hata\nikinci", "ORA-ABCDE hata"},
      {"ORA-0101", "ORA-0101"},
      {std::string(200, 'x'), std::string(160, 'x')},
      {std::string(170, 'x') + "ş", std::string(160, 'x')},
      {"ş" + std::string(200, 'y'), "ş" + std::string(159, 'y')},
  };
  for (const auto& d : durumlar) EXPECT_EQ(oturum::kisa_hata(d.girdi), d.beklenen) << d.girdi;
  EXPECT_TRUE(oturum::killed_mi("KiLLeD"));
  EXPECT_FALSE(oturum::killed_mi("killed "));
  EXPECT_EQ(oturum::tamsayi_yaz(std::nullopt), "?");
  EXPECT_EQ(oturum::tamsayi_yaz(42), "42");
}

// ---- against the simulated database ---------------------------------------------------------

class OturumBenzetim : public OturumTabani {
 protected:
  OturumBenzetim() {
    kaydet("DEV", "hr", "hr");
    kaydet("SYS1", "system", "manager");
  }
  Sonuc<json> cagir(std::string metod, json params) { return sidecar::sidecar_cagir(sc(), metod, std::move(params)); }
  std::vector<std::string> acik_oturumlar() {
    auto d = cagir("durum", json::object());
    EXPECT_TRUE(d) << d.error();
    return d ? (*d)["baglantilar"].get<std::vector<std::string>>() : std::vector<std::string>{};
  }
  // Calls written to the sidecar and not answered yet.
  std::size_t bekleyen_sayisi() {
    std::lock_guard k(sc().kilit);
    if (!sc().cocuk) return 0;
    std::lock_guard g(sc().cocuk->bekleyenler->kilit);
    return sc().cocuk->bekleyenler->girdiler.size();
  }
};

TEST_F(OturumBenzetim, BaglanYenidenBaglanKapat) {
  auto r = bk::baglanti_ac(app(), "DEV", std::nullopt);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["db"]["KUL"], "HR");
  EXPECT_EQ((*r)["db"]["DB"], "TSVDL");
  EXPECT_FALSE(r->contains("eskiOturum"));
  const auto k = oturum::oturum_kimligi_al(kimlikler(), "DEV");
  ASSERT_TRUE(k);
  EXPECT_EQ(*k, (oturum::OturumKimligi{"TSVDL", "HR", "hr"}));
  const auto sid = (*r)["db"]["SID"];

  auto ikinci = bk::baglanti_ac(app(), "DEV", std::nullopt);
  ASSERT_TRUE(ikinci) << "an open connection is closed and opened again: " << ikinci.error();
  EXPECT_EQ(acik_oturumlar(), std::vector<std::string>{"DEV"});
  const auto log = log_satirlari("baglanti_ac");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("DEV"), std::string::npos);
  EXPECT_EQ(log[0].find("hr"), std::string::npos) << "no password in the log";

  ASSERT_TRUE(oturum::oturum_hazirla(app(), sc(), "DEV", "DEV::ws1", true));
  ASSERT_TRUE(oturum::oturum_hazirla(app(), sc(), "DEV", "DEV::is7", true));
  bk::baglanti_kapat(app(), "DEV");
  EXPECT_FALSE(oturum::oturum_kimligi_al(kimlikler(), "DEV"));
  EXPECT_EQ(acik_oturumlar(), std::vector<std::string>{"DEV::is7"}) << "long jobs outlive the disconnect";
}

TEST_F(OturumBenzetim, TanimVeParolaOnceDenetlenir) {
  auto yok = bk::baglanti_ac(app(), "YOK", std::nullopt);
  ASSERT_FALSE(yok);
  EXPECT_EQ(yok.error(), "no such connection: YOK");
  ASSERT_TRUE(baglantilar::baglanti_kaydet(app(), tanim("SIFRESIZ", "hr"), std::nullopt, std::nullopt));
  auto sifresiz = bk::baglanti_ac(app(), "SIFRESIZ", std::nullopt);
  ASSERT_FALSE(sifresiz);
  EXPECT_EQ(sifresiz.error(),
            "No password in system credential store for 'SIFRESIZ' — edit the connection and save the password");
  auto test = bk::baglanti_test_et(app(), tanim("SIFRESIZ", "hr"), "");
  EXPECT_EQ(test.error(), sifresiz.error());
  EXPECT_EQ(sc().cocuk, nullptr) << "nothing reached the sidecar";
}

TEST_F(OturumBenzetim, YanOturumlarAyniKimligeBaglanmali) {
  auto kapali = oturum::oturum_hazirla(app(), sc(), "DEV", "DEV::ws1", true);
  ASSERT_FALSE(kapali);
  EXPECT_EQ(kapali.error(), "'DEV' is not connected — nothing was run. Connect first.");
  EXPECT_EQ(sc().cocuk, nullptr);
  auto is = oturum::oturum_hazirla(app(), sc(), "DEV", "DEV::is3", true);
  ASSERT_TRUE(is) << "a long job opens from the stored password: " << is.error();

  ASSERT_TRUE(bk::baglanti_ac(app(), "DEV", std::nullopt));
  ariza_yaz(json::array({{{"tur", "kimlik"}, {"oturum", "DEV::meta"}, {"kullanici", "SCOTT"}, {"kez", 0}}}));
  auto r = oturum::oturum_hazirla(app(), sc(), "DEV", "DEV::meta", true);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(),
            "Safety stop: the session opened for 'DEV' is SCOTT@TSVDL, but the connection is HR@TSVDL — the session "
            "was closed, nothing was run.");
  const auto acik = acik_oturumlar();
  EXPECT_EQ(std::count(acik.begin(), acik.end(), "DEV::meta"), 0) << "the wrong session is closed again";

  // "durum" first: a session the sidecar still holds is used as it is.
  ASSERT_TRUE(oturum::oturum_acik_tut(app(), sc(), "DEV", "DEV::ws2", true));
  ASSERT_TRUE(oturum::oturumlari_birlikte_hazirla(app(), sc(), "DEV", {"DEV::dbg", "DEV::dbgHedef"}, true));
  const auto son = acik_oturumlar();
  for (const char* a : {"DEV", "DEV::ws2", "DEV::dbg", "DEV::dbgHedef"})
    EXPECT_EQ(std::count(son.begin(), son.end(), a), 1) << a;
  EXPECT_EQ(oturum::baglanti_tanimi_bul(app(), "DEV"), "dev");
  EXPECT_EQ(oturum::baglanti_tanimi_bul(app(), "YOK"), std::nullopt);
}

TEST_F(OturumBenzetim, KopanBagTekKezYenidenDenenir) {
  ASSERT_TRUE(bk::baglanti_ac(app(), "DEV", std::nullopt));
  const json sorgu = {{"ad", "DEV"}, {"sql", "select 1 as bir from dual"}};
  ariza_yaz(json::array({{{"id", "k1"}, {"tur", "kopma"}, {"oturum", "DEV"}, {"sql", "from dual"}}}));
  auto r = oturum::sidecar_cagir_yeniden_dene(app(), sc(), "DEV", "sorgula", sorgu);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["satirlar"][0]["BIR"], 1);
  // The abandoned session was found and reported while reopening.
  ASSERT_EQ(olaylar("eski-oturum").size(), 1u);
  EXPECT_NE(olaylar("eski-oturum")[0].yuk["mesaj"].get<std::string>().find("ORA-01031"), std::string::npos)
      << "HR may read v$session but not kill: " << olaylar("eski-oturum")[0].yuk;

  ariza_yaz(json::array({{{"id", "k2"}, {"tur", "kopma"}, {"oturum", "DEV"}, {"sql", "from dual"}, {"kez", 2}}}));
  auto iki = oturum::sidecar_cagir_yeniden_dene(app(), sc(), "DEV", "sorgula", sorgu);
  ASSERT_FALSE(iki);
  // a lost link's code, or the sidecar no longer holding the session it dropped
  const bool kodlu = std::ranges::any_of(sidecar::KOPMA_KODLARI,
                                         [&](std::string_view k) { return iki.error().find(k) != std::string::npos; });
  EXPECT_TRUE(kodlu || iki.error() == ceviri_bicimle("sidecar.baglanti-yok", {"DEV"}))
      << "a second lost link is returned: " << iki.error();

  // Without a connection there is no retry at all.
  bk::baglanti_kapat(app(), "DEV");
  ariza_yaz(json::array());
  auto kapali = oturum::sidecar_cagir_yeniden_dene(app(), sc(), "DEV", "sorgula", sorgu);
  ASSERT_FALSE(kapali);
}

// Callers that meet one lost link together: the first to get to it reopens the main session for
// all, the others only repeat their call on it; a second opening would close the session under
// the first caller's repeat. The first call is held in the database until every other one waits
// behind it in the sidecar, then the link breaks under it.
TEST_F(OturumBenzetim, BirlikteKopanCagrilarOturumuBirKezAcar) {
  const IstekKaydi kayit(sc(), ev_.kok() / "istekler.jsonl", BETIK);
  const json sorgu = {{"ad", "DEV"}, {"sql", "select 1 as yaris from dual"}};
  struct Durum {
    const char* ad;
    std::size_t cagiran;
    int kopma_kez;  // 0: every call on the session loses its link
    bool basarili;
  } durumlar[] = {
      {"one caller, one lost link", 1, 1, true},
      {"four callers, one lost link", 4, 1, true},
      {"one caller, the link stays lost", 1, 0, false},
      {"four callers, the link stays lost", 4, 0, false},
  };
  int no = 0;
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    ariza_yaz(json::array());
    ASSERT_TRUE(bk::baglanti_ac(app(), "DEV", std::nullopt));
    kayit.temizle();
    u_.ic->olaylari_temizle();
    const std::string ek = std::to_string(++no);
    const json kopma = {
        {"id", "k" + ek}, {"tur", "kopma"}, {"oturum", "DEV"}, {"sql", "as yaris"}, {"kez", d.kopma_kez}};
    const json tut = {{"id", "t" + ek},    {"tur", "gecikme"}, {"oturum", "DEV"},
                      {"sql", "as yaris"}, {"ms", 600000},     {"tutulur", true}};
    ariza_yaz(json::array({tut, kopma}));
    std::vector<Sonuc<json>> sonuclar(d.cagiran, json());
    std::atomic<std::size_t> biten = 0;
    {
      std::vector<std::jthread> iplikler;
      for (std::size_t i = 0; i < d.cagiran; ++i)
        iplikler.emplace_back([&, i] {
          sonuclar[i] = oturum::sidecar_cagir_yeniden_dene(app(), sc(), "DEV", "sorgula", sorgu);
          ++biten;
        });
      // Every first call is with the sidecar (one that came back at once ends the wait too).
      while (bekleyen_sayisi() + biten < d.cagiran) std::this_thread::yield();
      ariza_yaz(json::array({kopma}));
    }
    ariza_yaz(json::array());

    std::size_t acilis = 0;
    std::size_t cagri = 0;
    for (const auto& i : kayit.istekler()) {
      acilis += i["metod"] == "baglan" && i["params"]["ad"] == "DEV";
      cagri += i["metod"] == "sorgula" && i["params"]["sql"] == sorgu["sql"];
    }
    EXPECT_EQ(acilis, 1u) << "the session is opened again once";
    EXPECT_EQ(cagri, 2 * d.cagiran) << "every first call lost its link and was repeated once";
    EXPECT_EQ(olaylar("eski-oturum").size(), 1u) << "the reopen reports the abandoned session once";
    for (const auto& r : sonuclar) {
      if (d.basarili) {
        ASSERT_TRUE(r) << r.error();
        EXPECT_EQ((*r)["satirlar"][0]["YARIS"], 1);
        continue;
      }
      ASSERT_FALSE(r) << "a lost link is no success: " << *r;
      EXPECT_TRUE(std::ranges::any_of(sidecar::KOPMA_KODLARI, [&](std::string_view k) {
        return r.error().find(k) != std::string::npos;
      })) << r.error();
    }
  }
}

// A call whose link is lost after another caller has already reopened the session under it only
// repeats: whether it is reopened is judged by when the call went out, not when its failure came
// back. The session is closed while the first call is held in the database (the break does not get
// through, so the close waits for it), the session is reopened, by a second call that finds it
// gone or by the user connecting again, and only then does the first call's link break. Only that
// opening connects.
TEST_F(OturumBenzetim, YenidenAcilmisOturumdaKopanCagriYalnizcaTekrarlanir) {
  for (const bool kullanici : {false, true}) {
    SCOPED_TRACE(kullanici ? "reopened by connecting again" : "reopened by a second call");
    const IstekKaydi kayit(sc(), ev_.kok() / "istekler.jsonl", BETIK);
    ASSERT_TRUE(bk::baglanti_ac(app(), "DEV", std::nullopt));
    kayit.temizle();
    // a rule acts once per id: each case has its own
    const std::string ek = kullanici ? "2" : "1";
    const json kopma = {{"id", "k" + ek}, {"tur", "kopma"}, {"oturum", "DEV"}, {"sql", "as yaris"}};
    const json tut = {{"id", "t" + ek},    {"tur", "gecikme"}, {"oturum", "DEV"},
                      {"sql", "as yaris"}, {"ms", 600000},     {"tutulur", true}};
    ariza_yaz(json::array({tut, kopma, {{"id", "i" + ek}, {"tur", "iptal"}, {"oturum", "DEV"}}}));
    Sonuc<json> ilk = json();
    std::jthread tutulan([&] {
      ilk = oturum::sidecar_cagir_yeniden_dene(app(), sc(), "DEV", "sorgula",
                                               {{"ad", "DEV"}, {"sql", "select 1 as yaris from dual"}});
    });
    // Running in the session (not only written): a close that came first would fail it at once.
    for (bool kosuyor = false; !kosuyor;) {
      auto d = cagir("durum", json::object());
      ASSERT_TRUE(d) << d.error();
      kosuyor = std::ranges::find((*d)["kosan"], json("DEV")) != (*d)["kosan"].end();
    }
    std::jthread kapatan([&] { (void)sidecar::sidecar_cagir(sc(), "kapat", {{"ad", "DEV"}}); });
    while (bekleyen_sayisi() < 2) std::this_thread::yield();
    if (kullanici) {
      ASSERT_TRUE(bk::baglanti_ac(app(), "DEV", std::nullopt));
    } else {
      auto ikinci = oturum::sidecar_cagir_yeniden_dene(app(), sc(), "DEV", "sorgula",
                                                       {{"ad", "DEV"}, {"sql", "select 2 as iki from dual"}});
      ASSERT_TRUE(ikinci) << ikinci.error();
      EXPECT_EQ((*ikinci)["satirlar"][0]["IKI"], 2);
    }
    ariza_yaz(json::array({kopma}));
    tutulan.join();
    kapatan.join();
    ariza_yaz(json::array());
    ASSERT_TRUE(ilk) << ilk.error();
    EXPECT_EQ((*ilk)["satirlar"][0]["YARIS"], 1);
    const auto m = kayit.metodlar();
    EXPECT_EQ(std::count(m.begin(), m.end(), "baglan"), 1) << "opened again by the second opening only";
    EXPECT_EQ(kayit.sorgular().size(), kullanici ? 2u : 4u) << "each call was repeated once";
  }
}

TEST_F(OturumBenzetim, TerkEdilenOturumlar) {
  // Ours, still on the server with its transaction: killed.
  auto ilk = bk::baglanti_ac(app(), "SYS1", std::nullopt);
  ASSERT_TRUE(ilk) << ilk.error();
  const auto eski_sid = (*ilk)["db"]["SID"].get<std::uint64_t>();
  ariza_yaz(json::array({{{"id", "a"}, {"tur", "kopma"}, {"oturum", "SYS1"}, {"sql", "from dual"}}}));
  EXPECT_FALSE(cagir("sorgula", {{"ad", "SYS1"}, {"sql", "select 1 from dual"}}));
  auto r = bk::baglanti_ac(app(), "SYS1", std::nullopt);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["eskiOturum"], fmt::format("the old session (SID {}) was terminated on the server", eski_sid));
  auto kalan = cagir("sorgula", {{"ad", "SYS1"},
                                 {"sql", "select count(*) as n from v$session where sid = :sid and status <> 'KILLED'"},
                                 {"degiskenler", {{"sid", eski_sid}}}});
  ASSERT_TRUE(kalan) << kalan.error();
  EXPECT_EQ((*kalan)["satirlar"][0]["N"], 0);

  // Already gone: a DBA killed it from elsewhere before we came back.
  const auto sid2 = (*r)["db"]["SID"].get<std::uint64_t>();
  ASSERT_TRUE(cagir(
      "baglan",
      {{"ad", "DBA"}, {"kullanici", "system"}, {"sifre", "manager"}, {"baglantiDizesi", "localhost:1521/TSVDL"}}));
  auto seri = cagir("sorgula", {{"ad", "DBA"},
                                {"sql", "select serial# as s from v$session where sid = :sid"},
                                {"degiskenler", {{"sid", sid2}}}});
  ASSERT_TRUE(seri) << seri.error();
  ariza_yaz(json::array({{{"id", "b"}, {"tur", "kopma"}, {"oturum", "SYS1"}, {"sql", "from dual"}}}));
  EXPECT_FALSE(cagir("sorgula", {{"ad", "SYS1"}, {"sql", "select 1 from dual"}}));
  ASSERT_TRUE(cagir("sorgula", {{"ad", "DBA"},
                                {"sql", fmt::format("alter system kill session '{},{}' immediate", sid2,
                                                    (*seri)["satirlar"][0]["S"].get<std::uint64_t>())}}));
  // Someone else takes the freed SID first: the check must see a different serial and leave it.
  ASSERT_TRUE(
      cagir("baglan",
            {{"ad", "BASKA"}, {"kullanici", "scott"}, {"sifre", "tiger"}, {"baglantiDizesi", "localhost:1521/TSVDL"}}));
  auto uc = bk::baglanti_ac(app(), "SYS1", std::nullopt);
  ASSERT_TRUE(uc) << uc.error();
  EXPECT_EQ((*uc)["eskiOturum"],
            fmt::format("the old session (SID {}) is already gone on the server; that SID now belongs to another "
                        "session, which was left untouched",
                        sid2));
  ASSERT_TRUE(cagir("durum", json::object()));
  const auto acik = acik_oturumlar();
  EXPECT_EQ(std::count(acik.begin(), acik.end(), "BASKA"), 1) << "the other user's session is untouched";
}

TEST_F(OturumBenzetim, SuresiDolanParola) {
  ariza_yaz(json::array({{{"tur", "parola"}, {"kullanici", "hr"}, {"durum", "suresi-doldu"}}}));
  auto r = bk::baglanti_ac(app(), "DEV", std::nullopt);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("ORA-28001"), std::string::npos) << r.error();
  EXPECT_FALSE(oturum::oturum_kimligi_al(kimlikler(), "DEV"));
  auto y = bk::baglanti_ac(app(), "DEV", "hr2");
  ASSERT_TRUE(y) << y.error();
  EXPECT_EQ(oturum::oturum_kimligi_al(kimlikler(), "DEV")->sifre, "hr2") << "side sessions use the new one";
  EXPECT_EQ(anahtarlik_->oku("DEV").value(), std::optional<std::string>("hr"))
      << "connecting never writes the credential store";

  ariza_yaz(json::array({{{"tur", "parola"}, {"kullanici", "system"}, {"durum", "dolmak-uzere"}, {"gun", 3}}}));
  auto uyari = bk::baglanti_ac(app(), "SYS1", std::nullopt);
  ASSERT_TRUE(uyari) << uyari.error();
  EXPECT_NE((*uyari)["uyari"].get<std::string>().find("ORA-28002"), std::string::npos) << *uyari;
}

TEST_F(OturumBenzetim, SifreDegistir) {
  ASSERT_TRUE(bk::baglanti_ac(app(), "DEV", std::nullopt));
  auto yanlis = bk::baglanti_sifre_degistir(app(), "DEV", "yanlis", "yeni1");
  ASSERT_FALSE(yanlis);
  EXPECT_NE(yanlis.error().find("ORA-01017"), std::string::npos) << yanlis.error();
  EXPECT_EQ(anahtarlik_->oku("DEV").value(), std::optional<std::string>("hr")) << "a refused change stores nothing";

  ASSERT_TRUE(bk::baglanti_sifre_degistir(app(), "DEV", "hr", "yeni1"));
  EXPECT_EQ(anahtarlik_->oku("DEV").value(), std::optional<std::string>("yeni1"));
  EXPECT_EQ(oturum::oturum_kimligi_al(kimlikler(), "DEV")->sifre, "yeni1");
  ASSERT_TRUE(oturum::oturum_hazirla(app(), sc(), "DEV", "DEV::ws9", true)) << "side sessions log on with it";
  EXPECT_EQ(bk::baglanti_sifre_degistir(app(), "YOK", "a", "b").error(), "no such connection: YOK");
}

TEST_F(OturumBenzetim, TestEt) {
  auto r = bk::baglanti_test_et(app(), tanim("YENI", "hr"), "hr");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["db"]["KUL"], "HR");
  auto tns = tanim("TNS", "hr", "dev", "YOKBOYLE");
  tns.baglanti_turu = "tnsnames";
  tns.tns_yol = (ev_.kok() / "yok").string();
  auto t = bk::baglanti_test_et(app(), tns, "hr");
  ASSERT_FALSE(t);
  EXPECT_EQ(t, baglantilar::baglanti_dizesi_kur(tns)) << "the TNS error as it is";
  EXPECT_TRUE(acik_oturumlar().empty()) << "test sessions are closed, failed or not";
  EXPECT_FALSE(oturum::oturum_kimligi_al(kimlikler(), "YENI"));
}

TEST_F(OturumBenzetim, GenelGecis) {
  for (const char* m : {"sorgula", "PING", "pingx"}) {
    auto r = gecis::oracle_rpc(sc(), app(), m, json::object());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), std::string("oracle_rpc: '") + m +
                             "' metodu bu genel köprüden çağrılamaz (izinli: zamanAsimi, ikiliTamOku, ping)");
  }
  EXPECT_EQ(sc().cocuk, nullptr) << "refused before any traffic";
  auto p = gecis::oracle_rpc(sc(), app(), "ping", json::object());
  ASSERT_TRUE(p) << p.error();
  EXPECT_TRUE(p->contains("surum")) << *p;

  struct Durum {
    json params;
    std::uint64_t beklenen;
  } durumlar[] = {{{{"ms", 30000}}, 30000}, {{{"ms", 0}}, 0}, {{{"ms", -5}}, 0}, {{{"ms", 2.5}}, 0},
                  {json::object(), 0},      {{{"ms", 1}}, 1}, {nullptr, 0}};
  for (const auto& d : durumlar) {
    (void)gecis::oracle_rpc(sc(), app(), "zamanAsimi", d.params);
    EXPECT_EQ(gecis::sorgu_zaman_asimi_ms(), d.beklenen) << d.params;
  }
  EXPECT_EQ(log_satirlari("rpc_ping").size(), 1u);
  EXPECT_EQ(log_satirlari("rpc_zamanAsimi").size(), std::size(durumlar)) << "also when the sidecar refused";
}

TEST_F(OturumTabani, KapatSidecarYokkenDeDoner) {
  sc().komut_ezme = {(ev_.kok() / "olmayan-node").string()};
  oturum::oturum_kimligi_kaydet(kimlikler(), "DEV", json::object(), "x");
  bk::baglanti_kapat(app(), "DEV");
  EXPECT_FALSE(oturum::oturum_kimligi_al(kimlikler(), "DEV"));
}

}  // namespace
}  // namespace tessaravondel_test
