// The sampler loop on a clock of the test's own: every cycle's cost is scripted, the waits are
// counted steps, and the store is a real file.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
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
// metric query's cost.
struct Tur {
  double ornek_ms = 10;
  bool basarili = true;
  double metrik_ms = 0;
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
      suanki = turlar.front();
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
};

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

}  // namespace
}  // namespace tessaravondel_test
