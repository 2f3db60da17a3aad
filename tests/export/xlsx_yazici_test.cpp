// The ZIP record encoders and the streaming XLSX writer, read back by unzip and openpyxl.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <zlib.h>

#include "cekirdek/json.hpp"

#include "destek/gecici_ev.hpp"
#include "export/xlsx_yazici.hpp"
#include "cekirdek/zip.hpp"
#include "export/xlsx_destek.hpp"

namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::disa_aktar;
using json = tessaravondel_lib::Json;
namespace fs = std::filesystem;
namespace x = tessaravondel_test::xlsx;

std::string hex(std::string_view b) {
  static constexpr char H[] = "0123456789abcdef";
  std::string s;
  for (unsigned char c : b) {
    s += H[c >> 4];
    s += H[c & 15];
  }
  return s;
}

std::uint32_t u32_oku(std::string_view b, std::size_t i) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[i])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[i + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[i + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[i + 3])) << 24;
}

TEST(Zip, Crc32BilinenDegerler) {
  EXPECT_EQ(zip::crc32(""), 0u);
  EXPECT_EQ(zip::crc32("123456789"), 0xCBF43926u);  // the check value of CRC-32/ISO-HDLC
  // A running CRC over pieces equals the CRC of the whole.
  auto d = zip::crc32_ilerlet(zip::CRC_BASLANGIC, "1234");
  d = zip::crc32_ilerlet(d, "56789");
  EXPECT_EQ(zip::crc32_bitir(d), 0xCBF43926u);

  // Against zlib over every length around the eight-byte steps, split at every point.
  std::mt19937 rng(7);
  std::string veri(200, '\0');
  for (auto& c : veri) c = static_cast<char>(rng());
  for (std::size_t n = 0; n <= veri.size(); ++n) {
    const std::string_view v(veri.data(), n);
    const auto beklenen = static_cast<std::uint32_t>(
        ::crc32(0, reinterpret_cast<const Bytef*>(v.data()), static_cast<uInt>(v.size())));
    ASSERT_EQ(zip::crc32(v), beklenen) << n;
    for (std::size_t k = 0; k <= n; k += 3)
      ASSERT_EQ(zip::crc32_bitir(zip::crc32_ilerlet(zip::crc32_ilerlet(zip::CRC_BASLANGIC, v.substr(0, k)), v.substr(k))),
                beklenen)
          << n << " / " << k;
  }
}

TEST(Zip, KayitlarBaytBayt) {
  EXPECT_EQ(hex(zip::zip_yerel_basligi("a", 0x12345678u, 5, 5, 0, 0)),
            "504b0304" "1400" "0000" "0000" "0000" "0000" "78563412" "05000000" "05000000" "0100" "0000" "61");
  EXPECT_EQ(hex(zip::zip_yerel_basligi("b", 0, 0, 0, 0x0008, 8)),
            "504b0304" "1400" "0800" "0800" "0000" "0000" "00000000" "00000000" "00000000" "0100" "0000" "62");
  EXPECT_EQ(hex(zip::zip_merkez_kaydi("ab", 0xA1B2C3D4u, 7, 9, 0x0102, 0x0008, 8)),
            "504b0102" "1400" "1400" "0800" "0800" "0000" "0000" "d4c3b2a1" "07000000" "09000000" "0200" "0000"
            "0000" "0000" "0000" "00000000" "02010000" "6162");
  EXPECT_EQ(hex(zip::zip_veri_tanimlayici(1, 2, 3)), "504b0708" "01000000" "02000000" "03000000");
  EXPECT_EQ(hex(zip::zip_son_kaydi(5, 0x10, 0x20)),
            "504b0506" "0000" "0000" "0500" "0500" "10000000" "20000000" "0000");
  // With a DOS time and date and two sizes, as the report package writes its entries.
  const zip::DosZamani z = zip::dos_zamani(2026, 12, 14, 7, 34, 5);
  EXPECT_EQ(hex(zip::zip_yerel_basligi("c", 1, 3, 9, 0x0800, 8, z)),
            "504b0304" "1400" "0008" "0800" "423c" "8e5d" "01000000" "03000000" "09000000" "0100" "0000" "63");
  EXPECT_EQ(hex(zip::zip_merkez_kaydi("c", 1, 3, 9, 7, 0x0800, 8, z)).substr(24, 8), "423c8e5d");
  // A name is its UTF-8 bytes; its length counts bytes.
  const auto b = zip::zip_yerel_basligi("ç", 0, 0, 0, 0, 0);
  EXPECT_EQ(b.size(), 32u);
  EXPECT_EQ(b[26], 2);
}

TEST(Zip, DortGbKurali) {
  // All ones is the mark of a value kept in a ZIP64 record: the largest plain value is one less.
  EXPECT_EQ(zip::dort_gb_denetle(0xFFFFFFFEull).value(), 0xFFFFFFFEu);
  EXPECT_EQ(zip::dort_gb_denetle(0).value(), 0u);
  for (std::uint64_t v : {0xFFFFFFFFull, 0x100000000ull, 0xFFFFFFFFFFFFull}) {
    auto r = zip::dort_gb_denetle(v);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), zip::DORT_GB_METNI);
  }
}

// The layout from sizes alone: where each record goes, and the refusals at the bounds, also for
// sizes whose sums would wrap 64 bits.
TEST(Zip, YerlesimBoyutlardan) {
  using G = zip::GirdiOlcusu;
  const std::vector<G> iki = {{.ad_boyu = 1, .sikistirilmis = 5, .sikistirilmamis = 5},
                              {.ad_boyu = 2, .sikistirilmis = 7, .sikistirilmamis = 9, .veri_tanimlayici = true}};
  const auto y = zip::yerlesim(iki);
  ASSERT_TRUE(y) << y.error();
  EXPECT_EQ(y->yerel_baslik, (std::vector<std::uint32_t>{0, 36}));
  EXPECT_EQ(y->merkez_yeri, 36u + 30 + 2 + 7 + 16);
  EXPECT_EQ(y->merkez_boyu, 47u + 48);
  EXPECT_EQ(y->toplam, y->merkez_yeri + y->merkez_boyu + 22u);

  // The directory starting on the last byte a field can hold still fits; one byte more does not.
  const std::uint64_t tam = 0xFFFFFFFEull - 30 - 1;
  EXPECT_TRUE(zip::yerlesim(std::vector<G>{{.ad_boyu = 1, .sikistirilmis = tam, .sikistirilmamis = 1}}));
  const std::pair<const char*, std::vector<G>> reddedilenler[] = {
      {"directory past the bound", {{.ad_boyu = 1, .sikistirilmis = tam + 1, .sikistirilmamis = 1}}},
      {"stored size all ones", {{.ad_boyu = 1, .sikistirilmis = 0xFFFFFFFFull}}},
      {"original size past 4 GiB", {{.ad_boyu = 1, .sikistirilmis = 10, .sikistirilmamis = 0x100000000ull}}},
      {"second header past the bound", {{.sikistirilmis = 0xFFFFFFF0ull}, {.sikistirilmis = 0}}},
      {"sizes whose sum wraps 64 bits",
       {{.sikistirilmis = 0xFFFFFFFFFFFFFFF0ull}, {.sikistirilmis = 0x20}}},
  };
  for (const auto& [ne, g] : reddedilenler) {
    const auto r = zip::yerlesim(g);
    ASSERT_FALSE(r) << ne;
    EXPECT_EQ(r.error(), zip::DORT_GB_METNI) << ne;
  }
  const auto uzun = zip::yerlesim(std::vector<G>{{.ad_boyu = 0x10000}});
  ASSERT_FALSE(uzun);
  EXPECT_EQ(uzun.error(), zip::AD_METNI);
  EXPECT_FALSE(zip::yerlesim(std::vector<G>(0xFFFF)));
  EXPECT_TRUE(zip::yerlesim(std::vector<G>(3)));
}

TEST(Xlsx, KolonHarfleri) {
  const std::pair<std::size_t, const char*> durumlar[] = {
      {0, "A"}, {1, "B"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"},
      {18277, "ZZZ"}};
  for (auto [p, h] : durumlar) EXPECT_EQ(kolon_harfleri(p), h) << p;
}

TEST(Xlsx, SayiDenetimi) {
  for (const char* e : {"0", "-0", "10.25", "1E+3", "1e-7", "-12.5e3", "123456789012345678901234567890"})
    EXPECT_TRUE(sayi_mi(e)) << e;
  for (const char* h : {"007", "+1", "-", "1.", "1e", " 1", "1 ", "", ".5", "-.5", "1e+", "0x10", "1.2.3", "Infinity",
                        "NaN", "--1", "01.5"})
    EXPECT_FALSE(sayi_mi(h)) << h;
}

TEST(Xlsx, XmlKacis) {
  const std::pair<std::string, std::string> durumlar[] = {
      {"x<y", "x&lt;y"},
      {"a&b>c", "a&amp;b&gt;c"},
      {"\"q\"", "&quot;q&quot;"},
      {"it's", "it's"},
      {"tab\tlf\ncr\r", "tab\tlf\ncr\r"},
      {std::string("a\x01" "b\x1f", 4), "a_x0001_b_x001F_"},
      {std::string("nul\0", 4), "nul_x0000_"},
      {"_x0041_", "_x005F_x0041_"},
      {"a_b_xc", "a_b_x005F_xc"},
      {"\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBD", "_xFFFE__xFFFF_\xEF\xBF\xBD"},
      {"ğüşİ", "ğüşİ"},
  };
  for (const auto& [g, c] : durumlar) EXPECT_EQ(xml_kacis(g), c) << g;
}

TEST(Xlsx, KodNoktasindaKesme) {
  EXPECT_EQ(kod_noktasi_kes("abc", 2), "ab");
  EXPECT_EQ(kod_noktasi_kes("abc", 5), "abc");
  EXPECT_EQ(kod_noktasi_kes("çğü", 2), "çğ");
  EXPECT_EQ(kod_noktasi_kes("a😀b", 2), "a😀");
}

class XlsxDosya : public ::testing::Test {
 protected:
  fs::path yol(const std::string& ad) { return ev_.kok() / ad; }

  // One workbook with the given columns, types and batches, finished; its worksheet text.
  std::string yaz(const std::vector<std::string>& kolonlar, const std::vector<std::string>& tipler,
                  const std::vector<json>& satirlar, const std::string& ad = "k.xlsx") {
    auto y = xlsx_yazici_ac(yol(ad), kolonlar);
    EXPECT_TRUE(y) << (y ? "" : y.error());
    if (!y) return {};
    xlsx_kolon_tipleri_ayarla(**y, tipler);
    auto n = xlsx_satir_yaz(**y, satirlar);
    EXPECT_TRUE(n);
    auto s = xlsx_yazici_bitir(std::move(*y));
    EXPECT_TRUE(s) << (s ? "" : s.error());
    return x::sayfa_xml(yol(ad));
  }

  tessaravondel_test::GeciciEv ev_;
};

TEST_F(XlsxDosya, SabitParcalarVeYerleri) {
  // Every record carries the time the writer was given.
  const zip::DosZamani z = zip::dos_zamani(2026, 12, 14, 7, 34, 5);
  auto y = xlsx_yazici_ac(yol("bos.xlsx"), {}, z);
  ASSERT_TRUE(y);
  auto s = xlsx_yazici_bitir(std::move(*y));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->satir_sayisi, 0u);
  const std::string b = x::dosya_oku(yol("bos.xlsx"));

  const std::size_t boylar[] = {557, 295, 283, 296};
  std::size_t yer = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    ASSERT_EQ(SABIT_PARCALAR[i].icerik.size(), boylar[i]) << SABIT_PARCALAR[i].ad;
    const std::string baslik = zip::zip_yerel_basligi(SABIT_PARCALAR[i].ad, zip::crc32(SABIT_PARCALAR[i].icerik),
                                                      static_cast<std::uint32_t>(boylar[i]),
                                                      static_cast<std::uint32_t>(boylar[i]), 0, 0, z);
    EXPECT_EQ(b.substr(yer, baslik.size()), baslik) << SABIT_PARCALAR[i].ad;
    yer += baslik.size();
    EXPECT_EQ(b.substr(yer, boylar[i]), SABIT_PARCALAR[i].icerik);
    yer += boylar[i];
  }
  EXPECT_EQ(yer, 1622u);
  EXPECT_EQ(b.substr(1622, 54), zip::zip_yerel_basligi(SAYFA_ADI, 0, 0, 0, 0x0008, 8, z));
  // Data from 1676 up to the descriptor; the descriptor's sizes are those of the central entry.
  const std::size_t son = b.size() - zip::SON_KAYIT_BOYU;
  ASSERT_EQ(u32_oku(b, son), 0x06054b50u);
  EXPECT_EQ(u32_oku(b, son + 8) & 0xFFFF, 5u);
  const std::uint32_t merkez_yeri = u32_oku(b, son + 16);
  const std::size_t tanimlayici = merkez_yeri - zip::VERI_TANIMLAYICI_BOYU;
  ASSERT_EQ(u32_oku(b, tanimlayici), 0x08074b50u);
  EXPECT_EQ(u32_oku(b, tanimlayici + 8), tanimlayici - 1676);
  EXPECT_EQ(u32_oku(b, son + 12), b.size() - zip::SON_KAYIT_BOYU - merkez_yeri);
  for (std::size_t i = 0, m = merkez_yeri; i < 5; ++i) {
    ASSERT_EQ(u32_oku(b, m), 0x02014b50u);
    EXPECT_EQ(u32_oku(b, m + 12), (std::uint32_t{z.tarih} << 16) | z.saat) << "central record " << i;
    m += zip::MERKEZ_KAYDI_BOYU + (u32_oku(b, m + 28) & 0xFFFF);
  }

  auto t = x::unzip_dene(yol("bos.xlsx"));
  EXPECT_EQ(t.durum, 0) << t.metin;
  EXPECT_EQ(x::sayfa_xml(yol("bos.xlsx")),
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"></row></sheetData></worksheet>)");
}

// Written without a time of its own, a workbook is dated now: a date a reader takes for real
// (month and day from 1), never the zero that reads as "1980-00-00".
TEST_F(XlsxDosya, TarihiYazildigiAn) {
  auto y = xlsx_yazici_ac(yol("simdi.xlsx"), {"A"});
  ASSERT_TRUE(y);
  ASSERT_TRUE(xlsx_yazici_bitir(std::move(*y)));
  const std::string py =
      "python3 -c \"import sys,zipfile,datetime; l=zipfile.ZipFile(sys.argv[1]).infolist(); assert len(l) == 5; "
      "n=datetime.datetime.now(); assert all(abs((datetime.datetime(*i.date_time)-n).total_seconds()) < 86400 for i in l), "
      "[i.date_time for i in l]\" " + yol("simdi.xlsx").string();
  EXPECT_EQ(std::system(py.c_str()), 0) << py;
}

TEST_F(XlsxDosya, HucreBicimleri) {
  struct Durum {
    const char* tip;  // nullptr: the column has no type entry
    json deger;
    std::string hucre;  // the cell A2 as written; "" for none
  };
  const std::string M = R"(<c r="A2" t="inlineStr"><is><t xml:space="preserve">)";
  const std::string MS = "</t></is></c>";
  auto sayi = [](const std::string& v) { return R"(<c r="A2"><v>)" + v + "</v></c>"; };
  const std::string uzun(40000, 'z');
  const Durum durumlar[] = {
      {nullptr, 1, sayi("1")},
      {nullptr, "x<y", M + "x&lt;y" + MS},
      {nullptr, ".5", M + ".5" + MS},
      {"NUMBER", ".5", sayi("0.5")},
      {"NUMBER", "-.5", sayi("-0.5")},
      {"NUMBER", "-.x", M + "-0.x" + MS},
      {" number ", "7", sayi("7")},
      {"binary_double", "1E+3", sayi("1E+3")},
      {"VARCHAR2", "42", M + "42" + MS},
      {"   ", "42", M + "42" + MS},
      {"", "42", sayi("42")},
      {nullptr, "007", M + "007" + MS},
      {nullptr, "+1", M + "+1" + MS},
      {nullptr, "-", M + "-" + MS},
      {nullptr, "1.", M + "1." + MS},
      {nullptr, "1e", M + "1e" + MS},
      {nullptr, " 1", M + " 1" + MS},
      {nullptr, "", M + MS},
      {nullptr, "0", sayi("0")},
      {nullptr, "-0", sayi("-0")},
      {nullptr, "10.25", sayi("10.25")},
      {"NUMBER", "Infinity", M + "Infinity" + MS},
      {nullptr, true, M + "true" + MS},
      {nullptr, false, M + "false" + MS},
      {nullptr, json::array({1, 2}), M + "[1,2]" + MS},
      {nullptr, json{{"__ikili", true}, {"boyut", 10}}, M + "[BLOB, 10 bayt]" + MS},
      {"NUMBER", json{{"__ikili", true}, {"boyut", 10}}, M + "[BLOB, 10 bayt]" + MS},
      {nullptr, json{{"__ikili", true}}, M + "[BLOB, 0 bayt]" + MS},
      {nullptr, json{{"__ikili", true}, {"boyut", -3}}, M + "[BLOB, 0 bayt]" + MS},
      {nullptr, json{{"__ikili", true}, {"boyut", 2.5}}, M + "[BLOB, 0 bayt]" + MS},
      {nullptr, json{{"__ikili", false}, {"boyut", 1}}, M + "{&quot;__ikili&quot;:false,&quot;boyut&quot;:1}" + MS},
      {nullptr, json{{"blob", true}, {"boyut", 7}, {"base64", "QQ=="}},
       M + "{&quot;base64&quot;:&quot;QQ==&quot;,&quot;blob&quot;:true,&quot;boyut&quot;:7}" + MS},
      {nullptr, uzun, M + std::string(32767, 'z') + MS},
      {nullptr, "a'b\"c", M + "a'b&quot;c" + MS},
      {nullptr, "ctl\x02", M + "ctl_x0002_" + MS},
      {nullptr, nullptr, ""},
  };
  const std::string bas = R"(<row r="2">)";
  int i = 0;
  for (const auto& d : durumlar) {
    std::vector<std::string> tipler;
    if (d.tip) tipler.push_back(d.tip);
    const std::string xml = yaz({"ID"}, tipler, {json{{"ID", d.deger}}}, "h" + std::to_string(i++) + ".xlsx");
    const auto a = xml.find(bas);
    ASSERT_NE(a, std::string::npos) << d.deger.dump();
    const auto b = xml.find("</row>", a);
    EXPECT_EQ(xml.substr(a + bas.size(), b - a - bas.size()), d.hucre) << (d.tip ? d.tip : "-") << " " << d.deger.dump().substr(0, 40);
  }
}

TEST_F(XlsxDosya, BosluklarVeNesneOlmayanSatirlar) {
  const std::string xml = yaz({"ID", "AD"}, {},
                              {json{{"AD", "a"}}, json{{"ID", nullptr}, {"AD", "b"}}, json::array({1, 2}), json("x"),
                               json{{"ID", 5}, {"BASKA", 6}}});
  EXPECT_NE(xml.find(R"(<row r="1"><c r="A1" t="inlineStr"><is><t xml:space="preserve">ID</t></is></c><c r="B1" t="inlineStr"><is><t xml:space="preserve">AD</t></is></c></row>)"),
            std::string::npos);
  EXPECT_NE(xml.find(R"(<row r="2"><c r="B2" t="inlineStr"><is><t xml:space="preserve">a</t></is></c></row>)"), std::string::npos);
  EXPECT_NE(xml.find(R"(<row r="3"><c r="B3" t="inlineStr">)"), std::string::npos);
  EXPECT_NE(xml.find(R"(<row r="4"></row><row r="5"></row><row r="6"><c r="A6"><v>5</v></c></row>)"), std::string::npos);
}

TEST_F(XlsxDosya, SatirSayisiPartilerBoyuncaToplanir) {
  auto y = xlsx_yazici_ac(yol("p.xlsx"), {"N"});
  ASSERT_TRUE(y);
  std::vector<json> parti;
  for (int i = 0; i < 5000; ++i) parti.push_back(json{{"N", i}});
  EXPECT_EQ(xlsx_satir_yaz(**y, parti).value(), 5000u);
  EXPECT_EQ(xlsx_satir_yaz(**y, parti).value(), 10000u);
  EXPECT_EQ(xlsx_satir_yaz(**y, {}).value(), 10000u);
  auto s = xlsx_yazici_bitir(std::move(*y));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->satir_sayisi, 10000u);
  EXPECT_EQ(s->yol, yol("p.xlsx").string());
  const auto o = x::openpyxl_oku(yol("p.xlsx"));
  ASSERT_TRUE(o.is_object()) << o.dump();
  ASSERT_EQ(o["satirlar"].size(), 10001u);
  EXPECT_EQ(o["satirlar"][10000]["A10001"], json::array({"n", 4999}));
}

TEST(Xlsx, BaslikHucreleri) {
  std::vector<std::string> basliklar;
  for (int i = 0; i < 28; ++i) basliklar.push_back(i == 1 ? "a<b&c" : "T" + std::to_string(i));
  std::string c = "x";
  xlsx_baslik_hucreleri(c, basliklar, 0);
  EXPECT_EQ(c.rfind(R"(x<c r="A1" t="inlineStr"><is><t xml:space="preserve">T0</t></is></c>)", 0), 0u);
  EXPECT_NE(c.find(R"(<c r="B1" t="inlineStr"><is><t xml:space="preserve">a&lt;b&amp;c</t></is></c>)"), std::string::npos);
  EXPECT_NE(c.find(R"(<c r="Z1" )"), std::string::npos);
  EXPECT_TRUE(c.ends_with(R"(<c r="AB1" t="inlineStr"><is><t xml:space="preserve">T27</t></is></c>)")) << c.substr(c.size() - 80);
  std::string d;
  xlsx_baslik_hucreleri(d, {"X"}, 26);
  EXPECT_EQ(d, R"(<c r="AA1" t="inlineStr"><is><t xml:space="preserve">X</t></is></c>)");
}

// A sheet holds 1,048,576 rows with its header: a batch that would go past them is refused, not
// written into a workbook that spreadsheet programs read only in part.
TEST_F(XlsxDosya, SatirSiniri) {
  auto y = xlsx_yazici_ac(yol("sinir.xlsx"), {"N"});
  ASSERT_TRUE(y);
  const std::vector<json> parti(EN_COK_SATIR - 2, json::object());
  EXPECT_EQ(xlsx_satir_yaz(**y, parti).value(), EN_COK_SATIR - 2);
  const std::vector<json> iki(2, json::object());
  auto fazla = xlsx_satir_yaz(**y, iki);
  ASSERT_FALSE(fazla);
  EXPECT_EQ(fazla.error(), SATIR_SINIRI_METNI);
  const std::vector<json> son{json{{"N", 7}}};
  EXPECT_EQ(xlsx_satir_yaz(**y, son).value(), EN_COK_SATIR - 1) << "the last row a sheet holds";
  auto bir_daha = xlsx_satir_yaz(**y, son);
  ASSERT_FALSE(bir_daha);
  EXPECT_EQ(bir_daha.error(), SATIR_SINIRI_METNI);
  EXPECT_TRUE(xlsx_satir_yaz(**y, {})) << "an empty batch adds no row";
  auto s = xlsx_yazici_bitir(std::move(*y));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->satir_sayisi, EN_COK_SATIR - 1);
  EXPECT_NE(x::sayfa_xml(yol("sinir.xlsx")).find(R"(<row r="1048576"><c r="A1048576"><v>7</v></c></row></sheetData>)"),
            std::string::npos);
}

TEST_F(XlsxDosya, BirakmakDosyayiSiler) {
  auto y = xlsx_yazici_ac(yol("b.xlsx"), {"A"});
  ASSERT_TRUE(y);
  const std::vector<json> satir = {json{{"A", 1}}};
  ASSERT_TRUE(xlsx_satir_yaz(**y, satir));
  EXPECT_TRUE(fs::exists(yol("b.xlsx")));
  xlsx_yazici_birak(std::move(*y));
  EXPECT_FALSE(fs::exists(yol("b.xlsx")));
}

TEST_F(XlsxDosya, AcilamayanDosya) {
  auto y = xlsx_yazici_ac(yol("yok/k.xlsx"), {"A"});
  ASSERT_FALSE(y);
  EXPECT_EQ(y.error(), "No such file or directory");
}

// A batch whose bytes cannot be written (the file size limit of the process stands in for a
// full disk): the error comes back and the caller still holds the writer.
TEST_F(XlsxDosya, YazilamayanParti) {
  struct rlimit eski{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &eski), 0);
  auto* eski_isleyici = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit yeni = eski;
  yeni.rlim_cur = 64 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &yeni), 0);
  auto y = xlsx_yazici_ac(yol("f.xlsx"), {"A"});
  ASSERT_TRUE(y);
  std::mt19937 r(7);
  std::vector<json> parti;
  for (int i = 0; i < 200; ++i) {
    std::string s;
    for (int k = 0; k < 1000; ++k) s += static_cast<char>('a' + r() % 26);
    parti.push_back(json{{"A", s}});
  }
  auto n = xlsx_satir_yaz(**y, parti);
  ::setrlimit(RLIMIT_FSIZE, &eski);
  ::signal(SIGXFSZ, eski_isleyici);
  ASSERT_FALSE(n);
  EXPECT_EQ(n.error(), "File too large");
  xlsx_yazici_birak(std::move(*y));
  EXPECT_FALSE(fs::exists(yol("f.xlsx")));
}

TEST_F(XlsxDosya, BagimsizOkuyucularAyniHucreleriGorur) {
  std::string sinir(32767 - 1, 'q');
  sinir += "😀😀";  // the cut falls after the first emoji, not inside it
  const std::vector<json> satirlar = {
      json{{"ID", 1}, {"AD", "x<y & \"z\""}, {"TUTAR", ".25"}, {"NOT", "çğıöşü İ"}},
      json{{"ID", "-0.5e2"}, {"AD", "ctl\x01x"}, {"TUTAR", "007"}, {"NOT", "_x0041_"}},
      json{{"AD", sinir}, {"NOT", json{{"__ikili", true}, {"boyut", 5000}}}},
  };
  yaz({"ID", "AD", "TUTAR", "NOT"}, {"NUMBER", "VARCHAR2", "NUMBER", ""}, satirlar, "o.xlsx");
  auto t = x::unzip_dene(yol("o.xlsx"));
  EXPECT_EQ(t.durum, 0) << t.metin;
  EXPECT_NE(t.metin.find("No errors detected"), std::string::npos) << t.metin;
  const auto o = x::openpyxl_oku(yol("o.xlsx"));
  ASSERT_TRUE(o.is_object()) << o.dump();
  EXPECT_EQ(o["ad"], "Sheet1");
  const auto& s = o["satirlar"];
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0], (json{{"A1", {"s", "ID"}}, {"B1", {"s", "AD"}}, {"C1", {"s", "TUTAR"}}, {"D1", {"s", "NOT"}}}));
  EXPECT_EQ(s[1], (json{{"A2", {"n", 1}}, {"B2", {"s", "x<y & \"z\""}}, {"C2", {"n", 0.25}}, {"D2", {"s", "çğıöşü İ"}}}));
  EXPECT_EQ(s[2]["A3"], json::array({"n", -50.0}));
  EXPECT_EQ(s[2]["C3"], json::array({"s", "007"}));
  // openpyxl hands the _xHHHH_ escapes back as written (spreadsheet programs decode them); raw,
  // the control character would have made the sheet unreadable to it.
  EXPECT_EQ(s[2]["B3"], json::array({"s", "ctl_x0001_x"}));
  EXPECT_EQ(s[2]["D3"], json::array({"s", "_x005F_x0041_"}));
  EXPECT_EQ(s[3]["B4"], json::array({"s", sinir.substr(0, sinir.size() - 4)}));
  EXPECT_EQ(s[3]["D4"], json::array({"s", "[BLOB, 5000 bayt]"}));
}

}  // namespace
