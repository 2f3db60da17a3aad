// Bound dictionary queries against the real sidecar script and the simulated database: the owner
// and the name reach the statement only as binds, both are sent even when empty, and the reply is
// reduced to its rows.
#include <gtest/gtest.h>

#include "destek/benzetim_testi.hpp"
#include "oracle/baglamli_sorgu.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using json = tessaravondel_lib::Json;

class BaglamliSorgu : public BenzetimTesti {
 protected:
  BaglamliSorgu() { kaydet("DEV", "hr", "hr"); }
  void SetUp() override {
    auto r = baglanti_komutlari::baglanti_ac(app(), "DEV", std::nullopt);
    ASSERT_TRUE(r) << r.error();
  }
  Sonuc<Json> sor(std::string_view sql, std::string_view o, std::string_view n) {
    return baglamli_sorgu(app(), sc(), "DEV", sql, o, n);
  }
};

TEST_F(BaglamliSorgu, BindsOwnerAndNameAndGivesTheRows) {
  // A name that would end the statement if it were pasted in is just a value.
  struct Durum {
    const char* o;
    const char* n;
    std::size_t satir;
  } durumlar[] = {{"HR", "EMPLOYEES", 1}, {"HR", "employees", 0}, {"HR", "X' OR '1'='1", 0}, {"SCOTT", "EMPLOYEES", 0}};
  for (const auto& d : durumlar) {
    auto r = sor("SELECT table_name FROM all_tables WHERE owner = :o AND table_name = :n", d.o, d.n);
    ASSERT_TRUE(r) << d.n << ": " << r.error();
    ASSERT_TRUE(r->is_array()) << *r;
    EXPECT_EQ(r->size(), d.satir) << d.o << "." << d.n;
  }
  auto r = sor("SELECT table_name FROM all_tables WHERE owner = :o AND table_name = :n", "HR", "EMPLOYEES");
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)[0]["TABLE_NAME"], "EMPLOYEES");
}

TEST_F(BaglamliSorgu, EmptyBindsAreStillSent) {
  // Leaving a bind out would be ORA-01008; empty text is NULL to Oracle.
  auto r = sor("SELECT NVL(:o, 'yok') AS o, NVL(:n, 'yok') AS n FROM dual", "", "");
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->size(), 1u);
  EXPECT_EQ((*r)[0]["O"], "yok");
  EXPECT_EQ((*r)[0]["N"], "yok");
}

TEST_F(BaglamliSorgu, AnErrorComesBackAsTheSidecarsText) {
  auto r = sor("SELECT x FROM tablo_yok WHERE a = :o AND b = :n", "HR", "T");
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("ORA-00942"), std::string::npos) << r.error();
}

TEST_F(BaglamliSorgu, ALostLinkIsRetriedOnce) {
  ariza_yaz(json::array({{{"id", "k"}, {"tur", "kopma"}, {"oturum", "DEV"}, {"sql", "from dual"}}}));
  auto r = sor("SELECT :o || :n AS ad FROM dual", "HR", "EMP");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)[0]["AD"], "HREMP");
}

}  // namespace
}  // namespace tessaravondel_test
