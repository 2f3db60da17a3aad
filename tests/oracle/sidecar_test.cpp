// The sidecar client against a small child that speaks the protocol and misbehaves on request.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <mutex>
#include <thread>

#include "cekirdek/mesajlar.hpp"
#include "destek/gecici_ev.hpp"
#include "destek/miras_isareti.hpp"
#include "cekirdek/olcum.hpp"
#include "kabuk/veri_dizini.hpp"
#include "oracle/sidecar.hpp"
#include "destek/test_kaynak.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using sidecar::Json;
namespace fs = std::filesystem;

const fs::path SAHTE = fs::path(TSVDL_TEST_KAYNAK) / "oracle/destek/sahte_sidecar.mjs";

class Sidecar : public ::testing::Test {
 protected:
  void SetUp() override {
    DIL_TURKCE = false;
    durum_.komut_ezme = {"node", SAHTE.string()};
  }
  void TearDown() override { sidecar::sidecar_kapat(durum_); }
  Sonuc<Json> cagir(std::string metod, Json params = Json::object(),
                    std::optional<std::chrono::milliseconds> sure = std::chrono::seconds(30)) {
    return sidecar::sidecar_cagir(durum_, metod, std::move(params), sure);
  }
  std::string yanit_yok() const { return std::string(ceviri("sidecar.yanit-yok", false)); }
  // A call the child died under is told so, not that a time-out ran out.
  std::string sonlandi() const { return std::string(ceviri("sidecar.sonlandi", false)); }
  sidecar::SidecarDurum durum_;
};

TEST_F(Sidecar, KimliklerVeYenidenBaslatma) {
  EXPECT_EQ((*cagir("yanki", {{"a", "ğ"}}))["id"], 1);
  EXPECT_EQ((*cagir("yanki"))["id"], 2);
  EXPECT_EQ((*cagir("yanki", {{"a", "ğ"}}))["params"]["a"], "ğ") << "UTF-8 passes unescaped both ways";
  auto olum = cagir("ol");
  EXPECT_FALSE(olum);
  EXPECT_EQ(olum.error(), sonlandi());
  ::testing::internal::CaptureStderr();
  auto yeni = cagir("yanki");
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(yeni) << yeni.error();
  EXPECT_EQ((*yeni)["id"], 1) << "a new child counts from 1 again";
  EXPECT_NE(err.find("[sidecar] ölmüş, yeniden başlatılıyor\n"), std::string::npos) << err;
  EXPECT_NE(err.find("[sidecar] başlatıldı: "), std::string::npos) << err;
}

TEST_F(Sidecar, OlenCocukBekleyenleriHemenBirakir) {
  ASSERT_TRUE(cagir("yanki"));
  std::vector<std::thread> t;
  std::vector<Sonuc<Json>> sonuclar(3, Json());
  for (int i = 0; i < 3; ++i)
    t.emplace_back([&, i] { sonuclar[i] = cagir("bekle", Json::object(), std::nullopt); });
  // The waiting calls hold no lock: one more call goes through and ends the child.
  while (true) {
    std::lock_guard k(durum_.kilit);
    std::lock_guard b(durum_.cocuk->bekleyenler->kilit);
    if (durum_.cocuk->bekleyenler->girdiler.size() == 3) break;
  }
  EXPECT_FALSE(cagir("ol"));
  for (auto& x : t) x.join();  // without a time-out: they end only because the child did
  for (const auto& s : sonuclar) {
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error(), sonlandi());
  }
}

TEST_F(Sidecar, CiktisiBitenCocukDegistirilir) {
  auto r = cagir("cikti_kapat", Json::object(), std::nullopt);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), sonlandi());
  // The child still runs, but it can answer nobody: the next call starts another.
  auto s = cagir("yanki");
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ((*s)["id"], 1);
}

TEST_F(Sidecar, CopSatirlarHicbirSeyiDegistirmez) {
  auto r = cagir("cop");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, "gercek");
  EXPECT_EQ((*cagir("yanki"))["id"], 2) << "the stream went on after the junk";
}

// A reply line past the bound is not held: its caller is told, the reader held no more than the
// bound, and the same child answers the next call. A log line past its bound is cut, not held.
TEST_F(Sidecar, SinirsizSatirTutulmaz) {
  durum_.satir_en_cok = 8u << 20;
  auto r = cagir("sel", {{"bayt", 500000000}}, std::chrono::seconds(600));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "the sidecar's reply was longer than 8388608 bytes and was not taken");
  {
    std::lock_guard k(durum_.kilit);
    EXPECT_LE(durum_.cocuk->en_buyuk_satir->load(), durum_.satir_en_cok);
  }
  auto y = cagir("yanki");
  ASSERT_TRUE(y) << y.error();
  EXPECT_EQ((*y)["id"], 2) << "the same child goes on";

  ::testing::internal::CaptureStderr();
  auto g = cagir("sel", {{"bayt", 300000000}, {"akis", 2}}, std::chrono::seconds(600));
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(g) << g.error();
  EXPECT_EQ(*g, "yazildi");
  EXPECT_NE(err.find(std::string(4096, 'x') + " … (300000000 baytlık satırın geri kalanı atıldı)"), std::string::npos);
  EXPECT_EQ(err.find(std::string(4097, 'x')), std::string::npos);
}

TEST_F(Sidecar, ZamanAsimiBekleyeniSiler) {
  auto r = cagir("bekle", Json::object(), std::chrono::milliseconds(1));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), yanit_yok());
  std::lock_guard k(durum_.kilit);
  EXPECT_TRUE(durum_.cocuk->bekleyenler->girdiler.empty()) << "a timed-out request leaves no entry";
}

// A row page of a few hundred KB must fit the child's output pipe whole: with the system's 64 KB
// the child's write of it waits for the reader while the child's one thread goes on to read the
// next page ahead, and the rest of the reply arrives only when that is done.
TEST_F(Sidecar, CiktiBorusuBirSayfayiAlir) {
  std::ifstream sinir("/proc/sys/fs/pipe-max-size");
  long en_cok = 0;
  if (!(sinir >> en_cok) || en_cok < 1024 * 1024) GTEST_SKIP() << "this system allows pipes of less than 1 MB";
  // A child that answers every request with the size of the pipe its standard output is
  // (F_GETPIPE_SZ); python, since node cannot ask.
  durum_.komut_ezme = {"python3", "-c",
                       "import fcntl, json, sys\n"
                       "for satir in sys.stdin:\n"
                       "    i = json.loads(satir)['id']\n"
                       "    sys.stdout.write(json.dumps({'id': i, 'sonuc': fcntl.fcntl(1, 1032)}) + '\\n')\n"
                       "    sys.stdout.flush()\n"};
  auto r = cagir("boru");
  ASSERT_TRUE(r) << r.error();
  EXPECT_GE(r->get<long>(), 1024 * 1024);
}

// A file the program holds open without close-on-exec (the web engine holds some so) is not among
// the sidecar's descriptors: the child that answers counts its own that lead to it.
TEST_F(Sidecar, ProgramTanimlayicilariniAlmaz) {
  MirasIsareti isaret;
  ASSERT_EQ(isaret.kendi_gordugu(), isaret.yol().string());
  durum_.komut_ezme = {"sh", "-c",
                       "while read -r satir; do id=${satir#*:}; id=${id%%,*}; " + isaret.sayan_kabuk() +
                           "printf '{\"id\":%s,\"sonuc\":%s}\\n' \"$id\" \"$n\"; done"};
  auto r = cagir("say");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->get<int>(), 0);
}

// A result handed on by the thread that reads the child: given there once, and then not returned;
// whatever else comes back is returned as it would be without the hand-over, and nothing is
// handed on.
TEST_F(Sidecar, OkuyucudaIletilenSonucBirKezGider) {
  struct Durum {
    const char* metod;
    Json params;
    std::optional<std::chrono::milliseconds> sure;
    const char* iletilen;  // the text handed on, or none
    const char* donen;     // the text returned, or none
    bool hata;             // the call fails (the child's error, its end, a time-out)
  };
  const Durum durumlar[] = {
      {"yanki", {{"a", "ğ"}}, std::chrono::seconds(30), R"({"id":1,"params":{"a":"ğ"}})", nullptr, false},
      {"sadece_id", Json::object(), std::chrono::seconds(30), nullptr, "null", false},
      {"hata", {{"hata", "ORA-00942: table or view does not exist"}}, std::chrono::seconds(30), nullptr, nullptr, true},
      {"bekle", Json::object(), std::chrono::milliseconds(1), nullptr, nullptr, true},
      {"ol", Json::object(), std::nullopt, nullptr, nullptr, true},
  };
  for (const auto& d : durumlar) {
    sidecar::sidecar_kapat(durum_);  // each case on a child of its own, ids from 1
    std::vector<std::pair<std::string, std::thread::id>> iletilen;
    std::mutex kilit;
    auto r = sidecar::cagir_metin(
        durum_, d.metod, d.params,
        [&](std::string&& m) {
          std::lock_guard k(kilit);
          iletilen.emplace_back(std::move(m), std::this_thread::get_id());
        },
        d.sure);
    {
      std::lock_guard t(durum_.kilit);
      ASSERT_TRUE(durum_.cocuk);
      EXPECT_TRUE(durum_.cocuk->bekleyenler->girdiler.empty()) << d.metod << ": no entry is left behind";
    }
    std::lock_guard k(kilit);
    ASSERT_EQ(r.has_value(), !d.hata) << d.metod;
    if (r) {
      EXPECT_EQ(r->value_or("<none>"), d.donen ? d.donen : "<none>") << d.metod;
    }
    ASSERT_EQ(iletilen.size(), d.iletilen ? 1u : 0u) << d.metod;
    if (!d.iletilen) continue;
    EXPECT_EQ(iletilen[0].first, d.iletilen);
    EXPECT_NE(iletilen[0].second, std::this_thread::get_id()) << "handed on by the reading thread";
  }
}

// A hand-over that throws fails its own call, not the thread that reads every caller's replies.
TEST_F(Sidecar, IletimHatasiCagriyiBasarisizKilarOkuyucuYasar) {
  auto r = sidecar::cagir_metin(
      durum_, "yanki", Json::object(), [](std::string&&) { throw std::bad_alloc(); }, std::chrono::seconds(30));
  ASSERT_FALSE(r);
  auto sonraki = sidecar::cagir_metin(durum_, "yanki", Json::object());
  ASSERT_TRUE(sonraki) << sonraki.error().metin;
  EXPECT_NE(sonraki->find("\"params\""), std::string::npos) << *sonraki;
}

TEST_F(Sidecar, HataYanitlari) {
  struct Durum {
    Json yanit;
    std::optional<std::string> hata;  // none: success
    Json sonuc;
  };
  const std::string us = "\x1f";
  const std::vector<Durum> durumlar{
      {{{"hata", "H"}, {"ofset", 14}}, "H" + us + "14", nullptr},
      {{{"hata", "H"}, {"ofset", 0}}, "H" + us + "0", nullptr},
      {{{"hata", "H"}, {"ofset", 1.5}}, "H", nullptr},
      {{{"hata", "H"}, {"kod", "baglanti-yok"}, {"param", {"DEV"}}}, "not connected: DEV", nullptr},
      {{{"hata", "H"}, {"kod", "boyle-kod-yok"}, {"param", {"x"}}}, "H", nullptr},
      {{{"hata", "ORA-00942: table or view does not exist"}, {"kod", "bilinmeyen-metod"}, {"param", {7}}},
       std::string(ceviri("sidecar.bilinmeyen-metod", false)).replace(
           std::string(ceviri("sidecar.bilinmeyen-metod", false)).find("{0}"), 3, "7"),
       nullptr},
      {{{"hata", nullptr}, {"sonuc", 7}}, std::nullopt, 7},
  };
  for (const auto& d : durumlar) {
    auto r = cagir("hata", d.yanit);
    if (d.hata) {
      ASSERT_FALSE(r) << d.yanit.dump();
      EXPECT_EQ(r.error(), *d.hata) << d.yanit.dump();
    } else {
      ASSERT_TRUE(r) << r.error();
      EXPECT_EQ(*r, d.sonuc);
    }
  }
  auto bos = cagir("sadece_id");
  ASSERT_TRUE(bos);
  EXPECT_TRUE(bos->is_null());
}

TEST_F(Sidecar, BetikYokken) {
  durum_.komut_ezme = {"/yok/boyle/bir/node"};
  auto r = cagir("yanki");
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("could not start the sidecar")) << r.error();
  EXPECT_FALSE(durum_.cocuk) << "a failed start leaves no child";
}

TEST(SidecarLog, MaskelenirVeIkiMibdaDoner) {
  GeciciEv ev;
  const fs::path log = ev.log();
  ASSERT_TRUE(LOG_DIZINI_ayarla(log));
  fs::create_directories(log);
  for (const std::uintmax_t boyut : {sidecar::SIDECAR_LOG_SINIRI - 1, sidecar::SIDECAR_LOG_SINIRI}) {
    fs::remove(log / "sidecar.1.log");
    { std::ofstream(log / "sidecar.log", std::ios::binary | std::ios::trunc) << std::string(boyut, 'x'); }
    ::testing::internal::CaptureStderr();
    sidecar::sidecar_log_yaz("alter user a identified by Gizli123");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("Gizli123"), std::string::npos) << "secrets never reach standard error";
    const bool dondu = fs::exists(log / "sidecar.1.log");
    EXPECT_EQ(dondu, boyut == sidecar::SIDECAR_LOG_SINIRI) << boyut;
    std::ifstream f(log / "sidecar.log", std::ios::binary);
    const std::string icerik((std::istreambuf_iterator<char>(f)), {});
    EXPECT_EQ(icerik.find("Gizli123"), std::string::npos);
    const std::string son = icerik.substr(icerik.rfind('x') + 1);
    // "YYYY-MM-DD HH:MM:SS.mmm " then the masked line.
    ASSERT_GT(son.size(), 24u) << son;
    EXPECT_EQ(son[4], '-');
    EXPECT_EQ(son[19], '.');
    EXPECT_EQ(son[23], ' ');
    EXPECT_TRUE(son.ends_with("\n"));
  }
}

// The sidecar writes its standard error line by line; a private key it prints goes from its
// BEGIN line to its END line, in the file and on the program's own standard error alike.
TEST(SidecarLog, AnahtarSatirlarBoyuncaMaskelenir) {
  GeciciEv ev;
  const fs::path log = ev.log();
  ASSERT_TRUE(LOG_DIZINI_ayarla(log));
  fs::create_directories(log);
  const char* satirlar[] = {"wallet: -----BEGIN ENCRYPTED PRIVATE KEY-----", "MIIFHDBOBgkqhkiG9w0BBQ0wQTApBgkq",
                            "hkiG9w0BBQwwHAQIGizli0KAhZ==", "-----END ENCRYPTED PRIVATE KEY-----",
                            "connect scott/\"ti ger\"@db1", "PASSWORD scott yeni_Sifre9;"};
  ::testing::internal::CaptureStderr();
  for (const char* s : satirlar) sidecar::sidecar_log_yaz(s);
  const std::string err = ::testing::internal::GetCapturedStderr();
  std::ifstream f(log / "sidecar.log", std::ios::binary);
  const std::string icerik((std::istreambuf_iterator<char>(f)), {});
  for (const std::string& yer : {err, icerik}) {
    for (const char* sir : {"MIIFHDBOBgkq", "Gizli0KAhZ", "ti ger", "yeni_Sifre9"})
      EXPECT_EQ(yer.find(sir), std::string::npos) << sir << " in\n" << yer;
    EXPECT_NE(yer.find("-----END ENCRYPTED PRIVATE KEY-----"), std::string::npos) << yer;
    EXPECT_NE(yer.find("PASSWORD scott ***"), std::string::npos) << yer;
  }
}

TEST(SidecarMetinleri, ZamanAsimi) {
  struct Durum {
    std::string metin;
    bool zaman_asimi;
  };
  const std::vector<Durum> durumlar{
      {"ORA-03113: end-of-file on communication channel", false},
      {"NJS-123: call timeout of 5000 ms exceeded", true},
      {"Call TIMEOUT reached", true},
      {"DPI-1067: call timeout of 10 ms exceeded with ORA-3156", true},
      {"ORA-01013: user requested cancel of current operation", true},
      {"ORA-00942: table or view does not exist", false},
  };
  for (const auto& d : durumlar) EXPECT_EQ(sidecar::zaman_asimi_mi(d.metin), d.zaman_asimi) << d.metin;
}

// The one lost-link predicate over every kind the sidecar names, at every place that asks it.
TEST(SidecarMetinleri, TekKopmaYuklemi) {
  using enum HataTuru;
  using sidecar::KopmaYeri;
  DIL_TURKCE = false;
  constexpr KopmaYeri yerler[] = {KopmaYeri::Genel, KopmaYeri::YenidenAcma, KopmaYeri::Worksheet, KopmaYeri::Izleme};
  struct Durum {
    HataTuru tur;
    std::string metin;
    std::array<bool, 4> koptu;  // Genel, YenidenAcma, Worksheet, Izleme
  };
  const std::vector<Durum> durumlar{
      {Kopma, "ORA-03113: end-of-file on communication channel", {true, true, true, true}},
      {Kopma, "x NJS-501: connection to host was closed", {true, true, true, true}},
      {Kopma, "the driver named it by its code, not in the text", {true, true, true, true}},
      {Kopma, "ora-03113: written in lower case, no code: the kind decides", {true, true, true, true}},
      // the sidecar's health check, in its own words
      {Kopma, ceviri_bicimle("sidecar.saglik-koptu-sid", {"57"}), {true, true, true, true}},
      {Kopma, "ORA-01012: not logged on", {true, false, true, true}},
      {Kopma, "ORA-00028: your session has been killed", {true, false, true, true}},
      {Kopma, "ORA-00028: your session has been killed\nNJS-500: broken", {true, true, true, true}},
      {Kopma, "ORA-02396: exceeded maximum idle time", {true, true, false, false}},
      {Kopma, "ORA-02396: exceeded maximum idle time\nORA-03113: end-of-file", {true, true, true, true}},
      {BaglantiYok, ceviri_bicimle("sidecar.baglanti-yok", {"HR::ws1"}), {true, true, false, true}},
      {BaglantiYok, "any text at all", {true, true, false, true}},
      // a code quoted in a failure the sidecar did not find lost (a user's own RAISE, say)
      {Diger, "ORA-20001: ORA-03113 in my message", {false, false, false, false}},
      {Diger, ceviri_bicimle("sidecar.baglanti-yok", {"HR"}), {false, false, false, false}},
      {Diger, "ORA-00942: table or view does not exist", {false, false, false, false}},
      {Diger, "", {false, false, false, false}},
      {ZamanAsimi, "NJS-123: call timeout of 5000 ms exceeded", {false, false, false, false}},
      {ZamanAsimi, "ORA-01013: user requested cancel of current operation\nNJS-500: broken", {false, false, false, false}},
  };
  for (const auto& d : durumlar)
    for (std::size_t i = 0; i < std::size(yerler); ++i)
      EXPECT_EQ(sidecar::baglanti_koptu({.tur = d.tur, .metin = d.metin, .ofset = {}}, yerler[i]), d.koptu[i])
          << d.metin << " at place " << i;
}

// Every place has one row with its reason, and a code it does not count is a lost-link code (else
// the row would change nothing).
TEST(SidecarMetinleri, KopmaYerleriTablosu) {
  using sidecar::KopmaYeri;
  for (KopmaYeri y : {KopmaYeri::Genel, KopmaYeri::YenidenAcma, KopmaYeri::Worksheet, KopmaYeri::Izleme}) {
    const auto n = std::ranges::count(sidecar::KOPMA_YERLERI, y, &sidecar::KopmaKurali::yer);
    EXPECT_EQ(n, 1) << static_cast<int>(y);
  }
  for (const auto& k : sidecar::KOPMA_YERLERI) {
    EXPECT_FALSE(k.neden.empty()) << static_cast<int>(k.yer);
    for (std::string_view kod : k.sayilmayan)
      EXPECT_NE(std::ranges::find(sidecar::KOPMA_KODLARI, kod), std::end(sidecar::KOPMA_KODLARI)) << kod;
  }
}

TEST(SidecarMetinleri, SatirOkuyuculari) {
  using sidecar::json_tamsayi;
  for (const auto& [d, b] : std::vector<std::pair<Json, std::int64_t>>{
           {42, 42}, {"-12", -12}, {"+7", 7}, {"1e3", 0}, {4.2, 0}, {nullptr, 0}, {"-", 0}, {"", 0},
           {"99999999999999999999", 0}, {Json(18446744073709551615ull), 0}, {true, 0}})
    EXPECT_EQ(json_tamsayi(d), b) << d.dump();
  for (const auto& [d, b] : std::vector<std::pair<Json, std::optional<std::uint64_t>>>{
           {" +42 ", 42}, {"0", std::nullopt}, {0, std::nullopt}, {-3, std::nullopt}, {5, 5}, {"4.2", std::nullopt},
           {"99999999999999999999", std::nullopt}})
    EXPECT_EQ(sidecar::json_pozitif_tamsayi(d), b) << d.dump();
  EXPECT_EQ(sidecar::json_metin(nullptr), "");
  EXPECT_EQ(sidecar::json_metin("a"), "a");
  EXPECT_EQ(sidecar::json_metin(Json{1, 2}), "[1,2]");
  EXPECT_EQ(sidecar::json_metin_secimli("  x "), "x");
  EXPECT_EQ(sidecar::json_metin_secimli("   "), std::nullopt);
  EXPECT_EQ(sidecar::json_metin_secimli(12), "12");
  EXPECT_EQ(sidecar::json_metin_secimli(true), std::nullopt);
}

}  // namespace
}  // namespace tessaravondel_test
