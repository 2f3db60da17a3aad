// The driver setting: what reaches the sidecar's environment is refused when the system could not
// take it, and a refused setting leaves the one before in place.
#include "oracle/surucu.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "cekirdek/mesajlar.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;

TEST(Surucu, DizinSinirlari) {
  const bool eski_dil = DIL_TURKCE.load();
  const std::string en_uzun = "/" + std::string(PATH_MAX - 2, 'a');
  struct Durum {
    bool turkce;
    std::string dizin;
    std::string hata;  // empty: accepted
  };
  const Durum durumlar[] = {
      {false, "", ""},
      {false, "/opt/oracle/instantclient_23_5", ""},
      {false, en_uzun, ""},
      {false, en_uzun + "b",
       "the Instant Client folder is too long (" + std::to_string(PATH_MAX) + " bytes): the system accepts a path of "
       "at most " + std::to_string(PATH_MAX - 1) + " bytes"},
      {true, std::string(50 << 20, 'c'),
       "Instant Client klasörü çok uzun (52428800 bayt): sistem bir yolu en çok " + std::to_string(PATH_MAX - 1) +
           " bayt kabul eder"},
      {false, std::string("/opt/a\0/etc", 11), "the Instant Client folder cannot contain a NUL character"},
      {true, std::string("\0", 1), "Instant Client klasörü NUL karakteri içeremez"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.dizin.substr(0, 40));
    DIL_TURKCE = d.turkce;
    ASSERT_TRUE(surucu_ayarla("thin", "/onceki"));
    const auto r = surucu_ayarla("thick", d.dizin);
    const auto ayar = surucu_ayari();
    ASSERT_TRUE(ayar);
    if (d.hata.empty()) {
      ASSERT_TRUE(r) << r.error();
      EXPECT_EQ(ayar->modu, "thick");
      EXPECT_EQ(ayar->dizin, d.dizin);
    } else {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error(), d.hata);
      EXPECT_EQ(ayar->modu, "thin") << "the setting before stays";
      EXPECT_EQ(ayar->dizin, "/onceki");
    }
  }
  DIL_TURKCE = eski_dil;
}

}  // namespace
}  // namespace tessaravondel_test
