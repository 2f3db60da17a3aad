// The text forms of exported cells: SQL literals by value kind and column type, the CLOB pieces,
// binary cells and their placeholder, delimited fields with NULL, quoting and the decimal comma,
// the JSON summary of a binary cell, and the column list of the dictionary.
#include <gtest/gtest.h>

#include <string>

#include "export/degerler.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::export_;
using json = tessaravondel_lib::Json;

json ikili(std::uint64_t boyut, const char* hex, bool kesildi) {
  return json{{"__ikili", true}, {"boyut", boyut}, {"hex", hex}, {"kesildi", kesildi}, {"taban64", "Cgs="}};
}

TEST(SqlLiterali, Tablo) {
  VeriAyar v;
  VeriAyar iso = v, literal = v, harici = v;
  iso.tarihBicimi = "iso";
  literal.tarihBicimi = "literal";
  harici.lob = "harici";
  struct Durum {
    json deger;
    const char* tip;
    const VeriAyar* ayar;
    std::string beklenen;
  };
  const Durum durumlar[] = {
      {nullptr, "VARCHAR2", &v, "NULL"},
      {true, "NUMBER", &v, "1"},
      {false, "NUMBER", &v, "0"},
      {42, "NUMBER", &v, "42"},
      {"O'Brien", "VARCHAR2", &v, "'O''Brien'"},
      {"12,5", "NUMBER", &v, "12.5"},
      {"", "NUMBER", &v, "NULL"},
      {"1e10", "FLOAT", &v, "1e10"},
      {"3.5", "BINARY_DOUBLE", &v, "3.5"},
      {"2024-01-02 03:04:05", "DATE", &v, "TO_DATE('2024-01-02 03:04:05','YYYY-MM-DD HH24:MI:SS')"},
      {"2024-01-02 03:04:05", "DATE", &literal, "TIMESTAMP '2024-01-02 03:04:05'"},
      {"2024-01-02 03:04:05", "DATE", &iso, "'2024-01-02 03:04:05'"},
      {"2024-01-02 03:04:05.000000", "TIMESTAMP(6)", &v, "TO_TIMESTAMP('2024-01-02 03:04:05.000000','YYYY-MM-DD HH24:MI:SS.FF6')"},
      {"t", "TIMESTAMP(6) WITH LOCAL TIME ZONE", &v, "TO_TIMESTAMP_TZ('t','YYYY-MM-DD HH24:MI:SS.FF6 TZR')"},
      {"t", "timestamp(6) with time zone", &v, "TO_TIMESTAMP_TZ('t','YYYY-MM-DD HH24:MI:SS.FF6 TZR')"},
      {"+01 02:03:04.000000", "INTERVAL DAY(2) TO SECOND(6)", &iso, "TO_DSINTERVAL('+01 02:03:04.000000')"},
      {"+01-02", "INTERVAL YEAR(2) TO MONTH", &v, "TO_YMINTERVAL('+01-02')"},
      {json::array({1, "a"}), "VARCHAR2", &v, "'[1,\"a\"]'"},
      {json{{"a", "it's"}}, "VARCHAR2", &v, "'{\"a\":\"it''s\"}'"},
      {ikili(2, "0A0B", false), "BLOB", &v, "HEXTORAW('0A0B')"},
      {ikili(10, "0A0B", true), "BLOB", &v, "NULL /* BLOB 10 B */"},
      {ikili(2, "0A0B", false), "BLOB", &harici, "NULL /* BLOB 2 B */"},
      // Past 2000 bytes a literal of 4000 hex digits would not load.
      {ikili(2001, "00", false), "RAW", &v, "NULL /* BLOB 2001 B */"},
      {json{{"__ikili", true}, {"boyut", 3}}, "BLOB", &v, "NULL /* BLOB 3 B */"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(sql_literali_yaz(d.deger, d.tip, *d.ayar), d.beklenen) << d.deger.dump() << " " << d.tip;
}

TEST(SqlLiterali, ClobParcalari) {
  VeriAyar v;
  const std::string tam(3000, 'a');
  EXPECT_EQ(sql_literali_yaz(tam, "CLOB", v), "'" + tam + "'");
  EXPECT_EQ(sql_literali_yaz(tam + "b", "CLOB", v), "TO_CLOB('" + tam + "') || TO_CLOB('b')");
  // A two-byte character across byte 3000 moves whole into the second piece.
  const std::string cok = std::string(2999, 'a') + "ş" + "z";
  EXPECT_EQ(sql_literali_yaz(cok, "NCLOB", v), "TO_CLOB('" + std::string(2999, 'a') + "') || TO_CLOB('şz')");
  EXPECT_EQ(sql_literali_yaz(std::string(32768, 'x'), "CLOB", v).rfind("TO_CLOB(", 0), 0u);
  EXPECT_EQ(sql_literali_yaz(std::string(32769, 'x'), "CLOB", v), "NULL /* CLOB limit exceeded */");
  v.lob = "harici";
  EXPECT_NE(sql_literali_yaz(std::string(32769, 'x'), "CLOB", v), "NULL /* CLOB limit exceeded */");
}

TEST(SqlLiterali, ClobParcaListesi) {
  struct Durum {
    std::string metin;
    std::size_t parca;
    std::vector<std::size_t> boylar;  // bytes inside each TO_CLOB('…')
  } durumlar[] = {
      {std::string(6001, 'a'), 3000, {3000, 3000, 1}},
      {std::string(2999, 'a') + "ş", 3000, {2999, 2}},
      {"", 3000, {}},
      // A piece smaller than a character still holds that character whole.
      {"şş", 1, {2, 2}},
  };
  for (const auto& d : durumlar) {
    const auto p = clob_parcalari(d.metin, d.parca);
    ASSERT_EQ(p.size(), d.boylar.size()) << d.metin.size();
    std::string geri;
    for (std::size_t i = 0; i < p.size(); ++i) {
      EXPECT_EQ(p[i].size(), d.boylar[i] + std::string("TO_CLOB('')").size());
      geri += p[i].substr(9, p[i].size() - 11);
    }
    EXPECT_EQ(geri, d.metin);
  }
  EXPECT_EQ(clob_parcalari("it's", 3000), (std::vector<std::string>{"TO_CLOB('it''s')"}));
}

TEST(CsvDegeri, Tablo) {
  VeriAyar v;
  VeriAyar virgul = v, tirnak = v, ters = v;
  virgul.ondalik = ",";
  tirnak.csvTirnak = true;
  tirnak.nullGosterimi = "NULL";
  ters.nullGosterimi = "\\N";
  struct Durum {
    json deger;
    const char* tip;
    const VeriAyar* ayar;
    char ayirici;
    std::string beklenen;
  };
  const Durum durumlar[] = {
      {nullptr, "VARCHAR2", &v, ',', ""},
      {nullptr, "VARCHAR2", &ters, ',', "\\N"},
      {nullptr, "VARCHAR2", &tirnak, ',', "NULL"},
      {"NULL", "VARCHAR2", &tirnak, ',', "\"NULL\""},
      {"12.5", "NUMBER", &virgul, ';', "12,5"},
      {"12.5", "NUMBER", &virgul, ',', "\"12,5\""},
      {12.5, "NUMBER", &virgul, ';', "12,5"},
      {"ali@ornek.com", "VARCHAR2", &virgul, ';', "ali@ornek.com"},
      {"a\nb", "VARCHAR2", &v, ',', "\"a\nb\""},
      {"say \"hi\"", "VARCHAR2", &v, ',', "\"say \"\"hi\"\"\""},
      {"a,b", "VARCHAR2", &v, ';', "a,b"},
      {ikili(10, "00", false), "BLOB", &v, ',', "<BLOB 10 B>"},
      {true, "NUMBER", &v, ',', "true"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(csv_degeri_yaz(d.deger, d.tip, *d.ayar, d.ayirici), d.beklenen) << d.deger.dump();
}

TEST(IkiliOzet, VeKolonlar) {
  EXPECT_EQ(ikili_deger_ozetle(ikili(10, "00", false)).dump(), R"({"base64":"Cgs=","blob":true,"boyut":10})");
  EXPECT_EQ(ikili_deger_ozetle(json{{"__ikili", false}}).dump(), R"({"base64":null,"blob":true,"boyut":null})");
  EXPECT_EQ(ikili_deger_ozetle(json{{"a", 1}}), (json{{"a", 1}}));
  EXPECT_EQ(ikili_deger_ozetle("x"), json("x"));
  const auto k = kolon_adlari_oku(json::array({{{"COLUMN_NAME", "ID"}, {"DATA_TYPE", "NUMBER"}}, {{"COLUMN_NAME", 3}}, "x"}));
  EXPECT_EQ(k, (std::vector<ExportKolonu>{{"ID", "NUMBER"}, {"", ""}, {"", ""}}));
  const std::vector<ExportKolonu> kolonlar{{"ID", "NUMBER"}, {"AD", "VARCHAR2"}};
  EXPECT_EQ(kolon_ifadeleri(json{{"ID", "7"}}, kolonlar, VeriAyar{}), (std::vector<std::string>{"7 \"ID\"", "NULL \"AD\""}));

  // The JSON rows: members in ascending name order, absent ones null, binary cells summarised.
  const auto n = satirlari_nesneye_cevir(json::array({{{"B", 1}, {"A", ikili(10, "00", false)}, {"X", 2}}, "x"}), {"B", "A"});
  ASSERT_EQ(n.size(), 2u);
  EXPECT_EQ(n[0].dump(), R"({"A":{"base64":"Cgs=","blob":true,"boyut":10},"B":1})");
  EXPECT_EQ(n[1].dump(), R"({"A":null,"B":null})");
  EXPECT_TRUE(satirlari_nesneye_cevir(json::object(), {"A"}).empty());
}

// What the job names in its notes as not written: CLOBs over the limit and binary cells given as
// their placeholder, exactly where the script gets NULL.
TEST(SqlLiterali, YazilmayanDegerler) {
  VeriAyar v;
  VeriAyar harici = v;
  harici.lob = "harici";
  EXPECT_FALSE(blob_yer_tutucu_mu(ikili(2, "0A0B", false), v));
  EXPECT_TRUE(blob_yer_tutucu_mu(ikili(2, "0A0B", false), harici));
  EXPECT_TRUE(blob_yer_tutucu_mu(ikili(10, "0A", true), v));
  EXPECT_TRUE(blob_yer_tutucu_mu(ikili(2001, "00", false), v));
  EXPECT_FALSE(blob_yer_tutucu_mu("0A0B", v));
  EXPECT_TRUE(clob_siniri_asar(std::string(32769, 'x'), "clob", v));
  EXPECT_FALSE(clob_siniri_asar(std::string(32768, 'x'), "CLOB", v));
  EXPECT_FALSE(clob_siniri_asar(std::string(32769, 'x'), "VARCHAR2", v));
  EXPECT_FALSE(clob_siniri_asar(std::string(32769, 'x'), "CLOB", harici));
}

}  // namespace
}  // namespace tessaravondel_test
