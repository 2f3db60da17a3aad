// Files: the pending files, the encodings found from a file's bytes and written back, base64,
// the dialogs of the file commands and where a save may go without asking.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "cekirdek/dosya_yaz.hpp"
#include "cekirdek/mesajlar.hpp"
#include "cekirdek/taban64.hpp"
#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "uygulama/calistir.hpp"
#include "kabuk/dosya.hpp"
#include "kabuk/yapilandirma.hpp"

namespace tessaravondel_test {
namespace {

namespace fs = std::filesystem;
using dosya::MetinKodlamasi;
using json = tessaravondel_lib::Json;

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// so the tests check existence separately where it matters.
std::string oku(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}
// Replaces whatever the file held and creates its folders first. The stream is a temporary, so it
// is closed when the statement ends and the next line can read the full content.
void yaz(const fs::path& p, std::string_view s) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << s;
}
// Byte strings are compared in this form so that a failure prints readably: "\xDE" becomes "DE ".
// Going through unsigned char keeps bytes of 0x80 and above from turning negative.
std::string hex(std::string_view s) {
  std::string h;
  for (unsigned char c : s) h += fmt::format("{:02X} ", c);
  return h;
}
// Byte strings with NULs in them.
template <std::size_t N>
std::string b(const char (&s)[N]) {
  // N counts the literal's closing NUL, so N - 1 drops only that one. For "a\0" N is 3 and the
  // result has two bytes; building the string from a plain pointer would stop after the "a".
  return std::string(s, N - 1);
}

// The fixture for the tests that need an application. A test queues an answer with
// diyalog_yaniti_ekle, runs a file command, then inspects the recorded dialog and the bytes on
// disk. With no answer queued, the dialog counts as closed without a choice and the command
// returns null. The destructor puts the language flag back, because error texts and filter names
// depend on it.
class Dosya : public ::testing::Test {
 protected:
  ~Dosya() override { DIL_TURKCE.store(eski_dil_); }
  BasliksizPlatform& p() { return app_.platform(); }
  const cerceve::Uygulama& app() { return app_.uygulama(); }
  fs::path d(std::string_view ad) { return ev_.kok() / "belgeler" / ad; }
  // The result is an object with the path and name after a write, null when the dialog was closed,
  // or an error.
  Sonuc<json> kaydet(std::string_view icerik, std::optional<std::string> yol, std::optional<std::string> onerilen = {}) {
    return dosya::dosya_kaydet(app(), icerik, yol, onerilen);
  }

  const bool eski_dil_ = DIL_TURKCE.load();
  GeciciEv ev_;
  BasliksizUygulama app_{uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({}))};
};

// --- encodings ---------------------------------------------------------------------------------

TEST(DosyaKodlama, BaytlardanCozme) {
  struct Durum {
    std::string bayt, metin;
    MetinKodlamasi kodlama;
  };
  // A mark decides first, then valid UTF-8, and Windows-1254 takes the rest. In the long row F1 80
  // 80, E1 80 and C2 are three cut-off sequences, hence three U+FFFD before the "b". ED A0 80
  // gives three as well, because A0 may not follow ED. The units D83D DE00 join as 0x10000 + (0x3D
  // << 10) + 0x200 = U+1F600. Literals are split after an escape where the next letter is a hex
  // digit, since "\xBFa" would be read as one escape.
  const Durum durumlar[] = {
      {"", "", MetinKodlamasi::Utf8},
      {"select 1", "select 1", MetinKodlamasi::Utf8},
      {"şçğ", "şçğ", MetinKodlamasi::Utf8},
      {"\xEF\xBB\xBF", "", MetinKodlamasi::Utf8Bom},
      {"\xFF\xFE", "", MetinKodlamasi::Utf16Le},
      {"\xFE\xFF", "", MetinKodlamasi::Utf16Be},
      // After a UTF-8 mark, bad bytes become U+FFFD, one per maximal ill-formed part.
      {"\xEF\xBB\xBF" "a\xFF" "b", "a\uFFFDb", MetinKodlamasi::Utf8Bom},
      {"\xEF\xBB\xBF" "a\xF1\x80\x80\xE1\x80\xC2" "b\x80" "c\x80\xBF" "d",
       "a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd", MetinKodlamasi::Utf8Bom},
      {"\xEF\xBB\xBF\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD", MetinKodlamasi::Utf8Bom},
      // UTF-16: a last odd byte is dropped; a surrogate without its partner becomes U+FFFD.
      {b("\xFF\xFE" "A\0B\0C"), "AB", MetinKodlamasi::Utf16Le},
      {b("\xFE\xFF\0A\0B"), "AB", MetinKodlamasi::Utf16Be},
      {b("\xFF\xFE\x3D\xD8" "A\0"), "\uFFFDA", MetinKodlamasi::Utf16Le},
      {b("\xFF\xFE\x00\xDE" "A\0"), "\uFFFDA", MetinKodlamasi::Utf16Le},
      {b("\xFF\xFE\x3D\xD8\x00\xDE"), "\U0001F600", MetinKodlamasi::Utf16Le},
      {b("\xFF\xFE\x3D\xD8\x3D\xD8\x00\xDE"), "\uFFFD\U0001F600", MetinKodlamasi::Utf16Le},
      {b("\xFE\xFF\xD8\x3D\xDE\x00\x01\x1F"), "\U0001F600ğ", MetinKodlamasi::Utf16Be},
      {b("\xFF\xFE\x3D\xD8"), "\uFFFD", MetinKodlamasi::Utf16Le},
      // Not UTF-8 and no mark: Windows-1254.
      {"\xDE\x20\xFD", "Ş ı", MetinKodlamasi::Cp1254},
      {"\x81", "\u0081", MetinKodlamasi::Cp1254},
      {"\x80\x8A\x9F\xD0\xDD\xF0\xFE\xE7", "€ŠŸĞİğşç", MetinKodlamasi::Cp1254},
      {"\xEF\xBB", "ï»", MetinKodlamasi::Cp1254},  // too short to be a mark
      {"\xFE", "ş", MetinKodlamasi::Cp1254},
  };
  for (const auto& d : durumlar) {
    const auto c = dosya::metni_coz(d.bayt);
    EXPECT_EQ(c.metin, d.metin) << hex(d.bayt);
    EXPECT_EQ(c.kodlama, d.kodlama) << hex(d.bayt);
  }
}

TEST(DosyaKodlama, Cp1254Tablosu) {
  // The round trip over all 256 bytes proves that no two bytes share a character and that none is
  // left undefined.
  for (unsigned i = 0; i < 256; ++i) {
    const auto bayt = static_cast<std::uint8_t>(i);
    const char32_t c = dosya::cp1254_karakter(bayt);
    EXPECT_NE(c, U'\uFFFD') << i;
    EXPECT_EQ(dosya::cp1254_bayt(c), bayt) << "the inverse is exact for " << i;
  }
  // Any one-to-one table would pass the round trip, so these pairs pin actual values. Bytes such
  // as 0x81, which the code page leaves unassigned, map to the control character of the same
  // number.
  const std::pair<std::uint8_t, char32_t> ornekler[] = {
      {0x41, U'A'},     {0x80, U'\u20AC'}, {0x8A, U'\u0160'}, {0x9A, U'\u0161'}, {0x9F, U'\u0178'},
      {0x81, U'\u0081'}, {0x8D, U'\u008D'}, {0x8E, U'\u008E'}, {0x8F, U'\u008F'}, {0x90, U'\u0090'},
      {0x9D, U'\u009D'}, {0x9E, U'\u009E'}, {0xA0, U'\u00A0'}, {0xD0, U'\u011E'}, {0xDD, U'\u0130'},
      {0xDE, U'\u015E'}, {0xF0, U'\u011F'}, {0xFD, U'\u0131'}, {0xFE, U'\u015F'}, {0xFF, U'\u00FF'},
  };
  for (const auto& [bayt, c] : ornekler) EXPECT_EQ(dosya::cp1254_karakter(bayt), c) << int(bayt);
  // The Latin-1 letters that the Turkish ones displace, C1 controls the code page defines, and
  // anything outside it have no byte.
  for (char32_t c : {U'\u00D0', U'\u00DD', U'\u00DE', U'\u00F0', U'\u00FD', U'\u00FE', U'\u0080', U'\u009F',
                     U'\u017D', U'\u017E', U'\u4E00', U'\U0001F600'})
    EXPECT_EQ(dosya::cp1254_bayt(c), std::nullopt) << std::hex << static_cast<std::uint32_t>(c);
}

TEST(DosyaKodlama, MetniKodlama) {
  struct Durum {
    std::string metin;
    MetinKodlamasi kodlama;
    std::optional<std::string> bayt;
  };
  const Durum durumlar[] = {
      {"aş", MetinKodlamasi::Utf8, "a\xC5\x9F"},
      {"aş", MetinKodlamasi::Utf8Bom, "\xEF\xBB\xBF" "a\xC5\x9F"},
      {"a\U0001F600", MetinKodlamasi::Utf16Le, b("\xFF\xFE" "a\0\x3D\xD8\x00\xDE")},
      {"a\U0001F600", MetinKodlamasi::Utf16Be, b("\xFE\xFF\0a\xD8\x3D\xDE\x00")},
      {"", MetinKodlamasi::Utf16Le, "\xFF\xFE"},
      {"€ş", MetinKodlamasi::Cp1254, "\x80\xFE"},
      {"İı\u0081", MetinKodlamasi::Cp1254, "\xDD\xFD\x81"},
      {"€ş\u4E00", MetinKodlamasi::Cp1254, std::nullopt},
      {"\u00D0", MetinKodlamasi::Cp1254, std::nullopt},
  };
  for (const auto& d : durumlar) {
    const auto r = dosya::metni_kodla(d.metin, d.kodlama);
    // Presence is compared first, so a missing result fails here and the byte comparison runs only
    // when both sides have one.
    EXPECT_EQ(r.has_value(), d.bayt.has_value()) << d.metin;
    if (r && d.bayt) {
      EXPECT_EQ(hex(*r), hex(*d.bayt)) << d.metin;
    }
  }
}

TEST(DosyaKodlama, Taban64) {
  // Spaces, CR, LF, tab, form feed and "=" are dropped wherever they stand, then the length is
  // checked, then the characters. "QQç" is four bytes and passes the length check, so byte 195 is
  // reported; "QQçA" is five bytes and fails on length before the bad byte is looked at. In "QR=="
  // the twelve bits are 010000 010001: the first eight make "A" and the last four are ignored.
  const std::pair<std::string, Sonuc<std::string>> durumlar[] = {
      {"", std::string()},
      {"QQ==", std::string("A")},
      {"QQ", std::string("A")},
      {" Q\r\nQ\t=\f=", std::string("A")},
      {"=Q=Q=", std::string("A")},
      {"QR==", std::string("A")},  // the bits left over are not examined
      {"QUI", std::string("AB")},
      {"QUJD", std::string("ABC")},
      {"QUJDRA", std::string("ABCD")},
      {"QUJDR", hata("base64: geçersiz uzunluk (son grup 1 karakter)")},
      {"Q", hata("base64: geçersiz uzunluk (son grup 1 karakter)")},
      {"QQ-A", hata("base64: geçersiz karakter 45")},
      {"QQç", hata("base64: geçersiz karakter 195")},  // a byte of a two-byte letter reports itself
      {"QQçA", hata("base64: geçersiz uzunluk (son grup 1 karakter)")},  // counted in bytes, length first
      {"\vQQ", hata("base64: geçersiz karakter 11")},  // a vertical tab is not skipped
      {"QQ_A-A", hata("base64: geçersiz karakter 95")},  // the first bad byte is the one named
  };
  for (const auto& [girdi, beklenen] : durumlar) EXPECT_EQ(dosya::taban64_coz(girdi), beklenen) << girdi;

  std::string hepsi;
  for (int i = 0; i < 256; ++i) hepsi += static_cast<char>(i);
  // The lengths cover an empty input and one, two and three bytes in the last group; 256 also
  // carries each byte value once. Padding rounds up to whole groups: 1 byte gives 4 characters,
  // 256 give 258 / 3 * 4 = 344.
  for (std::size_t n : {0u, 1u, 2u, 3u, 256u}) {
    const auto kod = taban64_kodla(hepsi.substr(0, n));
    EXPECT_EQ(kod.size(), (n + 2) / 3 * 4);
    EXPECT_EQ(dosya::taban64_coz(kod), hepsi.substr(0, n));
  }
}

TEST(DosyaYol, KaynakUzantisiVeSonBilesen) {
  // The last extension of the last component counts, in any case. A name that is only a leading
  // dot and letters, like ".sql", has no extension, while "..sql" has one because a dot stands
  // before it. A trailing slash is ignored.
  const std::pair<std::string_view, bool> uzantilar[] = {
      {"a.sql", true},      {"/x/b.SQL", true},   {"c.Pkb", true},   {"paket.pks", true}, {"p.pls", true},
      {"p.prc", true},      {"not.txt", true},    {"..sql", true},   {"x.sql.bak", false}, {".sql", false},
      {"yok", false},       {"a.", false},        {"a.xlsx", false}, {"/", false},         {"..", false},
      {"a/..", false},      {"k.sql/", true},
  };
  for (const auto& [yol, beklenen] : uzantilar) EXPECT_EQ(dosya::kaynak_uzantisi_mi(yol), beklenen) << yol;

  // A trailing slash or "." is skipped to reach the name before it, while the root and a final
  // ".." have no name and give an empty text. Bytes that are not UTF-8 become U+FFFD, so the
  // result can go into JSON.
  const std::pair<std::string_view, std::string> bilesenler[] = {
      {"/tmp/a.sql", "a.sql"}, {"/", ""}, {"/tmp/k/", "k"}, {"a/b/.", "b"}, {"a/..", ""}, {".", ""},
      {"/tmp/\xFF.sql", "\uFFFD.sql"},
  };
  for (const auto& [yol, beklenen] : bilesenler) EXPECT_EQ(dosya::son_bilesen(yol), beklenen) << yol;
  // C3 expects a continuation byte; "(" is not one, so only C3 is replaced and the bracket stays.
  EXPECT_EQ(dosya::yol_metni("/tmp/\xC3(/a"), "/tmp/\uFFFD(/a");
}

// --- pending files -----------------------------------------------------------------------------

TEST_F(Dosya, BekleyenlerSirasiylaVeBirKezAlinir) {
  DIL_TURKCE.store(false);
  yaz(d("bir.sql"), "select 1");
  yaz(d("iki.PKB"), "\xDE");
  yaz(d("tablo.xlsx"), "PK");
  const fs::path silinen = d("silinen.sql");
  yaz(silinen, "x");
  // This is the application's own queue, the one bekleyen_dosya_ekle fills. In this test the name
  // hides the b() helper for byte strings.
  auto& b = app().durum<dosya::BekleyenDosyalar>();
  dosya::bekleyen_dosya_ekle(app(), {d("bir.sql"), d("tablo.xlsx")});
  // The second batch goes behind the first, and bir.sql is queued again on purpose: duplicates are
  // kept and come out twice.
  dosya::bekleyen_dosya_ekle(app(), {silinen, d("iki.PKB"), d("bir.sql"), "/"});
  // Removed after it was queued, so its entry shows that the content is read when the files are
  // taken, not when they are added.
  fs::remove(silinen);

  // An entry carries either icerik or hata, and one that fails does not stop those after it. The
  // single byte DE in iki.PKB arrives as "Ş", so pending files go through the same decoding as
  // opened ones.
  const json r = dosya::bekleyen_dosyalari_al(b);
  const json beklenen = json::array({
      {{"yol", d("bir.sql").string()}, {"ad", "bir.sql"}, {"icerik", "select 1"}},
      {{"yol", d("tablo.xlsx").string()}, {"ad", "tablo.xlsx"}, {"hata", std::string(ceviri("dosya.desteklenmiyor", false))}},
      {{"yol", silinen.string()}, {"ad", "silinen.sql"}, {"hata", "could not read: No such file or directory"}},
      {{"yol", d("iki.PKB").string()}, {"ad", "iki.PKB"}, {"icerik", "Ş"}},
      {{"yol", d("bir.sql").string()}, {"ad", "bir.sql"}, {"icerik", "select 1"}},
      {{"yol", "/"}, {"ad", ""}, {"hata", std::string(ceviri("dosya.desteklenmiyor", false))}},
  });
  EXPECT_EQ(r, beklenen);
  EXPECT_EQ(dosya::bekleyen_dosyalari_al(b), json::array()) << "taken once";

  // A file handed over this way may be saved back without a dialog.
  ASSERT_TRUE(kaydet("select 2", d("bir.sql").string()));
  EXPECT_TRUE(p().diyaloglar().empty());
  EXPECT_EQ(oku(d("bir.sql")), "select 2");
  EXPECT_FALSE(fs::exists(silinen)) << "an unreadable file gets no permission";
}

TEST_F(Dosya, BekleyenHataMetniGecerliDilde) {
  DIL_TURKCE.store(true);
  auto& b = app().durum<dosya::BekleyenDosyalar>();
  dosya::bekleyen_dosya_ekle(app(), {d("yok.sql"), d("a.csv")});
  const json r = dosya::bekleyen_dosyalari_al(b);
  ASSERT_EQ(r.size(), 2u);
  // The program's part of the message follows the language flag; the system's reason after it
  // stays in English here.
  EXPECT_EQ(r[0]["hata"], "okunamadı: No such file or directory");
  EXPECT_EQ(r[1]["hata"], std::string(ceviri("dosya.desteklenmiyor", true)));
  EXPECT_FALSE(r[1].contains("icerik"));
}

// --- saving text -------------------------------------------------------------------------------

TEST_F(Dosya, KendiKodlamasiylaGeriYazilir) {
  struct Durum {
    std::string ad, eski;  // eski empty and ad ending "-yok": the file does not exist
    std::string icerik, beklenen;
  };
  // Nothing in the call names an encoding, so the bytes already in the file decide. ğ is U+011F:
  // 1F 01 in UTF-16 LE, 01 1F in BE, C4 9F in UTF-8. The lone EF BB is neither a mark nor valid
  // UTF-8, so that file counts as Windows-1254 and ç is written as E7. An empty or missing file
  // gives no hint and gets UTF-8 without a mark.
  const Durum durumlar[] = {
      {"le.sql", b("\xFF\xFE" "a\0"), "ğ\U0001F600", b("\xFF\xFE\x1F\x01\x3D\xD8\x00\xDE")},
      {"be.sql", b("\xFE\xFF\0a"), "ğ", b("\xFE\xFF\x01\x1F")},
      {"bom.sql", "\xEF\xBB\xBFx", "ğ", "\xEF\xBB\xBF\xC4\x9F"},
      {"cp.sql", "\xDE", "€ş", "\x80\xFE"},
      {"cp-tasan.sql", "\xDE", "ş\u4E00", "ş\u4E00"},  // a character Windows-1254 lacks: all UTF-8, no mark
      {"utf8.sql", "x", "ğ", "ğ"},
      {"bos.sql", "", "ğ", "ğ"},
      {"yarim-isaret.sql", "\xEF\xBB", "ç", "\xE7"},
      {"yeni-yok.sql", "", "ğ", "ğ"},
  };
  for (const auto& dd : durumlar) {
    const fs::path yol = d(dd.ad);
    // For the "-yok" row only the folder is made, because a save does not create missing folders.
    if (!dd.ad.ends_with("-yok.sql")) yaz(yol, dd.eski);
    else fs::create_directories(yol.parent_path());
    // Without this permission the path would lead to a dialog. With it, the suggested name passed
    // below is not used at all.
    dosya::kaydetme_izni_ver(yol);
    const auto r = kaydet(dd.icerik, yol.string(), "kullanilmaz.csv");
    ASSERT_TRUE(r) << dd.ad << ": " << r.error();
    EXPECT_EQ(*r, (json{{"yol", yol.string()}, {"ad", dd.ad}})) << dd.ad;
    EXPECT_EQ(hex(oku(yol)), hex(dd.beklenen)) << dd.ad;
  }
  EXPECT_TRUE(p().diyaloglar().empty());
}

TEST_F(Dosya, KaydetmeDiyalogu) {
  DIL_TURKCE.store(false);
  struct Durum {
    std::optional<std::string> yol, onerilen;
    std::string ad;
    cerceve::DosyaFiltresi filtre;
  };
  const cerceve::DosyaFiltresi sql{"SQL files", {"sql", "pks", "pkb", "pls", "prc", "txt"}};
  // A missing and an empty path both open the dialog, but for the suggestion they differ: a
  // missing one becomes "sorgu.sql", an empty one stays empty. The filter goes by the ending and
  // is case-sensitive, so "SONUC.CSV" and "a.csv.sql" both get the SQL filter.
  const Durum durumlar[] = {
      {std::nullopt, std::nullopt, "sorgu.sql", sql},
      {"", std::nullopt, "sorgu.sql", sql},
      {std::nullopt, "", "", sql},
      {std::nullopt, "sonuc.csv", "sonuc.csv", {"CSV", {"csv"}}},
      {std::nullopt, "sonuc.json", "sonuc.json", {"JSON", {"json"}}},
      {std::nullopt, "SONUC.CSV", "SONUC.CSV", sql},
      {std::nullopt, "a.csv.sql", "a.csv.sql", sql},
  };
  int n = 0;
  for (const auto& dd : durumlar) {
    // A new target in each pass, so the content read back cannot come from an earlier row.
    const fs::path hedef = d("secilen" + std::to_string(++n) + ".sql");
    fs::create_directories(hedef.parent_path());
    p().diyalog_yaniti_ekle(hedef);
    const auto r = kaydet("içerik", dd.yol, dd.onerilen);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ((*r)["yol"], hedef.string());
    EXPECT_EQ(oku(hedef), "içerik");
    const auto diy = p().diyaloglar().back();
    EXPECT_EQ(diy.tur, "kaydet");
    EXPECT_EQ(diy.ayar.onerilen_ad, dd.ad);
    ASSERT_EQ(diy.ayar.filtreler.size(), 1u);
    EXPECT_EQ(diy.ayar.filtreler[0].ad, dd.filtre.ad) << dd.ad;
    EXPECT_EQ(diy.ayar.filtreler[0].uzantilar, dd.filtre.uzantilar) << dd.ad;
    EXPECT_EQ(diy.ayar.baslangic_dizini, std::nullopt);
  }

  // Closed without a choice: null, nothing written.
  EXPECT_EQ(kaydet("x", std::nullopt), Sonuc<json>(json(nullptr)));
  DIL_TURKCE.store(true);
  EXPECT_EQ(kaydet("x", std::nullopt), Sonuc<json>(json(nullptr)));
  EXPECT_EQ(p().diyaloglar().back().ayar.filtreler[0].ad, "SQL dosyaları") << "names follow the language";
}

TEST_F(Dosya, YazilamayanHedef) {
  DIL_TURKCE.store(false);
  const fs::path klasorsuz = d("olmayan-klasor/a.sql");
  // The permission takes the dialog out of the way, so the failure comes from the write itself.
  // The test fixes the start of the message and the system's reason, not what stands between them.
  dosya::kaydetme_izni_ver(klasorsuz);
  const auto r = kaydet("x", klasorsuz.string());
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("could not write: ")) << r.error();
  EXPECT_NE(r.error().find("No such file or directory"), std::string::npos) << r.error();
}

TEST_F(Dosya, NulIcerenYolReddedilir) {
  // Cut at the NUL, the call would write "ic.sql" in the data folder while naming another file.
  DIL_TURKCE.store(false);
  const fs::path veri = ev_.yeni_veri();
  fs::create_directories(veri);
  const fs::path izinli = d("izinli.sql");
  dosya::kaydetme_izni_ver(izinli);
  // Cut at the NUL, the first path would lie in the data folder and the second would be the
  // permitted file, so both would pass a check made on the shortened text. b("\0") is needed to
  // add the NUL, since a plain "\0" literal would append nothing.
  for (const std::string& yol : {(veri / "ic.sql").string() + b("\0") + d("disari.sql").string(),
                                 izinli.string() + b("\0") + ".bak"}) {
    SCOPED_TRACE(hex(yol));
    const auto r = kaydet("x", yol);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "could not write: the path contains a NUL character");
  }
  // Neither shortened name may exist, which shows that the refusal came before any write.
  EXPECT_FALSE(fs::exists(veri / "ic.sql"));
  EXPECT_FALSE(fs::exists(izinli));
  EXPECT_TRUE(p().diyaloglar().empty()) << "nothing to confirm either";
}

TEST_F(Dosya, IzinsizYolDiyalogaGider) {
  // A page asking to overwrite a file the user never chose in this run gets a dialog instead.
  const fs::path baska = d("baska.sql");
  yaz(baska, "eski");
  EXPECT_EQ(kaydet("yeni", baska.string()), Sonuc<json>(json(nullptr))) << "the user cancels";
  EXPECT_EQ(oku(baska), "eski");
  auto diy = p().diyaloglar().back();
  EXPECT_EQ(diy.ayar.onerilen_ad, "baska.sql");
  // A refused path still helps the user: the dialog opens in its folder with its name filled in,
  // whereas a save without a path gives no folder.
  EXPECT_EQ(diy.ayar.baslangic_dizini, baska.parent_path());

  p().diyalog_yaniti_ekle(baska);
  ASSERT_TRUE(kaydet("yeni", baska.string()));
  EXPECT_EQ(oku(baska), "yeni");
  // Counted after the confirmed save. The later checks compare with this number, so one extra
  // dialog anywhere in between would show.
  const auto once = p().diyaloglar().size();
  ASSERT_TRUE(kaydet("daha yeni", baska.string()));
  EXPECT_EQ(p().diyaloglar().size(), once) << "chosen once, saved again without asking";
  EXPECT_EQ(oku(baska), "daha yeni");

  // The data folder is the program's own; ".." and links cannot lead out of it.
  const fs::path veri = ev_.yeni_veri();
  yaz(veri / "ayar.json", "");
  ASSERT_TRUE(kaydet("{}", (veri / "ayar.json").string()));
  EXPECT_EQ(oku(veri / "ayar.json"), "{}");
  EXPECT_EQ(p().diyaloglar().size(), once);

  const fs::path disari = d("disari.sql");
  yaz(disari, "dokunma");
  fs::create_symlink(disari, veri / "bag.sql");
  // Three ways to name something other than a file inside the data folder: a link that leaves it,
  // ".." steps that climb out, and the folder itself. Each must open one dialog, hence once + 3. A
  // check on the path's leading text alone would let the first two through.
  for (const fs::path& y : {veri / "bag.sql", veri / ".." / ".." / ".." / "belgeler" / "disari.sql", veri})
    EXPECT_EQ(kaydet("x", y.string()), Sonuc<json>(json(nullptr))) << y;
  EXPECT_EQ(oku(disari), "dokunma");
  EXPECT_EQ(p().diyaloglar().size(), once + 3);
}

TEST_F(Dosya, ProgramDosyalarinaDiyalogsuzYazilmaz) {
  // The data folder holds the program's own files: a page naming one of them gets the dialog, and
  // the file stays as it was when the user cancels. Other names there are still saved directly.
  const fs::path veri = ev_.yeni_veri();
  struct Durum {
    std::string ad;
    bool korunur;
  };
  // Protection covers exact names, the databases' -wal, -shm and -journal companions, indeks-*.db
  // names, whole folders and the temporary file of a replaced one. A longer name such as
  // "baglantilar.json.sql" is free, and so is a protected name one folder down.
  // "alt/../baglantilar.json" leads back to the protected file, so the path has to be resolved
  // before its name is compared.
  const Durum durumlar[] = {
      {"baglantilar.json", true},
      {"baglantilar.bekleyen.json", true},
      {"gecmis.db", true},
      {"gecmis.db-wal", true},
      {"gecmis.db-shm", true},
      {"gecmis.db-journal", true},
      {"tessaravondel.db", true},
      {"telemetri.db", true},
      {"indeks.db", true},
      {"indeks-HR.db", true},
      {"indeks-HR.db-wal", true},
      {"git_projeler.json", true},
      {"export-profilleri.json", true},
      {"menu-dili.txt", true},
      {"TASINDI.txt", true},
      {"eklentiler/eklenti/manifest.json", true},
      {"magaza-indirmeler/paket.zip", true},
      {".baglantilar.json.123.0.tmp", true},
      {"alt/../baglantilar.json", true},
      {"not.sql", false},
      {"baglantilar.json.sql", false},
      {"gecmis.db.yedek", false},
      {"indeks-.sql", false},
      {"alt/baglantilar.json", false},
  };
  for (const auto& dd : durumlar) {
    SCOPED_TRACE(dd.ad);
    const fs::path yol = veri / dd.ad;
    fs::create_directories(yol.lexically_normal().parent_path());
    // "alt" must really exist, because the file system cannot walk through "alt/.." otherwise. The
    // save gets the path as written, while the test's own reads and writes use the normalised one.
    fs::create_directories(veri / "alt");
    yaz(yol.lexically_normal(), "program");
    // Taken anew for each row, so the checks below concern this row's save alone.
    const auto once = p().diyaloglar().size();
    const auto r = kaydet("sayfa", yol.string());
    ASSERT_TRUE(r) << r.error();
    if (dd.korunur) {
      EXPECT_EQ(*r, json(nullptr)) << "the dialog was cancelled";
      EXPECT_EQ(p().diyaloglar().size(), once + 1);
      EXPECT_EQ(oku(yol.lexically_normal()), "program");
    } else {
      EXPECT_EQ(p().diyaloglar().size(), once);
      EXPECT_EQ(oku(yol.lexically_normal()), "sayfa");
    }
  }

  // A dialog's choice once does not open the file to later writes without one; the dialog's own
  // write goes through, because the user confirmed it.
  const fs::path baglantilar = veri / "baglantilar.json";
  p().diyalog_yaniti_ekle(baglantilar);
  ASSERT_TRUE(kaydet("onaylandi", baglantilar.string()));
  EXPECT_EQ(oku(baglantilar), "onaylandi");
  // Even an explicit permission does not lift the protection: the next save still opens a dialog
  // and, with no answer queued, returns null.
  dosya::kaydetme_izni_ver(baglantilar);
  EXPECT_EQ(kaydet("sonra", baglantilar.string()), Sonuc<json>(json(nullptr)));
  EXPECT_EQ(oku(baglantilar), "onaylandi");

  // Nor through a link that points at one of them from elsewhere.
  const fs::path bag = d("kisayol.json");
  fs::create_directories(bag.parent_path());
  fs::create_symlink(veri / "gecmis.db", bag);
  // The permission is for the link, which lies outside the data folder, but its target decides.
  dosya::kaydetme_izni_ver(bag);
  EXPECT_EQ(kaydet("x", bag.string()), Sonuc<json>(json(nullptr)));
  // "program" was written by the gecmis.db row of the table above; this check relies on no later
  // step having changed it.
  EXPECT_EQ(oku(veri / "gecmis.db"), "program");
}

TEST_F(Dosya, BaglantiHedefiVeIzinlerKorunur) {
  const fs::path gercek = d("gercek.sql");
  const fs::path bag = d("bag.sql");
  yaz(gercek, "\xDE");
  // Set explicitly so that the result does not depend on the process's default mode. A save that
  // swaps in a new file would lose these bits unless it copies them.
  fs::permissions(gercek, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(gercek, bag);
  dosya::kaydetme_izni_ver(bag);
  // The one byte DE makes the target Windows-1254, so ş must come out as FE. Renaming a new file
  // over the link's own name would replace the link and leave the target untouched.
  ASSERT_TRUE(kaydet("ş", bag.string()));
  EXPECT_TRUE(fs::is_symlink(bag)) << "the link stays a link";
  EXPECT_EQ(hex(oku(gercek)), hex("\xFE")) << "written where it points, in its encoding";
  EXPECT_EQ(fs::status(gercek).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// --- bytes and paths -----------------------------------------------------------------------------

TEST(DosyaFiltre, OnerilenAddanUzanti) {
  // The text after the last dot is the extension, and its upper-case form names the filter.
  // Without a dot "bin" is used, while "a." has an empty extension and so an empty name.
  // Upper-casing is by full Unicode rules and not Turkish ones: ß becomes SS, and both ı and i
  // become I. The extension itself keeps its spelling.
  const std::tuple<std::string_view, std::string, std::string> durumlar[] = {
      {"grafik.png", "PNG", "png"}, {"veri", "BIN", "bin"},       {"a.b.tar", "TAR", "tar"},
      {"a.", "", ""},               {"x.straße", "STRASSE", "straße"}, {"rapor.ıi", "II", "ıi"},
  };
  for (const auto& [ad, filtre_adi, uzanti] : durumlar) {
    const auto f = dosya::uzanti_filtresi(ad);
    EXPECT_EQ(f.ad, filtre_adi) << ad;
    EXPECT_EQ(f.uzantilar, std::vector<std::string>{uzanti}) << ad;
  }
}

TEST_F(Dosya, IkiliKaydetme) {
  DIL_TURKCE.store(false);
  // Decoding comes before the dialog, so the user is not asked for a place to put data that cannot
  // be read.
  EXPECT_EQ(dosya::dosya_kaydet_ikili(app(), "QQ-A", "a.png"), Sonuc<json>(hata("base64: geçersiz karakter 45")));
  EXPECT_TRUE(p().diyaloglar().empty()) << "refused before any dialog";

  const fs::path hedef = d("resim.png");
  fs::create_directories(hedef.parent_path());
  p().diyalog_yaniti_ekle(hedef);
  // The NUL and the FF byte would be lost or changed by anything that handled the content as text.
  const auto r = dosya::dosya_kaydet_ikili(app(), taban64_kodla(b("\x89PNG\0\xFF")), "resim.png");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, (json{{"yol", hedef.string()}, {"ad", "resim.png"}}));
  EXPECT_EQ(hex(oku(hedef)), hex(b("\x89PNG\0\xFF")));
  const auto diy = p().diyaloglar().back();
  EXPECT_EQ(diy.ayar.onerilen_ad, "resim.png");
  ASSERT_EQ(diy.ayar.filtreler.size(), 2u);
  EXPECT_EQ(diy.ayar.filtreler[0].ad, "PNG");
  EXPECT_EQ(diy.ayar.filtreler[1].ad, "All files");
  EXPECT_EQ(diy.ayar.filtreler[1].uzantilar, std::vector<std::string>{"*"});

  // Empty data is valid Base64 and gets as far as the dialog; null here means only that no answer
  // was queued.
  EXPECT_EQ(dosya::dosya_kaydet_ikili(app(), "", "veri"), Sonuc<json>(json(nullptr)));
  EXPECT_EQ(p().diyaloglar().back().ayar.filtreler[0].ad, "BIN");
}

// A file saved in pieces is put in place only when finished: a save cancelled, broken by a bad
// piece or never finished leaves the file that was there as it was, and nothing beside it.
TEST_F(Dosya, ParcaliKaydetme) {
  DIL_TURKCE.store(false);
  const fs::path hedef = d("buyuk.xlsx");
  fs::create_directories(hedef.parent_path());
  // Lists the whole folder, so a temporary file shows up whatever its name. Sorted because
  // directory iteration has no fixed order.
  const auto klasordekiler = [&] {
    std::vector<std::string> adlar;
    for (const auto& g : fs::directory_iterator(hedef.parent_path())) adlar.push_back(g.path().filename().string());
    std::sort(adlar.begin(), adlar.end());
    return adlar;
  };
  // Starts a save and returns the number that the later calls use to find it. EXPECT is used
  // because ASSERT cannot stand in a lambda that returns a value.
  const auto ac = [&] {
    p().diyalog_yaniti_ekle(hedef);
    auto r = dosya::dosya_parcali_ac(app(), "buyuk.xlsx");
    EXPECT_TRUE(r && r->contains("no")) << (r ? r->dump() : r.error());
    EXPECT_EQ((*r)["yol"], hedef.string());
    return (*r)["no"].get<std::int64_t>();
  };
  yaz(hedef, "eski");

  struct Durum {
    const char* ne;
    std::vector<std::string> parcalar;  // Base64 pieces
    bool bitir;
    std::string beklenen;  // the file after it
  };
  // Each piece is Base64 of its own and is decoded alone; the empty one adds nothing. The first
  // row joins three bytes and five bytes into an eight-byte file, with a NUL just after the join.
  const std::vector<Durum> durumlar = {
      {"finished", {taban64_kodla(b("PK\x03")), "", taban64_kodla(b("\0\xFFson"))}, true, std::string(b("PK\x03\0\xFFson"))},
      {"cancelled", {taban64_kodla(b("yarim"))}, false, "eski"},
      {"a bad piece", {taban64_kodla(b("ilk")), "QQ-A"}, true, "eski"},
  };
  for (const auto& du : durumlar) {
    yaz(hedef, "eski");
    const auto no = ac();
    bool kirildi = false;
    for (const auto& parca : du.parcalar) {
      if (auto r = dosya::dosya_parcali_yaz(no, parca); !r) {
        kirildi = true;
        EXPECT_THAT(r.error(), ::testing::HasSubstr("could not write")) << du.ne;
      }
    }
    EXPECT_EQ(oku(hedef), "eski") << du.ne << ": nothing replaced before the end";
    if (du.bitir) {
      const auto r = dosya::dosya_parcali_bitir(no);
      // Finishing succeeds only if no piece failed. A bad piece ends the save at once and its
      // number is forgotten, so the error is about an unknown number and not about Base64.
      EXPECT_EQ(bool(r), !kirildi) << du.ne;
      if (r) {
        EXPECT_EQ(*r, (json{{"yol", hedef.string()}, {"ad", "buyuk.xlsx"}})) << du.ne;
      } else {
        EXPECT_THAT(r.error(), ::testing::HasSubstr("no save in pieces numbered")) << du.ne;
      }
    } else {
      dosya::dosya_parcali_iptal(no);
    }
    EXPECT_EQ(oku(hedef), du.beklenen) << du.ne;
    EXPECT_EQ(klasordekiler(), std::vector<std::string>{"buyuk.xlsx"}) << du.ne << ": no temporary file left";
    // a save that ended takes no more pieces
    EXPECT_FALSE(dosya::dosya_parcali_yaz(no, taban64_kodla(b("x")))) << du.ne;
    // After finishing, cancelling or breaking, the number stays unusable, so a late call cannot
    // reach a save that has ended.
    EXPECT_FALSE(dosya::dosya_parcali_bitir(no)) << du.ne;
  }

  // The dialog closed: no save, nothing written.
  EXPECT_EQ(dosya::dosya_parcali_ac(app(), "buyuk.xlsx"), Sonuc<json>(json(nullptr)));
  EXPECT_FALSE(dosya::dosya_parcali_yaz(12345, taban64_kodla(b("x"))));
  // Cancelling an unknown number does nothing, whereas writing to one is an error, so a caller may
  // cancel without knowing whether the save still exists.
  dosya::dosya_parcali_iptal(12345);  // unknown: nothing to do
}

// The writer alone: pieces appended in order, a writer dropped unfinished removes its file, and a
// folder that cannot be written fails at the start.
TEST(ParcaliYazici, YazarBirakirVeReddeder) {
  // The process number keeps runs at the same time apart, and the remove_all below clears what an
  // earlier run with the same number may have left.
  const fs::path kok = fs::temp_directory_path() / ("tsvdl-parcali-" + std::to_string(::getpid()));
  fs::remove_all(kok);
  fs::create_directories(kok);
  const fs::path y = kok / "a.bin";
  {
    auto w = ParcaliYazici::ac(y);
    ASSERT_TRUE(w) << w.error();
    ASSERT_TRUE(w->yaz("ab"));
    ASSERT_TRUE(w->yaz(""));
    ASSERT_TRUE(w->yaz("cd"));
    // Counts bytes taken so far: 2 + 0 + 2. The target's name is still free at this point, because
    // the content appears there only with tamamla.
    EXPECT_EQ(w->yazilan(), 4u);
    EXPECT_FALSE(fs::exists(y));
    ASSERT_TRUE(w->tamamla());
    EXPECT_FALSE(w->yaz("e")) << "spent after tamamla";
  }
  std::ifstream g(y, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(g), {}), "abcd");
  {
    auto w = ParcaliYazici::ac(kok / "b.bin");
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->yaz("yarim"));
    // Takes over the unfinished file and, being declared last, is destroyed first, removing it.
    // The empty w is destroyed after it and must not touch the file again.
    auto tasinan = std::move(*w);  // the moved-from writer owns nothing
  }
  std::vector<std::string> adlar;
  for (const auto& e : fs::directory_iterator(kok)) adlar.push_back(e.path().filename().string());
  EXPECT_EQ(adlar, std::vector<std::string>{"a.bin"});
  // The folder "yok" does not exist, so the failure comes when the writer is opened rather than at
  // the first piece.
  EXPECT_FALSE(ParcaliYazici::ac(kok / "yok" / "c.bin"));
  fs::remove_all(kok);
}

TEST_F(Dosya, YolSorma) {
  const fs::path hedef = d("akis.csv");
  p().diyalog_yaniti_ekle(hedef);
  // Only the chosen path comes back. Not even its folder exists here, so the call cannot depend on
  // being able to write there.
  EXPECT_EQ(dosya::dosya_yolu_sor(app(), "akis.csv"), Sonuc<json>(json(hedef.string())));
  EXPECT_FALSE(fs::exists(hedef)) << "nothing is created";
  const auto diy = p().diyaloglar().back();
  EXPECT_EQ(diy.tur, "kaydet");
  ASSERT_EQ(diy.ayar.filtreler.size(), 1u);
  EXPECT_EQ(diy.ayar.filtreler[0].ad, "CSV");
  EXPECT_EQ(dosya::dosya_yolu_sor(app(), "akis.csv"), Sonuc<json>(json(nullptr)));
}

// --- opening -----------------------------------------------------------------------------------

TEST_F(Dosya, AcmaKomutlari) {
  DIL_TURKCE.store(false);
  using Komut = Sonuc<json> (*)(const cerceve::Uygulama&);
  struct Durum {
    const char* ad;
    Komut komut;
    cerceve::DosyaFiltresi filtre;
  };
  // The four commands share one signature, so a single loop checks what they have in common: the
  // filter, the null on closing and the error for a missing file. What they do with the content
  // differs and is checked after the loop.
  const Durum durumlar[] = {
      {"dosya_ac", dosya::dosya_ac, {"SQL files", {"sql", "pks", "pkb", "pls", "prc", "txt"}}},
      {"veri_dosyasi_ac", dosya::veri_dosyasi_ac, {"Data files (CSV, Excel)", {"csv", "txt", "xlsx"}}},
      {"baglanti_ice_aktar_dosyasi_ac", dosya::baglanti_ice_aktar_dosyasi_ac,
       {"Connection files (XML, JSON, CONNECTIONS)", {"xml", "json", "connections"}}},
      {"rapor_ice_aktar_dosyasi_ac", dosya::rapor_ice_aktar_dosyasi_ac, {"JSON", {"json"}}},
  };
  for (const auto& dd : durumlar) {
    SCOPED_TRACE(dd.ad);
    EXPECT_EQ(dd.komut(app()), Sonuc<json>(json(nullptr))) << "closed without a choice";
    const auto diy = p().diyaloglar().back();
    EXPECT_EQ(diy.tur, "ac");
    ASSERT_EQ(diy.ayar.filtreler.size(), 1u);
    EXPECT_EQ(diy.ayar.filtreler[0].ad, dd.filtre.ad);
    EXPECT_EQ(diy.ayar.filtreler[0].uzantilar, dd.filtre.uzantilar);
    // An opening dialog suggests neither a name nor a folder, unlike one for saving.
    EXPECT_EQ(diy.ayar.onerilen_ad, "");
    EXPECT_EQ(diy.ayar.baslangic_dizini, std::nullopt);

    p().diyalog_yaniti_ekle(d("olmayan.txt"));
    EXPECT_EQ(dd.komut(app()), Sonuc<json>(hata("could not read: No such file or directory")));
  }

  const fs::path cp = d("eski.sql");
  yaz(cp, "\xDE\x20\xFD");
  p().diyalog_yaniti_ekle(cp);
  EXPECT_EQ(dosya::dosya_ac(app()), Sonuc<json>(json{{"yol", cp.string()}, {"ad", "eski.sql"}, {"icerik", "Ş ı"}}));
  // Opening the file gave the save permission for this path, and no answer is queued, so a dialog
  // here would return null and leave the old bytes.
  ASSERT_TRUE(kaydet("ğ", cp.string()));
  EXPECT_EQ(hex(oku(cp)), hex("\xF0")) << "opened through the dialog: saved back without asking, in Windows-1254";

  const fs::path veri = d("veri.csv");
  yaz(veri, b("a;b\r\n\0\xFF"));
  p().diyalog_yaniti_ekle(veri);
  // Data files come back as Base64 under a different key, icerikB64, with no decoding to text, so
  // the NUL and FF bytes survive.
  EXPECT_EQ(dosya::veri_dosyasi_ac(app()),
            Sonuc<json>(json{{"yol", veri.string()}, {"ad", "veri.csv"}, {"icerikB64", taban64_kodla(b("a;b\r\n\0\xFF"))}}));

  // A data file past the import's bound is refused by its size, before it is read.
  const fs::path buyuk = d("buyuk.csv");
  yaz(buyuk, "a");
  // Sets the size to one byte over the bound without writing that much content.
  fs::resize_file(buyuk, dosya::VERI_DOSYASI_AZAMI + 1);
  p().diyalog_yaniti_ekle(buyuk);
  EXPECT_EQ(dosya::veri_dosyasi_ac(app()),
            Sonuc<json>(hata("buyuk.csv cannot be imported: it is larger than 64 MB, the most the import reads")));

  const fs::path utf16 = d("baglantilar.xml");
  yaz(utf16, b("\xFF\xFE<\0x\0>\0"));
  p().diyalog_yaniti_ekle(utf16);
  // Connection files are decoded by their mark, so this UTF-16 LE file reads as plain text; the
  // same file is given to the report command next.
  EXPECT_EQ((*dosya::baglanti_ice_aktar_dosyasi_ac(app()))["icerik"], "<x>");
  p().diyalog_yaniti_ekle(utf16);
  EXPECT_EQ(dosya::rapor_ice_aktar_dosyasi_ac(app()),
            Sonuc<json>(hata("could not read: invalid UTF-8 at byte offset 0")))
      << "report definitions are read as strict UTF-8";
  const fs::path bozuk = d("bozuk.json");
  // The offset counts bytes from 0: six ASCII characters fill 0 to 5, and C5 at 6 lacks its
  // continuation byte because a quote follows.
  yaz(bozuk, "{\"a\":\"\xC5\"}");
  p().diyalog_yaniti_ekle(bozuk);
  EXPECT_EQ(dosya::rapor_ice_aktar_dosyasi_ac(app()), Sonuc<json>(hata("could not read: invalid UTF-8 at byte offset 6")));

  const fs::path bom = d("rapor.json");
  yaz(bom, "\xEF\xBB\xBF{\"ad\":\"ş\"}");
  p().diyalog_yaniti_ekle(bom);
  // The strict reader keeps the mark as U+FEFF, whereas metni_coz removes it, so whoever parses
  // this content has to expect it.
  EXPECT_EQ((*dosya::rapor_ice_aktar_dosyasi_ac(app()))["icerik"], "\uFEFF{\"ad\":\"ş\"}") << "the mark stays";
}

TEST(DosyaBaytlari, ABoundedReadStopsPastItsBound) {
  GeciciEv ev;
  const fs::path yol = ev.kok() / "veri.bin";
  const struct {
    std::size_t boyut, azami;
    bool okunur;
  } durumlar[] = {{0, 0, true}, {1, 0, false}, {10, 10, true}, {11, 10, false}, {200000, 199999, false}, {200000, 200000, true}};
  // The bound is inclusive: 10 bytes pass a bound of 10 and 11 do not. A bound of 0 still accepts
  // an empty file. The large sizes repeat the one-byte difference.
  for (const auto& d : durumlar) {
    SCOPED_TRACE(std::to_string(d.boyut) + " / " + std::to_string(d.azami));
    std::string icerik(d.boyut, '\0');
    // Steps of 7 run through all 256 byte values before repeating, so a lost or shifted stretch is
    // likely to show in the comparison.
    for (std::size_t i = 0; i < icerik.size(); ++i) icerik[i] = static_cast<char>(i * 7);
    { std::ofstream(yol, std::ios::binary | std::ios::trunc) << icerik; }
    std::uint64_t boyut = 0;
    auto r = dosya::dosya_baytlari_oku_en_cok(yol, d.azami, boyut);
    // A file past the bound is not an error: the call succeeds with an empty optional inside, and
    // boyut still reports the full size, which a message can use.
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->has_value(), d.okunur);
    EXPECT_EQ(boyut, d.boyut);
    if (d.okunur) {
      EXPECT_EQ(**r, icerik);
    }
  }
}

}  // namespace
}  // namespace tessaravondel_test
