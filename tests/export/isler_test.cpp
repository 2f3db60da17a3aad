// The jobs of a run and their files: which jobs each object gets, their two orders, the path of
// every kind in both layouts, patterns and odd names, paths two jobs would share, and the header.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cekirdek/mesajlar.hpp"
#include "export/isler.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib::export_;

std::vector<std::string> ozet(const std::vector<KosuIsi>& isler) {
  std::vector<std::string> r;
  for (const auto& i : isler) r.push_back(i.sema + "." + i.obje + " " + std::string(is_turu_adi(i.tur)) + " " + std::to_string(i.no));
  return r;
}

TEST(KosuIsleri, HangiIsler) {
  const std::vector<SeciliObje> plan = {{"HR", "V", "VIEW"}, {"HR", "EMP", "TABLE"}, {"HR", "MV", "MATERIALIZED VIEW"}};
  ExportAyarlari a;
  EXPECT_TRUE(kosu_isleri_olustur({}, a).empty());
  a.cikti.bagimlilikSirasi = false;
  EXPECT_EQ(ozet(kosu_isleri_olustur(plan, a)),
            (std::vector<std::string>{"HR.EMP Ddl 3", "HR.EMP Constraint 4", "HR.EMP Index 5", "HR.EMP RefConstraint 12",
                                      "HR.EMP Veri 13", "HR.MV Ddl 7", "HR.MV Veri 13", "HR.V Ddl 6"}));
  // TABLE and GRANT: a view gets its grants job alone, DDL off or not.
  a.kapsam.tipler = {"TABLE", "GRANT"};
  a.ddl.dahil = false;
  a.veri.dahil = false;
  EXPECT_EQ(ozet(kosu_isleri_olustur(plan, a)), (std::vector<std::string>{"HR.MV Ddl 7", "HR.V Ddl 6"}));
  a.ddl.dahil = true;
  EXPECT_EQ(ozet(kosu_isleri_olustur({plan[0], plan[1]}, a)),
            (std::vector<std::string>{"HR.EMP Ddl 3", "HR.EMP Constraint 4", "HR.EMP Index 5", "HR.EMP RefConstraint 12",
                                      "HR.V Ddl 6"}));
  // Data only.
  a.kapsam.tipler.clear();
  a.ddl.dahil = false;
  a.veri.dahil = true;
  EXPECT_EQ(ozet(kosu_isleri_olustur(plan, a)), (std::vector<std::string>{"HR.EMP Veri 13", "HR.MV Veri 13"}));
  // Constraints inline with foreign keys last; none at all.
  a.ddl.dahil = true;
  a.veri.dahil = false;
  a.ddl.indexler = "icinde";
  a.ddl.constraintler = "icinde";
  EXPECT_EQ(ozet(kosu_isleri_olustur({plan[1]}, a)), (std::vector<std::string>{"HR.EMP Ddl 3", "HR.EMP RefConstraint 12"}));
  a.ddl.constraintler = "yok";
  EXPECT_EQ(ozet(kosu_isleri_olustur({plan[1]}, a)), (std::vector<std::string>{"HR.EMP Ddl 3"}));
}

TEST(KosuIsleri, Siralar) {
  const std::vector<SeciliObje> plan = {{"HR", "B", "TABLE"}, {"HR", "A", "TABLE"}, {"APP", "S", "SEQUENCE"}, {"HR", "S", "SEQUENCE"}};
  ExportAyarlari a;
  a.ddl.constraintler = "icinde";
  a.ddl.indexler = "icinde";
  a.ddl.fkSona = false;
  EXPECT_EQ(ozet(kosu_isleri_olustur(plan, a)),
            (std::vector<std::string>{"APP.S Ddl 1", "HR.S Ddl 1", "HR.A Ddl 3", "HR.B Ddl 3", "HR.A Veri 13", "HR.B Veri 13"}));
  a.cikti.bagimlilikSirasi = false;
  EXPECT_EQ(ozet(kosu_isleri_olustur(plan, a)),
            (std::vector<std::string>{"APP.S Ddl 1", "HR.A Ddl 3", "HR.A Veri 13", "HR.B Ddl 3", "HR.B Veri 13", "HR.S Ddl 1"}));
}

TEST(KosuIsleri, KlasorNumaralari) {
  const std::pair<const char*, std::uint32_t> tablo[] = {
      {"SEQUENCE", 1}, {"TYPE", 2},    {"DB LINK", 2},  {"TABLE", 3},        {"VIEW", 6},  {"MATERIALIZED VIEW", 7},
      {"SYNONYM", 8},  {"TRIGGER", 10}, {"JOB", 11},    {"PACKAGE BODY", 9}, {"INDEX", 9}, {"TYPE BODY", 9}};
  for (const auto& [tip, no] : tablo) EXPECT_EQ(ddl_klasor_no(tip), no) << tip;
  EXPECT_EQ(klasor_adi(12), "12_ref_constraints");
  EXPECT_EQ(klasor_adi(0), "13_data");
  EXPECT_EQ(klasor_adi(99), "13_data");
}

TEST(KosuIsleri, DosyaYollari) {
  struct D {
    IsTuru tur;
    std::uint32_t no;
    const char* bicim;
    const char* klasorlu;
    const char* objeBasina;
  };
  const D tablo[] = {
      {IsTuru::Ddl, 3, nullptr, "03_tables/HR.EMPLOYEES.sql", "HR.EMPLOYEES.sql"},
      {IsTuru::Constraint, 4, nullptr, "04_constraints/HR.EMPLOYEES.constraints.sql", "HR.EMPLOYEES.constraints.sql"},
      {IsTuru::Index, 5, nullptr, "05_indexes/HR.EMPLOYEES.indexes.sql", "HR.EMPLOYEES.indexes.sql"},
      {IsTuru::RefConstraint, 12, nullptr, "12_ref_constraints/HR.EMPLOYEES.fk.sql", "HR.EMPLOYEES.fk.sql"},
      {IsTuru::Veri, 13, "insert", "13_data/HR.EMPLOYEES.sql", "HR.EMPLOYEES.data.sql"},
      {IsTuru::Veri, 13, "sqlldr", "13_data/HR.EMPLOYEES.ctl", "HR.EMPLOYEES.ctl"},
      {IsTuru::Veri, 13, "csv", "13_data/HR.EMPLOYEES.csv", "HR.EMPLOYEES.csv"},
      {IsTuru::Veri, 13, "json", "13_data/HR.EMPLOYEES.json", "HR.EMPLOYEES.json"},
      {IsTuru::Veri, 13, "xlsx", "13_data/HR.EMPLOYEES.xlsx", "HR.EMPLOYEES.xlsx"},
  };
  CiktiAyar klasorlu, obje_basina;
  obje_basina.duzen = "obje-basina";
  for (const auto& d : tablo) {
    const KosuIsi is{"HR", "EMPLOYEES", "TABLE", d.no, d.tur};
    std::optional<std::string_view> b;
    if (d.bicim) b = d.bicim;
    EXPECT_EQ(is_dosya_yolu(klasorlu, is, b), d.klasorlu);
    EXPECT_EQ(is_dosya_yolu(obje_basina, is, b), d.objeBasina);
  }

  auto yol = [](const char* kalip, const char* duzen, KosuIsi is, std::optional<std::string_view> b = {}) {
    CiktiAyar c;
    c.adKalibi = kalip;
    c.duzen = duzen;
    return is_dosya_yolu(c, is, b);
  };
  const KosuIsi emp{"HR", "EMPLOYEES", "TABLE", 3, IsTuru::Ddl};
  EXPECT_EQ(yol("{sema}_{obje}", "obje-basina", emp), "HR_EMPLOYEES");
  EXPECT_EQ(yol("{sema}_{obje}", "obje-basina", {"HR", "EMPLOYEES", "TABLE", 4, IsTuru::Constraint}), "HR_EMPLOYEES.constraints.sql");
  EXPECT_EQ(yol("{no}_{tip}_{obje}.sql", "tip-klasorleri", {"HR", "PKG", "PACKAGE BODY", 9, IsTuru::Ddl}), "09_code/09_PACKAGE_BODY_PKG.sql");
  EXPECT_EQ(yol("{sema}.{obje}.sql", "tip-klasorleri", {"HR", "A/B:C\\D", "TABLE", 3, IsTuru::Ddl}), "03_tables/HR.A_B_C_D.sql");
  EXPECT_EQ(yol("{sema}.{obje}.sql", "tek", {"HR", "EMPLOYEES", "TABLE", 13, IsTuru::Veri}, "parquet"), "HR.EMPLOYEES.txt");
  EXPECT_EQ(yol("{obje}", "tek", {"HR", "EMPLOYEES", "TABLE", 13, IsTuru::Veri}, "insert"), "EMPLOYEES.data.sql");
  EXPECT_EQ(yol(".sql", "tek", {"HR", "E", "TABLE", 4, IsTuru::Constraint}), ".constraints.sql");
  EXPECT_EQ(yol("{sema}.{obje}.sql", "tip-klasorleri", {"HR", "Karisik", "TABLE", 3, IsTuru::Ddl}), "03_tables/HR.Karisik.sql");
}

TEST(KosuIsleri, AyniYoluIkiIsAlmaz) {
  ExportAyarlari a;
  a.veri.dahil = false;
  a.cikti.duzen = "obje-basina";
  const std::vector<SeciliObje> plan = {
      {"HR", "X", "TABLE"}, {"HR", "X", "TRIGGER"}, {"HR", "A/B", "VIEW"}, {"HR", "A_B", "VIEW"}, {"HR", "A:B", "VIEW"}};
  a.ddl.constraintler = "icinde";
  a.ddl.indexler = "icinde";
  a.ddl.fkSona = false;
  auto isler = kosu_isleri_olustur(plan, a);
  std::vector<std::string> notlar;
  std::vector<std::string> yollar;
  for (const auto& d : is_dosyalari(a, isler, notlar)) yollar.push_back(d.yol);
  EXPECT_EQ(yollar, (std::vector<std::string>{"HR.X.sql", "HR.A_B.sql", "HR.A_B.VIEW.sql", "HR.A_B.VIEW.2.sql", "HR.X.TRIGGER.sql"}));
  ASSERT_EQ(notlar.size(), 3u);
  EXPECT_EQ(notlar.back(), "yol: HR.X.sql → HR.X.TRIGGER.sql (HR.X TRIGGER)");

  // An index picked in the scope and a package of its name share 09_code; every data format
  // gets its own file.
  ExportAyarlari k;
  k.veri.bicimler = {"insert", "csv"};
  notlar.clear();
  yollar.clear();
  for (const auto& d : is_dosyalari(k, kosu_isleri_olustur({{"HR", "P", "PACKAGE"}, {"HR", "P", "INDEX"}, {"HR", "P", "PACKAGE BODY"}}, k), notlar))
    yollar.push_back(d.yol);
  EXPECT_EQ(yollar, (std::vector<std::string>{"09_code/HR.P.sql", "09_code/HR.P.INDEX.sql", "09_code/HR.P.PACKAGE_BODY.sql"}));
  notlar.clear();
  auto tablo = is_dosyalari(k, kosu_isleri_olustur({{"HR", "T", "TABLE"}}, k), notlar);
  ASSERT_EQ(tablo.size(), 6u);
  EXPECT_EQ(tablo[4].bicim, "insert");
  EXPECT_EQ(tablo[4].yol, "13_data/HR.T.sql");
  EXPECT_EQ(tablo[5].yol, "13_data/HR.T.csv");
  EXPECT_TRUE(notlar.empty());
}

TEST(KosuIsleri, DosyaBasligi) {
  // Local time is what the header shows: the test pins the zone and puts it back.
  const char* onceki = std::getenv("TZ");
  const std::string eski = onceki ? onceki : "";
  setenv("TZ", "UTC", 1);
  tzset();
  struct Geri {
    bool vardi;
    std::string deger;
    ~Geri() {
      if (vardi) setenv("TZ", deger.c_str(), 1);
      else unsetenv("TZ");
      tzset();
    }
  } geri{onceki != nullptr, eski};
  const auto an = std::chrono::sys_days{std::chrono::year{2026} / 3 / 7} + std::chrono::hours{9} + std::chrono::minutes{5};
  // The header is read by whoever loads the file: its words and the settings' values follow the
  // UI's language; a value the table has no word for stays as it was given.
  const bool eski_dil = tessaravondel_lib::DIL_TURKCE;
  const struct {
    bool turkce;
    const char* veri;
    const char* ddl;
  } tablo[] = {
      {false,
       "-- Tessaravondel 0.18.8 export · Uretim · 2026-03-07 09:05 · HR.EMPLOYEES (TABLE / data)\n"
       "-- DDL: constraints=separate storage=false grants=true · data: insert+csv limit=0\n\n",
       "-- Tessaravondel 0.18.8 export · U · 2026-03-07 09:05 · HR.P (PACKAGE BODY / DDL)\n"
       "-- DDL: constraints=xyz storage=true grants=true · data:  limit=50\n\n"},
      {true,
       "-- Tessaravondel 0.18.8 export · Uretim · 2026-03-07 09:05 · HR.EMPLOYEES (TABLE / veri)\n"
       "-- DDL: constraints=ayrı storage=false grants=true · veri: insert+csv limit=0\n\n",
       "-- Tessaravondel 0.18.8 export · U · 2026-03-07 09:05 · HR.P (PACKAGE BODY / DDL)\n"
       "-- DDL: constraints=xyz storage=true grants=true · veri:  limit=50\n\n"},
  };
  for (const auto& d : tablo) {
    tessaravondel_lib::DIL_TURKCE = d.turkce;
    ExportAyarlari a;
    a.veri.bicimler = {"insert", "csv"};
    EXPECT_EQ(dosya_basligi_yaz("Uretim", {"HR", "EMPLOYEES", "TABLE", 13, IsTuru::Veri}, a, an), d.veri);
    a.veri.bicimler.clear();
    a.ddl.storage = true;
    a.ddl.constraintler = "xyz";
    a.veri.satirLimiti = 50;
    EXPECT_EQ(dosya_basligi_yaz("U", {"HR", "P", "PACKAGE BODY", 9, IsTuru::Ddl}, a, an), d.ddl);
  }
  tessaravondel_lib::DIL_TURKCE = eski_dil;
  for (const char* k : {"icinde", "yok"}) {
    ExportAyarlari a;
    a.ddl.constraintler = k;
    EXPECT_EQ(dosya_basligi_yaz("U", {"HR", "P", "TABLE", 3, IsTuru::Constraint}, a, an).find("constraints=" + std::string(k)),
              std::string::npos)
        << k << " has its word";
  }
}

}  // namespace
}  // namespace tessaravondel_test
