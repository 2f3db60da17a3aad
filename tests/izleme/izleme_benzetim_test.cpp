// Monitors against the real sidecar script and the simulated database: the start and the loop
// storing samples, a lost link and the reopening, a refused metric group, the registry's
// answers, and what the licensed queries and the SQL-text lookup send.
#include <gtest/gtest.h>

#include <condition_variable>
#include <limits>
#include <mutex>

#include "cekirdek/mesajlar.hpp"
#include "destek/benzetim_testi.hpp"
#include "destek/istek_kaydi.hpp"
#include "izleme/depo.hpp"
#include "izleme/izleme.hpp"
#include "izleme/paket.hpp"
#include "izleme/raporlar.hpp"
#include "izleme/yonetim.hpp"
#include "kabuk/veri_dizini.hpp"
#include "oracle/baglanti_komutlari.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::izleme;
using namespace std::chrono_literals;

// Holds the loop at the first wait step after each cycle until the test lets that cycle's wait
// go; the cycles are counted by the samples answered and failed.
class Kapi {
 public:
  // The loop's first wait may come before its start has registered it: it waits for that too.
  template <class F>
  void bekle(F&& sayaclar) {
    {
      std::unique_lock k(m_);
      cv_.wait(k, [&] { return kayitli_ || serbest_ == std::numeric_limits<std::uint64_t>::max(); });
    }
    const auto sp = sayaclar();
    if (!sp) return;
    const auto& s = *sp;
    std::unique_lock k(m_);
    const auto dongu = s.ornek.load() + s.hata.load();
    bekleyen_ = dongu;
    cv_.notify_all();
    cv_.wait(k, [&] { return serbest_ >= dongu; });
  }
  // Waits until the loop stands at the wait after the cycle that made the count n.
  bool gelsin(std::uint64_t n) {
    std::unique_lock k(m_);
    return cv_.wait_for(k, 60s, [&] { return bekleyen_ >= n; });
  }
  void kayitli() {
    std::lock_guard k(m_);
    kayitli_ = true;
    cv_.notify_all();
  }
  void birak(std::uint64_t n = std::numeric_limits<std::uint64_t>::max()) {
    std::lock_guard k(m_);
    serbest_ = n;
    cv_.notify_all();
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::uint64_t bekleyen_ = 0, serbest_ = 0;
  bool kayitli_ = false;
};

class IzlemeBenzetim : public BenzetimTesti {
 protected:
  IzlemeBenzetim() { kaydet("DEV", "hr", "hr"); }
  ~IzlemeBenzetim() override {
    // nothing of the worker may outlive the application the fixture tears down
    kapi_.birak();
    izlemeleri_durdur(iz());
    for (const auto& s : sayac_listesi_) EXPECT_TRUE(s->bitti_bekle(60s));
  }
  void baglan() {
    auto r = baglanti_komutlari::baglanti_ac(app(), "DEV", std::nullopt);
    ASSERT_TRUE(r) << r.error();
  }
  IzlemeDurum& iz() { return app().durum<IzlemeDurum>(); }
  Sonuc<Json> baslat(std::optional<std::uint64_t> aralik = 2) {
    auto saat = gercek_saat();
    // the wall clock moves on only when the test says: samples a known number of seconds apart
    saat.epoch_sn = [this] { return EPOCH + ileri_.load(); };
    // and a sample costs what the test says (a millisecond a reading), not what a loaded machine
    // makes it cost: a slow one would stretch the interval the assertions read
    saat.monoton_ms = [this] { return static_cast<double>(monoton_.fetch_add(1)); };
    saat.bekle = [this](std::chrono::milliseconds) { kapi_.bekle([this] { return sayaclar(); }); };
    auto r = izleme_baslat(app(), "DEV", aralik, std::nullopt, saat);
    if (auto s = sayaclar()) sayac_listesi_.push_back(s);
    kapi_.kayitli();
    return r;
  }
  std::shared_ptr<IzlemeSayaclari> sayaclar() {
    std::lock_guard k(iz().kilit);
    const auto it = iz().izleyiciler.find("DEV");
    return it != iz().izleyiciler.end() && it->second ? it->second->sayaclar : nullptr;
  }
  std::filesystem::path yol() { return *telemetri_yolu(VeriDizini(app())); }
  std::int64_t say(std::string_view sql) {
    auto db = telemetri_depo_ac(yol());
    auto d = db->hazirla(sql);
    EXPECT_TRUE(d) << d.error();
    EXPECT_TRUE(d->adim().value_or(false));
    return d->tamsayi(0);
  }
  bool acik_mi(std::string_view oturum) {
    auto d = sidecar::sidecar_cagir(sc(), "durum", Json::object());
    if (!d) return false;
    for (const auto& a : (*d)["baglantilar"])
      if (a == oturum) return true;
    return false;
  }

  static constexpr std::int64_t EPOCH = 1'800'000'000;
  std::atomic<std::int64_t> ileri_{0};
  std::atomic<std::int64_t> monoton_{0};
  Kapi kapi_;
  std::vector<std::shared_ptr<IzlemeSayaclari>> sayac_listesi_;
};

TEST_F(IzlemeBenzetim, BaslangicVeDonguOrnekSaklar) {
  baglan();
  auto r = baslat();
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["ornek"], 1);
  EXPECT_EQ((*r)["metrikHer"], 1);
  EXPECT_EQ((*r)["aralikSn"], 2.0);
  EXPECT_EQ((*r)["temelAralikSn"], (*r)["aralikSn"]);
  EXPECT_EQ((*r)["sonSureMs"], (*r)["ortalamaSureMs"]);
  EXPECT_TRUE((*r)["sonHata"].is_null());
  EXPECT_EQ((*r)["kaydediyor"], true);
  EXPECT_TRUE(acik_mi("DEV::izle"));
  ASSERT_TRUE(kapi_.gelsin(2));
  EXPECT_EQ(say("SELECT count(*) FROM telemetri_ornek WHERE baglanti = 'DEV'"), 2);
  // the monitoring session itself is never sampled, and the simulation has no other active one
  EXPECT_EQ(say("SELECT count(*) FROM telemetri_oturum"), 0);
  EXPECT_EQ(log_satirlari("izleme_baslat").size(), 1u);

  // a second start answers the running monitor with its first interval
  auto ikinci = baslat(60);
  ASSERT_TRUE(ikinci) << ikinci.error();
  EXPECT_EQ((*ikinci)["aralikSn"], 2.0);
  EXPECT_EQ((*ikinci)["ornek"], 2);

  const auto s = sayaclar();
  const auto d = izleme_durdur(app(), "DEV");
  EXPECT_EQ(d, Json::parse(R"({"baglanti": "DEV", "kaydediyor": false})"));
  kapi_.birak();
  ASSERT_TRUE(s->bitti_bekle(60s));
  EXPECT_FALSE(acik_mi("DEV::izle"));
  EXPECT_EQ(log_satirlari("izleme_durdu |").size(), 1u);
  EXPECT_EQ(log_satirlari("izleme_durdur |").size(), 1u);
}

TEST_F(IzlemeBenzetim, KopanBaglantiOturumuKapatirSonrakiOrnekAcar) {
  baglan();
  ASSERT_TRUE(baslat());
  ASSERT_TRUE(kapi_.gelsin(2));
  ariza_yaz(Json::array({{{"id", "k"}, {"tur", "kopma"}, {"oturum", "DEV::izle"}, {"sql", "TSVDL-IZLEME"}}}));
  kapi_.birak(2);
  ASSERT_TRUE(kapi_.gelsin(3));
  const auto s = sayaclar();
  EXPECT_TRUE(s->kopuk);
  EXPECT_EQ(s->hata, 1u);
  EXPECT_EQ(s->aralikMs, 4000u);
  EXPECT_TRUE(s->backoff);
  ASSERT_TRUE(s->son_hata());
  EXPECT_NE(s->son_hata()->find("ORA-03113"), std::string::npos) << *s->son_hata();
  EXPECT_FALSE(acik_mi("DEV::izle")) << "closed as lost";

  kapi_.birak(3);
  ASSERT_TRUE(kapi_.gelsin(4));
  EXPECT_FALSE(s->kopuk);
  EXPECT_FALSE(s->son_hata());
  EXPECT_TRUE(acik_mi("DEV::izle")) << "the next sample opened it again";
  EXPECT_EQ(say("SELECT count(*) FROM telemetri_ornek WHERE baglanti = 'DEV'"), 3);
}

TEST_F(IzlemeBenzetim, ReddedilenGrupGunlugeYazilirSorguDigerlerindenKurulur) {
  baglan();
  ariza_yaz(Json::array({{{"id", "os"}, {"tur", "hata"}, {"sql", "v\\$osstat"}, {"kez", 0},
                          {"hata", "ORA-00942: table or view does not exist\nsecond line"}}}));
  ASSERT_TRUE(baslat());
  const auto eksik = log_satirlari("izleme_metrik_eksik");
  ASSERT_EQ(eksik.size(), 1u);
  EXPECT_NE(eksik[0].find("osstat: ORA-00942: table or view does not exist"), std::string::npos) << eksik[0];
  EXPECT_EQ(eksik[0].find("second line"), std::string::npos);
  // the session counts answer in the simulation: the start's sample carries them
  EXPECT_GE(say("SELECT count(*) FROM telemetri_metrik WHERE ad LIKE 'ses_%'"), 1);
}

TEST_F(IzlemeBenzetim, SeriSimulasyonunSaydigiSayactanHizVerir) {
  baglan();
  ASSERT_TRUE(baslat());
  ASSERT_TRUE(kapi_.gelsin(2));
  // ten seconds later, after five statements of the user's session
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", "DEV"}, {"sql", "SELECT 1 FROM dual"}}));
  ileri_ = 10;
  kapi_.birak(2);
  ASSERT_TRUE(kapi_.gelsin(3));
  auto r = izleme_seri(yol(), "DEV", 60, EPOCH + 10);
  ASSERT_TRUE(r) << r.error();
  const auto& exec = (*r)["metrik"]["exec"];
  ASSERT_EQ(exec.size(), (*r)["zaman"].size());
  ASSERT_FALSE(exec.empty()) << r->dump();
  // at least the five statements over ten seconds, in the bucket of the later sample
  EXPECT_GE(exec.back().get<double>(), 0.5) << r->dump();
  EXPECT_GT((*r)["anlik"]["metrik"]["logons"].get<double>(), 0);
  EXPECT_EQ((*r)["anlik"]["zaman"], EPOCH + 10);
}

TEST_F(IzlemeBenzetim, BaslangicHatalariVeKayit) {
  // not connected in the program: the first sample's error, and the connection is free again
  auto r = baslat();
  ASSERT_FALSE(r);
  EXPECT_TRUE(iz().izleyiciler.empty());
  EXPECT_FALSE(std::filesystem::exists(yol())) << "nothing stored";

  // a start in progress refuses a second one
  ASSERT_TRUE(izleme_kaydi_ac(iz(), "DEV"));
  auto ikinci = baslat();
  ASSERT_FALSE(ikinci);
  EXPECT_EQ(ikinci.error(), "DEV için izleme zaten başlatılıyor, birazdan tekrar dene");
  izleme_kaydi_sil(iz(), "DEV");
  EXPECT_TRUE(iz().izleyiciler.empty());
}

TEST_F(IzlemeBenzetim, DurdurBilinmeyenBaglantidaDaOturumuKapatir) {
  IstekKaydi kayit(sc(), ev_.kok() / "istekler.jsonl", BETIK);
  const auto d = izleme_durdur(app(), "HIC");
  EXPECT_EQ(d, Json::parse(R"({"baglanti": "HIC", "kaydediyor": false})"));
  bool kapat = false;
  for (const auto& i : kayit.istekler())
    if (i["metod"] == "kapat" && i["params"]["ad"] == "HIC::izle") kapat = true;
  EXPECT_TRUE(kapat);
  EXPECT_TRUE(log_satirlari("izleme_durdur |").empty());
}

TEST_F(IzlemeBenzetim, LisansliSorgularVeSqlMetni) {
  IstekKaydi kayit(sc(), ev_.kok() / "istekler.jsonl", BETIK);
  baglan();
  kayit.temizle();
  const std::string kapali(ceviri("izleme.lisans-kapali", false));
  for (const bool lisans : {false, true})
    for (const char* tur : {"ash", "awr", "sqlmon", "ash_ozet", "sqlmon_liste", "ASH", "ash "}) {
      if (lisans && lisansli_sorgu_sql(tur)) continue;
      auto r = izleme_lisansli_sorgu(app(), sc(), lisans, "DEV", tur);
      ASSERT_FALSE(r) << tur;
      EXPECT_EQ(r.error(), kapali) << tur;
    }
  EXPECT_TRUE(kayit.istekler().empty()) << "nothing sent while the switch is off or the kind unknown";

  // with the switch on a known kind is sent as it stands, on the monitoring session
  (void)izleme_lisansli_sorgu(app(), sc(), true, "DEV", "awr");
  std::vector<Json> awr;
  for (const auto& q : kayit.sorgular())
    if (q["sql"] == std::string(*lisansli_sorgu_sql("awr"))) awr.push_back(q);
  ASSERT_EQ(awr.size(), 1u);
  EXPECT_EQ(awr[0]["ad"], "DEV::izle");
  EXPECT_EQ(awr[0]["sql"], std::string(*lisansli_sorgu_sql("awr")));
  EXPECT_EQ(awr[0]["maxSatir"], 1000);
  EXPECT_EQ(awr[0]["tampon"], 500);

  // SQL ids: only 1..13 letters and digits, the first 30, duplicates kept
  std::vector<std::string> idler = {"abc-1", "abcdefghijklmn", "", "a b"};
  EXPECT_EQ(izleme_sql_metni(app(), sc(), "DEV", idler), Sonuc<Json>(Json::object()));
  kayit.temizle();
  for (int i = 0; i < 35; ++i) idler.push_back("id" + std::to_string(i));
  idler.insert(idler.begin() + 5, "id0");
  (void)izleme_sql_metni(app(), sc(), "DEV", idler);
  const auto sorgular = kayit.sorgular();
  ASSERT_EQ(sorgular.size(), 1u);
  const auto sql = sorgular[0]["sql"].get<std::string>();
  EXPECT_NE(sql.find("IN ('id0','id0','id1',"), std::string::npos) << sql;
  EXPECT_NE(sql.find(",'id28') GROUP BY sql_id"), std::string::npos) << "30 ids: the duplicate and id0..id28";
  EXPECT_EQ(sorgular[0]["maxSatir"], 50);
}

// V$ACTIVE_SESSION_HISTORY returns its rows in no stated order: a list cut at 1000 rows must ask
// for the newest samples first, or a busy hour gives any thousand of them.
TEST(IzlemePaketi, AshListesiEnYeniOrneklerdenKesilir) {
  const auto sql = lisansli_sorgu_sql("ash");
  ASSERT_TRUE(sql);
  EXPECT_EQ(std::string(*sql),
            "SELECT sample_time, session_id, session_state, event, wait_class, sql_id FROM v$active_session_history "
            "WHERE sample_time > SYSDATE - 1/24 ORDER BY sample_time DESC FETCH FIRST 1000 ROWS ONLY");
}

TEST(IzlemeKaydi, IkiBaslangicVeDurdurmaArasindaKalanIzleyiciDurdurulur) {
  IzlemeDurum d;
  const auto yeni = [] {
    return Izleyici{std::make_shared<std::atomic<bool>>(false), std::make_shared<IzlemeSayaclari>()};
  };
  // the placeholder taken: registered
  ASSERT_TRUE(izleme_kaydi_ac(d, "A"));
  const auto ilk = yeni();
  auto j = izleme_kaydet(d, "A", ilk);
  ASSERT_TRUE(j);
  EXPECT_EQ((*j)["kaydediyor"], true);
  EXPECT_FALSE(*ilk.dur);
  // the key taken by a running monitor: the newcomer is stopped and the registered one answered
  const auto ikinci = yeni();
  ikinci.sayaclar->ornek = 9;
  j = izleme_kaydet(d, "A", ikinci);
  EXPECT_TRUE(*ikinci.dur);
  EXPECT_EQ((*j)["ornek"], 0);
  // the key gone (a stop came during the start): stopped, and nothing is answered as running
  const auto ucuncu = yeni();
  EXPECT_FALSE(izleme_kaydet(d, "B", ucuncu));
  EXPECT_TRUE(*ucuncu.dur);
  EXPECT_FALSE(d.izleyiciler.contains("B"));

  // the worker's own end removes only its own entry
  izleme_kendi_kaydini_sil(d, "A", ikinci.dur);
  EXPECT_TRUE(d.izleyiciler.contains("A"));
  izleme_kendi_kaydini_sil(d, "A", ilk.dur);
  EXPECT_FALSE(d.izleyiciler.contains("A"));
}

TEST(IzlemeKaydi, SinirlarVeIplikAdi) {
  struct Aralik {
    std::optional<std::uint64_t> sn;
    std::uint64_t ms;
  };
  for (const auto& a : std::vector<Aralik>{{std::nullopt, 10000}, {0, 2000}, {1, 2000}, {5000, 3600000}, {30, 30000}})
    EXPECT_EQ(aralik_ms_sinirla(a.sn), a.ms);
  struct Saklama {
    std::optional<std::int64_t> gun;
    std::int64_t beklenen;
  };
  for (const auto& s : std::vector<Saklama>{{std::nullopt, 7}, {-5, 1}, {0, 1}, {1000, 365}, {30, 30}})
    EXPECT_EQ(saklama_gun_sinirla(s.gun), s.beklenen);
  EXPECT_EQ(iplik_adi("DEV"), "izleme-DEV");
  EXPECT_EQ(iplik_adi("PRODUCTION1"), "izleme-PRODUCTI");
  // "ş" is two bytes: the cut falls before it rather than through it
  EXPECT_EQ(iplik_adi("KAYSERİş"), "izleme-KAYSERİ");
  EXPECT_EQ(iplik_adi("ABCDEFGş"), "izleme-ABCDEFG");
  EXPECT_EQ(iplik_adi("ABCDEFş"), "izleme-ABCDEF\xC5\x9F");
}

TEST(IzlemeKaydi, SureMikrosaniye) {
  struct Durum {
    double ms;
    std::uint64_t us;
  };
  for (const auto& d : std::vector<Durum>{{2.5, 2500},
                                          {0.0009, 0},
                                          {-3, 0},
                                          {1e300, std::numeric_limits<std::uint64_t>::max()},
                                          {std::nan(""), std::numeric_limits<std::uint64_t>::max()}})
    EXPECT_EQ(sure_us(d.ms), d.us) << d.ms;
}

}  // namespace
}  // namespace tessaravondel_test
