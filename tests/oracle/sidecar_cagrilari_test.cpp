// The typed sidecar calls: the request forms the sidecar reads.
#include "oracle/sidecar_cagrilari.hpp"

#include <gtest/gtest.h>

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;

TEST(SidecarCagrilari, IstekBicimleri) {
  struct Durum {
    Json istek;
    Json beklenen;
  };
  const std::vector<Durum> durumlar{
      // Without kopuk the member is left out: the sidecar reads only a true one.
      {json_degere(sidecar::KapatIstegi{.ad = "HR::ws1"}), {{"ad", "HR::ws1"}}},
      {json_degere(sidecar::KapatIstegi{.ad = "HR::ws1", .kopuk = true}), {{"ad", "HR::ws1"}, {"kopuk", true}}},
      {json_degere(sidecar::KapatAileIstegi{.ad = "HR", .haric = {"is", "export"}}),
       {{"ad", "HR"}, {"haric", Json::array({"is", "export"})}}},
      {json_degere(sidecar::KapatAileIstegi{.ad = "HR", .haric = {}}), {{"ad", "HR"}, {"haric", Json::array()}}},
      {json_degere(sidecar::CiktiOkuIstegi{.ad = "HR::ws2"}), {{"ad", "HR::ws2"}}},
  };
  for (const auto& d : durumlar) EXPECT_EQ(d.istek, d.beklenen) << d.beklenen.dump();
}

}  // namespace
}  // namespace tessaravondel_test
