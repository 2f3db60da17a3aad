// Data import: only the dialog's own INSERT form gets through, and rows go in all together or not
// at all, against the real sidecar script and the simulated database.
#include <gtest/gtest.h>

#include <fstream>

#include "cekirdek/mesajlar.hpp"
#include "destek/benzetim_testi.hpp"
#include "uygulama/calistir.hpp"
#include "kabuk/yapilandirma.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "oracle/baglantilar.hpp"
#include "oracle/sidecar.hpp"
#include "worksheet/veri.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using json = tessaravondel_lib::Json;
namespace fs = std::filesystem;

const char* const RED = "Import accepts only the generator's single INSERT statement";

TEST(VeriKalibi, YalnizUretecinInsertBicimi) {
  const std::pair<const char*, bool> tablo[] = {
      {R"(INSERT INTO "HR"."EMPLOYEES" ("EMPLOYEE_ID", "LAST_NAME") VALUES (:1, :2))", true},
      {"  \n insert into \"HR\".\"T\" (\"A\") values (:1)  ", true},
      {R"(INSERT INTO "H""R"."T a" ("A""B", "c") VALUES (:1, :2))", true},
      {R"(INSERT INTO "HR"."T"("A")VALUES(:1))", true},
      {"INSERT INTO\n\"HR\".\"T\" (\"A\") VALUES (:1)", false},
      {R"(INSERT  INTO "HR"."T" ("A") VALUES (:1))", false},
      {R"(INSERT INTO "HR"."T" ("A") VALUES (:1); DROP TABLE t)", false},
      // a ';' inside a quoted name is part of the name; anywhere else it is refused
      {R"(INSERT INTO "HR"."T" ("a;b") VALUES (:1))", true},
      {R"(INSERT INTO "HR"."T;X" ("c;d", "e") VALUES (:1, :2))", true},
      {R"(INSERT INTO "HR"."T;X" ("A") VALUES (:1);)", false},
      {R"(INSERT INTO "HR"."T" ("A") VALUES (:1;))", false},
      {R"(INSERT INTO "HR"."T" ("A";) VALUES (:1))", false},
      {R"(INSERT INTO "HR";."T" ("A") VALUES (:1))", false},
      {R"(MERGE INTO "HR"."T" t USING dual ON (1 = 1) WHEN NOT MATCHED THEN INSERT ("A") VALUES (:1))", false},
      {R"(INSERT INTO HR.T ("A") VALUES (:1))", false},
      {R"(INSERT INTO "T" ("A") VALUES (:1))", false},
      {R"(INSERT INTO ""."T" ("A") VALUES (:1))", false},
      {R"(INSERT INTO "HR"."T" ("A") VALUES (1))", false},
      {R"(INSERT INTO "HR"."T" ("A") VALUES (:1, :2))", false},
      {R"(INSERT INTO "HR"."T" ("A", "B") VALUES (:2, :1))", false},
      {R"(INSERT INTO "HR"."T" ("A") VALUES (:01))", false},
      {R"(INSERT INTO "HR"."T" ("A") VALUES (:1 || 'x'))", false},
      {R"(INSERT INTO "HR"."T" ("A") VALUES ((SELECT password FROM sys.user$)))", false},
      {R"(INSERT INTO "HR"."T" ("A") SELECT :1 FROM dual)", false},
      {R"(INSERT INTO "HR"."T" ("A") VALUES (:1) RETURNING "A" INTO :2)", false},
      {R"(INSERT INTO "HR"."T" ("A") VALUES (:1) -- note)", false},
      {R"(INSERT INTO "HR"."T" () VALUES ())", false},
      {R"(INSERT INTO "HR"."T" ("A) VALUES (:1))", false},
      {"", false},
  };
  for (const auto& [sql, beklenen] : tablo) EXPECT_EQ(veri::ice_aktarma_kalibi_mi(sql), beklenen) << sql;
}

class VeriBenzetim : public BenzetimTesti {
 protected:
  VeriBenzetim() { kaydet("DEV", "hr", "hr"); }
  json sorgu(std::string_view sql) {
    auto r = sidecar::sidecar_cagir(sc(), "sorgula", {{"ad", "DEV"}, {"sql", sql}, {"degiskenler", json::object()}, {"maxSatir", 100}});
    EXPECT_TRUE(r) << r.error();
    return r ? (*r)["satirlar"] : json::array();
  }
};

const std::string SQL =
    R"(INSERT INTO "HR"."DEPARTMENTS" ("DEPARTMENT_ID", "DEPARTMENT_NAME", "LOCATION") VALUES (:1, :2, :3))";

TEST_F(VeriBenzetim, ReddedilenIfadeHicbirYereGitmez) {
  for (const char* sql : {"DELETE FROM departments", "INSERT INTO departments VALUES (:1, :2, :3)"}) {
    auto r = veri::veri_ice_aktar(app(), sc(), "DEV", sql, json::array({json::array({"1", "x", nullptr})}));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), RED);
  }
  std::lock_guard k(sc().kilit);
  EXPECT_FALSE(sc().cocuk) << "a refused statement reaches no database, not even the sidecar";
}

TEST_F(VeriBenzetim, HepsiYaDaHicbiri) {
  auto kapali = veri::veri_ice_aktar(app(), sc(), "DEV", SQL, json::array());
  ASSERT_FALSE(kapali);
  EXPECT_EQ(kapali.error(), "'DEV' is not connected — nothing was run. Connect first.");
  ASSERT_TRUE(baglanti_komutlari::baglanti_ac(app(), "DEV", std::nullopt));

  const auto say = [&] { return sorgu("SELECT COUNT(*) AS n FROM departments")[0]["N"]; };
  const auto once = say();
  const json bozuk = json::array({json::array({"70", "Public Relations", "Ankara"}), json::array({"80", "Sales", nullptr}),
                                  json::array({"10", "Again", "Bursa"})});
  auto r = veri::veri_ice_aktar(app(), sc(), "DEV", SQL, bozuk);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "ORA-00001: unique constraint (HR.DEPT_ID_PK) violated (row 3)");
  EXPECT_EQ(say(), once) << "the rows before the failing one were rolled back too";

  const json iyi = json::array({json::array({"70", "Public Relations", "Ankara"}), json::array({"80", "Sales", nullptr})});
  auto tamam = veri::veri_ice_aktar(app(), sc(), "DEV", SQL, iyi);
  ASSERT_TRUE(tamam) << tamam.error();
  EXPECT_EQ((*tamam)["eklenen"], 2);
  EXPECT_TRUE((*tamam)["sureMs"].is_number_integer());
  EXPECT_EQ(sorgu("SELECT department_id, department_name, location FROM departments WHERE department_id >= 70 ORDER BY 1"),
            json::parse(R"([{"DEPARTMENT_ID":70,"DEPARTMENT_NAME":"Public Relations","LOCATION":"Ankara"},)"
                        R"({"DEPARTMENT_ID":80,"DEPARTMENT_NAME":"Sales","LOCATION":null}])"))
      << "committed: seen from another session";
  const auto log = log_satirlari("| veri_ice_aktar |");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("DEV::import satir=2"), std::string::npos) << log[0];

  auto d = sidecar::sidecar_cagir(sc(), "durum", json::object());
  ASSERT_TRUE(d);
  const auto acik = (*d)["baglantilar"].get<std::vector<std::string>>();
  EXPECT_NE(std::find(acik.begin(), acik.end(), "DEV::import"), acik.end()) << "the import session stays for the next one";
}

}  // namespace
}  // namespace tessaravondel_test
