#pragma once
// The base of the catalogue tests: a real application whose catalogue files a test fills with
// its own statements, the way an earlier sync would have left them.
#include <gtest/gtest.h>

#include <string_view>

#include "destek/benzetim_testi.hpp"
#include "katalog/indeks.hpp"

namespace tessaravondel_test {

class KatalogTesti : public BenzetimTesti {
 protected:
  tessaravondel_lib::Indeks& ix() { return app().durum<tessaravondel_lib::Indeks>(); }
  // A catalogue file for the name, filled by the given statements.
  void katalog(std::string_view ad, std::string_view betik) {
    auto y = tessaravondel_lib::katalog::indeks_yolu(app(), ad);
    ASSERT_TRUE(y) << y.error();
    auto db = tessaravondel_lib::katalog::indeks_ac(*y);
    ASSERT_TRUE(db) << db.error();
    if (!betik.empty()) ASSERT_TRUE(db->calistir(betik));
  }
};

}  // namespace tessaravondel_test
