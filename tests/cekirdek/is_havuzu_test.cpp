// The blocking pool: a job that blocks never holds up one given after it, however the jobs meet
// the pool's idle threads; queued work is finished when the pool ends.
#include "cekirdek/is_havuzu.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>

namespace tessaravondel_test {
namespace {

using tessaravondel_lib::IsHavuzu;
using namespace std::chrono_literals;

// A first job waits for a second one given right after it. When both land on one thread (an idle
// thread woken for the first still counts as idle while the second arrives) the first waits its
// whole limit. The two jobs meet an idle thread in every round, so the round is repeated to meet
// the moment the woken thread has not taken its job yet.
TEST(IsHavuzu, BekleyenIsArkasindakiIsiTutmaz) {
  constexpr int TUR = 300;
  int bekleyen = 0;
  for (int tur = 0; tur < TUR; ++tur) {
    std::promise<void> ilk;
    std::promise<void> ikinci;
    std::promise<bool> birinci_gordu;
    auto ilk_bitti = ilk.get_future();
    auto ikinci_geldi = ikinci.get_future();
    auto sonuc = birinci_gordu.get_future();
    std::optional<IsHavuzu> h(std::in_place);
    h->gonder([&ilk] { ilk.set_value(); });
    ilk_bitti.wait();  // one thread now, soon idle
    h->gonder([&ikinci_geldi, &birinci_gordu] {
      // The limit only keeps a broken pool from hanging the test.
      birinci_gordu.set_value(ikinci_geldi.wait_for(30s) == std::future_status::ready);
    });
    h->gonder([&ikinci] { ikinci.set_value(); });
    if (!sonuc.get()) ++bekleyen;
    h.reset();
    if (bekleyen > 0) break;
  }
  EXPECT_EQ(bekleyen, 0) << "a job waited behind a blocked one";
}

TEST(IsHavuzu, BiterkenKuyruktakileriCalistirir) {
  std::atomic<int> n = 0;
  {
    IsHavuzu h(1);
    std::promise<void> ac;
    auto kapi = ac.get_future().share();
    h.gonder([kapi] { kapi.wait(); });
    for (int i = 0; i < 50; ++i) h.gonder([&n] { ++n; });
    ac.set_value();
  }
  EXPECT_EQ(n.load(), 50);
}

}  // namespace
}  // namespace tessaravondel_test
