// Running plug-ins against a real plug-in program and a real LLM server stand-in (both Node, in
// tests/destek/eklenti/): the request lines, the relay, stops and crashes, the server's start and
// readiness wait on an injected clock, and what the commands hand a plug-in of a connection.
#include "eklentiler/surec.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <fstream>
#include <future>
#include <thread>

#include <fmt/format.h>
#include <sodium.h>

#include "cekirdek/mesajlar.hpp"
#include "cerceve/varliklar.hpp"
#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "destek/http_sunucusu.hpp"
#include "destek/test_anahtarligi.hpp"
#include "eklentiler/gecici_klasor.hpp"
#include "eklentiler/indirme.hpp"
#include "eklentiler/izinler.hpp"
#include "eklentiler/metinler.hpp"
#include "eklentiler/sunucu_kaydi.hpp"
#include "oracle/baglantilar.hpp"
#include "kabuk/yapilandirma.hpp"
#include "uygulama/calistir.hpp"
#include "destek/test_kaynak.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace tessaravondel_lib;
using namespace tessaravondel_lib::eklentiler;
using tsvdl_test::GeciciKlasor;

std::string destek(const char* ad) { return (fs::path(TSVDL_TEST_KAYNAK) / "destek/eklenti" / ad).string(); }

// A port nobody listens on at the moment it is asked for.
std::uint16_t bos_port() {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(s);
  return ntohs(a.sin_port);
}

bool surec_var(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno != ESRCH); }

// Alive, and not only a zombie nobody has reaped yet.
bool yasiyor(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string satir;
  if (!std::getline(f, satir)) return false;
  const auto kapa = satir.rfind(')');
  return kapa != std::string::npos && kapa + 2 < satir.size() && satir[kapa + 2] != 'Z' && satir[kapa + 2] != 'X';
}

// Waits, bounded, for a process that is not this one's child to end.
bool bitmesini_bekle(pid_t pid, std::chrono::milliseconds sinir) {
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return errno == ESRCH;
  pollfd p{fd, POLLIN, 0};
  const int r = ::poll(&p, 1, static_cast<int>(sinir.count()));
  ::close(fd);
  return r == 1;
}

// The events of the plug-ins, as the windows get them. A plug-in's reader thread is not joined:
// it may still tell "surec-bitti" after a test has ended, so what it writes into outlives the test.
struct Olaylar {
  struct Ortak {
    std::mutex kilit;
    std::condition_variable cv;
    std::vector<std::pair<std::string, Json>> liste;
  };
  std::shared_ptr<Ortak> ortak = std::make_shared<Ortak>();
  std::mutex& kilit = ortak->kilit;
  std::condition_variable& cv = ortak->cv;
  std::vector<std::pair<std::string, Json>>& liste = ortak->liste;

  OlayYayici yayici() {
    return [o = ortak](std::string_view ad, const Json& yuk) {
      std::lock_guard k(o->kilit);
      o->liste.emplace_back(std::string(ad), yuk);
      o->cv.notify_all();
    };
  }
  // Waits (bounded) for an event whose "ev" is that; the events before it come along.
  std::optional<Json> bekle(std::string_view ev, std::optional<std::uint64_t> id = std::nullopt,
                            std::chrono::seconds sinir = 20s) {
    std::unique_lock k(kilit);
    std::optional<Json> bulunan;
    cv.wait_for(k, sinir, [&] {
      for (const auto& [_, j] : liste)
        if (j.is_object() && j.value("ev", "") == ev && (!id || j.value("id", std::uint64_t{0}) == *id)) {
          bulunan = j;
          return true;
        }
      return false;
    });
    return bulunan;
  }
  std::vector<Json> yukler() {
    std::lock_guard k(kilit);
    std::vector<Json> v;
    for (const auto& [_, j] : liste) v.push_back(j);
    return v;
  }
};

class Eklentiler : public ::testing::Test {
 protected:
  // A plug-in folder running the fixture program, with an LLM server when asked.
  void eklenti_yaz(const std::string& id, std::optional<Json> llm = std::nullopt, std::string giris = "node") {
    Json m = {{"id", id}, {"ad", "Eklenti " + id}, {"surum", "1.0.0"}, {"giris_noktasi", giris}, {"args", {destek("eklenti.mjs")}}};
    if (llm) m["llm_sunucu"] = *llm;
    GeciciKlasor::yaz(k_.kok() / id / "eklenti.json", m.dump());
  }
  Json llm_tanimi(std::uint16_t port, std::vector<std::string> ek = {}) {
    std::vector<std::string> args{destek("llm_sunucu.mjs"), "--port", std::to_string(port)};
    args.insert(args.end(), ek.begin(), ek.end());
    return {{"binary", "node"}, {"args", args}, {"port", port}, {"model_dosyasi", "model.gguf"}};
  }
  // A clock that moves only when the readiness wait sleeps.
  BaslatmaAyarlari sahte_saat() {
    BaslatmaAyarlari a;
    a.saat = [this] { return std::chrono::steady_clock::time_point(sahte_); };
    a.uyu = [this](std::chrono::milliseconds m) {
      sahte_ += m;
      ++uyku_;
    };
    return a;
  }
  // The real clock with short pauses, for a server that must first come up: on the stepped
  // clock a slow start of node would use up the limit before the server listens.
  BaslatmaAyarlari kisa_bekleme() {
    BaslatmaAyarlari a;
    a.deneme_arasi = 50ms;
    a.uyu = [this](std::chrono::milliseconds m) {
      ++uyku_;
      std::this_thread::sleep_for(m);
    };
    return a;
  }
  Sonuc<void> baslat(const std::string& id, const BaslatmaAyarlari& a = {}) {
    return eklenti_baslat(durum_, k_.kok(), id, o_.yayici(), a);
  }
  Sonuc<std::uint64_t> cagir(const std::string& id, std::string_view metod, const Json& params = nullptr) {
    return eklenti_cagir(durum_, id, metod, params, std::nullopt);
  }
  pid_t llm_pid(const std::string& id) { return std::stoi(GeciciKlasor::oku(k_.kok() / id / "llm.pid")); }

  void TearDown() override { eklentileri_durdur(durum_); }

  GeciciKlasor k_;
  EklentilerDurum durum_;
  Olaylar o_;
  std::chrono::milliseconds sahte_{0};
  int uyku_ = 0;
};

TEST_F(Eklentiler, IstekSatirlariSirayla) {
  eklenti_yaz("a");
  ASSERT_TRUE(baslat("a"));
  struct Durum {
    const char* metod;
    Json params;
    std::string satir;  // what the plug-in reads, with the request id of its turn
  } durumlar[] = {
      {"ilk", Json{{"sql", "select 1"}, {"z", 1}}, R"({"cmd":"ilk","id":1,"sql":"select 1","z":1})"},
      {"bos", nullptr, R"({"cmd":"bos","id":2})"},
      {"dizi", Json::array({1, 2}), R"({"cmd":"dizi","id":3})"},
      {"metin", "x", R"({"cmd":"metin","id":4})"},
      {"ezen", Json{{"cmd", "baska"}, {"b", Json{{"y", 1}, {"x", nullptr}}}}, R"({"b":{"x":null,"y":1},"cmd":"baska","id":5})"},
  };
  std::uint64_t beklenen = 0;
  for (const auto& d : durumlar) {
    auto id = cagir("a", d.metod, d.params);
    ASSERT_TRUE(id) << id.error();
    EXPECT_EQ(*id, ++beklenen) << d.metod;
  }
  ASSERT_TRUE(o_.bekle("alindi", 5));
  std::vector<std::string> satirlar;
  for (const auto& j : o_.yukler())
    if (j.value("ev", "") == "alindi") satirlar.push_back(j.value("satir", ""));
  ASSERT_EQ(satirlar.size(), std::size(durumlar));
  for (std::size_t i = 0; i < satirlar.size(); ++i) EXPECT_EQ(satirlar[i], durumlar[i].satir);
}

TEST_F(Eklentiler, AktarmaJsonOlmayanSatirlariAtarVeDevamEder) {
  eklenti_yaz("a");
  ASSERT_TRUE(baslat("a"));
  auto id = cagir("a", "gurultu");
  ASSERT_TRUE(id);
  ASSERT_TRUE(o_.bekle("gurultu-bitti"));
  // Not JSON, an empty line and invalid UTF-8 leave no trace; CRLF is a line end; any JSON value
  // goes on, written anew; the relay reads on past all of them.
  const std::vector<Json> beklenen{Json{{"ev", "crlf"}, {"id", *id}}, Json::parse(R"([1,"iki",{"a":1,"b":2}])"),
                                   Json{{"ev", "gurultu-bitti"}, {"id", *id}}};
  EXPECT_EQ(o_.yukler(), beklenen);
  std::string yazilan;
  json_deger_yaz(yazilan, o_.yukler()[1]);
  EXPECT_EQ(yazilan, R"([1,"iki",{"a":1,"b":2}])");
  EXPECT_TRUE(cagir("a", "sonra")) << "still running after the invalid line";
}

TEST_F(Eklentiler, DurdurmaVeCokme) {
  eklenti_yaz("a");
  ASSERT_TRUE(baslat("a"));
  auto ilk = cagir("a", "kim");
  ASSERT_TRUE(ilk);
  const auto pid = o_.bekle("alindi")->value("pid", 0);
  ASSERT_TRUE(baslat("a")) << "a second start of a running plug-in";
  ASSERT_TRUE(cagir("a", "kim"));
  ASSERT_TRUE(o_.bekle("alindi", 2));
  EXPECT_EQ(o_.bekle("alindi", 2)->value("pid", 0), pid) << "no second process";

  eklenti_durdur(durum_, "a");
  EXPECT_TRUE(o_.bekle("surec-bitti"));
  EXPECT_FALSE(surec_var(pid));
  EXPECT_FALSE(eklenti_calisiyor_mu(durum_, "a"));
  eklenti_durdur(durum_, "a");  // not running: no error

  ASSERT_TRUE(baslat("a"));
  ASSERT_TRUE(cagir("a", "cik"));
  ASSERT_TRUE(o_.bekle("cikiyor"));
  {
    // the end of its output comes with its exit; wait for the second "surec-bitti"
    std::unique_lock k(o_.kilit);
    o_.cv.wait_for(k, 20s, [&] {
      return std::count_if(o_.liste.begin(), o_.liste.end(), [](const auto& p) { return p.second.value("ev", "") == "surec-bitti"; }) == 2;
    });
  }
  auto r = cagir("a", "kim");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), std::string(metin::COKMUS) + "a");
  r = cagir("a", "kim");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), std::string(metin::CALISMIYOR) + "a");
}

TEST_F(Eklentiler, OkumayanEklentiSinirdaDurdurulur) {
  eklenti_yaz("a");
  ASSERT_TRUE(baslat("a"));
  ASSERT_TRUE(cagir("a", "okuma"));
  ASSERT_TRUE(o_.bekle("okumuyor"));
  BaslatmaAyarlari a;
  a.yazma_siniri = 200ms;
  // more than a pipe holds: the write cannot finish while nobody reads
  const Json buyuk = {{"veri", std::string(4 << 20, 'x')}};
  auto r = eklenti_cagir(durum_, "a", "buyuk", buyuk, std::nullopt, a);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), std::string(metin::YAZILAMADI) + os_hatasi(std::error_code(ETIMEDOUT, std::system_category())));
  EXPECT_FALSE(eklenti_calisiyor_mu(durum_, "a")) << "its input no longer holds whole lines";
  EXPECT_TRUE(o_.bekle("surec-bitti"));
}

// A plug-in that writes 500 MB without ending a line costs the relay its bound, not the 500 MB:
// the line is dropped and what the plug-in writes after it still reaches the pages.
TEST_F(Eklentiler, SatirsizCiktiSinirdaAtilir) {
  eklenti_yaz("a");
  auto manifest = manifest_oku(k_.kok() / "a");
  ASSERT_TRUE(manifest) << manifest.error();
  auto surec = eklenti_borulari(k_.kok() / "a", *manifest, {});
  ASSERT_TRUE(surec) << surec.error();
  const int girdi = *surec->girdiyi_al();
  const int cikti = *surec->ciktiyi_al();
  OkumaOlcumu olcum;
  std::thread okuyucu([&] { eklenti_cikti_okuyucu(o_.yayici(), "kanal", cikti, nullptr, EKLENTI_SATIR_EN_COK, &olcum); });
  const std::string istek = R"({"bayt":500000000,"cmd":"satirsiz","id":1})" "\n";
  ASSERT_EQ(::write(girdi, istek.data(), istek.size()), static_cast<ssize_t>(istek.size()));
  const auto son = o_.bekle("satirsiz-bitti", std::nullopt, 600s);
  ::close(girdi);  // the plug-in ends with its input
  okuyucu.join();
  ASSERT_TRUE(son);
  EXPECT_EQ(olcum.atilan_satir, 1u);
  EXPECT_LE(olcum.en_buyuk_tutulan, EKLENTI_SATIR_EN_COK);
  EXPECT_EQ(o_.yukler(), (std::vector<Json>{Json{{"ev", "satirsiz-bitti"}, {"id", 1}}, Json{{"ev", "surec-bitti"}}}));
}

TEST_F(Eklentiler, SatirsizCiktidanSonraEklentiCalisir) {
  eklenti_yaz("a");
  ASSERT_TRUE(baslat("a"));
  ASSERT_TRUE(eklenti_cagir(durum_, "a", "satirsiz", Json{{"bayt", 3 * EKLENTI_SATIR_EN_COK}}, std::nullopt));
  ASSERT_TRUE(o_.bekle("satirsiz-bitti", std::nullopt, 600s));
  auto id = cagir("a", "kim");
  ASSERT_TRUE(id) << id.error();
  EXPECT_TRUE(o_.bekle("alindi", *id));
  EXPECT_TRUE(eklenti_calisiyor_mu(durum_, "a"));
}

// The program killed as a crash kills it: the server it started ends with it. What the server
// had started itself (the real server behind a wrapper, holding the port) is stopped at the
// plug-in's next start, which then runs.
TEST_F(Eklentiler, CokenProgramSunucuBirakmaz) {
  const auto port = bos_port();
  eklenti_yaz("m", llm_tanimi(port, {"--torun"}));
  GeciciKlasor::yaz(k_.kok() / "m" / "model.gguf", "model");
  int boru[2];
  ASSERT_EQ(::pipe2(boru, O_CLOEXEC), 0);
  posix_spawn_file_actions_t eylem;
  posix_spawn_file_actions_init(&eylem);
  posix_spawn_file_actions_adddup2(&eylem, boru[1], 1);
  const std::string program = tsvdl_test::eklenti_yardimcisi(), kok = k_.kok().string();
  std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(kok.c_str()), const_cast<char*>("m"), nullptr};
  pid_t yardimci = -1;
  ASSERT_EQ(::posix_spawn(&yardimci, program.c_str(), &eylem, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&eylem);
  ::close(boru[1]);
  // Whatever way the test ends, the stand-in for the program does not outlive it.
  struct Bitirici {
    pid_t pid;
    ~Bitirici() {
      if (pid > 0 && ::kill(pid, SIGKILL) == 0) ::waitpid(pid, nullptr, 0);
    }
  } bitirici{yardimci};
  // Its own start notes come first; its last line says how the start went.
  std::string satir;
  for (;;) {
    satir.clear();
    char c = 0;
    ssize_t n;
    while ((n = ::read(boru[0], &c, 1)) == 1 && c != '\n') satir += c;
    if (n != 1 || satir == "hazir" || satir.starts_with("hata ")) break;
  }
  ::close(boru[0]);
  ASSERT_EQ(satir, "hazir");
  const pid_t sarmalayici = std::stoi(GeciciKlasor::oku(k_.kok() / "m" / "sarmalayici.pid"));
  const pid_t sunucu = llm_pid("m");
  ASSERT_TRUE(yasiyor(sarmalayici));

  ::kill(yardimci, SIGKILL);
  ::waitpid(yardimci, nullptr, 0);
  bitirici.pid = -1;
  EXPECT_TRUE(bitmesini_bekle(sarmalayici, 60s)) << "the server the program started outlived it";
  ASSERT_TRUE(yasiyor(sunucu)) << "the wrapper's own child is left";

  ASSERT_TRUE(baslat("m", kisa_bekleme()));
  EXPECT_FALSE(yasiyor(sunucu)) << "stopped at the next start";
  EXPECT_NE(llm_pid("m"), sunucu) << "a new server answers on the port";
  ASSERT_TRUE(cagir("m", "kim"));
  EXPECT_TRUE(o_.bekle("alindi"));
}

// A note that names a process which is not the noted server (its pid used again by another) or a
// child of this run stops nothing.
TEST_F(Eklentiler, ArtikNotuYalnizKendiSunucusunuDurdurur) {
  CocukTanimi t;
  t.program = "sleep";
  t.argumanlar = {"600"};
  auto uyuyan = CocukSurec::baslat(t);
  ASSERT_TRUE(uyuyan) << uyuyan.error();
  const fs::path not_ = sunucu_kaydi_yolu(k_.kok(), "x");
  auto k = surec_kimligi(uyuyan->pid());
  ASSERT_TRUE(k);
  struct Durum {
    const char* ad;
    Json kayit;
  } durumlar[] = {
      {"another start time", {{"pid", k->pid}, {"oturum", k->oturum}, {"baslangic", k->baslangic - 1}, {"acilis", acilis_kimligi()}}},
      {"another boot", {{"pid", k->pid}, {"oturum", k->oturum}, {"baslangic", k->baslangic}, {"acilis", "baska"}}},
      {"another session", {{"pid", k->pid}, {"oturum", k->oturum + 1}, {"baslangic", k->baslangic}, {"acilis", acilis_kimligi()}}},
      {"a child of this run", {{"pid", k->pid}, {"oturum", k->oturum}, {"baslangic", k->baslangic}, {"acilis", acilis_kimligi()}}},
      {"not a note", "[1,2"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    GeciciKlasor::yaz(not_, d.kayit.is_string() ? d.kayit.get<std::string>() : d.kayit.dump());
    EXPECT_EQ(artik_sunucuyu_durdur(not_), 0u);
    EXPECT_TRUE(yasiyor(uyuyan->pid()));
    EXPECT_FALSE(fs::exists(not_)) << "a note is read once";
  }
}

TEST_F(Eklentiler, BaslatmaHatalari) {
  eklenti_yaz("yok", std::nullopt, "/olmayan/program");
  auto r = baslat("yok");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), fmt::format(metin::BASLATILAMADI, "yok", os_hatasi(std::error_code(ENOENT, std::system_category()))));
  EXPECT_FALSE(eklenti_calisiyor_mu(durum_, "yok"));

  r = baslat("klasoru-yok");
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with(metin::MANIFEST_OKUNAMADI)) << r.error();
  r = baslat("../disari");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), ceviri_bicimle("eklenti.gecersiz-kimlik", {}));
}

TEST_F(Eklentiler, LlmSunucusuModelDenetimleri) {
  const auto port = bos_port();
  eklenti_yaz("m", llm_tanimi(port));
  const fs::path model = k_.kok() / "m" / "model.gguf";

  auto r = baslat("m");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), fmt::format(metin::MODEL_EKSIK, "model.gguf"));
  EXPECT_FALSE(fs::exists(k_.kok() / "m" / "llm.pid")) << "no server started";

  // paused, with a partial file there
  GeciciKlasor::yaz(model, "yarim");
  GeciciKlasor::yaz(duraklatma_isaret_yolu(model), "");
  r = baslat("m");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), metin::MODEL_DURAKLATILDI);
  fs::remove(duraklatma_isaret_yolu(model));

  // downloading: a trickle that the test pauses once it has begun
  tsvdl_test::HttpSunucusu sunucu;
  sunucu.ayarla("/model", Json::array({Json{{"boyut", 1 << 20}, {"damla", {{"bayt", 1024}, {"ms", 50}}}}}));
  fs::remove(model);
  Olaylar indirme;
  std::thread t([&] {
    IlerlemeBaglami b(indirme.yayici(), "kanal");
    (void)indirme_baslat(model, sunucu.adres("/model"), {}, b);
  });
  ASSERT_TRUE(indirme.bekle("indirme-ilerleme"));
  r = baslat("m");
  indirme_duraklat(model);
  t.join();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), metin::MODEL_INDIRILIYOR);

  // cut by a failed transfer: the state file says incomplete, so the model is missing
  fs::remove(duraklatma_isaret_yolu(model));
  ASSERT_TRUE(indirme_eksik_mi(model));
  r = baslat("m");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), fmt::format(metin::MODEL_EKSIK, "model.gguf"));
}

TEST_F(Eklentiler, LlmSunucusuHazirOlunca) {
  const auto port = bos_port();
  eklenti_yaz("m", llm_tanimi(port, {"--bekle", "3"}));
  GeciciKlasor::yaz(k_.kok() / "m" / "model.gguf", "model");
  ASSERT_TRUE(baslat("m", kisa_bekleme()));
  EXPECT_GE(uyku_, 3) << "three 503 answers, each followed by the pause";
  ASSERT_TRUE(cagir("m", "kim"));
  auto alindi = o_.bekle("alindi");
  ASSERT_TRUE(alindi);
  EXPECT_EQ(alindi->value("server", ""), fmt::format("http://127.0.0.1:{}", port));
  const pid_t eklenti = alindi->value("pid", 0), llm = llm_pid("m");
  EXPECT_TRUE(surec_var(llm));
  eklentileri_durdur(durum_);
  EXPECT_FALSE(surec_var(eklenti));
  EXPECT_FALSE(surec_var(llm)) << "the server ends with its plug-in";
}

TEST_F(Eklentiler, CikanSunucuSiniriBekler) {
  eklenti_yaz("m", llm_tanimi(bos_port(), {"--cik"}));
  GeciciKlasor::yaz(k_.kok() / "m" / "model.gguf", "model");
  auto r = baslat("m", sahte_saat());
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), metin::LLM_ZAMAN_ASIMI);
  // attempts go on until more than 89 whole seconds have passed on the clock
  EXPECT_GE(sahte_, 90s);
  EXPECT_LT(sahte_, 90s + 400ms);
  EXPECT_FALSE(eklenti_calisiyor_mu(durum_, "m"));
}

TEST_F(Eklentiler, EklentiBaslamazsaSunucuKalmaz) {
  eklenti_yaz("m", llm_tanimi(bos_port()), "/olmayan/program");
  GeciciKlasor::yaz(k_.kok() / "m" / "model.gguf", "model");
  auto r = baslat("m", kisa_bekleme());
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("eklenti başlatılamadı (m): ")) << r.error();
  EXPECT_FALSE(surec_var(llm_pid("m")));
}

// The commands, as the page calls them, with saved connections and the test keyring.
class EklentiKomutlari : public ::testing::Test {
 protected:
  EklentiKomutlari() {
    DIL_TURKCE = false;
    app_.uygulama().durum<baglantilar::BaglantilarDurum>().kimlik_ayarla(anahtarlik_);
    eklentiler_ = ev_.yeni_veri() / "eklentiler";
    Json m = {{"id", "a"}, {"ad", "A"}, {"surum", "1"}, {"giris_noktasi", "node"}, {"args", {destek("eklenti.mjs")}}};
    GeciciKlasor::yaz(eklentiler_ / "a" / "eklenti.json", m.dump());
    kaydet("HR", "normal", "hr-sifresi");
    kaydet("SYS", "sysdba", "sys-sifresi");
  }
  ~EklentiKomutlari() override {
    (void)app_.cagir("main", "eklenti_durdur", {{"id", "a"}});
    DIL_TURKCE = eski_dil_;
  }
  // A new connection, or (degistir) a change of the one of that name.
  void kaydet(const std::string& ad, const std::string& rol, const std::string& sifre, bool degistir = false) {
    BaglantiTanim t{.ad = ad, .host = "db.example", .port = 1521, .servis = "ORCL", .kullanici = ad, .tip = "dev", .rol = rol,
                    .baglanti_turu = "servis", .tns_yol = {}, .grup = {}};
    auto r = baglantilar::baglanti_kaydet(app_.uygulama(), t, Gizli(sifre), degistir ? std::optional<std::string>(ad) : std::nullopt, !degistir);
    ASSERT_TRUE(r) << r.error();
  }
  tessaravondel_test::Yanit cagri(const Json& params) {
    return app_.cagir("main", "eklenti_cagri", {{"id", "a"}, {"metod", "kim"}, {"params", params}});
  }
  std::optional<Json> alindi(std::uint64_t id) {
    auto o = app_.platform().olay_bekle(
        [&](const tessaravondel_test::KayitliOlay& o) {
          return o.ad == "eklenti://a/ilerleme" && o.yuk.value("ev", "") == "alindi" && o.yuk.value("id", 0u) == id;
        },
        20s);
    if (!o) return std::nullopt;
    return o->yuk;
  }
  static std::string ozet(std::string_view s) {
    unsigned char h[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(h, reinterpret_cast<const unsigned char*>(s.data()), s.size());
    std::string x;
    for (auto b : h) x += fmt::format("{:02x}", b);
    return x;
  }

  const bool eski_dil_ = DIL_TURKCE.load();
  tessaravondel_test::GeciciEv ev_;
  tessaravondel_test::BasliksizUygulama app_{uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({}))};
  std::shared_ptr<tessaravondel_test::TestAnahtarligi> anahtarlik_ = std::make_shared<tessaravondel_test::TestAnahtarligi>();
  fs::path eklentiler_;
};

TEST_F(EklentiKomutlari, BaglantiYalnizIzinleVerilir) {
  // an unknown name is refused before anything else, even for a plug-in not running
  auto y = cagri(Json{{"baglanti", "YOK"}});
  ASSERT_FALSE(y.basarili);
  EXPECT_EQ(y.govde, "no such connection: YOK");
  y = cagri(Json{{"baglanti", "HR"}});
  EXPECT_EQ(y.govde, std::string(metin::IZIN_YOK) + "HR") << "no consent, not even the running check";

  ASSERT_TRUE(app_.cagir("main", "eklenti_baslat", {{"id", "a"}}).basarili);
  y = cagri(Json{{"baglanti", "HR"}, {"sql", "select 1"}});
  ASSERT_FALSE(y.basarili);
  EXPECT_EQ(y.govde, std::string(metin::IZIN_YOK) + "HR");
  y = cagri(Json{{"baglanti", 5}, {"sql", "select 1"}});
  ASSERT_TRUE(y.basarili) << y.govde;
  const auto ilk = alindi(y.govde.get<std::uint64_t>());
  ASSERT_TRUE(ilk) << "the first line that reached the plug-in is the one without a connection";
  EXPECT_EQ(ilk->value("satir", ""), R"({"cmd":"kim","id":1,"sql":"select 1"})") << "a name that is not text goes, nothing replaces it";

  y = app_.cagir("main", "eklenti_izin_oku", {{"id", "a"}, {"baglanti", "HR"}});
  EXPECT_EQ(y.govde, (Json{{"izinli", false}, {"kullanici", "HR"}, {"sysdba", false}}));
  ASSERT_TRUE(app_.cagir("main", "eklenti_izin_kaydet", {{"id", "a"}, {"baglanti", "HR"}}).basarili);
  EXPECT_EQ(app_.cagir("main", "eklenti_izin_oku", {{"id", "a"}, {"baglanti", "HR"}}).govde, (Json{{"izinli", true}, {"kullanici", "HR"}, {"sysdba", false}}));
  y = cagri(Json{{"baglanti", "HR"}, {"sql", "select 1"}});
  ASSERT_TRUE(y.basarili) << y.govde;
  auto j = alindi(y.govde.get<std::uint64_t>());
  ASSERT_TRUE(j);
  EXPECT_EQ(j->at("uyeler"), Json::parse(R"(["cmd","conn","id","sql"])")) << "baglanti gone, conn added";
  EXPECT_EQ(j->at("conn"), (Json{{"dsn", "db.example:1521/ORCL"}, {"user", "HR"}, {"schema", "HR"}, {"sysdba", false},
                                 {"password_sha256", ozet("hr-sifresi")}}));

  // a SYSDBA definition needs a consent of its own
  auto sys = cagri(Json{{"baglanti", "SYS"}});
  EXPECT_EQ(sys.govde, std::string(metin::IZIN_SYSDBA_YOK) + "SYS");
  ASSERT_TRUE(app_.cagir("main", "eklenti_izin_kaydet", {{"id", "a"}, {"baglanti", "SYS"}}).basarili);
  sys = cagri(Json{{"baglanti", "SYS"}});
  ASSERT_TRUE(sys.basarili);
  j = alindi(sys.govde.get<std::uint64_t>());
  ASSERT_TRUE(j);
  EXPECT_EQ(j->at("conn").at("sysdba"), true);
  // the role of HR changes to SYSDBA later: asked again
  kaydet("HR", "sysdba", "hr-sifresi", true);
  EXPECT_EQ(cagri(Json{{"baglanti", "HR"}}).govde, std::string(metin::IZIN_SYSDBA_YOK) + "HR");

  // removal forgets the consents
  ASSERT_TRUE(app_.cagir("main", "eklenti_kaldir", {{"id", "a"}}).basarili);
  EXPECT_FALSE(fs::exists(eklentiler_ / "a"));
  auto izinler = GeciciKlasor::oku(ev_.yeni_veri() / "eklenti-izinleri.json");
  EXPECT_EQ(izinler, "{}");
}

TEST_F(EklentiKomutlari, BozukIzinDosyasiReddeder) {
  GeciciKlasor::yaz(ev_.yeni_veri() / "eklenti-izinleri.json", "{\"a\": [");
  auto y = cagri(Json{{"baglanti", "HR"}});
  ASSERT_FALSE(y.basarili);
  EXPECT_TRUE(y.govde.get<std::string>().starts_with(metin::IZINLER_BOZUK)) << y.govde;
}

TEST_F(EklentiKomutlari, HazirlikBeklerkenBaskaKomutlarYanitlanir) {
  // a server that keeps answering 503 until the test lets it be ready
  const auto port = bos_port();
  const fs::path hazir = ev_.kok() / "hazir";
  Json m = {{"id", "a"}, {"ad", "A"}, {"surum", "1"}, {"giris_noktasi", "node"}, {"args", {destek("eklenti.mjs")}},
            {"llm_sunucu", {{"binary", "node"}, {"args", {destek("llm_sunucu.mjs"), "--port", std::to_string(port), "--hazir-dosyasi", hazir.string()}},
                            {"port", port}, {"model_dosyasi", "model.gguf"}}}};
  GeciciKlasor::yaz(eklentiler_ / "a" / "eklenti.json", m.dump());
  GeciciKlasor::yaz(eklentiler_ / "a" / "model.gguf", "model");
  auto baslama = std::async(std::launch::async, [&] { return app_.cagir("main", "eklenti_baslat", {{"id", "a"}}); });
  // the pool answers a synchronous command of another area meanwhile, and the plug-ins' own
  // listing waits for the lock off the serial worker
  auto dil = app_.cagir("main", "bekleyen_dosyalari_al");
  EXPECT_TRUE(dil.basarili) << dil.govde;
  EXPECT_EQ(baslama.wait_for(0s), std::future_status::timeout) << "still waiting for the server";
  GeciciKlasor::yaz(hazir, "");
  auto y = baslama.get();
  EXPECT_TRUE(y.basarili) << y.govde;
  auto liste = app_.cagir("main", "eklenti_listele");
  ASSERT_TRUE(liste.basarili);
  EXPECT_EQ(liste.govde.at(0).at("calisiyor"), true);
}

// A server that never becomes healthy holds only its own start: the list, another plug-in and
// a Stop of this one are answered while it waits.
TEST_F(EklentiKomutlari, HazirOlmayanSunucuYalnizKendiniBekletir) {
  const auto port = bos_port();
  Json m = {{"id", "m"}, {"ad", "M"}, {"surum", "1"}, {"giris_noktasi", "node"}, {"args", {destek("eklenti.mjs")}},
            {"llm_sunucu", {{"binary", "node"},
                            {"args", {destek("llm_sunucu.mjs"), "--port", std::to_string(port), "--hazir-dosyasi", (ev_.kok() / "hic").string()}},
                            {"port", port}, {"model_dosyasi", "model.gguf"}}}};
  GeciciKlasor::yaz(eklentiler_ / "m" / "eklenti.json", m.dump());
  GeciciKlasor::yaz(eklentiler_ / "m" / "model.gguf", "model");
  auto baslama = std::async(std::launch::async, [&] { return app_.cagir("main", "eklenti_baslat", {{"id", "m"}}); });
  const auto durumu = [&](const std::string& id) {
    auto liste = app_.cagir("main", "eklenti_listele");
    EXPECT_TRUE(liste.basarili) << liste.govde;
    for (const auto& e : liste.govde)
      if (e.at("id") == id) return e;
    return Json();
  };
  // The list answers while the start waits, and shows it starting.
  const auto son = std::chrono::steady_clock::now() + 60s;
  while (durumu("m").value("baslatiliyor", false) == false) {
    ASSERT_EQ(baslama.wait_for(0s), std::future_status::timeout) << baslama.get().govde;
    ASSERT_LT(std::chrono::steady_clock::now(), son) << "the start never showed in the list";
  }
  EXPECT_EQ(durumu("m").at("calisiyor"), false);

  // Another plug-in starts and answers meanwhile; a call to the starting one says it is starting.
  ASSERT_TRUE(app_.cagir("main", "eklenti_baslat", {{"id", "a"}}).basarili);
  auto y = cagri(Json{{"sql", "select 1"}});
  ASSERT_TRUE(y.basarili) << y.govde;
  EXPECT_TRUE(alindi(y.govde.get<std::uint64_t>()));
  auto c = app_.cagir("main", "eklenti_cagri", {{"id", "m"}, {"metod", "kim"}, {"params", nullptr}});
  EXPECT_FALSE(c.basarili);
  EXPECT_EQ(c.govde, "The plugin is still starting, waiting for its LLM server to be ready: m");
  EXPECT_EQ(baslama.wait_for(0s), std::future_status::timeout) << "still waiting for its server";

  // Stop gives the start up: no server is left, and the start says why it ended.
  const pid_t sunucu = std::stoi(GeciciKlasor::oku(eklentiler_ / "m" / "llm.pid"));
  ASSERT_TRUE(app_.cagir("main", "eklenti_durdur", {{"id", "m"}}).basarili);
  EXPECT_FALSE(surec_var(sunucu));
  auto b = baslama.get();
  EXPECT_FALSE(b.basarili);
  EXPECT_EQ(b.govde, "The plugin was stopped while it was starting: m");
  const Json e = durumu("m");
  EXPECT_EQ(e.at("calisiyor"), false);
  EXPECT_EQ(e.at("baslatiliyor"), false);
  EXPECT_FALSE(fs::exists(sunucu_kaydi_yolu(eklentiler_, "m"))) << "no note of a server that is gone";
}

// Only a plain id names a plug-in folder or a key of the consents.
TEST_F(EklentiKomutlari, DuzOlmayanKimlikReddedilir) {
  for (const char* id : {"../yanki", ".gizli", "a/b", "a\nb", "", "a b", "\xc3\xa7"}) {
    SCOPED_TRACE(id);
    for (const char* komut : {"eklenti_izin_kaydet", "eklenti_izin_oku"}) {
      auto y = app_.cagir("main", komut, {{"id", id}, {"baglanti", "HR"}});
      EXPECT_FALSE(y.basarili) << komut;
      EXPECT_EQ(y.govde, ceviri_bicimle("eklenti.gecersiz-kimlik", {})) << komut;
    }
    for (const char* komut : {"eklenti_baslat", "eklenti_kaldir"}) {
      auto y = app_.cagir("main", komut, {{"id", id}});
      EXPECT_FALSE(y.basarili) << komut;
      EXPECT_EQ(y.govde, ceviri_bicimle("eklenti.gecersiz-kimlik", {})) << komut;
    }
  }
  EXPECT_FALSE(fs::exists(ev_.yeni_veri() / "eklenti-izinleri.json")) << "no consent was stored";
  ASSERT_TRUE(app_.cagir("main", "eklenti_izin_kaydet", {{"id", "a.b-c_1"}, {"baglanti", "HR"}}).basarili);
}

}  // namespace
