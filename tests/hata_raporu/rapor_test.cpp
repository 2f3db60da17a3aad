// Error reports: the records read from the page, the collected parts, the strict Base64 of the
// screenshot, the package read back by Python's zipfile and unzip, and saving it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "cekirdek/json.hpp"
#include "cekirdek/taban64.hpp"
#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "hata_raporu/rapor_kayitlari.hpp"
#include "hata_raporu/rapor_paketi.hpp"
#include "hata_raporu/rapor_parcalari.hpp"
#include "kabuk/yapilandirma.hpp"
#include "uygulama/calistir.hpp"
#include "destek/test_kaynak.hpp"

namespace tessaravondel_test {
namespace {

namespace fs = std::filesystem;
using tessaravondel_lib::Json;

Json j(std::string_view metin) {
  auto d = json_deger_oku(metin);
  EXPECT_TRUE(d) << metin;
  return d ? *d : Json();
}

std::string oku(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void yaz(const fs::path& p, std::string_view s) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << s;
}

std::string calistir(const std::string& komut, int* kod = nullptr) {
  std::string c;
  std::FILE* f = ::popen(komut.c_str(), "r");
  if (!f) return c;
  char tampon[4096];
  while (const auto n = std::fread(tampon, 1, sizeof tampon, f)) c.append(tampon, n);
  const int s = ::pclose(f);
  if (kod) *kod = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return c;
}

// The start of a PNG (signature and header chunk), 34 bytes so that its Base64 is padded.
const std::string PNG = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x06\0\0\0\x1f\x15\xc4\x89\0", 34);
const std::string PNG64 = taban64_kodla(PNG);

Form baslikli(std::string baslik) {
  Form f;
  f.baslik = std::move(baslik);
  return f;
}

// --- records ---------------------------------------------------------------------------------

template <class T>
std::string okuma_hatasi(std::string_view metin) {
  auto r = json_degerden_oku<T>(j(metin));
  return r ? std::string("ok") : r.error();
}

TEST(RaporKayitlari, OkuyucularinHatalari) {
  struct Durum {
    std::string ad, sonuc;
  };
  const std::vector<Durum> durumlar{
      {"girdi {}", okuma_hatasi<ToplaGirdi>("{}")},
      {"girdi []", okuma_hatasi<ToplaGirdi>("[]")},
      {"girdi null", okuma_hatasi<ToplaGirdi>("null")},
      {"mesajlar null", okuma_hatasi<ToplaGirdi>(R"({"mesajlar":null})")},
      {"js_hatalari null", okuma_hatasi<ToplaGirdi>(R"({"js_hatalari":null})")},
      {"mesaj not text", okuma_hatasi<ToplaGirdi>(R"({"mesajlar":[1]})")},
      {"baglam number", okuma_hatasi<ToplaGirdi>(R"({"baglam":5})")},
      {"ws null title", okuma_hatasi<ToplaGirdi>(R"({"worksheetler":[{"baslik":null}]})")},
      {"ws a string", okuma_hatasi<ToplaGirdi>(R"({"worksheetler":["x"]})")},
      {"girdi 8 long", okuma_hatasi<ToplaGirdi>("[[],[],null,null,null,[],null,1]")},
      {"form {}", okuma_hatasi<Form>("{}")},
      {"form []", okuma_hatasi<Form>("[]")},
      {"form 8 long", okuma_hatasi<Form>(R"(["a","","","","","","",""])")},
      {"form sorted first", okuma_hatasi<Form>(R"({"onem":5,"aciklama":null,"baslik":"x"})")},
      {"form a number", okuma_hatasi<Form>("3")},
      {"parca no kimlik, no ad", okuma_hatasi<Parca>(R"({"tur":"metin","icerik":"","boyut":0})")},
      {"parca no boyut", okuma_hatasi<Parca>(R"({"kimlik":"a","ad":"a","tur":"metin","icerik":""})")},
      {"parca 4 long", okuma_hatasi<Parca>(R"(["a","a","metin",""])")},
      {"boyut -1", okuma_hatasi<Parca>(R"(["a","a","metin","",-1])")},
      {"boyut 1.5", okuma_hatasi<Parca>(R"(["a","a","metin","",1.5])")},
      {"boyut text", okuma_hatasi<Parca>(R"(["a","a","metin","","12"])")},
      {"boyut max", okuma_hatasi<Parca>(R"(["a","a","metin","",18446744073709551615])")},
      {"parcalar {}", okuma_hatasi<std::vector<Parca>>("{}")},
      {"parcalar [\"x\"]", okuma_hatasi<std::vector<Parca>>(R"(["x"])")},
      {"parcalar []", okuma_hatasi<std::vector<Parca>>("[]")},
      {"unknown members skipped", okuma_hatasi<Form>(R"({"baslik":"","gizli":{"x":[]},"zzz":null})")},
  };
  const std::vector<std::string> beklenen{
      "ok",
      "ok",
      "invalid type: null, expected struct ToplaGirdi",
      "invalid type: null, expected a sequence",
      "invalid type: null, expected a sequence",
      "invalid type: integer `1`, expected a string",
      "invalid type: integer `5`, expected a string",
      "invalid type: null, expected a string",
      "invalid type: string \"x\", expected struct WsGirdi",
      "invalid length 8, expected fewer elements in array",
      "missing field `baslik`",
      "invalid length 0, expected struct Form with 7 elements",
      "invalid length 8, expected fewer elements in array",
      "invalid type: null, expected a string",
      "invalid type: integer `3`, expected struct Form",
      "missing field `kimlik`",
      "missing field `boyut`",
      "invalid length 4, expected struct Parca with 5 elements",
      "invalid value: integer `-1`, expected u64",
      "invalid type: floating point `1.5`, expected u64",
      "invalid type: string \"12\", expected u64",
      "ok",
      "invalid type: map, expected a sequence",
      "invalid type: string \"x\", expected struct Parca",
      "ok",
      "ok",
  };
  ASSERT_EQ(durumlar.size(), beklenen.size());
  for (std::size_t i = 0; i < durumlar.size(); ++i) EXPECT_EQ(durumlar[i].sonuc, beklenen[i]) << durumlar[i].ad;
}

TEST(RaporKayitlari, DegerlerVeGeriOkuma) {
  auto g = json_degerden_oku<ToplaGirdi>(j(R"({"baglanti":null,"arayuz":[1,"a"],"ekran":null,"worksheetler":[{}]})"));
  ASSERT_TRUE(g);
  EXPECT_FALSE(g->baglanti);
  EXPECT_FALSE(g->ekran);
  ASSERT_TRUE(g->arayuz);
  EXPECT_EQ(*g->arayuz, j(R"([1,"a"])"));
  ASSERT_EQ(g->worksheetler.size(), 1u);
  EXPECT_EQ(g->worksheetler[0].baslik, "");
  EXPECT_FALSE(g->worksheetler[0].baglanti);

  auto f = json_degerden_oku<Form>(j(R"(["Başlık"])"));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->baslik, "Başlık");
  EXPECT_EQ(f->onem, "");

  // The reply of the collection goes back unchanged as the parts of a save.
  const std::vector<Parca> parcalar{{"a", "a.txt", "metin", "\"x\"\n\u00e7", 4}, {"b", "", "png", "", 18446744073709551615ull}};
  std::string c;
  json_parca_listesi_yaz(c, parcalar);
  EXPECT_EQ(c, R"([{"kimlik":"a","ad":"a.txt","tur":"metin","icerik":"\"x\"\n)"
               "\u00e7\",\"boyut\":4},{\"kimlik\":\"b\",\"ad\":\"\",\"tur\":\"png\",\"icerik\":\"\",\"boyut\":18446744073709551615}]");
  auto geri = json_degerden_oku<std::vector<Parca>>(j(c));
  ASSERT_TRUE(geri);
  EXPECT_EQ(*geri, parcalar);
  c.clear();
  json_parca_listesi_yaz(c, {});
  EXPECT_EQ(c, "[]");
  EXPECT_EQ(yanit_gonderim_sonucu(-5, 0), R"({"id":-5,"boyut":0})");
}

// --- strict Base64 ----------------------------------------------------------------------------

TEST(Taban64Kati, YalnizKanonikMetin) {
  struct Durum {
    std::string metin;
    std::optional<std::string> bayt;
  };
  const std::vector<Durum> durumlar{
      {"", std::string()},
      {"YQ==", std::string("a")},
      {"YWI=", std::string("ab")},
      {"YWJj", std::string("abc")},
      {"YQ", std::nullopt},        // unpadded
      {"YR==", std::nullopt},      // bits beyond the byte
      {"YWJ=", std::nullopt},      // the same for two bytes
      {"Y===", std::nullopt},
      {"=YQ=", std::nullopt},
      {"YQ==YQ==", std::nullopt},  // padding only at the end
      {"YW Jj", std::nullopt},
      {"YWJj\n", std::nullopt},
      {"YW-j", std::nullopt},      // the URL alphabet is not this one
      {"abc", std::nullopt},
  };
  for (const auto& d : durumlar) EXPECT_EQ(taban64_coz_kati(d.metin), d.bayt) << d.metin;
  std::string hepsi;
  for (int i = 0; i < 256; ++i) hepsi += static_cast<char>(i);
  for (std::size_t n = 0; n < 5; ++n) EXPECT_EQ(taban64_coz_kati(taban64_kodla(hepsi.substr(0, 250 + n))), hepsi.substr(0, 250 + n));
}

// --- parts ------------------------------------------------------------------------------------

class RaporParcalari : public ::testing::Test {
 protected:
  std::vector<Parca> topla(std::string_view girdi, bool loglu = true) {
    auto g = json_degerden_oku<ToplaGirdi>(j(girdi));
    EXPECT_TRUE(g) << girdi;
    return rapor_parcalarini_topla(loglu ? std::optional(ev_.kok() / "loglar") : std::nullopt, j(R"({"surum":"x"})"),
                                   g ? std::move(*g) : ToplaGirdi{});
  }
  static std::vector<std::string> adlar(const std::vector<Parca>& p) {
    std::vector<std::string> a;
    for (const auto& x : p) a.push_back(x.ad);
    return a;
  }
  static const Parca* bul(const std::vector<Parca>& p, std::string_view ad) {
    for (const auto& x : p)
      if (x.ad == ad) return &x;
    return nullptr;
  }
  GeciciEv ev_;
};

TEST_F(RaporParcalari, BosGirdiYalnizSistem) {
  const auto p = topla("{}");
  ASSERT_EQ(adlar(p), std::vector<std::string>{"sistem.json"});
  EXPECT_EQ(p[0].kimlik, "sistem");
  EXPECT_EQ(p[0].tur, "metin");
  EXPECT_EQ(p[0].icerik, "{\n  \"surum\": \"x\"\n}");
  EXPECT_EQ(p[0].boyut, p[0].icerik.size());
}

TEST_F(RaporParcalari, SiraVeWorksheetler) {
  std::string ws = "[";
  for (int i = 1; i <= 100; ++i) {
    const std::string baslik = i == 3    ? "Sorgu 1 / rapor.sql"
                               : i == 4  ? "___"
                               : i == 5  ? ""
                               : i == 6  ? "çalışma"
                               : i == 7  ? std::string(60, 'a')
                               : i == 8  ? "a-b.c"
                                         : fmt::format("w{}", i);
    ws += fmt::format(R"({}{{"baslik":"{}","icerik":"select {} from dual"{}}})", i > 1 ? "," : "", baslik, i,
                      i == 3 ? R"(,"baglanti":"PROD")" : "");
  }
  ws += "]";
  const auto p = topla(fmt::format(
      R"j({{"arayuz":{{"b":1,"a":2}},"js_hatalari":["e1","e2"],"mesajlar":["m1","m2 (×3)"],"worksheetler":{},"baglam":"  ORA-00942\n","baglanti":{{"z":1,"ad":"HR"}},"ekran":"data:image/png;base64,{}"}})j",
      ws, PNG64));
  ASSERT_EQ(p.size(), 3u + 100u + 4u);
  EXPECT_EQ(p[0].ad, "sistem.json");
  EXPECT_EQ(p[1].ad, "baglanti.json");
  EXPECT_EQ(p[1].icerik, "{\n  \"ad\": \"HR\",\n  \"z\": 1\n}") << "members in name order";
  EXPECT_EQ(p[2].ad, "hata-baglami.txt");
  EXPECT_EQ(p[2].icerik, "  ORA-00942\n") << "untrimmed";
  EXPECT_EQ(p[5].kimlik, "ws-3");
  EXPECT_EQ(p[5].ad, "worksheetler/03-Sorgu_1___rapor_sql.sql");
  EXPECT_EQ(p[5].icerik, "-- Sorgu 1 / rapor.sql \u00b7 PROD\nselect 3 from dual");
  EXPECT_EQ(p[6].ad, "worksheetler/04-worksheet.sql");
  EXPECT_EQ(p[7].ad, "worksheetler/05-worksheet.sql");
  EXPECT_EQ(p[8].ad, "worksheetler/06-çalışma.sql");
  EXPECT_EQ(p[9].ad, "worksheetler/07-" + std::string(48, 'a') + ".sql");
  EXPECT_TRUE(p[9].icerik.starts_with("-- " + std::string(60, 'a') + " \u00b7 -\n")) << "whole title, no connection";
  EXPECT_EQ(p[10].ad, "worksheetler/08-a-b_c.sql");
  EXPECT_EQ(p[14].ad, "worksheetler/12-w12.sql");
  EXPECT_EQ(p[102].ad, "worksheetler/100-w100.sql");
  EXPECT_EQ(p[102].kimlik, "ws-100");
  EXPECT_EQ(p[103].ad, "mesajlar.txt");
  EXPECT_EQ(p[103].icerik, "m1\nm2 (×3)");
  EXPECT_EQ(p[104].icerik, "e1\n\ne2");
  EXPECT_EQ(p[105].ad, "arayuz.json");
  EXPECT_EQ(p[105].icerik, "{\n  \"a\": 2,\n  \"b\": 1\n}");
  EXPECT_EQ(p[106], (Parca{"ekran", "ekran.png", "png", PNG64, PNG.size()}));
}

TEST_F(RaporParcalari, KosullarVeSinirlar) {
  std::string m = "[";
  for (int i = 1; i <= 2500; ++i) m += fmt::format("{}\"{}\"", i > 1 ? "," : "", i);
  m += "]";
  auto p = topla(fmt::format(R"({{"mesajlar":{},"baglam":" \n\t\n","baglanti":null,"arayuz":null}})", m));
  ASSERT_EQ(adlar(p), (std::vector<std::string>{"sistem.json", "mesajlar.txt"}));
  std::string beklenen;
  for (int i = 501; i <= 2500; ++i) beklenen += fmt::format("{}{}", i > 501 ? "\n" : "", i);
  EXPECT_EQ(p[1].icerik, beklenen);

  // White space in the Unicode sense is blank too.
  EXPECT_EQ(topla(R"({"baglam":"\u00a0\u3000\n"})").size(), 1u);

  // Counted in bytes, and masked before they are counted.
  p = topla(R"({"baglam":"çğı","worksheetler":[{"baslik":"t","icerik":"ALTER USER app IDENTIFIED BY tiger1;"}]})");
  EXPECT_EQ(bul(p, "hata-baglami.txt")->boyut, 6u);
  const auto* w = bul(p, "worksheetler/01-t.sql");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->icerik, "-- t \u00b7 -\nALTER USER app IDENTIFIED BY ***;");
  EXPECT_EQ(w->boyut, w->icerik.size());
}

TEST_F(RaporParcalari, LogKuyruklari) {
  const auto klasor = ev_.kok() / "loglar";
  std::string tam(RAPOR_LOG_KUYRUGU, 'x');
  tam[10] = '\n';
  yaz(klasor / "olcum.log", tam);
  yaz(klasor / "sidecar.log", "");
  auto p = topla("{}");
  ASSERT_EQ(adlar(p), (std::vector<std::string>{"sistem.json", "loglar/olcum.log"})) << "an empty log gives no part";
  EXPECT_EQ(p[1].icerik.size(), RAPOR_LOG_KUYRUGU) << "exactly 3 MiB is read whole";

  // One byte more: read from the second byte, up to the first line feed dropped.
  yaz(klasor / "olcum.log", "Y" + tam);
  yaz(klasor / "sidecar.log", "ab\xff\ncd");
  p = topla("{}");
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[1].icerik, std::string(RAPOR_LOG_KUYRUGU - 11, 'x'));
  EXPECT_EQ(p[2].ad, "loglar/sidecar.log");
  EXPECT_EQ(p[2].icerik, "ab\uFFFD\ncd");
  // Longer than the tail and without a line feed: the whole tail stays.
  yaz(klasor / "olcum.log", std::string(RAPOR_LOG_KUYRUGU + 5, 'z'));
  p = topla("{}");
  EXPECT_EQ(p[1].icerik.size(), RAPOR_LOG_KUYRUGU);
  // A named pipe in a log's place is skipped without waiting for a writer.
  fs::remove(klasor / "sidecar.log");
  ASSERT_EQ(::mkfifo((klasor / "sidecar.log").c_str(), 0600), 0);
  EXPECT_EQ(topla("{}").size(), 2u);
  // No log folder known: no log parts.
  EXPECT_EQ(topla("{}", false).size(), 1u);
}

// Each part is masked as a whole: a key over many lines of a log written before its lines were
// masked, a password set with PASSWORD in a worksheet, a quoted password in a connect string,
// an API key in the screen's state.
TEST_F(RaporParcalari, SirlarinYazilislari) {
  yaz(ev_.kok() / "loglar" / "sidecar.log",
      "2026-12-14 04:45:46.123 wallet\n-----BEGIN RSA PRIVATE KEY-----\nMIIEpAIBAAKCAQEA1xq8\nZk3Q9f/Ab+9kL0pd\n"
      "-----END RSA PRIVATE KEY-----\nsonra\n");
  const auto p = topla(
      R"({"baglam":"connect scott/\"ti ger\"@db1","arayuz":{"ayar":{"api_key":"k3yDegeri"}},)"
      R"("worksheetler":[{"baslik":"t","icerik":"passw scott\n\"yeni sifre\"\nPASSWORD hr Yeni_Sifre1;"}]})");
  std::string hepsi;
  for (const auto& x : p) hepsi += x.icerik + "\n";
  for (const char* sir : {"MIIEpA", "Zk3Q9f", "ti ger", "k3yDegeri", "Yeni_Sifre1"})
    EXPECT_EQ(hepsi.find(sir), std::string::npos) << sir << " in\n" << hepsi;
  EXPECT_EQ(bul(p, "loglar/sidecar.log")->icerik,
            "2026-12-14 04:45:46.123 wallet\n-----BEGIN RSA PRIVATE KEY-----***-----END RSA PRIVATE KEY-----\nsonra\n");
  EXPECT_EQ(bul(p, "hata-baglami.txt")->icerik, "connect scott/***@db1");
  EXPECT_EQ(bul(p, "worksheetler/01-t.sql")->icerik, "-- t \u00b7 -\npassw scott\n\"yeni sifre\"\nPASSWORD hr ***;")
      << "a password on a line of its own is the next statement's text, not this one's";
}

TEST_F(RaporParcalari, EkranGoruntusu) {
  const std::string jpeg = taban64_kodla("\xff\xd8\xff\xe0\0\x10JFIF");
  std::string dolgusuz = PNG64;
  while (dolgusuz.ends_with('=')) dolgusuz.pop_back();
  ASSERT_NE(dolgusuz, PNG64);
  struct Durum {
    std::string ekran;
    bool parca;
  };
  for (const auto& d : std::vector<Durum>{{"data:image/png;base64," + PNG64, true},
                                          {PNG64, true},
                                          {" \n" + PNG64 + "\n", true},
                                          {jpeg, false},
                                          {dolgusuz, false},
                                          {"abc", false},
                                          {taban64_kodla("\x89PN"), false}}) {
    const auto p = topla(fmt::format(R"({{"ekran":{}}})", Json(d.ekran).dump()));
    const auto* e = bul(p, "ekran.png");
    ASSERT_EQ(e != nullptr, d.parca) << d.ekran;
    if (e) {
      EXPECT_EQ(*e, (Parca{"ekran", "ekran.png", "png", PNG64, PNG.size()}));
    }
  }
}

TEST(SistemBilgisi, LinuxKaydi) {
  GeciciEv ev;
  const auto os = ev.kok() / "os-release";
  yaz(os, "NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
  const auto s = sistem_bilgisi(std::chrono::system_clock::now(), os);
  std::vector<std::string> uyeler;
  for (const auto& [ad, _] : s.items()) uyeler.push_back(ad);
  EXPECT_EQ(uyeler, (std::vector<std::string>{"mimari", "os_surum", "platform", "surum", "zaman"}));
  EXPECT_EQ(s["platform"], "linux");
  EXPECT_EQ(s["surum"], std::string(SURUM));
  EXPECT_EQ(s["mimari"], "x86_64");
  EXPECT_TRUE(s["os_surum"].get<std::string>().starts_with("Debian GNU/Linux 12 (bookworm) (Linux ")) << s.dump();
  // Without a readable os-release only the kernel stays.
  EXPECT_TRUE(sistem_bilgisi(std::chrono::system_clock::now(), ev.kok() / "yok")["os_surum"].get<std::string>().starts_with("Linux "));
}

TEST(SistemBilgisi, Rfc3339Zaman) {
  using namespace std::chrono;
  const char* eski = std::getenv("TZ");
  const std::string eski_tz = eski ? eski : "";
  ::setenv("TZ", "Europe/Istanbul", 1);
  ::tzset();
  const auto t = sys_days{2026y / 12 / 14} + 4h + 34min + 5s;
  EXPECT_EQ(rfc3339_yerel(t), "2026-12-14T07:34:05+03:00");
  EXPECT_EQ(rfc3339_yerel(t + 123ms), "2026-12-14T07:34:05.123+03:00");
  EXPECT_EQ(rfc3339_yerel(t + 123456us), "2026-12-14T07:34:05.123456+03:00");
  EXPECT_EQ(rfc3339_yerel(t + 123456700ns), "2026-12-14T07:34:05.123456700+03:00");
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  EXPECT_EQ(rfc3339_yerel(t), "2026-12-14T04:34:05+00:00");
  ::setenv("TZ", "America/St_Johns", 1);
  ::tzset();
  EXPECT_EQ(rfc3339_yerel(t), "2026-12-14T01:04:05-03:30");
  if (eski) ::setenv("TZ", eski_tz.c_str(), 1); else ::unsetenv("TZ");
  ::tzset();
}

// --- package ----------------------------------------------------------------------------------

class RaporPaketi : public ::testing::Test {
 protected:
  // The package written to a file and read back by Python's zipfile.
  Json zip_oku(const std::string& bayt) {
    const auto yol = ev_.kok() / fmt::format("paket{}.zip", ++sayac_);
    yaz(yol, bayt);
    const auto betik = fs::path(TSVDL_TEST_KAYNAK) / "hata_raporu/zip_oku.py";
    int kod = -1;
    const auto c = calistir(fmt::format("/usr/bin/python3 '{}' '{}' 2>&1", betik.string(), yol.string()), &kod);
    EXPECT_EQ(kod, 0) << c;
    auto d = json_deger_oku(c);
    EXPECT_TRUE(d) << c;
    return d ? *d : Json::object();
  }
  fs::path dosya(const std::string& bayt) {
    const auto yol = ev_.kok() / fmt::format("paket{}.zip", ++sayac_);
    yaz(yol, bayt);
    return yol;
  }
  static std::vector<std::string> adlar(const Json& z) {
    std::vector<std::string> a;
    for (const auto& g : z["girdiler"]) a.push_back(g["ad"].get<std::string>());
    return a;
  }
  GeciciEv ev_;
  int sayac_ = 0;
};

const zip::DosZamani ZAMAN = zip::dos_zamani(2026, 12, 14, 7, 34, 5);

TEST_F(RaporPaketi, BosListeVeBasliklar) {
  EXPECT_EQ(ZAMAN.saat, 15426);
  EXPECT_EQ(ZAMAN.tarih, ((2026 - 1980) << 9) | (12 << 5) | 14);
  EXPECT_EQ(zip::dos_zamani(1975, 1, 2, 0, 0, 59).tarih, (1 << 5) | 2) << "before 1980 counts as 1980";
  const Form f{"Bir hata", "parola=gizli123 ile", "", "", "", "orta", "a@b.c"};
  auto paket = rapor_paketi_olustur(f, {}, ZAMAN);
  ASSERT_TRUE(paket) << paket.error();
  const auto z = zip_oku(*paket);
  ASSERT_EQ(adlar(z), std::vector<std::string>{"rapor.json"});
  const auto& g = z["girdiler"][0];
  EXPECT_EQ(g["yerel"], j(fmt::format(R"({{"imza":67324752,"surum":20,"bayrak":2048,"yontem":8,"saat":15426,"tarih":{},"crc":{},"sikisik":{},"boyut":{},"ek":0}})",
                                      ZAMAN.tarih, g["merkez"]["crc"].get<std::uint64_t>(), g["merkez"]["sikisik"].get<std::uint64_t>(),
                                      g["metin"].get<std::string>().size())));
  EXPECT_EQ(g["merkez"]["yapan"], 20);
  EXPECT_EQ(g["merkez"]["gereken"], 20);
  EXPECT_EQ(g["merkez"]["bayrak"], 2048);
  EXPECT_EQ(g["merkez"]["dis"], 0);
  EXPECT_EQ(g["merkez"]["ek"], 0);
  EXPECT_TRUE(z["bozuk"].is_null());
  EXPECT_EQ(z["son"], j(fmt::format(R"({{"disk":0,"bas":0,"bu":1,"toplam":1,"boyu":{},"yeri":{},"yorum":0,"kalan":0}})",
                                     46 + 10, paket->size() - 22 - 56)));
  EXPECT_EQ(g["metin"],
            "{\n  \"aciklama\": \"parola=*** ile\",\n  \"adimlar\": \"\",\n  \"baslik\": \"Bir hata\",\n  \"beklenen\": \"\",\n"
            "  \"e_posta\": \"a@b.c\",\n  \"gerceklesen\": \"\",\n  \"onem\": \"orta\",\n  \"parcalar\": []\n}");
}

TEST_F(RaporPaketi, AdlarVeEkler) {
  const std::vector<Parca> parcalar{
      {"b", "b.txt", "metin", "IDENTIFIED BY tiger1 ve şifre", 5},
      {"a", "worksheetler/01-a.sql", "metin", "ilk", 3},
      {"a2", "worksheetler/01-a.sql", "metin", "ikinci", 6},
      {"r", "rapor.json", "metin", "sahte", 5},
      {"e", "", "metin", "bos", 3},
      {"u1", "../../x", "metin", "kacis", 5},
      {"u2", "/etc/x", "metin", "kacis", 5},
      {"u3", "a\\b", "metin", "kacis", 5},
      {"u4", "C:x", "metin", "kacis", 5},
      {"u5", "a//b", "metin", "kacis", 5},
      {"u6", "a/./b", "metin", "kacis", 5},
      {"u7", "a/\nb", "metin", "kacis", 5},
      {"k", "ekran.png", "png", PNG64 + "\n", 34},
      {"k2", "ekran.png", "png", "abc", 3},
      {"P", "buyuk.png", "PNG", "abc", 3},
      {"bos-metin", "bos.txt", "metin", "", 0},
  };
  auto paket = rapor_paketi_olustur(baslikli("t"), parcalar, ZAMAN);
  ASSERT_TRUE(paket) << paket.error();
  const auto z = zip_oku(*paket);
  EXPECT_EQ(adlar(z), (std::vector<std::string>{"rapor.json", "b.txt", "worksheetler/01-a.sql", "ekran.png", "buyuk.png", "bos.txt"}));
  EXPECT_TRUE(z["bozuk"].is_null());
  const auto& g = z["girdiler"];
  EXPECT_EQ(g[1]["metin"], "IDENTIFIED BY *** ve şifre") << "masked again on packing";
  EXPECT_EQ(g[2]["metin"], "ilk") << "the first of a name wins";
  EXPECT_EQ(g[3]["hex"], "89504e470d0a1a0a") << "a trailing line feed decodes";
  EXPECT_EQ(g[4]["metin"], "abc") << "\"PNG\" is text";
  EXPECT_EQ(g[5]["yerel"]["boyut"], 0);
  for (const auto& x : g) {
    EXPECT_EQ(x["yerel"]["saat"], 15426);
    EXPECT_EQ(x["yerel"]["crc"], x["merkez"]["crc"]);
    EXPECT_EQ(x["yerel"]["sikisik"], x["merkez"]["sikisik"]);
  }
  // Every part is listed in rapor.json, also those left out, with its size as given.
  const auto rapor = j(g[0]["metin"].get<std::string>());
  ASSERT_EQ(rapor["parcalar"].size(), parcalar.size());
  EXPECT_EQ(rapor["parcalar"][4], j(R"({"ad":"","boyut":3})"));
  EXPECT_EQ(rapor["parcalar"][5], j(R"({"ad":"../../x","boyut":5})"));
  int kod = -1;
  const auto test = calistir(fmt::format("unzip -t '{}' 2>&1", dosya(*paket).string()), &kod);
  EXPECT_EQ(kod, 0) << test;
  EXPECT_NE(test.find("No errors detected"), std::string::npos) << test;
}

// Packing masks once more, with the same rules as collecting: a text given straight to the
// package, a form field among them, keeps no key and no password.
TEST_F(RaporPaketi, PaketlenirkenDeMaskelenir) {
  const Form f{"t", "cuzdan -----BEGIN PRIVATE KEY-----\nMIIEvQIB\n-----END PRIVATE KEY----- yuklenmedi", "", "", "", "orta", ""};
  const std::vector<Parca> parcalar{
      {"c", "c.txt", "metin", "-----BEGIN ENCRYPTED PRIVATE KEY-----\nMIIFHDBO\n", 44},
      {"d", "d.sql", "metin", "PASSWORD scott \"n3w pass\"\nconn hr/\"a b\"@x", 40},
  };
  auto paket = rapor_paketi_olustur(f, parcalar, ZAMAN);
  ASSERT_TRUE(paket) << paket.error();
  const auto z = zip_oku(*paket);
  ASSERT_EQ(adlar(z), (std::vector<std::string>{"rapor.json", "c.txt", "d.sql"}));
  const auto& g = z["girdiler"];
  EXPECT_EQ(j(g[0]["metin"].get<std::string>())["aciklama"],
            "cuzdan -----BEGIN PRIVATE KEY-----***-----END PRIVATE KEY----- yuklenmedi");
  EXPECT_EQ(g[1]["metin"], "-----BEGIN ENCRYPTED PRIVATE KEY-----***") << "a key without its end is masked to the end";
  EXPECT_EQ(g[2]["metin"], "PASSWORD scott ***\nconn hr/***@x");
}

TEST_F(RaporPaketi, BozukEkler) {
  struct Durum {
    std::vector<Parca> parcalar;
    std::string sonuc;
  };
  for (const auto& d : std::vector<Durum>{
           {{{"m", "m.txt", "metin", "x", 1}, {"k", "ekran.png", "png", "abc", 3}}, "hatarapor.hata.ek-bozuk"},
           {{{"k", "ekran.png", "png", "data:image/png;base64," + PNG64, 33}}, "hatarapor.hata.ek-bozuk"},
           {{{"k", "ekran.png", "png", PNG64, 33}, {"k2", "ekran.png", "png", "abc", 3}}, "ok"},
           {{{"k", "", "png", "abc", 3}, {"k2", "../k.png", "png", "abc", 3}}, "ok"},
       }) {
    const auto r = rapor_paketi_olustur(baslikli("t"), d.parcalar, ZAMAN);
    EXPECT_EQ(r ? std::string("ok") : r.error(), d.sonuc);
  }
}

TEST(RaporGirdiAdi, GuvenliAdlar) {
  for (const auto* ad : {"a", "a/b.sql", "worksheetler/03-Sorgu_1.sql", "çalışma.sql", "a..b", ".gizli"})
    EXPECT_TRUE(rapor_girdi_adi_guvenli(ad)) << ad;
  for (const auto* ad : {"", "/a", "a/", "a//b", ".", "..", "../a", "a/../b", "a/.", "a\\b", "C:x", "a\tb", "a\x7f"})
    EXPECT_FALSE(rapor_girdi_adi_guvenli(ad)) << ad;
  EXPECT_FALSE(rapor_girdi_adi_guvenli(std::string(0x10000, 'a')));
}

// --- saving -----------------------------------------------------------------------------------

class RaporKaydet : public ::testing::Test {
 protected:
  BasliksizPlatform& p() { return app_.platform(); }
  const cerceve::Uygulama& app() { return app_.uygulama(); }
  static std::chrono::system_clock::time_point yerel_an(int yil, int ay, int gun, int saat, int dakika) {
    std::tm t{};
    t.tm_year = yil - 1900;
    t.tm_mon = ay - 1;
    t.tm_mday = gun;
    t.tm_hour = saat;
    t.tm_min = dakika;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
  }
  GeciciEv ev_;
  BasliksizUygulama app_{uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({}))};
};

TEST_F(RaporKaydet, DiyalogVeYazma) {
  const auto an = yerel_an(2026, 3, 1, 9, 5);
  EXPECT_EQ(rapor_dosya_adi(an), "tessaravondel-hata-20260301-0905.zip");
  const std::vector<Parca> parcalar{{"m", "m.txt", "metin", "merhaba", 7}};

  // Cancelled: null, nothing written.
  auto r = hata_raporu_kaydet(app(), baslikli("t"), parcalar, an);
  ASSERT_TRUE(r) << r.error();
  EXPECT_FALSE(*r);
  ASSERT_EQ(p().diyaloglar().size(), 1u);
  const auto d = p().diyaloglar()[0];
  EXPECT_EQ(d.tur, "kaydet");
  EXPECT_EQ(d.ayar.onerilen_ad, "tessaravondel-hata-20260301-0905.zip");
  ASSERT_EQ(d.ayar.filtreler.size(), 1u);
  EXPECT_EQ(d.ayar.filtreler[0].ad, "ZIP");
  EXPECT_EQ(d.ayar.filtreler[0].uzantilar, std::vector<std::string>{"zip"});

  // Chosen over an existing file: its content is replaced.
  const auto hedef = ev_.kok() / "rapor.zip";
  yaz(hedef, std::string(100000, 'e'));
  p().diyalog_yaniti_ekle(hedef);
  r = hata_raporu_kaydet(app(), baslikli("t"), parcalar, an);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, hedef.string());
  const auto bayt = oku(hedef);
  auto beklenen = rapor_paketi_olustur(baslikli("t"), parcalar, an);
  ASSERT_TRUE(beklenen);
  EXPECT_EQ(bayt, *beklenen);

  // A broken picture fails before any dialog.
  r = hata_raporu_kaydet(app(), baslikli("t"), {{"k", "ekran.png", "png", "abc", 3}}, an);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "hatarapor.hata.ek-bozuk");
  EXPECT_EQ(p().diyaloglar().size(), 2u);

  // A folder that cannot be written: the system's text, the command fails.
  const auto kilitli = ev_.kok() / "kilitli";
  fs::create_directories(kilitli);
  fs::permissions(kilitli, fs::perms::owner_read | fs::perms::owner_exec);
  p().diyalog_yaniti_ekle(kilitli / "r.zip");
  r = hata_raporu_kaydet(app(), baslikli("t"), parcalar, an);
  fs::permissions(kilitli, fs::perms::owner_all);
  if (::geteuid() != 0) {
    ASSERT_FALSE(r);
    EXPECT_FALSE(r.error().empty());
    EXPECT_FALSE(fs::exists(kilitli / "r.zip"));
  }
}

}  // namespace
}  // namespace tessaravondel_test
