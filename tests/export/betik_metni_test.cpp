// Names of every kind of character on their way into what an export writes, each file read back
// as its reader would: the header comment, the INSERT script and the load script as SQL*Plus
// steps (tests/destek/sqlplus_okuyucu.hpp), the control file as SQL*Loader tokens, the file names
// as a file system takes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "cekirdek/utf8.hpp"
#include "destek/sqlldr_okuyucu.hpp"
#include "destek/sqlplus_okuyucu.hpp"
#include "export/betik_metni.hpp"
#include "export/isler.hpp"
#include "export/kosu_sonu.hpp"
#include "export/sqlldr.hpp"
#include "export/veri_betigi.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::export_;
using namespace std::string_literals;
using json = tessaravondel_lib::Json;
namespace sp = tessaravondel_test::sqlplus;

// One name of each kind of character that a script, a control file or a path treats apart, and
// the ways they meet a line break.
std::vector<std::string> ad_ornekleri() {
  std::vector<std::string> r = {
      "EMPLOYEES", "Karışık_Çalışan", "a b", "a\tb", "O'NE", "x\\y", "a/b", "a:b", "..", ".", "-- x", "/* x */",
      "A&B", "@x", "q'[x]'", "A;", ";", "#", "/", "A\u2028B", "A\x7f", "A\x01B", "A\xc2\x85" "B",
      "Z\nHOST touch x\n--",  // a command on a line of its own between comment markers
      "A;\nHOST touch x", "A\n/\nHOST touch x", "A\n.\nHOST touch x", "A\n#HOST touch x", "A\n  #HOST touch x",
      "A\n\nHOST touch x", "A\n \t\nB", "A\r\nHOST touch x", "A\rHOST touch x", "A\n;\nB", "A\n-- x\nB", "A\n",
      "\nA", "\n", "A\nB\nC", "A ;\nB", "A\n/ \nB", "A\n./\nB", "A\nREM x\nB", "A\n@@x.sql\nB", "A\x00" "B"s,
      std::string(128, 'N'), std::string(64, 'A') + "\n" + std::string(63, 'B'), "Ş\nĞ;\nÜ",
  };
  return r;
}

// The escapes of satir_ici_metin undone.
std::string coz(std::string_view m) {
  std::string r;
  for (std::size_t i = 0; i < m.size(); ++i) {
    if (m[i] != '\\') {
      r += m[i];
      continue;
    }
    const char c = m[++i];
    if (c == '\\') r += '\\';
    else if (c == 'n') r += '\n';
    else if (c == 'r') r += '\r';
    else if (c == 't') r += '\t';
    else if (c == 'x') {
      r += static_cast<char>(std::stoi(std::string(m.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else if (c == 'u') {
      const auto k = static_cast<unsigned>(std::stoi(std::string(m.substr(i + 1, 4)), nullptr, 16));
      if (k < 0x800) {
        r += static_cast<char>(0xC0 | k >> 6);
        r += static_cast<char>(0x80 | (k & 0x3F));
      } else {
        r += static_cast<char>(0xE0 | k >> 12);
        r += static_cast<char>(0x80 | (k >> 6 & 0x3F));
        r += static_cast<char>(0x80 | (k & 0x3F));
      }
      i += 4;
    } else {
      ADD_FAILURE() << "unknown escape \\" << c;
    }
  }
  return r;
}

TEST(BetikMetni, SatirIciMetin) {
  const std::pair<std::string, std::string> durumlar[] = {
      {"düz ad", "düz ad"},       {"a\nb", "a\\nb"},         {"a\r\nb", "a\\r\\nb"},
      {"a\\b", "a\\\\b"},         {"\x01", "\\x01"},         {"\x7f", "\\x7F"},
      {"a\u2028b", "a\\u2028b"},  {"\xc2\x85", "\\u0085"},     {"\xff", "\\xFF"},
      {"\t", "\\t"},              {"Çalışan", "Çalışan"},    {"x\x00y"s, "x\\x00y"},
  };
  for (const auto& [girdi, beklenen] : durumlar) EXPECT_EQ(satir_ici_metin(girdi), beklenen) << girdi;
  for (const auto& ad : ad_ornekleri()) {
    const std::string m = satir_ici_metin(ad);
    EXPECT_EQ(m.find_first_of("\r\n"), std::string::npos) << m;
    EXPECT_EQ(coz(m), ad) << m;
  }
}

TEST(BetikMetni, DosyaBasligiYorumdaKalir) {
  for (const auto& ad : ad_ornekleri()) {
    ExportAyarlari a;
    a.ddl.constraintler = ad;
    a.veri.bicimler = {"insert", ad};
    const KosuIsi is{ad, ad, ad, 3, IsTuru::Ddl};
    const std::string b = dosya_basligi_yaz(ad, is, a);
    EXPECT_EQ(std::count(b.begin(), b.end(), '\n'), 3) << b;
    // Nothing of it is a step: only the two comment lines and the blank one.
    EXPECT_EQ(sp::oku(b), std::vector<sp::Adim>{}) << b;
    EXPECT_EQ(sp::oku(b, {.bos_satirlar = true, .ikame = false, .cr_satir_sonu = true}), std::vector<sp::Adim>{}) << b;
  }
}

TEST(BetikMetni, SqlplusAdiKurali) {
  const std::pair<std::string, bool> durumlar[] = {
      {"EMPLOYEES", true},          {"A;", true},               {"Z\nHOST touch x\n--", true},
      {"A\nB", true},               {"A\n", true},              {"\nA", true},
      {"A\n;\nB", false},           {"A\n./\nB", true},         {"A\n-- x\nB", true},
      {"A;\nB", false},             {"A ;\nB", false},          {"A\n/\nB", false},
      {"A\n/ \nB", false},          {"A\n.\nB", false},         {"A\n#B", false},
      {"A\n  #B", false},           {"A\n\nB", false},          {"A\n \t\nB", false},
      {"A\r\n#B", false},           {"A\r#B", false},           {"A\x00" "B"s, false},
      {"Ş\nĞ;\nÜ", false},
  };
  for (const auto& [ad, guvenli] : durumlar) EXPECT_EQ(sqlplus_adi_guvenli(ad), guvenli) << satir_ici_metin(ad);
}

// The one-row INSERT script of table HR.<ad> with the columns <ad> and ID, as a data file is
// written: header, block, closing COMMIT.
std::string insert_dosyasi(const std::string& ad) {
  ExportAyarlari a;
  a.veri.insertTuru = "tek";
  InsertDurumu d{"HR", ad, {{ad, "VARCHAR2"}, {"ID", "NUMBER"}}, {"ID"}, 0};
  const std::vector<json> satir{json{{ad, "değer"}, {"ID", "7"}}};
  return dosya_basligi_yaz(ad, KosuIsi{"HR", ad, "TABLE", 13, IsTuru::Veri}, a) + insert_blogu(d, satir, a.veri) +
         insert_sonu(d, a.veri);
}

// Is a data file read as `beklenen` by SQL*Plus as the load script calls it (blank lines kept,
// no substitution) and on the file alone (where an "&" is a substitution anyway), and by SQLcl?
bool hep_boyle_okunur(const std::string& m, const std::vector<sp::Adim>& beklenen, bool ikameli) {
  return sp::oku(m, {.bos_satirlar = true, .ikame = false}) == beklenen &&
         sp::oku(m, {.bos_satirlar = true, .ikame = false, .cr_satir_sonu = true}) == beklenen &&
         (ikameli || sp::oku(m) == beklenen);
}

TEST(BetikMetni, InsertBetigiOkundugundaAyniDeyimler) {
  for (const auto& ad : ad_ornekleri()) {
    SCOPED_TRACE(satir_ici_metin(ad));
    const std::vector<sp::Adim> beklenen{
        {sp::Adim::sql, "INSERT INTO \"HR\".\"" + ad + "\" (\"" + ad + "\", \"ID\") VALUES ('değer', 7)"},
        {sp::Adim::sql, "COMMIT"}};
    const std::string m = insert_dosyasi(ad);
    // The data job writes the script only for a name the rule passes; the rule refuses only a
    // name with which SQL*Plus (called from the load script or on the file alone) or SQLcl runs
    // something else.
    EXPECT_EQ(sqlplus_adi_guvenli(ad), hep_boyle_okunur(m, beklenen, ad.find('&') != std::string::npos)) << m;
  }
}

TEST(BetikMetni, DdlMetnindekiTirnakliAdlar) {
  const std::pair<std::string, std::optional<std::string>> durumlar[] = {
      {"CREATE TABLE \"HR\".\"EMP\" (\"ID\" NUMBER);", std::nullopt},
      {"CREATE TABLE \"HR\".\"A;\nB\" (\"ID\" NUMBER);", "A;\nB"},
      {"CREATE TABLE \"HR\".\"T\" (\"X\n#HOST x\" NUMBER);", "X\n#HOST x"},
      {"CREATE TABLE \"HR\".\"Z\nHOST touch x\n--\" (\"ID\" NUMBER);", std::nullopt},
      // Literals and comments are not names, whatever they hold.
      {"COMMENT ON TABLE \"HR\".\"T\" IS 'a \"B;\nC\" d';", std::nullopt},
      {"COMMENT ON TABLE \"HR\".\"T\" IS 'it''s \"B;\nC\"';", std::nullopt},
      {"SELECT q'[\"B;\nC\"]' FROM dual;", std::nullopt},
      {"SELECT nq'{\"B;\nC\"}' FROM dual;", std::nullopt},
      {"-- \"B;\nSELECT 1 FROM dual;", std::nullopt},
      {"/* \"B;\n\" */ SELECT 1 FROM dual;", std::nullopt},
      {"SELECT 'x' \"A;\nB\" FROM dual;", "A;\nB"},
  };
  for (const auto& [metin, ad] : durumlar) EXPECT_EQ(guvensiz_tirnakli_ad(metin), ad) << metin;
}

TEST(BetikMetni, DosyaAdlari) {
  const std::pair<std::string, std::string> durumlar[] = {
      {"HR.EMP.sql", "HR.EMP.sql"}, {"a/b", "a_b"},   {"..", "__"},     {".", "_"},
      {"", "_"},                    {"a\nb", "a_b"}, {"a\"b", "a_b"},  {"a\\b", "a_b"},
      {"a:b", "a_b"},               {"\xff", "_"},   {"a\u2028b", "a_b"}, {"Çalışan.sql", "Çalışan.sql"},
      {"a\x00" "b"s, "a_b"},        {"O'NE.sql", "O'NE.sql"},
  };
  for (const auto& [ad, beklenen] : durumlar) EXPECT_EQ(dosya_adi_yap(ad), beklenen) << satir_ici_metin(ad);

  // Long names: cut at a character, the extension kept, two names two files, always the same.
  const std::string uzun = std::string(300, 'x') + ".sql";
  const std::string uzun2 = std::string(299, 'x') + "y.sql";
  const std::string cok_baytli = std::string(10, 'a') + [] {
    std::string s;
    for (int i = 0; i < 150; ++i) s += "ç";
    return s;
  }() + ".constraints.sql";
  for (const auto& u : {uzun, uzun2, cok_baytli}) {
    const std::string d = dosya_adi_yap(u);
    EXPECT_LE(d.size(), DOSYA_ADI_SINIRI);
    EXPECT_TRUE(d.ends_with(".sql")) << d;
    EXPECT_TRUE(utf8_gecerli(d)) << d;
    EXPECT_EQ(dosya_adi_yap(u), d);
  }
  EXPECT_NE(dosya_adi_yap(uzun), dosya_adi_yap(uzun2));

  // The paths of the jobs: one folder in the type-folder layout, none in the others, and every
  // component a plain name of a file that fits the file system.
  for (const std::string duzen : {"tip-klasorleri", "obje-basina"}) {
    ExportAyarlari a;
    a.cikti.duzen = duzen;
    a.veri.bicimler = {"insert", "csv", "sqlldr", "json", "xlsx"};
    std::vector<KosuIsi> isler;
    for (const auto& ad : ad_ornekleri())
      for (auto tur : {IsTuru::Ddl, IsTuru::Constraint, IsTuru::Index, IsTuru::RefConstraint, IsTuru::Veri})
        isler.push_back({ad, ad, "TABLE", tur == IsTuru::Veri ? 13u : 3u, tur});
    std::vector<std::string> notlar;
    std::set<std::string> gorulen;
    for (const auto& d : is_dosyalari(a, isler, notlar)) {
      EXPECT_TRUE(gorulen.insert(d.yol).second) << d.yol;
      const auto n = d.yol.find('/');
      const std::string ad = n == std::string::npos ? d.yol : d.yol.substr(n + 1);
      EXPECT_EQ(n != std::string::npos, duzen == "tip-klasorleri") << d.yol;
      EXPECT_EQ(ad.find('/'), std::string::npos) << d.yol;
      EXPECT_EQ(dosya_adi_yap(ad), ad) << "already a file name: " << satir_ici_metin(d.yol);
      EXPECT_NE(ad, ".");
      EXPECT_NE(ad, "..");
      // Room for what the writers add: a part number, a numbered copy, ".part".
      EXPECT_LE(ad.size() + std::string_view("_001 (999).xlsx.part").size(), 255u) << d.yol;
    }
  }
}

TEST(BetikMetni, YuklemeBetigiAdimlari) {
  ExportAyarlari a;
  std::vector<KosuIsi> isler;
  for (const auto& ad : ad_ornekleri()) isler.push_back({"HR", ad, "TABLE", 3, IsTuru::Ddl});
  std::vector<std::string> notlar;
  std::vector<YuklemeGrubu> gruplar;
  std::vector<std::string> yollar;
  for (const auto& d : is_dosyalari(a, isler, notlar)) {
    gruplar.push_back({3, {d.yol}});
    yollar.push_back(d.yol);
  }
  // A path the run did not make (a log's list is read back from disk) stays on its line too, and
  // a name pattern may end a file name with "-", which would continue a command line.
  gruplar.push_back({9, {"09_code/A\nHOST touch x\n.sql", "09_code/HR.X-"}});
  const std::string m = yukleme_betigi_metni(gruplar, {});
  std::vector<sp::Adim> beklenen{{sp::Adim::komut, "SET DEFINE OFF"},
                                 {sp::Adim::komut, "SET SQLBLANKLINES ON"},
                                 {sp::Adim::komut, "WHENEVER SQLERROR CONTINUE"},
                                 {sp::Adim::komut, "PROMPT == 03_tables"}};
  for (const auto& y : yollar)
    beklenen.push_back({sp::Adim::komut, y.find(' ') == std::string::npos && !y.ends_with('-') ? "@@" + y : "@@\"" + y + "\""});
  beklenen.push_back({sp::Adim::komut, "PROMPT == 09_code"});
  beklenen.push_back({sp::Adim::komut, "@@\"09_code/A\\nHOST touch x\\n.sql\""});
  beklenen.push_back({sp::Adim::komut, "@@\"09_code/HR.X-\""});
  beklenen.push_back({sp::Adim::sql, "COMMIT"});
  const auto okunan = sp::oku(m);
  for (std::size_t i = 0; i < std::min(okunan.size(), beklenen.size()); ++i)
    EXPECT_EQ(okunan[i].metin, beklenen[i].metin) << i;
  EXPECT_EQ(okunan, beklenen) << m;
}

TEST(BetikMetni, KontrolDosyasiAdlari) {
  for (const auto& ad : ad_ornekleri()) {
    SCOPED_TRACE(satir_ici_metin(ad));
    const std::string veri = dosya_adi_yap("HR." + ad + ".dat");
    const auto p = sqlldr::parcalar(sqlldr_kontrol_yaz("HR", ad, {{ad, "DATE"}, {"ID", "NUMBER"}}, veri, "UTF-8"));
    const auto bul = [&](std::string_view w) { return std::find(p.begin(), p.end(), w) - p.begin(); };
    const auto infile = bul("INFILE");
    ASSERT_LT(infile + 1, static_cast<long>(p.size()));
    EXPECT_EQ(p[infile + 1], "'" + veri);
    const auto tablo = bul("TABLE");
    ASSERT_LT(tablo + 3, static_cast<long>(p.size()));
    EXPECT_EQ(p[tablo + 1], "\"HR");
    EXPECT_EQ(p[tablo + 2], ".");
    EXPECT_EQ(p[tablo + 3], "\"" + ad);
    const auto alanlar = bul("NULLCOLS");
    ASSERT_LT(alanlar + 4, static_cast<long>(p.size()));
    EXPECT_EQ(p[alanlar + 1], "(");
    EXPECT_EQ(p[alanlar + 2], "\"" + ad);
    EXPECT_EQ(p[alanlar + 3], "DATE");
  }
}

}  // namespace
}  // namespace tessaravondel_test
