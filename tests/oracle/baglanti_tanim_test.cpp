/*
 * Checks the two readers and two writers of BaglantiTanim against exact texts.
 * baglanti_tanimlari_oku reads a list from file text and reports line and column on failure, while
 * komut_arg_baglanti_tanim takes one definition out of an already parsed command payload and
 * reports the argument and command names instead. The readers share defaults and type messages but
 * differ on repeated names and on the order in which members are examined. The compact and
 * indented writers must both give text that reads back to an equal list.
 */
#include "oracle/baglanti_tanim.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessaravondel_lib;

namespace {

// The six members a definition cannot do without, as 73 characters without braces so that tests
// can append more. The column numbers expected below depend on that length.
const std::string ALTI = R"("ad":"a","host":"h","port":1521,"servis":"s","kullanici":"u","tip":"prod")";

// Success becomes a text that matches no expected message, so a wrongly accepted input fails the
// comparison and shows its cause.
std::string oku_hatasi(std::string_view metin) {
  auto s = baglanti_tanimlari_oku(metin);
  return s ? "(read)" : s.error();
}

// Runs the argument reader and turns either outcome into one string: a definition is written back
// as a list of one, an error is passed on as it is.
std::string arg(std::string_view yuk_metni) {
  const ipc::Yuk yuk = json_deger_oku(yuk_metni).value();
  auto s = komut_arg_baglanti_tanim("baglanti_kaydet", "tanim", yuk);
  return s ? baglanti_tanimlari_yaz(std::vector<BaglantiTanim>{*s}) : s.error();
}

TEST(BaglantiTanim, AltiUyeyleOkunurOnuylaYazilir) {
  auto liste = baglanti_tanimlari_oku("[{" + ALTI + "}]");
  ASSERT_TRUE(liste) << liste.error();
  ASSERT_EQ(liste->size(), 1u);
  const auto& t = (*liste)[0];
  // A missing rol or baglanti_turu takes its default, while a missing tns_yol or grup is none. The
  // default covers absence only: an explicit null for the first two is an error in both readers.
  EXPECT_EQ(t.rol, "normal");
  EXPECT_EQ(t.baglanti_turu, "servis");
  EXPECT_EQ(t.tns_yol, std::nullopt);
  EXPECT_EQ(t.grup, std::nullopt);
  const std::string sikisik = baglanti_tanimlari_yaz(*liste);
  // The writer puts out all ten members, defaults and nulls included, in declaration order.
  EXPECT_EQ(sikisik, "[{" + ALTI + R"(,"rol":"normal","baglanti_turu":"servis","tns_yol":null,"grup":null}])");
  EXPECT_GE(sikisik.capacity(), 128u);
  EXPECT_EQ(baglanti_tanimlari_yaz({}), "[]");
  EXPECT_EQ(baglanti_tanimlari_guzel_yaz({}), "[]");
  EXPECT_EQ(baglanti_tanimlari_oku("[]").value(), std::vector<BaglantiTanim>{});
  EXPECT_EQ(baglanti_tanimlari_oku(" [ ] \n").value(), std::vector<BaglantiTanim>{});
}

TEST(BaglantiTanim, DosyaBicimi) {
  // The values are given by position, so they follow the member order of BaglantiTanim. Between
  // them the two entries cover an empty tns_yol against none, a grup with quotes and non-ASCII
  // letters, port 0, and an upper-case tip that must not be normalised.
  const std::vector<BaglantiTanim> liste = {
      {"prod db", "10.0.0.1", 1521, "ORCL", "scott", "PROD", "sysdba", "sid", "", std::nullopt},
      {"b", "", 0, "(DESCRIPTION=...)", "", "test", "normal", "ozel", std::nullopt, "Müşteri \"A\""},
  };
  const std::string dosya = baglanti_tanimlari_guzel_yaz(liste);
  // The layout is fixed to the byte: two spaces per level, one space after each colon, non-ASCII
  // text unescaped and no line break after the last bracket.
  EXPECT_EQ(dosya,
            "[\n"
            "  {\n"
            "    \"ad\": \"prod db\",\n"
            "    \"host\": \"10.0.0.1\",\n"
            "    \"port\": 1521,\n"
            "    \"servis\": \"ORCL\",\n"
            "    \"kullanici\": \"scott\",\n"
            "    \"tip\": \"PROD\",\n"
            "    \"rol\": \"sysdba\",\n"
            "    \"baglanti_turu\": \"sid\",\n"
            "    \"tns_yol\": \"\",\n"
            "    \"grup\": null\n"
            "  },\n"
            "  {\n"
            "    \"ad\": \"b\",\n"
            "    \"host\": \"\",\n"
            "    \"port\": 0,\n"
            "    \"servis\": \"(DESCRIPTION=...)\",\n"
            "    \"kullanici\": \"\",\n"
            "    \"tip\": \"test\",\n"
            "    \"rol\": \"normal\",\n"
            "    \"baglanti_turu\": \"ozel\",\n"
            "    \"tns_yol\": null,\n"
            "    \"grup\": \"Müşteri \\\"A\\\"\"\n"
            "  }\n"
            "]");
  // Both forms read back to an equal list: an empty text stays a text, a none stays none, and
  // values outside the known lists are kept as they came.
  EXPECT_EQ(baglanti_tanimlari_oku(dosya).value(), liste);
  EXPECT_EQ(baglanti_tanimlari_oku(baglanti_tanimlari_yaz(liste)).value(), liste);
}

TEST(BaglantiTanim, DosyaOkuyucusununHatalari) {
  struct Durum {
    std::string metin, hata;
  };
  // Columns count from 1 and mostly name the last character read. With the six members, "[{" and
  // 73 characters reach column 75; the closing brace is 76, the comma 77, and the bracket that
  // makes it a trailing comma 78. Adding ,"rol":null takes 11 more characters, hence 86. A missing
  // member is noticed only at the closing brace, which is column 48 in the two-line case. An entry
  // may also be an array, where an eleventh element is reported at its start, column 42.
  const std::vector<Durum> durumlar = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {" \n ", "EOF while parsing a value at line 2 column 1"},
      {"[", "EOF while parsing a list at line 1 column 1"},
      {"{}", "invalid type: map, expected a sequence at line 1 column 1"},
      {"x", "expected value at line 1 column 1"},
      {"[{" + ALTI + "},]", "trailing comma at line 1 column 78"},
      {"[{" + ALTI + "}] x", "trailing characters at line 1 column 79"},
      // The first missing member in declaration order, and the whole list fails.
      {"[{" + ALTI + "},\n{\"ad\":\"b\",\"port\":1,\"servis\":\"s\",\"kullanici\":\"u\"}]",
       "missing field `host` at line 2 column 48"},
      {R"([{"ad":"a","ad":"a"}])", "duplicate field `ad` at line 1 column 16"},
      {"[{" + ALTI + R"(,"rol":null}])", "invalid type: null, expected a string at line 1 column 86"},
      {"[{" + ALTI + R"(,"baglanti_turu":null}])", "invalid type: null, expected a string at line 1 column 96"},
      {R"([{"ad":"a","host":"h","port":65536}])", "invalid value: integer `65536`, expected u16 at line 1 column 34"},
      {R"([{"ad":"a","host":"h","port":-1}])", "invalid value: integer `-1`, expected u16 at line 1 column 31"},
      {R"([{"ad":"a","host":"h","port":1521.0}])",
       "invalid type: floating point `1521.0`, expected u16 at line 1 column 35"},
      {R"([{"ad":"a","host":"h","port":"1521"}])", "invalid type: string \"1521\", expected u16 at line 1 column 35"},
      {R"([{"ad":"a","host":1}])", "invalid type: integer `1`, expected a string at line 1 column 19"},
      // In the file the first faulty member in text order is reported.
      {R"([{"port":"x","host":1}])", "invalid type: string \"x\", expected u16 at line 1 column 12"},
      {R"([["a","h",1,"s","u"]])", "invalid length 5, expected struct BaglantiTanim with 10 elements at line 1 column 20"},
      {R"([["a","h",1,"s","u","t","r","b",null,"g","x"]])", "trailing characters at line 1 column 42"},
      {R"(["a"])", "invalid type: string \"a\", expected struct BaglantiTanim at line 1 column 4"},
      {R"([null])", "invalid type: null, expected struct BaglantiTanim at line 1 column 5"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(oku_hatasi(d.metin), d.hata) << d.metin;
}

TEST(BaglantiTanim, DosyadaBilinmeyenUyelerAtlanir) {
  // Names are matched by exact case, so "Ad" is unknown and its number is no type error. Nested
  // values are skipped whole, and a password written into the file does not survive the next
  // write.
  auto liste = baglanti_tanimlari_oku("[{\"sifre\":\"gizli\",\"Ad\":1," + ALTI +
                                      R"(,"tns_yol":"","grup":null,"x":{"y":[1,{"z":null}]}}])");
  ASSERT_TRUE(liste) << liste.error();
  const auto yazi = baglanti_tanimlari_yaz(*liste);
  EXPECT_EQ(yazi.find("sifre"), std::string::npos);
  EXPECT_EQ(yazi.find("\"x\""), std::string::npos);
  EXPECT_EQ((*liste)[0].tns_yol, "");
  EXPECT_EQ((*liste)[0].ad, "a");
  // Still well-formed JSON is required of a skipped member.
  EXPECT_EQ(oku_hatasi(R"([{"x":[1 2]}])"), "expected `,` or `]` at line 1 column 10");
}

TEST(BaglantiTanim, ArgumanOkuyucusu) {
  // The defaults are filled in here as well, so the array and the object spelling of the same six
  // values must both end in this text.
  const std::string yazilmis_alti =
      R"([{"ad":"a","host":"h","port":1,"servis":"s","kullanici":"u","tip":"t","rol":"normal",)"
      R"("baglanti_turu":"servis","tns_yol":null,"grup":null}])";
  struct Durum {
    std::string yuk, beklenen;
  };
  const std::string on = "invalid args `tanim` for command `baglanti_kaydet`: ";
  // The payload is parsed before this reader sees it, so its messages carry no position. An array
  // needs at least the six required values and takes at most ten: six pass, five and eleven fail.
  // Examination goes by name, but a missing member is still reported in declaration order: with
  // port, servis and kullanici all absent, port is named although kullanici sorts first.
  const std::vector<Durum> durumlar = {
      {R"({"tanim":["a","h",1,"s","u","t"]})", yazilmis_alti},
      {R"({"tanim":{"ad":"a","host":"h","port":1,"servis":"s","kullanici":"u","tip":"t","sifre":"p"}})",
       yazilmis_alti},
      {R"({"tanim":["a","h",1,"s","u","t","r","b",null,"g","x"]})", on + "invalid length 11, expected fewer elements in array"},
      {R"({"tanim":["a","h",1,"s","u"]})", on + "invalid length 5, expected struct BaglantiTanim with 10 elements"},
      {R"({"tanim":[]})", on + "invalid length 0, expected struct BaglantiTanim with 10 elements"},
      {R"({"tanim":null})", on + "invalid type: null, expected struct BaglantiTanim"},
      {R"({"tanim":"a"})", on + "invalid type: string \"a\", expected struct BaglantiTanim"},
      {R"({})", on + "command baglanti_kaydet missing required key tanim"},
      // Members are examined in name order: host before port, whatever the order written.
      {R"({"tanim":{"port":"x","host":5}})", on + "invalid type: integer `5`, expected a string"},
      {R"({"tanim":{"host":"h","tip":"t","ad":"a"}})", on + "missing field `port`"},
      // A name given twice in the call's text counts once, with its later value.
      {R"({"tanim":{"ad":"x","ad":"a","host":"h","port":1,"servis":"s","kullanici":"u","tip":"t"}})",
       yazilmis_alti},
      {R"({"tanim":{"ad":"a","host":"h","port":1,"servis":"s","kullanici":"u","tip":"t","grup":5}})",
       on + "invalid type: integer `5`, expected a string"},
      {R"({"tanim":{"ad":"a","host":"h","port":1,"servis":"s","kullanici":"u","tip":"t","rol":null}})",
       on + "invalid type: null, expected a string"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(arg(d.yuk), d.beklenen) << d.yuk;
}

}  // namespace
