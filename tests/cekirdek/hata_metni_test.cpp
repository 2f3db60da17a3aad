// A failure text on its way to the page: whatever built it, an input it repeats is quoted short
// and the whole stays bounded; the texts users normally read come out unchanged.
#include <gtest/gtest.h>

#include <string>

#include "cekirdek/hata_metni.hpp"
#include "cekirdek/metin.hpp"
#include "cekirdek/utf8.hpp"

namespace tessaravondel_test {
namespace {

using tessaravondel_lib::ALINTI_BAYT;
using tessaravondel_lib::hata_metnini_kisalt;
using tessaravondel_lib::HATA_METNI_BAYT;

std::string tekrar(std::string_view parca, std::size_t kez) {
  std::string s;
  for (std::size_t i = 0; i < kez; ++i) s += parca;
  return s;
}

TEST(HataMetniKisalt, KisaMetinlerOlduguGibiKalir) {
  const char* metinler[] = {
      "",
      "ORA-00942: table or view does not exist",
      "oracle_rpc: 'sorgula' metodu bu genel köprüden çağrılamaz",
      "ORA-27476: \"HR\".\"JOB_1\" does not exist",
      "the file can't be read, it isn't there: /home/u/a b/c.sql",
      "line 1\n\tline 2",
      "an unclosed \"quote",
  };
  for (const char* m : metinler) EXPECT_EQ(hata_metnini_kisalt(m), m);
}

TEST(HataMetniKisalt, GirdiKisaAlintilanir) {
  // Two-byte letters after one byte: a cut at ALINTI_BAYT falls inside a character.
  const std::string kelime = "a" + tekrar("ş", 1000);
  const std::string bosluklu = "a" + tekrar("şşşş ", 1000);
  const std::string k = tessaravondel_lib::alintila(kelime), b = tessaravondel_lib::alintila(bosluklu);
  const struct {
    std::string girdi, beklenen;
  } durumlar[] = {
      // A word no message writes: a name or path someone sent.
      {"git projesi bulunamadı: " + kelime, "git projesi bulunamadı: " + k},
      // the word runs to the next space: its colon is cut with it
      {kelime + ": No such file or directory", k + " No such file or directory"},
      // A quoted input keeps its spaces up to the cut, and its closing quote and what follows.
      {"Service \"" + bosluklu + "\" is not registered", "Service \"" + b + "\" is not registered"},
      {"ORA-27476: \"HR\".\"" + kelime + "\" does not exist", "ORA-27476: \"HR\".\"" + k + "\" does not exist"},
      // A quote that is never closed: the rest is the input.
      {"invalid type: string \"" + bosluklu, "invalid type: string \"" + b},
  };
  for (const auto& d : durumlar) {
    EXPECT_EQ(hata_metnini_kisalt(d.girdi), d.beklenen) << d.girdi.substr(0, 40);
    EXPECT_TRUE(tessaravondel_lib::utf8_gecerli(hata_metnini_kisalt(d.girdi)));
  }
}

TEST(HataMetniKisalt, ToplamUzunlukSinirli) {
  // Short words, no quotes: nothing but the total bound holds this one.
  const std::string uzun = "x: " + tekrar("ab şç ", 200000);
  const auto r = hata_metnini_kisalt(uzun);
  EXPECT_LE(r.size(), HATA_METNI_BAYT + std::string_view("…").size());
  EXPECT_TRUE(r.ends_with("…"));
  EXPECT_TRUE(uzun.starts_with(r.substr(0, r.size() - std::string_view("…").size())));
  EXPECT_TRUE(tessaravondel_lib::utf8_gecerli(r));
  // Many quoted inputs, each cut, still come to the bound.
  const auto q = hata_metnini_kisalt(tekrar("\"" + tekrar("q", ALINTI_BAYT * 2) + "\" ", 100));
  EXPECT_LE(q.size(), HATA_METNI_BAYT + std::string_view("…").size());
}

// After U+001F a marker and a JSON value is the program's record for the page, read back whole;
// a marker and text is text.
TEST(HataMetniKisalt, IsaretliKayitOkunurKalir) {
  const std::string ad = tekrar("P", ALINTI_BAYT * 3);
  const std::string kayit = "[{\"owner\":\"HR\",\"ad\":\"" + ad + "\",\"tip\":\"PROCEDURE\"}]";
  const std::string metin = "ORA-06550: line 1\x1f" "DERLENEN" + kayit;
  EXPECT_EQ(hata_metnini_kisalt(metin), metin);
  EXPECT_EQ(hata_metnini_kisalt("x\x1f" "DERLEME" + kayit + "\x1f" "MESAJ" + ad),
            "x\x1f" "DERLEME" + kayit + "\x1f" + tessaravondel_lib::alintila("MESAJ" + ad));
  // before the first marker it is the user's text, JSON-looking or not
  EXPECT_LT(hata_metnini_kisalt("DERLENEN" + kayit).size(), kayit.size());
}

}  // namespace
}  // namespace tessaravondel_test
