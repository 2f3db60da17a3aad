// The SQL*Loader control file: its ten lines, the field specifications by type, the table as the
// catalogue holds it, and the code page of the data file it declares.
#include <gtest/gtest.h>

#include <string>

#include "export/sqlldr.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib::export_;

TEST(Sqlldr, KontrolDosyasi) {
  const std::vector<ExportKolonu> emp{
      {"ID", "NUMBER"}, {"HIRED", "DATE"}, {"NOTE", "CLOB"}, {"STAMP", "TIMESTAMP(6) WITH LOCAL TIME ZONE"}};
  EXPECT_EQ(sqlldr_kontrol_yaz("HR", "EMP", emp, "HR.EMP.dat", "UTF-8"),
            "OPTIONS (DIRECT=TRUE, ROWS=10000)\n"
            "LOAD DATA\n"
            "CHARACTERSET UTF8\n"
            "INFILE 'HR.EMP.dat'\n"
            "APPEND INTO TABLE \"HR\".\"EMP\"\n"
            "FIELDS TERMINATED BY '|' OPTIONALLY ENCLOSED BY '\"'\n"
            "TRAILING NULLCOLS\n"
            "(\n"
            "  \"ID\",\n"
            "  \"HIRED\" DATE 'YYYY-MM-DD HH24:MI:SS',\n"
            "  \"NOTE\" CHAR(1000000),\n"
            "  \"STAMP\" TIMESTAMP WITH TIME ZONE 'YYYY-MM-DD HH24:MI:SS.FF6 TZR'\n"
            ")\n");
  // One column: a single line without a comma; a mixed-case table is loaded into itself.
  EXPECT_EQ(sqlldr_kontrol_yaz("hr", "Karisik Ad", {{"AD", "VARCHAR2"}}, "x.dat", "UTF-8"),
            "OPTIONS (DIRECT=TRUE, ROWS=10000)\nLOAD DATA\nCHARACTERSET UTF8\nINFILE 'x.dat'\n"
            "APPEND INTO TABLE \"hr\".\"Karisik Ad\"\nFIELDS TERMINATED BY '|' OPTIONALLY ENCLOSED BY '\"'\n"
            "TRAILING NULLCOLS\n(\n  \"AD\"\n)\n");
}

TEST(Sqlldr, AlanlarVeKodSayfasi) {
  struct Durum {
    const char* tip;
    std::string alan;
  } durumlar[] = {
      {"DATE", "  \"C\" DATE 'YYYY-MM-DD HH24:MI:SS'"},
      {"TIMESTAMP(6)", "  \"C\" TIMESTAMP 'YYYY-MM-DD HH24:MI:SS.FF6'"},
      {"timestamp(3) with time zone", "  \"C\" TIMESTAMP WITH TIME ZONE 'YYYY-MM-DD HH24:MI:SS.FF6 TZR'"},
      {"NCLOB", "  \"C\" CHAR(1000000)"},
      {"BLOB", "  \"C\""},
      {"RAW", "  \"C\""},
      {"INTERVAL DAY(2) TO SECOND(6)", "  \"C\""},
      {"VARCHAR2", "  \"C\""},
  };
  for (const auto& d : durumlar)
    EXPECT_EQ(zaman_damgasi_turu({{"C", d.tip}}), std::vector<std::string>{d.alan}) << d.tip;

  struct Kod {
    const char* kodlama;
    const char* kume;
  } kodlar[] = {{"UTF-8", "UTF8"}, {"UTF-8-BOM", "UTF8"}, {"Windows-1254", "TR8MSWIN1254"},
                {"ISO-8859-9", "WE8ISO8859P9"}, {"windows-1254", "UTF8"}};
  for (const auto& k : kodlar) {
    EXPECT_EQ(sqlldr_karakter_kumesi(k.kodlama), k.kume) << k.kodlama;
    EXPECT_NE(sqlldr_kontrol_yaz("S", "T", {{"A", "NUMBER"}}, "d", k.kodlama).find(std::string("CHARACTERSET ") + k.kume + "\n"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace tessaravondel_test
