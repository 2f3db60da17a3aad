// The serial job and its worker: a job owns its captures (moved with it, dropped exactly once,
// also unrun), and the worker runs jobs one at a time in the order given, through a full ring,
// past a job that throws, and to the end when it is destroyed.
#include "cekirdek/sirali_is.hpp"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tessaravondel_test {
namespace {

using tessaravondel_lib::SiraliIs;
using tessaravondel_lib::SiraliKuyruk;

TEST(SiraliIs, YakalananlarIsleBirlikteTasinirVeBirKezBirakilir) {
  auto iz = std::make_shared<int>(0);
  SiraliIs a([iz] { ++*iz; });
  EXPECT_EQ(iz.use_count(), 2);

  SiraliIs b(std::move(a));
  EXPECT_FALSE(a) << "the source of a move is empty";
  EXPECT_TRUE(b);
  EXPECT_EQ(iz.use_count(), 2) << "a move neither copies nor drops the captures";
  a();  // an empty job does nothing
  b();
  EXPECT_EQ(*iz, 1);

  SiraliIs c;
  c = std::move(b);
  c();
  EXPECT_EQ(*iz, 2);
  EXPECT_EQ(iz.use_count(), 2);

  // Assigning over a job that holds a call drops that call's captures.
  auto baska = std::make_shared<int>(0);
  c = SiraliIs([baska] {});
  EXPECT_EQ(iz.use_count(), 1);
  EXPECT_EQ(baska.use_count(), 2);
  c.sifirla();
  EXPECT_FALSE(c);
  EXPECT_EQ(baska.use_count(), 1);
}

TEST(SiraliIs, CalismadanBirakilanIsYakalananlariniBirakir) {
  // The dispatcher's answer channel relies on this: a job dropped unrun still destroys what it
  // holds, and that answers the call.
  auto iz = std::make_shared<int>(0);
  { SiraliIs is([iz] { ++*iz; }); }
  EXPECT_EQ(iz.use_count(), 1);
  EXPECT_EQ(*iz, 0);
}

TEST(SiraliIs, CalistirVeBirakYakalananlariCagridanSonraBirakir) {
  // The worker and the headless platform run every job this way: the captures must live through
  // the call and be dropped exactly once after it, whether it returned or threw.
  for (const bool atar : {false, true}) {
    SCOPED_TRACE(atar ? "throws" : "returns");
    auto iz = std::make_shared<int>(0);
    long cagridaki = 0;
    SiraliIs is([iz, &cagridaki, atar] {
      cagridaki = iz.use_count();
      if (atar) throw std::runtime_error("a job's own failure");
    });
    if (atar)
      EXPECT_THROW(is.calistir_ve_birak(), std::runtime_error);
    else
      is.calistir_ve_birak();
    EXPECT_EQ(cagridaki, 2) << "the captures live while the call runs";
    EXPECT_EQ(iz.use_count(), 1) << "and are dropped once it is over";
    EXPECT_FALSE(is);
    is.calistir_ve_birak();  // an emptied job does nothing: nothing is dropped twice
    EXPECT_EQ(iz.use_count(), 1);
  }
}

// Holds the worker inside its first job until acik() is called.
struct Engel {
  std::promise<void> basladi;
  std::promise<void> birak;
  std::shared_future<void> birak_f = birak.get_future().share();
  SiraliIs is() {
    return [this, f = birak_f] {
      basladi.set_value();
      f.wait();
    };
  }
};

TEST(SiraliKuyruk, VerildigiSiradaCalistirir) {
  Engel engel;
  SiraliKuyruk k;
  k.gonder(engel.is());
  engel.basladi.get_future().wait();  // the first slot is taken and freed: the ring will wrap

  std::vector<int> sira;
  std::promise<void> bitti;
  constexpr int ADET = 40;  // more than the first ring holds, so it grows while wrapped
  for (int i = 0; i < ADET; ++i) {
    k.gonder([&sira, &bitti, i] {
      sira.push_back(i);
      if (i == 7) throw std::runtime_error("a job's own failure");
      if (i == ADET - 1) bitti.set_value();
    });
  }
  engel.birak.set_value();
  bitti.get_future().wait();

  std::vector<int> beklenen;
  for (int i = 0; i < ADET; ++i) beklenen.push_back(i);
  EXPECT_EQ(sira, beklenen);
}

TEST(SiraliKuyruk, YokEdilirkenBekleyenleriCalistirir) {
  int calisan = 0;
  {
    Engel engel;
    SiraliKuyruk k;
    k.gonder(engel.is());
    engel.basladi.get_future().wait();
    for (int i = 0; i < 20; ++i) k.gonder([&calisan] { ++calisan; });
    engel.birak.set_value();
  }
  EXPECT_EQ(calisan, 20);
}

}  // namespace
}  // namespace tessaravondel_test
