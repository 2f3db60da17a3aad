// The updater against a small HTTP server on this machine and a key pair made here: which
// manifest answers, what counts as newer, what reaches the disk, and which packages are refused.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <netinet/in.h>
#include <poll.h>
#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "cekirdek/taban64.hpp"
#include "cerceve/guncelleyici.hpp"
#include "destek/minisign_anahtari.hpp"
#include "kabuk/yapilandirma.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::cerceve;
using ::testing::HasSubstr;
using json = tessaravondel_lib::Json;
namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// A loopback HTTP/1.1 server with canned answers, one connection at a time.

struct HazirYanit {
  // Not explicit, so that tests can write an answer as a braced list such as {204, ""} and leave
  // the rest at its defaults.
  HazirYanit(int d = 200, std::string g = {}, bool u = true, std::string b = {})
      : durum(d), govde(std::move(g)), uzunluk_bildir(u), ek_basliklar(std::move(b)) {}
  int durum;
  std::string govde;
  bool uzunluk_bildir;  // without it the body ends when the connection closes
  // Pasted into the response head as it is, so each header in it must end with its own \r\n.
  std::string ek_basliklar;
};

// One thread accepts, answers and closes connections in turn, while the test thread registers
// answers and reads the request log. The two share yanitlar_ and istenen_, both guarded by kilit_.
// The constructor returns with the port already listening, so a test can use adres() at once.
class DonguSunucusu {
 public:
  DonguSunucusu() {
    dinleyen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    // The port was left at 0, so the kernel picks a free one at bind and getsockname reads it back
    // into a. The order matters: listen comes before any client can learn the port, and early
    // connections wait in the queue.
    if (dinleyen_ < 0 || ::bind(dinleyen_, reinterpret_cast<sockaddr*>(&a), n) != 0 || ::listen(dinleyen_, 16) != 0 ||
        ::getsockname(dinleyen_, reinterpret_cast<sockaddr*>(&a), &n) != 0 || ::pipe(durdur_) != 0)
      std::abort();
    port_ = ntohs(a.sin_port);
    // Started in the constructor body and not in the initializer list, because kilit_, yanitlar_
    // and istenen_ are declared after is_ and must exist before the thread uses them.
    is_ = std::thread([this] { calis(); });
  }
  ~DonguSunucusu() {
    // The byte wakes the poll that waits without a timeout. The thread is joined before the
    // descriptors are closed, so it never polls a closed one.
    [[maybe_unused]] auto w = ::write(durdur_[1], "x", 1);
    is_.join();
    ::close(dinleyen_);
    ::close(durdur_[0]);
    ::close(durdur_[1]);
  }

  // Replaces an earlier answer for the same path. It may be called while the server runs, and the
  // table tests do so for every row.
  void yanitla(const std::string& yol, HazirYanit y) {
    std::lock_guard k(kilit_);
    yanitlar_[yol] = std::move(y);
  }
  std::string adres(std::string_view yol) const { return fmt::format("http://127.0.0.1:{}{}", port_, yol); }
  std::vector<std::string> istenenler() const {
    // The log is copied under the lock, so the caller can keep it while the server goes on
    // recording.
    std::lock_guard k(kilit_);
    return istenen_;
  }

 private:
  void calis() {
    for (;;) {
      pollfd p[2] = {{dinleyen_, POLLIN, 0}, {durdur_[0], POLLIN, 0}};
      // A failed poll, for example one interrupted by a signal, leaves nothing to read in p, so
      // the loop simply waits again.
      if (::poll(p, 2, -1) < 0) continue;
      // Looked at before the listener, so a stop wins over connections that are still queued.
      if (p[1].revents) return;
      const int c = ::accept4(dinleyen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      hizmet_et(c);
      ::close(c);
    }
  }

  void hizmet_et(int c) {
    std::string istek;
    char tampon[4096];
    // A header may arrive in several pieces, so reading goes on until the blank line that ends it.
    // The size bound stops a client that never sends one. Request bodies are not read.
    while (istek.find("\r\n\r\n") == std::string::npos && istek.size() < 65536) {
      const ssize_t n = ::recv(c, tampon, sizeof tampon, 0);
      // A client that leaves before its header is complete gets no answer and is not logged.
      if (n <= 0) return;
      istek.append(tampon, static_cast<std::size_t>(n));
    }
    // The path lies between the first two spaces. In "GET /p.tar.gz HTTP/1.1" they are at 3 and
    // 13, so substr(4, 9) gives "/p.tar.gz". Percent escapes stay as sent, so answers must be
    // registered under the escaped path.
    const auto b1 = istek.find(' '), b2 = istek.find(' ', b1 + 1);
    const std::string yol = istek.substr(b1 + 1, b2 - b1 - 1);
    // Paths without a registered answer get this 404, which the tests use for endpoints and
    // packages that are missing.
    HazirYanit y{404, "not here", true, ""};
    {
      std::lock_guard k(kilit_);
      // Logged before the answer is chosen, so requests that end in a 404 or a redirect count as
      // well. The answer is copied out, and the lock is free again while a large body is sent.
      istenen_.push_back(yol);
      if (auto it = yanitlar_.find(yol); it != yanitlar_.end()) y = it->second;
    }
    // Connection: close matches the one request served per connection. It also lets the client
    // take the closing as the end of a body sent without a length.
    std::string cevap = fmt::format("HTTP/1.1 {} X\r\nConnection: close\r\n{}", y.durum, y.ek_basliklar);
    if (y.uzunluk_bildir) cevap += fmt::format("Content-Length: {}\r\n", y.govde.size());
    cevap += "\r\n" + y.govde;
    // The client may hang up early (it refuses error bodies): no SIGPIPE for that.
    for (std::size_t gonderilen = 0; gonderilen < cevap.size();) {
      // send may take only part of a large package, so the loop continues from the bytes already
      // accepted.
      const ssize_t n = ::send(c, cevap.data() + gonderilen, cevap.size() - gonderilen, MSG_NOSIGNAL);
      if (n <= 0) return;
      gonderilen += static_cast<std::size_t>(n);
    }
  }

  int dinleyen_ = -1;
  int durdur_[2] = {-1, -1};
  int port_ = 0;
  std::thread is_;
  // Mutable so that the const istenenler() can lock it.
  mutable std::mutex kilit_;
  std::map<std::string, HazirYanit> yanitlar_;
  // In order of arrival, with repeats kept, because tests count how often something was asked.
  std::vector<std::string> istenen_;
};

// A port nothing listens on.
int kapali_port() {
  // The socket is bound to learn a free port number and closed without ever listening, so a
  // connection to that port is refused at once.
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  ::bind(s, reinterpret_cast<sockaddr*>(&a), n);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(s);
  return ntohs(a.sin_port);
}

using tsvdl_test::AnahtarCifti;

// The same size gives the same bytes on every run. i * 131 alone would repeat every 256 bytes; i /
// 977 shifts the pattern as it goes on, so swapped or repeated blocks would not compare equal.
// Bytes 0, 1 and 2 are 0, 131 and 6, since 262 & 0xff is 6.
std::string paket_verisi(std::size_t boy) {
  std::string s(boy, '\0');
  for (std::size_t i = 0; i < boy; ++i) s[i] = static_cast<char>((i * 131 + i / 977) & 0xff);
  return s;
}

// A file that cannot be opened reads as an empty string, which fails any comparison with the
// package.
std::string dosya_oku(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

std::vector<std::string> dizindekiler(const fs::path& d) {
  std::vector<std::string> v;
  // With the error code a missing directory gives an empty list instead of an exception. The tests
  // therefore accept both "never created" and "created but empty" as nothing left on disk.
  std::error_code ec;
  for (const auto& g : fs::directory_iterator(d, ec)) v.push_back(g.path().filename().string());
  // Directory order is unspecified, so the names are sorted before tests compare whole lists.
  std::sort(v.begin(), v.end());
  return v;
}

class GeciciDizin {
 public:
  GeciciDizin() {
    // mkdtemp replaces the XXXXXX in place and creates the directory, so it needs a writable
    // string of its own.
    std::string sablon = (fs::temp_directory_path() / "tsvdl-guncel-XXXXXX").string();
    if (!::mkdtemp(sablon.data())) std::abort();
    yol_ = sablon;
  }
  ~GeciciDizin() {
    // Errors are swallowed here because an exception must not leave a destructor.
    std::error_code ec;
    fs::remove_all(yol_, ec);
  }
  const fs::path& yol() const { return yol_; }

 private:
  fs::path yol_;
};

struct Olaylar {
  std::vector<IndirmeOlayi> liste;
  // The callback keeps a pointer to this object, so the Olaylar must outlive the download it is
  // passed to.
  IndirmeIlerlemesi geri() {
    return [this](const IndirmeOlayi& o) { liste.push_back(o); };
  }
  // Adds up the chunk events alone; start and end events carry no bytes of the body.
  std::uint64_t parca_toplami() const {
    std::uint64_t t = 0;
    for (const auto& o : liste)
      if (auto* p = std::get_if<ParcaAlindi>(&o)) t += p->uzunluk;
    return t;
  }
};

std::string manifest(std::string_view surum, std::string_view url, std::string_view imza, json ek = json::object()) {
  json m = {{"version", surum}, {"url", url}, {"signature", imza}};
  // Merged last, so a key in ek also replaces one of the three set above.
  m.update(ek);
  return m.dump();
}

// ---------------------------------------------------------------------------------------------

TEST(GuncelleyiciSurum, SemantikSiralama) {
  struct Durum {
    const char *a, *b;
    // The sign of a compared with b: 1 when a is newer, 0 when equal, -1 when older.
    int beklenen;
  };
  // These follow semantic version order. A leading v and the part after + do not count, and a
  // pre-release is older than its release. Numeric parts compare as numbers, so beta.2 is older
  // than beta.11. A number sorts before a word, and a shorter list before a longer one that starts
  // the same.
  const Durum durumlar[] = {
      {"0.18.9", "0.18.8", 1},
      {"0.18.10", "0.18.9", 1},  // numbers, not texts
      {"0.18.8", "0.18.8", 0},
      {"v0.19.0", "0.19.0", 0},
      {"1.0.0+build.5", "1.0.0", 0},
      {"0.2.0", "0.10.0", -1},
      {"1.0.0-rc.1", "1.0.0", -1},
      {"1.0.0-alpha", "1.0.0-alpha.1", -1},
      {"1.0.0-alpha.1", "1.0.0-alpha.beta", -1},
      {"1.0.0-alpha.beta", "1.0.0-beta", -1},
      {"1.0.0-beta.2", "1.0.0-beta.11", -1},
      {"1.0.0-beta.11", "1.0.0-rc.1", -1},
      {"2.0.0", "1.99.99", 1},
  };
  for (const auto& d : durumlar) {
    EXPECT_EQ(surum_karsilastir(d.a, d.b), d.beklenen) << d.a << " vs " << d.b;
    // Swapping the sides must flip the sign, which catches a comparison that handles a case on one
    // side only.
    EXPECT_EQ(surum_karsilastir(d.b, d.a), -d.beklenen) << d.b << " vs " << d.a;
  }
  // A malformed version gives no order at all, not "equal" or "older". "1.02.3" and "1.2.3-01"
  // fail for their leading zeros, "1.2.3-" and "1.2.3-a..b" for an empty part.
  for (const char* bozuk : {"", "1.2", "1.2.3.4", "1.02.3", "1.2.x", "1.2.3-", "1.2.3-a..b", "1.2.3-01", "latest"})
    EXPECT_EQ(surum_karsilastir(bozuk, "1.2.3"), std::nullopt) << bozuk;
}

TEST(GuncelleyiciAdres, YerTutucularVeIzinliAdresler) {
  // {{target}} appears twice, in the path and in the query, and both must be filled in.
  EXPECT_EQ(uc_nokta_adresi("https://u.example/update/{{target}}-{{arch}}/latest.json?t={{target}}"),
            fmt::format("https://u.example/update/linux-{}/latest.json?t=linux", mimari_adi()));
  EXPECT_NE(mimari_adi(), "unknown");

  // The scheme and the host are compared without regard to case. Plain http is accepted for these
  // names of the local machine, with or without a port.
  for (const char* izinli : {"https://updates.example.com/x.json", "HTTPS://Updates.Example.com/x", "http://127.0.0.1:8080/x",
                             "http://localhost/x", "http://[::1]:9/x"})
    EXPECT_TRUE(adres_izinli_mi(izinli)) << izinli;
  for (const char* reddedilen : {"http://updates.example.com/x.json", "http://127.0.0.2/x", "http://localhost.example.com/x",
                                 "ftp://updates.example.com/x", "file:///etc/passwd", "gibberish"})
    EXPECT_FALSE(adres_izinli_mi(reddedilen)) << reddedilen;
  EXPECT_THAT(adres_izinli_mi("http://updates.example.com/x").error(), HasSubstr("https only"));
}

// ---------------------------------------------------------------------------------------------

class GuncelleyiciDenetim : public ::testing::Test {
 protected:
  GuncelleyiciAyarlari tek(std::string_view yol) { return {{sunucu.adres(yol)}, anahtar.genel_anahtar()}; }
  // Publishes the text at /latest.json and checks against it. Each call overwrites the last one,
  // so a test can run a whole table through the same address.
  Sonuc<std::optional<GuncellemeKaydi>> denetle(std::string_view manifest_metni, std::string_view mevcut = "0.18.8") {
    sunucu.yanitla("/latest.json", {200, std::string(manifest_metni)});
    return guncelleme_denetle(tek("/latest.json"), mevcut);
  }

  DonguSunucusu sunucu;
  AnahtarCifti anahtar = AnahtarCifti::yap(1);
};

TEST_F(GuncelleyiciDenetim, YeniSurumBulunur) {
  // The top-level url and signature are decoys, as is the Windows entry. A wrong choice between
  // them would show in adres or imza.
  const std::string m = json{{"version", "v0.19.0"},
                             {"notes", "New:\n- faster grid"},
                             {"pub_date", "2026-12-20T10:00:00Z"},
                             {"url", "https://ignored.example/top.tar.gz"},
                             {"signature", "top"},
                             {"platforms",
                              {{fmt::format("linux-{}", mimari_adi()), {{"url", sunucu.adres("/p.tar.gz")}, {"signature", "sig"}}},
                               {"windows-x86_64", {{"url", "https://x/y.msi"}, {"signature", "other"}}}}}}
                            .dump();
  auto r = denetle(m);
  ASSERT_TRUE(r) << r.error();
  ASSERT_TRUE(r->has_value());
  // The first star opens the result, the second the optional inside it; both were checked just
  // above.
  const GuncellemeKaydi& g = **r;
  EXPECT_EQ(g.adres, sunucu.adres("/p.tar.gz")) << "the platform's own entry wins";
  EXPECT_EQ(g.imza, "sig");
  // The page sees other names than the manifest uses: notes becomes body and pub_date becomes
  // date. The v of "v0.19.0" is gone, and currentVersion is the version passed in by the caller.
  EXPECT_EQ(guncelleme_json(g), (json{{"currentVersion", "0.18.8"},
                                      {"version", "0.19.0"},
                                      {"date", "2026-12-20T10:00:00Z"},
                                      {"body", "New:\n- faster grid"}}));

  // Without notes and date, and with only the top-level package.
  auto yalin = denetle(manifest("0.18.9", "https://u.example/p.tar.gz", "s"));
  ASSERT_TRUE(yalin && yalin->has_value());
  EXPECT_EQ(guncelleme_json(**yalin)["date"], nullptr);
  EXPECT_EQ(guncelleme_json(**yalin)["body"], nullptr);
  EXPECT_EQ((*yalin)->adres, "https://u.example/p.tar.gz");
}

TEST_F(GuncelleyiciDenetim, AyniYaDaEskiSurumGuncellemeDegil) {
  struct Durum {
    const char *sunulan, *calisan;
  };
  // The last row offers a release candidate to someone already running its release. By version
  // order 0.19.0-rc.1 is older than 0.19.0, so it is no update.
  for (const auto& d : {Durum{"0.18.8", "0.18.8"}, Durum{"v0.18.8", "0.18.8"}, Durum{"0.18.7", "0.18.8"},
                        Durum{"0.19.0-rc.1+x", "0.19.0"}}) {
    // A manifest that offers nothing newer needs no package at all.
    auto r = denetle(json{{"version", d.sunulan}}.dump(), d.calisan);
    ASSERT_TRUE(r) << d.sunulan << ": " << r.error();
    // "No update" is a success with an empty optional, which callers must keep apart from an
    // error.
    EXPECT_FALSE(r->has_value()) << d.sunulan;
  }
  sunucu.yanitla("/bos.json", {204, ""});
  auto bos = guncelleme_denetle(tek("/bos.json"), "0.18.8");
  ASSERT_TRUE(bos) << bos.error();
  EXPECT_FALSE(bos->has_value()) << "204 No Content means no update";
}

TEST_F(GuncelleyiciDenetim, CevapsizUcNoktadanSonrakineGecilir) {
  sunucu.yanitla("/ikinci.json", {200, manifest("0.19.0", "https://u.example/p", "s")});
  const std::string kapali = fmt::format("http://127.0.0.1:{}/latest.json", kapali_port());
  // Three endpoints that give no manifest: a refused connection, a 404, and a 404 whose address
  // holds placeholders. Each must lead on to the second address.
  for (const auto& ilk : {kapali, sunucu.adres("/yok.json"), sunucu.adres("/{{target}}-{{arch}}.json")}) {
    auto r = guncelleme_denetle({{ilk, sunucu.adres("/ikinci.json")}, ""}, "0.18.8");
    ASSERT_TRUE(r) << ilk << ": " << r.error();
    ASSERT_TRUE(r->has_value()) << ilk;
    EXPECT_EQ((*r)->surum, "0.19.0");
  }
  // The placeholders were filled in before asking.
  EXPECT_THAT(sunucu.istenenler(), ::testing::Contains(fmt::format("/linux-{}.json", mimari_adi())));

  // The first that answers decides: the second endpoint is not asked.
  const auto once = sunucu.istenenler().size();
  auto r = guncelleme_denetle({{sunucu.adres("/ikinci.json"), sunucu.adres("/yok.json")}, ""}, "0.18.8");
  ASSERT_TRUE(r && r->has_value());
  EXPECT_EQ(sunucu.istenenler().size(), once + 1);

  auto hepsi = guncelleme_denetle({{kapali, sunucu.adres("/yok.json")}, ""}, "0.18.8");
  ASSERT_FALSE(hepsi);
  // When every endpoint fails, the error names the reason for each of them and not just the last
  // one.
  EXPECT_THAT(hepsi.error(), HasSubstr("could not reach " + kapali));
  EXPECT_THAT(hepsi.error(), HasSubstr("answered HTTP 404"));
  EXPECT_THAT(guncelleme_denetle({{}, ""}, "0.18.8").error(), HasSubstr("no update endpoint"));
}

TEST_F(GuncelleyiciDenetim, BozukManifestHataVerir) {
  struct Durum {
    std::string govde, beklenen;
  };
  // Each row breaks one thing and expects a message about that thing. The package row checks only
  // up to "linux-", because the architecture depends on the machine. A signature of blanks counts
  // as none.
  const Durum durumlar[] = {
      {"{\"version\": \"0.19.0\",", "not JSON"},
      {"<html>404</html>", "not JSON"},
      {"[\"0.19.0\"]", "not a JSON object"},
      {"{}", "`version` is missing"},
      {"{\"version\": 19}", "`version` is not a text"},
      {"{\"version\": \"nineteen\"}", "not a semantic version"},
      {json{{"version", "0.19.0"}, {"signature", "s"}}.dump(), "there is no package for linux-"},
      {json{{"version", "0.19.0"}, {"url", "https://u/p"}}.dump(), "is not signed"},
      {json{{"version", "0.19.0"}, {"url", "https://u/p"}, {"signature", "  "}}.dump(), "is not signed"},
      {json{{"version", "0.19.0"}, {"url", "https://u/p"}, {"signature", "s"}, {"notes", 3}}.dump(), "`notes` is not a text"},
  };
  for (const auto& d : durumlar) {
    auto r = denetle(d.govde);
    ASSERT_FALSE(r) << d.govde;
    // The error must also name the address, so that with several endpoints one can tell which
    // manifest is broken.
    EXPECT_THAT(r.error(), HasSubstr("the update manifest at " + sunucu.adres("/latest.json") + " is invalid")) << d.govde;
    EXPECT_THAT(r.error(), HasSubstr(d.beklenen)) << d.govde;
  }
}

// A manifest of up to a megabyte can put its whole text into what it got wrong; the refusal
// quotes only its start.
TEST_F(GuncelleyiciDenetim, BozukManifestinHatasiKisaKalir) {
  const std::string uzun(100000, 'x');
  // The text gets into the error by two routes. The first row is valid JSON and fails as a
  // version. The second has a raw control character after the long text, so the JSON reader itself
  // fails with that text already read.
  const struct {
    std::string govde, beklenen;
  } durumlar[] = {
      {json{{"version", uzun}, {"url", "https://u/p"}, {"signature", "s"}}.dump(), "not a semantic version"},
      {"{\"version\": \"" + uzun + "\u0001\"}", "not JSON"},
  };
  for (const auto& d : durumlar) {
    auto r = denetle(d.govde);
    ASSERT_FALSE(r);
    EXPECT_THAT(r.error(), HasSubstr(d.beklenen));
    // Some of the offending text must still be there, so an implementation that dropped it
    // altogether would fail too.
    EXPECT_THAT(r.error(), HasSubstr("xxxx"));
    EXPECT_LT(r.error().size(), 1000u) << r.error().substr(0, 300);
  }
}

TEST_F(GuncelleyiciDenetim, BuyukManifestVeYonlendirmelerSinirli) {
  // Leading blanks are valid JSON, so this manifest is wrong in its size alone. The redirect test
  // below reads the same one under the default limits and accepts it.
  sunucu.yanitla("/buyuk.json", {200, std::string(2048, ' ') + manifest("0.19.0", "https://u/p", "s")});
  GuncelleyiciSinirlari kucuk;
  kucuk.manifest_en_cok = 1024;
  // The limit of 1024 bytes is reported as "1 KiB". The server announces the length here, unlike
  // in the next case.
  EXPECT_THAT(guncelleme_denetle(tek("/buyuk.json"), "0.18.8", kucuk).error(), HasSubstr("larger than 1 KiB"));
  // Without a length the limit still holds while reading.
  sunucu.yanitla("/buyuk-uzunluksuz.json", {200, std::string(4096, ' '), false});
  EXPECT_THAT(guncelleme_denetle(tek("/buyuk-uzunluksuz.json"), "0.18.8", kucuk).error(), HasSubstr("larger than 1 KiB"));

  // A redirect to this machine is followed; one to plain http elsewhere is refused before
  // anything is sent there; a loop ends.
  sunucu.yanitla("/tasindi.json", {302, "", true, "Location: /buyuk.json\r\n"});
  // The Location is a bare path, so it has to be resolved against the server that sent it.
  auto r = guncelleme_denetle(tek("/tasindi.json"), "0.18.8");
  ASSERT_TRUE(r && r->has_value()) << (r ? "" : r.error());
  sunucu.yanitla("/disari.json", {301, "", true, "Location: http://updates.example.com/latest.json\r\n"});
  EXPECT_THAT(guncelleme_denetle(tek("/disari.json"), "0.18.8").error(),
              HasSubstr("refusing plain http to updates.example.com"));
  // Redirects to itself, so only a bound on the number of redirects can end the request.
  sunucu.yanitla("/dongu.json", {307, "", true, "Location: /dongu.json\r\n"});
  EXPECT_THAT(guncelleme_denetle(tek("/dongu.json"), "0.18.8").error(), HasSubstr("too many redirects"));
  // The same refusal applies to an address from the settings, not just to one reached by a
  // redirect.
  EXPECT_THAT(guncelleme_denetle({{"http://updates.example.com/latest.json"}, ""}, "0.18.8").error(),
              HasSubstr("refusing plain http to updates.example.com"));
}

// ---------------------------------------------------------------------------------------------

class GuncelleyiciIndirme : public ::testing::Test {
 protected:
  // Builds the update record by hand, without a manifest, so a test can pair any address with any
  // signature.
  GuncellemeKaydi kayit(std::string_view yol, std::string imza) {
    GuncellemeKaydi g;
    g.mevcut_surum = "0.18.8";
    g.surum = "0.19.0";
    g.adres = sunucu.adres(yol);
    g.imza = std::move(imza);
    return g;
  }
  Sonuc<fs::path> indir(const GuncellemeKaydi& g, const std::string& genel) {
    // The fixture does not create Downloads, so a successful download also shows that paketi_indir
    // makes the missing directory.
    return paketi_indir(g, genel, dizin.yol() / "Downloads", olaylar.geri());
  }

  DonguSunucusu sunucu;
  AnahtarCifti anahtar = AnahtarCifti::yap(1);
  GeciciDizin dizin;
  Olaylar olaylar;
  // 307217 bytes, large enough to arrive in several pieces. The odd 17 keeps the size off a round
  // block boundary, so the last piece is a partial one.
  const std::string veri = paket_verisi(300 * 1024 + 17);
};

TEST_F(GuncelleyiciIndirme, IlerlemeUzunluguToplar) {
  for (bool uzunluk_bildir : {true, false}) {
    SCOPED_TRACE(uzunluk_bildir ? "with Content-Length" : "without Content-Length");
    // Cleared for each round, because the checks below look at the first and last events and at
    // the sum of one download.
    olaylar.liste.clear();
    sunucu.yanitla("/tessaravondel-0.19.0.tar.gz", {200, veri, uzunluk_bildir});
    auto yol = indir(kayit("/tessaravondel-0.19.0.tar.gz", anahtar.imzala(veri)), anahtar.genel_anahtar());
    ASSERT_TRUE(yol) << yol.error();
    EXPECT_EQ(dosya_oku(*yol), veri);
    // The least a good download reports: a start, one chunk and an end.
    ASSERT_GE(olaylar.liste.size(), 3u);
    ASSERT_TRUE(std::holds_alternative<IndirmeBasladi>(olaylar.liste.front()));
    // Without a Content-Length the total is unknown and reported as 0, so a reader of these events
    // must not divide by it.
    EXPECT_EQ(std::get<IndirmeBasladi>(olaylar.liste.front()).toplam, uzunluk_bildir ? veri.size() : 0u);
    EXPECT_TRUE(std::holds_alternative<IndirmeBitti>(olaylar.liste.back()));
    EXPECT_EQ(olaylar.parca_toplami(), veri.size());
    // Checks everything between the first and last event. Writing i + 1 < size() avoids
    // subtracting from an unsigned size.
    for (std::size_t i = 1; i + 1 < olaylar.liste.size(); ++i)
      EXPECT_TRUE(std::holds_alternative<ParcaAlindi>(olaylar.liste[i])) << i;
  }
  // The second download of the same name stood beside the first, not over it.
  EXPECT_EQ(dizindekiler(dizin.yol() / "Downloads"),
            (std::vector<std::string>{"tessaravondel-0.19.0-1.tar.gz", "tessaravondel-0.19.0.tar.gz"}));
}

TEST_F(GuncelleyiciIndirme, IyiImzaKabulEdilir) {
  struct Durum {
    const char* tur;
    std::string genel;
    const char* ad;
  };
  // "ED" signs a hash of the package and "Ed" the package itself; both are accepted. The last row
  // gives the bare key line instead of the whole public key text.
  const Durum durumlar[] = {
      {"ED", anahtar.genel_anahtar(), "onceden-ozetli.AppImage"},
      {"Ed", anahtar.genel_anahtar(), "eski-bicim.tar.gz"},
      {"ED", anahtar.anahtar_satiri(), "yalniz-anahtar-satiri.deb"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const std::string imza = anahtar.imzala(veri, d.tur);
    sunucu.yanitla(std::string("/") + d.ad, {200, veri});
    // The manifest may carry the signature file as text or as Base64 of it.
    for (const std::string& bicim : {imza, taban64_kodla(imza)}) {
      auto yol = indir(kayit(std::string("/") + d.ad, bicim), d.genel);
      ASSERT_TRUE(yol) << yol.error();
      EXPECT_EQ(dosya_oku(*yol), veri);
      // Checked once more on the saved file, without the download, so both ways into the
      // verification accept the same forms.
      EXPECT_TRUE(minisign_dogrula(*yol, bicim, d.genel));
    }
  }
  // Nothing but the packages: no temporary files left behind.
  for (const auto& ad : dizindekiler(dizin.yol() / "Downloads")) EXPECT_NE(ad.front(), '.') << ad;
}

TEST_F(GuncelleyiciIndirme, KotuPaketReddedilirVeSilinir) {
  const AnahtarCifti baska = AnahtarCifti::yap(50);
  AnahtarCifti ayni_kimlikli_baska = AnahtarCifti::yap(50);
  // The same key pair as baska, but carrying the expected key id. The id check therefore passes,
  // and only the cryptographic check can refuse it.
  ayni_kimlikli_baska.kimlik = anahtar.kimlik;
  std::string yorumu_degisen = anahtar.imzala(veri);
  // "file:paket" is ten characters and so is its replacement, so the length stays the same and
  // only the signed comment differs. If the text were not found, replace would throw and the test
  // would fail loudly.
  yorumu_degisen.replace(yorumu_degisen.find("file:paket"), 10, "file:other");
  std::string degisen = veri;
  // Flips a single bit in the middle, so the size and both ends of the package still match.
  degisen[degisen.size() / 2] ^= 1;

  struct Durum {
    const char* ne;
    std::string sunulan, imza, beklenen;
  };
  const Durum durumlar[] = {
      {"tampered package", degisen, anahtar.imzala(veri), "does not match its signature"},
      {"tampered package, legacy signature", degisen, anahtar.imzala(veri, "Ed"), "does not match its signature"},
      {"signed by another key", veri, baska.imzala(veri),
       fmt::format("signed with another key (key {}, expected 0807060504030201)", "3938373635343332")},
      {"another key under our key id", veri, ayni_kimlikli_baska.imzala(veri), "trusted comment"},
      {"unsigned", veri, "", "is not signed"},
      {"trusted comment changed", veri, yorumu_degisen, "trusted comment of the update signature does not verify"},
      {"not a signature", veri, "hello", "not a minisign signature"},
      {"three lines", veri, "untrusted comment: x\nRWQ=\ntrusted comment: y\n", "malformed"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ne);
    olaylar.liste.clear();
    sunucu.yanitla("/p.tar.gz", {200, d.sunulan});
    auto yol = indir(kayit("/p.tar.gz", d.imza), anahtar.genel_anahtar());
    ASSERT_FALSE(yol);
    EXPECT_THAT(yol.error(), HasSubstr(d.beklenen));
    EXPECT_EQ(dizindekiler(dizin.yol() / "Downloads"), std::vector<std::string>{}) << "the download is removed";
    // A refused package may report a start and chunks, but never an end, since a listener would
    // take that as success.
    for (const auto& o : olaylar.liste) EXPECT_FALSE(std::holds_alternative<IndirmeBitti>(o));
  }
  // What can be told from the signature alone is refused before downloading anything.
  const auto istenen = sunucu.istenenler();
  // Eight rows offer this same path, yet just the two tampered packages reach the server. For
  // those the signature itself is good, and only the downloaded bytes can show the mismatch.
  EXPECT_EQ(std::count(istenen.begin(), istenen.end(), "/p.tar.gz"), 2);

  const fs::path dosya = dizin.yol() / "d";
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // it is verified.
  std::ofstream(dosya, std::ios::binary) << veri;
  EXPECT_THAT(minisign_dogrula(dosya, anahtar.imzala(veri), "").error(), HasSubstr("no update public key"));
  EXPECT_THAT(minisign_dogrula(dosya, anahtar.imzala(veri), "not base64!").error(), HasSubstr("not Base64"));
  // "short" is encoded properly here, so decoding works and the refusal has to come from the
  // content of the key.
  EXPECT_THAT(minisign_dogrula(dosya, anahtar.imzala(veri), taban64_kodla("short")).error(),
              HasSubstr("not a minisign public key"));
}

TEST_F(GuncelleyiciIndirme, SunucuHatasiVeYonlendirme) {
  // The signature is a good one, so the refusal can come from nothing but the 404.
  auto yok = indir(kayit("/yok.tar.gz", anahtar.imzala(veri)), anahtar.genel_anahtar());
  ASSERT_FALSE(yok);
  EXPECT_THAT(yok.error(), HasSubstr("answered HTTP 404"));
  EXPECT_EQ(dizindekiler(dizin.yol() / "Downloads"), std::vector<std::string>{});
  EXPECT_TRUE(olaylar.liste.empty()) << "an error page is no progress";

  sunucu.yanitla("/son.tar.gz", {200, veri});
  // The redirect carries a body of its own, so that the byte count below would be too high if it
  // were added.
  sunucu.yanitla("/indir", {302, "redirecting", true, "Location: /son.tar.gz\r\n"});
  auto yol = indir(kayit("/indir", anahtar.imzala(veri)), anahtar.genel_anahtar());
  ASSERT_TRUE(yol) << yol.error();
  EXPECT_EQ(yol->filename(), "indir") << "named after the address it was offered under";
  EXPECT_EQ(olaylar.parca_toplami(), veri.size()) << "the redirect's own body is not counted";

  GuncelleyiciSinirlari kucuk;
  // Far below the 307217 bytes on offer. The nullptr in the next call means that no cancel flag is
  // given.
  kucuk.paket_en_cok = 1000;
  auto buyuk = paketi_indir(kayit("/son.tar.gz", anahtar.imzala(veri)), anahtar.genel_anahtar(), dizin.yol() / "k",
                            olaylar.geri(), nullptr, kucuk);
  ASSERT_FALSE(buyuk);
  EXPECT_THAT(buyuk.error(), HasSubstr("larger than 1000 bytes"));
  EXPECT_EQ(dizindekiler(dizin.yol() / "k"), std::vector<std::string>{});

  // The algorithm bytes are unsigned: a forged "Ed" on a large package is refused before it is
  // read into memory.
  kucuk = {};
  // The reset above restores the package limit, so the limit for legacy signatures is the one that
  // refuses here.
  kucuk.eski_imza_en_cok = 1000;
  auto eski = paketi_indir(kayit("/son.tar.gz", anahtar.imzala(veri, "Ed")), anahtar.genel_anahtar(), dizin.yol() / "k",
                           olaylar.geri(), nullptr, kucuk);
  ASSERT_FALSE(eski);
  EXPECT_THAT(eski.error(), HasSubstr("legacy (non-prehashed) signature is accepted only for packages up to 1000 bytes"));
  EXPECT_EQ(dizindekiler(dizin.yol() / "k"), std::vector<std::string>{});

  // Already set before the call, so the download must stop at its first look at the flag. It is
  // passed as a pointer and has to live until the call returns.
  std::atomic<bool> durdur{true};
  auto iptal = paketi_indir(kayit("/son.tar.gz", anahtar.imzala(veri)), anahtar.genel_anahtar(), dizin.yol() / "k",
                            olaylar.geri(), &durdur);
  ASSERT_FALSE(iptal);
  EXPECT_THAT(iptal.error(), HasSubstr("cancelled"));
  EXPECT_EQ(dizindekiler(dizin.yol() / "k"), std::vector<std::string>{});
}

TEST_F(GuncelleyiciIndirme, PaketAdiSunucununSectigiYolOlamaz) {
  // %2F is an escaped slash. If the name were decoded and used as it came, the first would climb
  // out of Downloads, the second would be a hidden file and the third would land in a
  // subdirectory.
  for (const char* yol : {"/..%2F..%2Fevil.sh", "/.bashrc", "/a%2Fb.tar.gz"}) {
    SCOPED_TRACE(yol);
    sunucu.yanitla(yol, {200, veri});
    auto r = indir(kayit(yol, anahtar.imzala(veri)), anahtar.genel_anahtar());
    ASSERT_TRUE(r) << r.error();
    // The parent must be exactly Downloads, which rules out both climbing up and creating a
    // subdirectory.
    EXPECT_EQ(r->parent_path(), dizin.yol() / "Downloads");
    EXPECT_NE(r->filename().string().front(), '.');
    EXPECT_EQ(r->filename().string().find('/'), std::string::npos);
  }
}

TEST_F(GuncelleyiciIndirme, KurulumYenidenDenetlerVeYeriSoyler) {
  sunucu.yanitla("/tessaravondel-0.19.0-linux.tar.gz", {200, veri});
  sunucu.yanitla("/latest.json",
                 {200, manifest("0.19.0", sunucu.adres("/tessaravondel-0.19.0-linux.tar.gz"), anahtar.imzala(veri))});
  const GuncelleyiciAyarlari ayar{{sunucu.adres("/latest.json")}, anahtar.genel_anahtar()};

  // The third argument is the version the user agreed to. The manifest is fetched again at this
  // point, and the install goes on only if it still offers that version.
  auto r = guncellemeyi_kur(ayar, "0.18.8", "0.19.0", dizin.yol(), olaylar.geri());
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->yol, dizin.yol() / "tessaravondel-0.19.0-linux.tar.gz");
  EXPECT_FALSE(r->yeniden_baslat) << "nothing was installed that a restart would run";
  EXPECT_THAT(r->not_metni, HasSubstr(r->yol.string()));
  // The advice depends on the kind of package: an archive is to be unpacked, while the two notes
  // at the end name a command for .deb and .AppImage.
  EXPECT_THAT(r->not_metni, HasSubstr("Unpack it"));

  // The user agreed to 0.18.9 but the server now offers 0.19.0. This is an error, not a silent
  // install of something else.
  auto degisti = guncellemeyi_kur(ayar, "0.18.8", "0.18.9", dizin.yol(), olaylar.geri());
  ASSERT_FALSE(degisti);
  EXPECT_THAT(degisti.error(), HasSubstr("changed from 0.18.9 to 0.19.0"));
  EXPECT_THAT(guncellemeyi_kur(ayar, "0.19.0", "0.19.0", dizin.yol(), olaylar.geri()).error(),
              HasSubstr("no update is available"));

  EXPECT_THAT(kurulum_notu("/home/u/Downloads/t.deb", "0.19.0"), HasSubstr("sudo apt install /home/u/Downloads/t.deb"));
  // A path with a space is put in single quotes so that the command works when pasted into a
  // shell. The path without one above stays unquoted.
  EXPECT_THAT(kurulum_notu("/home/u/My Files/t.AppImage", "0.19.0"), HasSubstr("chmod +x '/home/u/My Files/t.AppImage'"));
}

// ---------------------------------------------------------------------------------------------

class GuncelleyiciIndirmeDizini : public ::testing::Test {
 protected:
  // The environment belongs to the whole process, so the old values are saved before they are
  // changed. A variable that was not set gets no entry in eski_.
  GuncelleyiciIndirmeDizini() {
    for (const char* d : {"HOME", "XDG_DOWNLOAD_DIR", "XDG_CONFIG_HOME"})
      if (const char* v = std::getenv(d)) eski_[d] = v;
    ::setenv("HOME", ev.yol().c_str(), 1);
    ::unsetenv("XDG_DOWNLOAD_DIR");
    ::unsetenv("XDG_CONFIG_HOME");
  }
  ~GuncelleyiciIndirmeDizini() override {
    // Having no entry means the variable was unset before the test, so it is removed again and not
    // set to an empty text.
    for (const char* d : {"HOME", "XDG_DOWNLOAD_DIR", "XDG_CONFIG_HOME"}) {
      if (auto it = eski_.find(d); it != eski_.end())
        ::setenv(d, it->second.c_str(), 1);
      else
        ::unsetenv(d);
    }
  }
  GeciciDizin ev;
  std::map<std::string, std::string> eski_;
};

TEST_F(GuncelleyiciIndirmeDizini, XdgKullaniciDizinleriIzlenir) {
  // With neither the variable nor a configuration file, the answer is Downloads under HOME,
  // although that directory does not exist here.
  EXPECT_EQ(indirme_dizini(), ev.yol() / "Downloads");

  fs::create_directories(ev.yol() / ".config");
  // The comment line and the desktop entry come first, so the reader has to find the right key and
  // not take the first path. $HOME in the value must be expanded.
  std::ofstream(ev.yol() / ".config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                        "XDG_DESKTOP_DIR=\"$HOME/Masaüstü\"\n"
                                                        "XDG_DOWNLOAD_DIR=\"$HOME/İndirilenler\"\n";
  EXPECT_EQ(indirme_dizini(), ev.yol() / "İndirilenler");

  ::setenv("XDG_CONFIG_HOME", (ev.yol() / "baska").c_str(), 1);
  // The file in ~/.config is still there, but it no longer counts once XDG_CONFIG_HOME points
  // elsewhere.
  EXPECT_EQ(indirme_dizini(), ev.yol() / "Downloads") << "user-dirs.dirs lives in XDG_CONFIG_HOME";

  ::setenv("XDG_DOWNLOAD_DIR", "/srv/indirme", 1);
  // The variable comes before the configuration file and is used even though the directory does
  // not exist.
  EXPECT_EQ(indirme_dizini(), fs::path("/srv/indirme"));
  ::setenv("XDG_DOWNLOAD_DIR", "goreli/yol", 1);
  EXPECT_EQ(indirme_dizini(), ev.yol() / "Downloads") << "a relative path is ignored";
}

// ---------------------------------------------------------------------------------------------

TEST(GuncelleyiciYapilandirma, OrtamSunucuVeAnahtariBirlikteDegistirir) {
  // Sets or removes both variables, reads the configuration and removes both again, so one case
  // cannot leak into the next. A nullptr stands for "not set".
  const auto yapilandirma = [](const char* sunucu, const char* anahtar) {
    sunucu ? ::setenv("TSVDL_GUNCELLEME_SUNUCUSU", sunucu, 1) : ::unsetenv("TSVDL_GUNCELLEME_SUNUCUSU");
    anahtar ? ::setenv("TSVDL_GUNCELLEME_ANAHTARI", anahtar, 1) : ::unsetenv("TSVDL_GUNCELLEME_ANAHTARI");
    auto g = uygulama_yapilandirmasi().guncelleyici;
    ::unsetenv("TSVDL_GUNCELLEME_SUNUCUSU");
    ::unsetenv("TSVDL_GUNCELLEME_ANAHTARI");
    return g;
  };
  // What the build itself contains, read with both variables absent. The cases below compare with
  // it, so the test does not depend on what those values are.
  const GuncelleyiciAyarlari derleme = yapilandirma(nullptr, nullptr);

  const GuncelleyiciAyarlari ortam = yapilandirma("http://127.0.0.1:8123/", "UldRZXhhbXBsZQ==");
  // The slash at the end of the given address is not doubled. The address for one platform is
  // asked first and the general one second, with the placeholders left in until the check.
  EXPECT_EQ(ortam.uc_noktalar, (std::vector<std::string>{"http://127.0.0.1:8123/update/{{target}}-{{arch}}/latest.json",
                                                         "http://127.0.0.1:8123/update/latest.json"}));
  EXPECT_EQ(ortam.genel_anahtar, "UldRZXhhbXBsZQ==");

  // Half a pair changes nothing: the build's server is never checked against a foreign key.
  for (const auto& [s, a] : {std::pair<const char*, const char*>{"http://127.0.0.1:8123", nullptr},
                             std::pair<const char*, const char*>{nullptr, "UldRZXhhbXBsZQ=="},
                             std::pair<const char*, const char*>{"", "UldRZXhhbXBsZQ=="}}) {
    // Both fields are compared, because mixing one from the environment with one from the build is
    // exactly what must not happen.
    const GuncelleyiciAyarlari g = yapilandirma(s, a);
    EXPECT_EQ(g.uc_noktalar, derleme.uc_noktalar);
    EXPECT_EQ(g.genel_anahtar, derleme.genel_anahtar);
  }
}

}  // namespace
}  // namespace tessaravondel_test
