// Debug runs through the real sidecar script against the simulated database: the compile
// question and the approved start, steps into, over and out, breakpoints and their conditions,
// values and new values, the stack, DBMS_OUTPUT and the end, the stops at every moment, warm
// sessions, the set-up's failures, the capability probe and compiling back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <thread>

#include "cekirdek/kayit.hpp"
#include "cekirdek/mesajlar.hpp"
#include "debug/debug.hpp"
#include "debug/debug_cagri.hpp"
#include "debug/debug_degerler.hpp"
#include "debug/debug_hazirlik.hpp"
#include "debug/debug_kosu.hpp"
#include "destek/benzetim_testi.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "oracle/sidecar.hpp"
#include "oracle/sozluk_yetkisi.hpp"
#include "destek/test_kaynak.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::debug;
using namespace std::chrono_literals;

constexpr std::string_view GOVDE = "HR.PKG_DONGU.PACKAGE BODY";

// The debugger's clock moved on by hand: a warm session ages without anybody waiting.
class IleriSaat : public Saat {
 public:
  An simdi() const override { return std::chrono::steady_clock::now() + ileri.load(); }
  std::atomic<std::chrono::seconds> ileri{0s};
};

class DebugKosusu : public BenzetimTesti {
 protected:
  DebugKosusu() {
    kaydet("DEV", "hr", "hr");
    kaydet("DEV2", "hr", "hr");
    kaydet("SC", "scott", "tiger");
    const auto betik = std::filesystem::path(TSVDL_TEST_KAYNAK) / "../sidecar/benzetim/kaynak_tohumu.mjs";
    const auto komut = "node '" + betik.string() + "' TSVDL 200";
    EXPECT_EQ(std::system(komut.c_str()), 0) << komut;
  }
  ~DebugKosusu() override {
    ariza_yaz(Json::array());
    debug_hepsini_durdur(dd());
    EXPECT_TRUE(debug_iplikleri_bekle(60s)) << "the runs' threads end once their sessions are gone";
    saat_ayarla(nullptr);
    ::unsetenv("TSVDL_DEBUG_IZ");
  }
  void baglan(std::string_view ad = "DEV") {
    auto r = baglanti_komutlari::baglanti_ac(app(), ad, std::nullopt);
    ASSERT_TRUE(r) << r.error();
  }
  DebugDurum& dd() { return app().durum<DebugDurum>(); }
  Sonuc<DebugHali> baslat(BaslatIstegi i, std::string_view baglanti = "DEV") {
    return debug_baslat_gorevi(app(), sc(), dd(), baglanti, std::move(i));
  }
  Sonuc<DebugHali> adim(std::string_view mod, std::string_view baglanti = "DEV") {
    return debug_adim_gorevi(app(), dd(), baglanti, mod);
  }
  std::shared_ptr<DebugOturumu> kosu(std::string_view baglanti = "DEV") {
    auto o = debug_oturumu_bul(dd(), baglanti);
    EXPECT_TRUE(o) << o.error();
    return o ? *o : nullptr;
  }
  static DurmaKonumu durdu(const Sonuc<DebugHali>& h) {
    EXPECT_TRUE(h) << h.error();
    if (!h) return {};
    EXPECT_TRUE(std::holds_alternative<Durdu>(*h)) << json_metni(*h);
    return std::holds_alternative<Durdu>(*h) ? std::get<Durdu>(*h).konum : DurmaKonumu{};
  }
  static Bitti bitti(const Sonuc<DebugHali>& h) {
    EXPECT_TRUE(h) << h.error();
    if (!h) return {};
    EXPECT_TRUE(std::holds_alternative<Bitti>(*h)) << json_metni(*h);
    return std::holds_alternative<Bitti>(*h) ? std::get<Bitti>(*h) : Bitti{};
  }
  // The unit's compile settings as the dictionary shows them.
  std::string ayar(std::string_view ad, std::string_view tip) {
    auto r = sidecar::sidecar_cagir(sc(), "sorgula",
                                    {{"ad", "DEV"},
                                     {"sql", "SELECT plsql_debug || '/' || plsql_optimize_level a FROM "
                                             "all_plsql_object_settings WHERE owner = 'HR' AND name = :n AND type = :t"},
                                     {"degiskenler", {{"n", ad}, {"t", tip}}}});
    if (!r) return r.error();
    const auto& s = (*r)["satirlar"];
    return s.empty() ? "" : s[0]["A"].get<std::string>();
  }
  std::vector<std::string> acik_oturumlar() { return acik_oturum_adlari(sc()).value_or(std::vector<std::string>{}); }
  // Asks the sidecar until the session runs a call (the call is held by a fault rule).
  void kosana_kadar(std::string_view ad) {
    for (int i = 0; i < 20000; ++i) {
      auto r = sidecar::sidecar_cagir(sc(), "durum", Json::object());
      ASSERT_TRUE(r) << r.error();
      for (const auto& k : (*r)["kosan"])
        if (k == ad) return;
    }
    FAIL() << ad << " never ran a call";
  }
  static std::vector<DerlemeBirimi> isaretten_sonra(const std::string& metin, std::string_view im) {
    const auto p = metin.find(im);
    if (p == std::string::npos) return {};
    auto b = json_metinden_oku<std::vector<DerlemeBirimi>>(
        std::string_view(metin).substr(p + im.size(), metin.find('\x1f', p + 1) - p - im.size()));
    EXPECT_TRUE(b) << metin;
    return b.value_or(std::vector<DerlemeBirimi>{});
  }
};

TEST_F(DebugKosusu, TheCompileQuestionTheApprovedStartAndTheMainRoad) {
  baglan();
  BaslatIstegi ist{.blok = "BEGIN pkg_dongu.yaz(2); END;", .ilk_satirda_dur = true};
  auto r = baslat(ist);
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with(DERLEME_IMI)) << r.error();
  EXPECT_EQ(isaretten_sonra(r.error(), DERLEME_IMI),
            (std::vector<DerlemeBirimi>{{"HR", "PKG_DONGU", "PACKAGE BODY", false, 2, false}}));
  EXPECT_FALSE(debug_durum(dd(), "DEV"));
  EXPECT_EQ(ayar("PKG_DONGU", "PACKAGE BODY"), "FALSE/2");

  ist.derleme_onayi = {std::string(GOVDE)};
  r = baslat(ist);
  auto k = durdu(r);
  EXPECT_EQ(k.sebep, 9);
  EXPECT_GE(k.derinlik, 2);
  EXPECT_EQ(k.satir, 1);
  EXPECT_EQ(ayar("PKG_DONGU", "PACKAGE BODY"), "TRUE/1");
  EXPECT_EQ(log_satirlari("| debug_baslat |").size(), 1u);
  EXPECT_EQ(json_metni(debug_durum(dd(), "DEV")), json_metni(*r));

  // into the package procedure
  k = durdu(adim("gir"));
  EXPECT_EQ(k.owner, "HR");
  EXPECT_EQ(k.ad, "PKG_DONGU");
  EXPECT_EQ(k.namespace_, 2);
  const auto yaz_derinlik = k.derinlik;

  auto o = kosu();
  ASSERT_TRUE(o);
  // a conditional breakpoint inside kare: only the call with 2 stops
  auto bp = debug_breakpoint_koy(*o, {.owner = "hr", .ad = "pkg_dongu", .tip = "PACKAGE BODY", .satir = 4,
                                      .kosul = " p_n = 2 ", .no = 99});
  ASSERT_TRUE(bp) << bp.error();
  ASSERT_TRUE(bp->no);
  EXPECT_NE(*bp->no, 99);
  EXPECT_EQ(bp->owner, "hr");
  k = durdu(adim("x"));
  EXPECT_EQ(k.sebep, 3);
  EXPECT_EQ(k.satir, 4);
  EXPECT_EQ(k.breakpoint, bp->no);
  auto v = debug_degerleri_oku(*o, {"p_n", "yok"}, 0);
  ASSERT_TRUE(v) << v.error();
  EXPECT_EQ((*v)[0], (DebugDegeri{"p_n", "2", 0}));
  EXPECT_EQ((*v)[1].ad, "yok");
  EXPECT_NE((*v)[1].kod, 0);

  // the stack: the set-up's wrapper, the user's block, yaz, kare
  auto y = debug_yigin_oku(*o);
  ASSERT_TRUE(y) << y.error();
  ASSERT_EQ(y->size(), static_cast<std::size_t>(yaz_derinlik + 1));
  EXPECT_EQ(y->front().program, ".__anonymous_block");
  EXPECT_EQ(y->back().program, "HR.PKG_DONGU");
  EXPECT_EQ(y->back().satir, 4);
  EXPECT_EQ((*y)[y->size() - 2].program, "HR.PKG_DONGU");

  v = debug_degerleri_oku(*o, {"v_toplam"}, 1);
  ASSERT_TRUE(v) << v.error();
  EXPECT_EQ((*v)[0], (DebugDegeri{"v_toplam", "1", 0}));

  ASSERT_TRUE(debug_breakpoint_kaldir(*o, *bp->no));
  ASSERT_TRUE(debug_breakpoint_kaldir(*o, *bp->no)) << "removing a number twice still succeeds";
  // out of kare, then a new value seen by the next step
  k = durdu(adim("cik"));
  EXPECT_EQ(k.ad, "PKG_DONGU");
  EXPECT_EQ(k.derinlik, yaz_derinlik);
  ASSERT_TRUE(debug_deger_yaz(*o, "v_toplam", "100", 0));
  EXPECT_EQ(debug_deger_yaz(*o, "v_toplam", "'x", 0).error().substr(0, 10), "SET_VALUE ");
  k = durdu(adim("atla"));
  EXPECT_EQ(k.derinlik, yaz_derinlik);
  v = debug_degerleri_oku(*o, {"V_TOPLAM"}, 0);
  ASSERT_TRUE(v) << v.error();
  EXPECT_EQ((*v)[0].deger, "100");

  auto son = bitti(adim("0"));
  EXPECT_EQ(son.hata, std::nullopt);
  EXPECT_EQ(debug_cikti(dd(), "DEV"), (std::vector<std::string>{"1: 1", "2: 4", "toplam 100"}));
  EXPECT_EQ(log_satirlari("| debug_adim |").size(), 5u);
  // a finished run: the sessions are gone, a step answers its end and sends nothing
  const auto acik = acik_oturumlar();
  EXPECT_EQ(std::ranges::count(acik, "DEV::dbg"), 0);
  EXPECT_EQ(std::ranges::count(acik, "DEV::dbgHedef"), 0);
  EXPECT_EQ(bitti(adim("gir")), son);
  EXPECT_EQ(log_satirlari("| debug_adim |").size(), 5u);
  EXPECT_FALSE(debug_kosusu_var_mi(dd(), "DEV"));
}

TEST_F(DebugKosusu, ConditionsTheBlocksErrorAndTheUnitsAlreadyCompiled) {
  baglan();
  const std::string blok = "BEGIN pkg_dongu.yaz(2); raise_application_error(-20001, 'patladi'); END;";
  // a condition false at every pass runs the block to its end, whose error fails the start;
  // the unit it compiled comes back with it
  auto r = baslat({.blok = blok,
                   .breakpoints = {{.owner = "HR", .ad = "PKG_DONGU", .tip = "PACKAGE BODY", .satir = 4, .kosul = "p_n > 5"}},
                   .derleme_onayi = {std::string(GOVDE)}});
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("ORA-20001")) << r.error();
  EXPECT_EQ(isaretten_sonra(r.error(), DERLENEN_IMI),
            (std::vector<DerlemeBirimi>{{"HR", "PKG_DONGU", "PACKAGE BODY", false, 2, false}}));
  EXPECT_FALSE(debug_durum(dd(), "DEV"));

  // compiled now: no question; an undecided condition stops at the first pass
  auto k = durdu(baslat({.blok = blok,
                         .breakpoints = {{.owner = "HR", .ad = "PKG_DONGU", .tip = "PACKAGE BODY", .satir = 4,
                                          .kosul = "NOT p_n = 1"}}}));
  EXPECT_EQ(k.sebep, 3);
  auto o = kosu();
  ASSERT_TRUE(o);
  std::vector<std::string> adlar;
  for (int i = 0; i < 121; ++i) adlar.push_back(i % 2 ? "p_n" : "yok" + std::to_string(i));
  auto v = debug_degerleri_oku(*o, adlar, 0);
  ASSERT_TRUE(v) << v.error();
  ASSERT_EQ(v->size(), 120u);
  EXPECT_EQ((*v)[1], (DebugDegeri{"p_n", "1", 0}));
  EXPECT_EQ((*v)[119].ad, "p_n");
  ASSERT_TRUE(k.breakpoint);
  ASSERT_TRUE(debug_breakpoint_kaldir(*o, *k.breakpoint));
  // the block ends with its error: the end carries it, and the output before it
  auto son = bitti(adim("0"));
  ASSERT_TRUE(son.hata);
  EXPECT_TRUE(son.hata->starts_with("ORA-20001")) << *son.hata;
  EXPECT_EQ(debug_cikti(dd(), "DEV"), (std::vector<std::string>{"1: 1", "2: 4", "toplam 5"}));
  EXPECT_EQ(json_metni(debug_durum(dd(), "DEV")), json_metni(DebugHali{son}));
  // a finished run does not refuse the next start, which takes its place
  k = durdu(baslat({.blok = "BEGIN pkg_dongu.yaz(1); END;", .ilk_satirda_dur = true}));
  EXPECT_NE(kosu(), o);
}

TEST_F(DebugKosusu, StopsAtALineWhileRunningAndDuringTheStart) {
  baglan();
  auto k = durdu(baslat({.blok = "BEGIN pkg_dongu.yaz(1); END;", .ilk_satirda_dur = true, .derleme_red = {std::string(GOVDE)}}));
  EXPECT_EQ(ayar("PKG_DONGU", "PACKAGE BODY"), "FALSE/2") << "a refused unit is not compiled";
  debug_durdur(sc(), dd(), "DEV");
  EXPECT_FALSE(debug_durum(dd(), "DEV"));
  auto acik = acik_oturumlar();
  EXPECT_EQ(std::ranges::count(acik, "DEV::dbg") + std::ranges::count(acik, "DEV::dbgHedef"), 0);
  EXPECT_EQ(debug_oturumu_bul(dd(), "DEV").error(), "debug-oturumu-yok");

  // while a step runs: the step answers the stop
  k = durdu(baslat({.blok = "BEGIN DBMS_SESSION.SLEEP(60); END;", .ilk_satirda_dur = true}));
  auto o = kosu();
  auto adim_sonu = std::async(std::launch::async, [&] { return adim("0"); });
  kosana_kadar("DEV::dbg");
  debug_durdur(sc(), dd(), "DEV");
  auto s = bitti(adim_sonu.get());
  EXPECT_EQ(s.hata, "iptal");
  EXPECT_FALSE(debug_durum(dd(), "DEV"));

  // during the start: the target's INITIALIZE is held until the stop breaks it
  ariza_yaz(Json::array({{{"id", "tut"}, {"tur", "gecikme"}, {"sql", "DBMS_DEBUG\\.INITIALIZE"}, {"ms", 600000},
                          {"tutulur", true}}}));
  auto baslama = std::async(std::launch::async, [&] { return baslat({.blok = "BEGIN NULL; END;"}); });
  kosana_kadar("DEV::dbgHedef");
  debug_durdur(sc(), dd(), "DEV");
  auto b = baslama.get();
  ASSERT_FALSE(b);
  EXPECT_EQ(b.error(), ceviri("debug.baslatma-iptal", false));
  ariza_yaz(Json::array());
  // the request was taken by that start: the next one runs
  durdu(baslat({.blok = "BEGIN pkg_dongu.yaz(1); END;", .ilk_satirda_dur = true, .derleme_red = {std::string(GOVDE)}}));

  // every run of the process
  baglan("DEV2");
  durdu(baslat({.blok = "BEGIN pkg_dongu.yaz(1); END;", .ilk_satirda_dur = true, .derleme_red = {std::string(GOVDE)}},
               "DEV2"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(debug_hepsini_durdur(dd()), 2u);
  const auto hata_akisi = testing::internal::GetCapturedStderr();
  EXPECT_NE(hata_akisi.find("[debug] sayfa açılışı: 2 sahipsiz debug oturumu durduruldu\n"), std::string::npos);
  testing::internal::CaptureStderr();
  EXPECT_EQ(debug_hepsini_durdur(dd()), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("[debug]"), std::string::npos);
}

// The sidecar dies while a step waits: the run ends with the lost call's error, is no longer
// taken for a running one, and its stop still works.
TEST_F(DebugKosusu, TheSidecarKilledWhileAStepWaits) {
  baglan();
  durdu(baslat({.blok = "BEGIN DBMS_SESSION.SLEEP(60); END;", .ilk_satirda_dur = true}));
  auto adim_sonu = std::async(std::launch::async, [&] { return adim("0"); });
  kosana_kadar("DEV::dbg");
  sidecar_cocugunu_oldur();
  const auto r = adim_sonu.get();
  if (r) EXPECT_TRUE(std::holds_alternative<Bitti>(*r)) << json_metni(*r);
  const auto h = debug_durum(dd(), "DEV");
  ASSERT_TRUE(h);
  ASSERT_TRUE(std::holds_alternative<Bitti>(*h)) << json_metni(*h);
  EXPECT_TRUE(std::get<Bitti>(*h).hata);
  EXPECT_FALSE(debug_kosusu_var_mi(dd(), "DEV"));
  debug_durdur(sc(), dd(), "DEV");
  EXPECT_FALSE(debug_durum(dd(), "DEV"));
}

TEST_F(DebugKosusu, WarmSessionsAgeOnTheDebuggersClock) {
  baglan();
  auto saat = std::make_shared<IleriSaat>();
  saat_ayarla(saat);
  ::setenv("TSVDL_DEBUG_IZ", "", 1);
  const BaslatIstegi ist{.blok = "BEGIN pkg_dongu.yaz(1); END;", .ilk_satirda_dur = true, .derleme_red = {std::string(GOVDE)}};
  for (const auto& [yas, iz] : {std::pair{599s, "yardımcı oturumlar ısınmış"}, std::pair{600s, "yardımcı oturumlar açılıyor"}}) {
    ASSERT_TRUE(debug_hazirla(app(), sc(), dd(), "DEV"));
    auto acik = acik_oturumlar();
    EXPECT_EQ(std::ranges::count(acik, "DEV::dbg") + std::ranges::count(acik, "DEV::dbgHedef"), 2);
    saat->ileri = saat->ileri.load() + yas;
    testing::internal::CaptureStderr();
    auto r = baslat(ist);
    const auto izler = testing::internal::GetCapturedStderr();
    durdu(r);
    EXPECT_NE(izler.find(iz), std::string::npos) << izler;
    // the trace never carries the user's block
    EXPECT_EQ(izler.find("pkg_dongu.yaz(1)"), std::string::npos);
    // a preparation during a run touches nothing; its release closes nothing
    ASSERT_TRUE(debug_hazirla(app(), sc(), dd(), "DEV"));
    debug_hazirlik_birak(sc(), dd(), "DEV");
    debug_durdur(sc(), dd(), "DEV");
  }
  ASSERT_TRUE(debug_hazirla(app(), sc(), dd(), "DEV"));
  debug_hazirlik_birak(sc(), dd(), "DEV");
  auto acik = acik_oturumlar();
  EXPECT_EQ(std::ranges::count(acik, "DEV::dbg") + std::ranges::count(acik, "DEV::dbgHedef"), 0);
}

TEST_F(DebugKosusu, TheSetUpsFailures) {
  baglan();
  DIL_TURKCE = false;
  // a block too long is refused before anything is compiled
  std::string uzun = "BEGIN pkg_dongu.yaz(1); " + std::string(32000, ' ') + "x; END;";
  auto r = baslat({.blok = uzun, .derleme_onayi = {std::string(GOVDE)}});
  EXPECT_EQ(r.error(), ceviri("debug.blok-cok-uzun", false));
  EXPECT_EQ(ayar("PKG_DONGU", "PACKAGE BODY"), "FALSE/2");
  // and so is a block with bind variables, which the target's EXECUTE IMMEDIATE could not fill
  r = baslat({.blok = "BEGIN pkg_dongu.yaz(:adet); END;", .derleme_onayi = {std::string(GOVDE)}});
  EXPECT_EQ(r.error(), ceviri_bicimle("debug.blok-bindli", {TamMetin{":ADET"}}));
  EXPECT_EQ(ayar("PKG_DONGU", "PACKAGE BODY"), "FALSE/2");

  // the target held before it reaches the debugger, which gives up waiting
  ariza_yaz(Json::array({{{"id", "z"}, {"tur", "debug-zaman"}, {"ms", 100}},
                         {{"id", "tut"}, {"tur", "gecikme"}, {"sql", "tsvdl-debug"}, {"ms", 600000}, {"tutulur", true}}}));
  r = baslat({.blok = "BEGIN NULL; END;"});
  EXPECT_EQ(r.error(), "SYNCHRONIZE 31 (hedef debugger'a ulaşmadı — zaman aşımı) · hedef hâlâ koşuyor/bekliyor");
  ariza_yaz(Json::array());
  auto acik = acik_oturumlar();
  EXPECT_EQ(std::ranges::count(acik, "DEV::dbg") + std::ranges::count(acik, "DEV::dbgHedef"), 0);

  // the target fails before it reaches the debugger
  ariza_yaz(Json::array({{{"id", "h"}, {"tur", "hata"}, {"sql", "tsvdl-debug"}, {"hata", "ORA-04068: existing state of packages has been discarded"}}}));
  r = baslat({.blok = "BEGIN NULL; END;"});
  EXPECT_TRUE(r.error().starts_with(
      "hedef blok debugger'a ulaşmadan bitti · hedef hatası: ORA-04068: existing state of packages has been discarded"))
      << r.error();
  ariza_yaz(Json::array());

  // two starts at once: one runs, the other finds it
  const BaslatIstegi ist{.blok = "BEGIN pkg_dongu.yaz(1); END;", .ilk_satirda_dur = true, .derleme_red = {std::string(GOVDE)}};
  auto a = std::async(std::launch::async, [&] { return baslat(ist); });
  auto b = std::async(std::launch::async, [&] { return baslat(ist); });
  auto ra = a.get(), rb = b.get();
  EXPECT_NE(ra.has_value(), rb.has_value());
  EXPECT_EQ((ra ? rb : ra).error(), ceviri("debug.suruyor", false));
}

TEST_F(DebugKosusu, TheCapabilityProbeAndCompilingBack) {
  baglan();
  baglan("SC");
  auto hr = debug_yetenek(app(), sc(), "DEV");
  ASSERT_TRUE(hr) << hr.error();
  EXPECT_TRUE(hr->dbms_debug);
  EXPECT_TRUE(hr->debug_connect_session);
  EXPECT_FALSE(hr->debug_any_procedure);
  EXPECT_EQ(hr->surum, "19.0.0.0.0");
  EXPECT_TRUE(hr->dbms_hprof);
  EXPECT_EQ(hr->eksikler, std::vector<std::string>{});
  auto scott = debug_yetenek(app(), sc(), "SC");
  ASSERT_TRUE(scott) << scott.error();
  EXPECT_EQ(scott->eksikler, (std::vector<std::string>{"DEBUG CONNECT SESSION"}));

  // a lone specification is compiled with its body after it
  auto r = debug_geri_derle(app(), sc(), "DEV", {{"HR", "PKG_DONGU", "PACKAGE", true, 1}, {"HR", "P_SELAM", "PROCEDURE", true, 9}});
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(r->empty()) << (*r)[0];
  EXPECT_EQ(ayar("PKG_DONGU", "PACKAGE"), "TRUE/1");
  EXPECT_EQ(ayar("P_SELAM", "PROCEDURE"), "TRUE/3");
  // a unit that cannot be named changes nothing, not even the units before it
  r = debug_geri_derle(app(), sc(), "DEV", {{"HR", "P_SELAM", "PROCEDURE", false, 2}, {"HR", "X\"Y", "PROCEDURE", false, 2}});
  EXPECT_EQ(r.error(), "geçersiz ad: X\"Y");
  EXPECT_EQ(ayar("P_SELAM", "PROCEDURE"), "TRUE/3");
  // a failed compile is a line of the answer; the next unit is compiled all the same
  r = debug_geri_derle(app(), sc(), "DEV", {{"HR", "YOK_BOYLE", "PROCEDURE", false, 2}, {"HR", "P_SELAM", "PROCEDURE", false, 2}});
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->size(), 1u);
  EXPECT_TRUE((*r)[0].starts_with("HR.YOK_BOYLE: ORA-04043")) << (*r)[0];
  EXPECT_EQ(ayar("P_SELAM", "PROCEDURE"), "FALSE/2");
}

TEST_F(DebugKosusu, ACompileThatTimesOutSaysWhichPrivilegeShowsItsHolders) {
  baglan();
  DIL_TURKCE = false;
  // the compile gives up waiting for its lock, and the session may not read V$SESSION
  ariza_yaz(Json::array({{{"id", "derleme"}, {"tur", "hata"}, {"sql", "PLSQL_DEBUG=TRUE"},
                          {"hata", "NJS-123: call timeout of 15000 ms exceeded"}},
                         {{"id", "tutanlar"}, {"tur", "hata"}, {"sql", "event = 'pipe get'"},
                          {"hata", "ORA-00942: table or view does not exist"}}}));
  auto r = baslat({.blok = "BEGIN pkg_dongu.yaz(1); END;", .derleme_onayi = {std::string(GOVDE)}});
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("HR.PKG_DONGU 15 sn içinde derlenemedi — başka bir oturum birimi kullanıyor olabilir "
                           "(library cache pin). " +
                           sozluk_yetkisi_metni("ORA-00942: table or view does not exist", "V$SESSION")),
            std::string::npos)
      << r.error();
  EXPECT_NE(r.error().find("This needs SELECT on V$SESSION, or SELECT_CATALOG_ROLE"), std::string::npos) << r.error();
}

TEST_F(DebugKosusu, APackageOfDeclarationsOnlyIsCompiledWithoutABody) {
  baglan();
  auto c = sidecar::sidecar_cagir(sc(), "sorgula",
                                  {{"ad", "DEV"},
                                   {"sql", "CREATE OR REPLACE PACKAGE sabitler AS c CONSTANT NUMBER := 7; END sabitler;"},
                                   {"degiskenler", Json::object()}});
  ASSERT_TRUE(c) << c.error();
  ASSERT_EQ(ayar("SABITLER", "PACKAGE"), "FALSE/2");
  BaslatIstegi ist{.blok = "BEGIN DBMS_OUTPUT.PUT_LINE(sabitler.c); END;",
                   .breakpoints = {{.owner = "HR", .ad = "SABITLER", .tip = "PACKAGE", .satir = 1}},
                   .derleme_onayi = {"HR.SABITLER.PACKAGE"}};
  auto r = baslat(ist);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(ayar("SABITLER", "PACKAGE"), "TRUE/1");
  if (std::holds_alternative<Durdu>(*r)) bitti(adim("0"));
  // compiling back touches only the specification too
  auto g = debug_geri_derle(app(), sc(), "DEV", {{"HR", "SABITLER", "PACKAGE", false, 2}});
  ASSERT_TRUE(g) << g.error();
  EXPECT_TRUE(g->empty()) << (*g)[0];
  EXPECT_EQ(ayar("SABITLER", "PACKAGE"), "FALSE/2");
}

}  // namespace
}  // namespace tessaravondel_test
