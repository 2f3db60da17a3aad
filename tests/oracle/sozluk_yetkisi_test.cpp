// A dictionary view the session may not read, told in the user's terms.
#include <gtest/gtest.h>

#include <string_view>

#include "cekirdek/mesajlar.hpp"
#include "oracle/sozluk_yetkisi.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;

TEST(SozlukYetkisi, WhichErrorsAreTheWantOfAccess) {
  const std::pair<std::string_view, bool> durumlar[] = {
      {"ORA-00942: table or view does not exist", true},
      {"ORA-00942: table or view does not exist\nHelp: https://docs.oracle.com/error-help/db/ora-00942/", true},
      {"ORA-01031: insufficient privileges", true},
      {"ORA-04043: object X does not exist", false},
      {"ORA-00904: \"X\": invalid identifier", false},
      {"NJS-500: connection to Oracle Database was closed or broken", false},
      {"", false},
  };
  for (const auto& [hata, beklenen] : durumlar) EXPECT_EQ(yetkisiz_mi(hata), beklenen) << hata;
}

TEST(SozlukYetkisi, TheTextNamesTheViewsTheRoleAndTheErrorsFirstLine) {
  DIL_TURKCE.store(false);
  EXPECT_EQ(sozluk_yetkisi_metni("ORA-00942: table or view does not exist\nHelp: https://x/\x1f" "12", "V$SQL_PLAN"),
            "This needs SELECT on V$SQL_PLAN, or SELECT_CATALOG_ROLE (ORA-00942: table or view does not exist)");
  EXPECT_EQ(sozluk_yetkisi_metni("ORA-01031: insufficient privileges\x1f" "7", "V$SESSION"),
            "This needs SELECT on V$SESSION, or SELECT_CATALOG_ROLE (ORA-01031: insufficient privileges)");
  DIL_TURKCE.store(true);
  EXPECT_EQ(sozluk_yetkisi_metni("ORA-00942: table or view does not exist", "V$SQL"),
            "Bunun için V$SQL üzerinde SELECT ya da SELECT_CATALOG_ROLE gerekir (ORA-00942: table or view does not exist)");
  DIL_TURKCE.store(false);
}

}  // namespace
}  // namespace tessaravondel_test
