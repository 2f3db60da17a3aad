// The sampler loop on a clock of the test's own: every cycle's cost is scripted, the waits are
// counted steps, and the store is a real file.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "destek/gecici_ev.hpp"
#include "izleme/depo.hpp"
#include "izleme/dongu.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::izleme;

// One cycle of the script: the sample's cost (or a failure) and, when the loop asks, the
// metric query's cost; `once` runs as the cycle's sample is taken (a change of the store the
// cycle then meets).
struct Tur {
  double ornek_ms = 10;
  bool basarili = true;
  double metrik_ms = 0;
  std::function<void()> once = {};
};

class Dongu : public ::testing::Test {
 protected:
  std::shared_ptr<IzlemeSayaclari> sayaclar(std::uint64_t temel_ms) {
    auto s = std::make_shared<IzlemeSayaclari>();
    s->temelAralikMs = temel_ms;
    s->aralikMs = temel_ms;
    s->saklamaGun = 7;
    s->ornek = 1;  // the start's sample
    return s;
  }

  // Runs the script to its end: the wait after its last cycle raises the stop flag.
  void calistir(const std::shared_ptr<IzlemeSayaclari>& s, std::deque<Tur> turlar, bool metrikli = false) {
    bool son = turlar.empty(), yeni_bekleme = false;
    DonguCagrilari c;
    c.ornek_al = [&]() -> Sonuc<std::vector<Json>> {
      adim_izi.push_back(adim);
      durum_izi.push_back(izleme_durum_json(*s, "DEV"));
      suanki = turlar.front();
      if (suanki.once) suanki.once();
      turlar.pop_front();
      son = turlar.empty();
      yeni_bekleme = true;
      saat_ms += suanki.ornek_ms;
      if (!suanki.basarili) return hata("ORA-00942: table or view does not exist");
      return std::vector<Json>{Json{{"SID", 7}, {"SINIF", "ON CPU"}}};
    };
    c.log = [&](std::string_view etiket, double, std::string_view detay) {
      loglar.push_back(std::string(etiket) + "|" + std::string(detay));
    };
    if (metrikli)
      c.metrik = [&]() -> Sonuc<std::vector<Metrik>> {
        metrik_turlari.push_back(s->ornek.load());
        saat_ms += suanki.metrik_ms;
        return std::vector<Metrik>{{"exec", 1.0}};
      };
    c.kendiliginden_bitti = [&] { ++kendiliginden; };
    DonguSaati saat{.monoton_ms = [&] { return saat_ms; },
                    .epoch_sn = [&] { return std::int64_t{1'700'000'000} + static_cast<std::int64_t>(saat_ms / 1000); },
                    .bekle =
                        [&](std::chrono::milliseconds m) {
                          if (yeni_bekleme) aralik_izi.push_back(s->aralikMs.load());
                          yeni_bekleme = false;
                          saat_ms += static_cast<double>(m.count());
                          ++adim;
                          if (son || (bekleme_sirasinda_dur && adim == bekleme_sirasinda_dur)) dur->store(true);
                        }};
    if (son) dur->store(true);
    izleme_dongusu("DEV", yol, s, dur, c, saat);
    durum_izi.push_back(izleme_durum_json(*s, "DEV"));
  }

  std::int64_t saklanan() {
    auto db = telemetri_depo_ac(yol);
    EXPECT_TRUE(db) << db.error();
    auto d = db->hazirla("SELECT count(*) FROM telemetri_ornek WHERE baglanti = 'DEV'");
    EXPECT_TRUE(d->adim().value_or(false));
    return d->tamsayi(0);
  }

  std::size_t log_sayisi(std::string_view etiket) const {
    std::size_t n = 0;
    for (const auto& l : loglar)
      if (l.starts_with(std::string(etiket) + "|")) ++n;
    return n;
  }

  GeciciEv ev_;
  std::filesystem::path yol = ev_.kok() / "telemetri.db";
  std::shared_ptr<std::atomic<bool>> dur = std::make_shared<std::atomic<bool>>(false);
  double saat_ms = 0;
  Tur suanki;
  std::uint64_t adim = 0, bekleme_sirasinda_dur = 0;
  int kendiliginden = 0;
  std::vector<std::uint64_t> adim_izi, aralik_izi, metrik_turlari;
  std::vector<std::string> loglar;
  // the monitor's status as izleme_durum shows it, before each cycle and after the last
  std::vector<Json> durum_izi;
};

// What the status said of the store at each point: samples counted, rows, failed writes,
// whether it records, and whether an error is shown.
struct DepoDurumu {
  std::uint64_t ornek, satir, yazmaHata, hata;
  bool kaydediyor, hataVar;
  bool operator==(const DepoDurumu&) const = default;
};
std::ostream& operator<<(std::ostream& o, const DepoDurumu& d) {
  return o << "{ornek " << d.ornek << ", satir " << d.satir << ", yazmaHata " << d.yazmaHata << ", hata " << d.hata
           << ", kaydediyor " << d.kaydediyor << ", hataVar " << d.hataVar << "}";
}
std::vector<DepoDurumu> depo_durumlari(const std::vector<Json>& iz) {
  std::vector<DepoDurumu> v;
  for (const auto& j : iz)
    v.push_back({j["ornek"].get<std::uint64_t>(), j["satir"].get<std::uint64_t>(), j["yazmaHata"].get<std::uint64_t>(),
                 j["hata"].get<std::uint64_t>(), j["kaydediyor"].get<bool>(), !j["sonHata"].is_null()});
  return v;
}

TEST_F(Dongu, AralikMaliyeteGoreUzarVeKisalir) {
  struct Durum {
    const char* ad;
    std::uint64_t temel_ms;
    std::vector<Tur> turlar;
    std::vector<std::uint64_t> beklenen;
  };
  const std::vector<Durum> durumlar = {
      // budget 200 ms at 10 s, 400 ms at 20 s
      {"expensive, then within the budget, then cheap", 10000, {{250}, {300}, {150}}, {20000, 20000, 10000}},
      {"failures double up to 300 s, cheap cycles halve back to the base",
       10000,
       {{1, false}, {1, false}, {1, false}, {1, false}, {1, false}, {1, false}, {10}, {10}, {10}, {10}, {10}},
       {20000, 40000, 80000, 160000, 300000, 300000, 150000, 75000, 37500, 18750, 10000}},
      {"a base above the cap stays", 3600000, {{1, false}, {5000}}, {3600000, 3600000}},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    auto s = sayaclar(d.temel_ms);
    aralik_izi.clear();
    dur->store(false);
    bool son_backoff = false;
    calistir(s, {d.turlar.begin(), d.turlar.end()});
    EXPECT_EQ(aralik_izi, d.beklenen);
    son_backoff = d.beklenen.back() > d.temel_ms;
    EXPECT_EQ(s->backoff.load(), son_backoff);
  }
}

TEST_F(Dongu, BackoffVeKopukBayraklari) {
  auto s = sayaclar(10000);
  calistir(s, {{250}});
  EXPECT_TRUE(s->backoff);
  EXPECT_FALSE(s->kopuk);

  auto h = sayaclar(10000);
  dur->store(false);
  calistir(h, {{5, false}});
  EXPECT_TRUE(h->kopuk);
  EXPECT_EQ(h->hata, 1u);
  EXPECT_EQ(h->son_hata(), "ORA-00942: table or view does not exist");
  EXPECT_EQ(h->ornek, 1u) << "a failed sample is not counted";
}

TEST_F(Dongu, BeklemeAdimlarlaVeDurmaBirAdimda) {
  // 18,750 ms is waited as 94 steps of 200 ms
  auto s = sayaclar(18750);
  calistir(s, {{10}, {10}});
  ASSERT_GE(adim_izi.size(), 2u);
  EXPECT_EQ(adim_izi[1] - adim_izi[0], 94u);

  // a stop raised during the wait ends the loop after that step
  auto d = sayaclar(10000);
  dur->store(false);
  adim = 0;
  adim_izi.clear();
  loglar.clear();
  bekleme_sirasinda_dur = 3;
  calistir(d, {{10}, {10}, {10}});
  EXPECT_EQ(adim, 3u);
  EXPECT_EQ(adim_izi.size(), 1u) << "no second cycle";
  EXPECT_EQ(loglar.back(), "izleme_durdu|DEV ornek=2");
  EXPECT_TRUE(d->bitti_bekle(std::chrono::milliseconds(0)));
}

TEST_F(Dongu, MetrikPeriyoduMaliyeteUyar) {
  // base 10 s: budget 200 ms, so above 100 ms stretches the period, below 50 ms shrinks it
  auto s = sayaclar(10000);
  s->ornek = 2;
  calistir(s, {{10, true, 120}, {10, true, 120}, {10, true, 120}, {10, true, 40}, {10, true, 40}}, true);
  // ornek before each cycle: 2 (metric, period 1→2), 3 (not a multiple of 2), 4 (metric, 2→3),
  // 5, 6 (metric, 40 ms: 3→2)
  EXPECT_EQ(metrik_turlari, (std::vector<std::uint64_t>{2, 4, 6}));
  EXPECT_EQ(s->metrikHer, 2u);
  EXPECT_EQ(s->metrikSureUs, 40000u);
  EXPECT_EQ(log_sayisi("izleme_metrik_kadans"), 3u);

  // the period never passes 6
  auto t = sayaclar(10000);
  t->ornek = 0;
  dur->store(false);
  metrik_turlari.clear();
  std::deque<Tur> pahali(400, Tur{1, true, 500});
  calistir(t, pahali, true);
  EXPECT_EQ(t->metrikHer, 6u);
}

TEST_F(Dongu, MetrikCagrisiYoksaPeriyotDegismez) {
  auto s = sayaclar(10000);
  calistir(s, {{10}, {10}, {10}});
  EXPECT_EQ(s->metrikHer, 1u);
  EXPECT_EQ(s->metrikSureUs, 0u);
}

TEST_F(Dongu, BudamaAltmisOrnekte) {
  // an old sample of another connection is pruned at the 60th sample, not before
  {
    auto db = telemetri_depo_ac(yol);
    ASSERT_TRUE(db) << db.error();
    ASSERT_TRUE(izleme_ornek_yaz(*db, "ESKI", 1'000'000'000, {}, 1.0, {}));
  }
  auto s = sayaclar(10000);
  calistir(s, std::deque<Tur>(119, Tur{}));
  std::vector<std::string> budama;
  for (const auto& l : loglar)
    if (l.starts_with("izleme_budama")) budama.push_back(l);
  // the start's prune took the old sample already, without a line; 60 and 120 log what they did
  EXPECT_EQ(budama, (std::vector<std::string>{"izleme_budama|DEV silinen=0", "izleme_budama|DEV silinen=0"}));
  EXPECT_EQ(s->ornek, 120u);
  auto db = telemetri_depo_ac(yol);
  auto d = db->hazirla("SELECT count(*), sum(baglanti = 'ESKI') FROM telemetri_ornek");
  ASSERT_TRUE(d->adim().value());
  EXPECT_EQ(d->tamsayi(0), 119);
  EXPECT_EQ(d->tamsayi(1), 0);
}

TEST_F(Dongu, DepoAcilamazsaKaydiniBirakir) {
  std::ofstream(ev_.kok() / "dosya") << "x";
  yol = ev_.kok() / "dosya" / "telemetri.db";
  auto s = sayaclar(10000);
  calistir(s, {{10}});
  EXPECT_TRUE(dur->load());
  EXPECT_EQ(kendiliginden, 1);
  EXPECT_TRUE(adim_izi.empty()) << "no sample taken";
  ASSERT_EQ(loglar.size(), 1u);
  EXPECT_TRUE(loglar[0].starts_with("izleme_depo_hatasi|DEV ")) << loglar[0];
  ASSERT_TRUE(s->son_hata());
  EXPECT_NE(loglar[0].find(*s->son_hata()), std::string::npos) << "the last line keeps the error";
  EXPECT_TRUE(s->bitti_bekle(std::chrono::milliseconds(0)));
}

TEST_F(Dongu, SayaclarVeSaklananOrnekler) {
  auto s = sayaclar(10000);
  calistir(s, {{30}, {5, false}, {20}});
  EXPECT_EQ(s->ornek, 3u);
  EXPECT_EQ(s->satir, 2u);
  EXPECT_EQ(s->hata, 1u);
  EXPECT_EQ(s->sonSureUs, 20000u);
  EXPECT_EQ(s->toplamSureUs, 50000u);
  EXPECT_FALSE(s->kopuk) << "cleared by the next success";
  EXPECT_FALSE(s->son_hata());
  auto db = telemetri_depo_ac(yol);
  auto d = db->hazirla("SELECT count(*), sum(sure_ms) FROM telemetri_ornek WHERE baglanti = 'DEV'");
  ASSERT_TRUE(d->adim().value());
  EXPECT_EQ(d->tamsayi(0), 2);
  EXPECT_DOUBLE_EQ(d->kayan(1), 50.0);
}

// A sample the store refuses is not a stored sample: the counts stay at what was kept, the
// failure is counted and shown, the monitor says it is not recording; a write that goes
// through again clears it. The store refuses through a trigger of its own file, so the
// failure comes from SQLite's write path on every machine.
TEST_F(Dongu, YazilamayanOrnekSayilmazHataGosterilir) {
  {
    auto db = telemetri_depo_ac(yol);
    ASSERT_TRUE(db) << db.error();
    ASSERT_TRUE(db->calistir("CREATE TRIGGER ret BEFORE INSERT ON telemetri_ornek BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
  }
  const auto trigger_kaldir = [this] {
    auto db = telemetri_depo_ac(yol);
    ASSERT_TRUE(db) << db.error();
    ASSERT_TRUE(db->calistir("DROP TRIGGER ret"));
  };
  auto s = sayaclar(10000);
  calistir(s, {{10}, {10}, {5, false}, {10, true, 0, trigger_kaldir}});
  EXPECT_EQ(depo_durumlari(durum_izi), (std::vector<DepoDurumu>{
                                           {1, 0, 0, 0, true, false},   // the start's sample
                                           {1, 0, 1, 0, false, true},   // refused
                                           {1, 0, 2, 0, false, true},   // refused again
                                           {1, 0, 2, 1, false, true},   // the sample itself failed
                                           {2, 1, 2, 1, true, false},   // stored again
                                       }));
  EXPECT_NE(durum_izi[1]["sonHata"].get<std::string>().find("database or disk is full"), std::string::npos) << durum_izi[1];
  EXPECT_EQ(log_sayisi("izleme_yazma_hatasi"), 2u);
  EXPECT_EQ(saklanan(), 1);
  EXPECT_EQ(s->toplamSureUs, 10000u) << "only the stored sample's cost";
}

// A small tmpfs of the test's own, unmounted at the end (mounting needs root).
class DoluDisk : public Dongu {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(yer_);
    if (::mount("tmpfs", yer_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0700") != 0)
      GTEST_SKIP() << "a tmpfs cannot be mounted here: " << std::strerror(errno);
    bagli_ = true;
    yol = yer_ / "telemetri.db";
  }
  void TearDown() override {
    if (bagli_) ::umount2(yer_.c_str(), MNT_DETACH);
  }
  // Writes a file until the disk refuses more: the file system is full.
  void doldur() {
    std::FILE* f = std::fopen((yer_ / "dolgu").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const std::string blok(4096, 'x');
    while (std::fwrite(blok.data(), 1, blok.size(), f) == blok.size() && std::fflush(f) == 0) {
    }
    std::fclose(f);
    std::FILE* g = std::fopen((yer_ / "dolgu2").c_str(), "wb");
    if (g) {
      EXPECT_EQ(std::fputc('x', g) == EOF || std::fflush(g) != 0, true) << "the disk is full";
      std::fclose(g);
    }
  }
  void bosalt() {
    std::filesystem::remove(yer_ / "dolgu");
    std::filesystem::remove(yer_ / "dolgu2");
  }
  std::filesystem::path yer_ = ev_.kok() / "disk";
  bool bagli_ = false;
};

TEST_F(DoluDisk, DolunceOrnekSayilmazBosalincaKayitSurer) {
  auto s = sayaclar(10000);
  calistir(s, {{10}, {10, true, 0, [this] { doldur(); }}, {10}, {10, true, 0, [this] { bosalt(); }}});
  EXPECT_EQ(depo_durumlari(durum_izi), (std::vector<DepoDurumu>{
                                           {1, 0, 0, 0, true, false},
                                           {2, 1, 0, 0, true, false},   // stored before the disk filled
                                           {2, 1, 1, 0, false, true},   // the full disk refused the next
                                           {2, 1, 2, 0, false, true},
                                           {3, 2, 2, 0, true, false},   // room again
                                       }));
  EXPECT_EQ(log_sayisi("izleme_yazma_hatasi"), 2u);
  EXPECT_EQ(saklanan(), 2);
}

}  // namespace
}  // namespace tessaravondel_test
