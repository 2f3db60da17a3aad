// The download engine beside curl: 1 GiB from the loopback file server, fresh and resumed after a
// pause at half. Run by hand: build/bench/indirme_bench [size in MiB, 1024 by default].
// Prints wall and CPU time as ratios to curl's, the memory growth, progress events a second,
// and whether the resumed file is the server's (SHA-256 against curl's copy).
// Then the store: the same file as a store entry downloaded and verified by the store job, its
// digest (dosya_sha256) beside sha256sum and its signature check beside b2sum, on the same file.
#include <sodium.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "cerceve/guncelleyici.hpp"
#include "destek/http_sunucusu.hpp"
#include "destek/minisign_anahtari.hpp"
#include "eklentiler/indirme.hpp"
#include "eklentiler/magaza.hpp"

namespace fs = std::filesystem;
using namespace tessaravondel_lib;
using namespace tessaravondel_lib::eklentiler;
using Saat = std::chrono::steady_clock;

namespace {

double sn(Saat::duration d) { return std::chrono::duration<double>(d).count(); }

double cpu(int kim) {
  rusage r{};
  getrusage(kim, &r);
  return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

long en_cok_rss_kib() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_maxrss;
}

std::string blake2b(const fs::path& yol) {
  crypto_generichash_state s;
  crypto_generichash_init(&s, nullptr, 0, crypto_generichash_BYTES_MAX);
  std::ifstream f(yol, std::ios::binary);
  std::string tampon(1 << 20, '\0');
  while (f) {
    f.read(tampon.data(), static_cast<std::streamsize>(tampon.size()));
    crypto_generichash_update(&s, reinterpret_cast<const unsigned char*>(tampon.data()),
                              static_cast<unsigned long long>(f.gcount()));
  }
  std::string o(crypto_generichash_BYTES_MAX, '\0');
  crypto_generichash_final(&s, reinterpret_cast<unsigned char*>(o.data()), o.size());
  return o;
}

// The wall time of a shell command, best of two (the file is in the page cache for both).
double komut_suresi(const std::string& komut) {
  double en_iyi = 1e9;
  for (int i = 0; i < 2; ++i) {
    const auto bas = Saat::now();
    if (std::system(komut.c_str()) != 0) return -1;
    en_iyi = std::min(en_iyi, sn(Saat::now() - bas));
  }
  return en_iyi;
}

template <class F>
double en_iyi_sure(F&& f) {
  double en_iyi = 1e9;
  for (int i = 0; i < 2; ++i) {
    const auto bas = Saat::now();
    if (!f()) return -1;
    en_iyi = std::min(en_iyi, sn(Saat::now() - bas));
  }
  return en_iyi;
}

std::string sha256(const fs::path& yol) {
  crypto_hash_sha256_state s;
  crypto_hash_sha256_init(&s);
  std::ifstream f(yol, std::ios::binary);
  std::string tampon(1 << 20, '\0');
  while (f) {
    f.read(tampon.data(), static_cast<std::streamsize>(tampon.size()));
    crypto_hash_sha256_update(&s, reinterpret_cast<const unsigned char*>(tampon.data()),
                              static_cast<unsigned long long>(f.gcount()));
  }
  unsigned char o[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(&s, o);
  std::string h;
  for (unsigned char c : o) h += fmt::format("{:02x}", c);
  return h;
}

struct Olcum {
  double duvar = 0, islemci = 0;
  long bellek_kib = 0;
  std::vector<Saat::time_point> olaylar;

  // The most progress events any one second held (both its ends included): what "at most five
  // a second" bounds. Events over the whole download divided by its time would also count the
  // report sent at once at the start, on top of one per 200 ms.
  std::size_t en_yogun_saniye() const {
    std::size_t en_cok = 0;
    for (std::size_t i = 0, j = 0; i < olaylar.size(); ++i) {
      while (j < olaylar.size() && olaylar[j] - olaylar[i] <= std::chrono::seconds(1)) ++j;
      en_cok = std::max(en_cok, j - i);
    }
    return en_cok;
  }
  // Events a second between the first and the last.
  double ortalama() const {
    return olaylar.size() < 2 ? 0 : (olaylar.size() - 1) / sn(olaylar.back() - olaylar.front());
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t mib = argc > 1 ? std::stoull(argv[1]) : 1024;
  const std::uint64_t boyut = mib << 20;
  if (sodium_init() < 0) return 1;
  tsvdl_test::HttpSunucusu sunucu;
  sunucu.ayarla("/buyuk", Json::array({{{"boyut", boyut}, {"tohum", 3}}}));
  const std::string adres = sunucu.adres("/buyuk");
  const fs::path dizin = fs::temp_directory_path() / fmt::format("tsvdl-indirme-bench-{}", ::getpid());
  fs::create_directories(dizin);

  // curl, the same address, the same disk.
  Olcum c;
  {
    const double once = cpu(RUSAGE_CHILDREN);
    const auto bas = Saat::now();
    const std::string komut = fmt::format("curl -s -o '{}' '{}'", (dizin / "curl.bin").string(), adres);
    if (std::system(komut.c_str()) != 0) {
      std::fprintf(stderr, "curl failed\n");
      return 1;
    }
    c.duvar = sn(Saat::now() - bas);
    c.islemci = cpu(RUSAGE_CHILDREN) - once;
  }
  const std::string kaynak_ozeti = sha256(dizin / "curl.bin");

  // Fresh.
  Olcum t;
  {
    const long rss = en_cok_rss_kib();
    IlerlemeBaglami b([&](std::string_view, const Json&) { t.olaylar.push_back(Saat::now()); }, "bench");
    const double once = cpu(RUSAGE_SELF);
    const auto bas = Saat::now();
    auto r = indirme_baslat(dizin / "taze.bin", adres, {}, b);
    t.duvar = sn(Saat::now() - bas);
    t.islemci = cpu(RUSAGE_SELF) - once;
    t.bellek_kib = en_cok_rss_kib() - rss;
    if (!r) {
      std::fprintf(stderr, "fresh download failed: %s\n", r.error().c_str());
      return 1;
    }
  }

  // Paused at half, then resumed.
  Olcum d;
  std::uint64_t durulan = 0;
  {
    const fs::path hedef = dizin / "devam.bin";
    const long rss = en_cok_rss_kib();
    std::atomic<bool> istendi{false};
    IlerlemeBaglami b(
        [&](std::string_view, const Json& y) {
          d.olaylar.push_back(Saat::now());
          if (!istendi && y.value("alinan", std::uint64_t{0}) >= boyut / 2) {
            istendi = true;
            indirme_duraklat(hedef);
          }
        },
        "bench");
    const double once = cpu(RUSAGE_SELF);
    const auto bas = Saat::now();
    auto r1 = indirme_baslat(hedef, adres, {}, b);
    durulan = fs::file_size(hedef);
    auto r2 = indirme_baslat(hedef, adres, {}, b);
    d.duvar = sn(Saat::now() - bas);
    d.islemci = cpu(RUSAGE_SELF) - once;
    d.bellek_kib = en_cok_rss_kib() - rss;
    if (!r1 || *r1 != IndirmeSonucu::Duraklatildi || !r2 || *r2 != IndirmeSonucu::Tamamlandi) {
      std::fprintf(stderr, "the paused download did not pause and complete\n");
      return 1;
    }
  }
  const auto istekler = sunucu.kayitlar("/buyuk");
  const std::string aralik = istekler.back()["basliklar"].value("range", "");
  const bool ozet_tutar = sha256(dizin / "devam.bin") == kaynak_ozeti && sha256(dizin / "taze.bin") == kaynak_ozeti;

  std::printf("size %llu MiB; curl %.2f s wall, %.2f s CPU\n", static_cast<unsigned long long>(mib), c.duvar,
              c.islemci);
  for (const auto& [ad, o] : {std::pair<const char*, const Olcum&>{"fresh:  ", t}, {"resumed:", d}})
    std::printf(
        "%s wall %.2f s (%.2fx curl), CPU %.2f s (%.2fx curl), memory +%ld KiB, %zu progress events, at most %zu in "
        "one second, %.2f a second from the first to the last\n",
        ad, o.duvar, o.duvar / c.duvar, o.islemci, o.islemci / c.islemci, o.bellek_kib, o.olaylar.size(),
        o.en_yogun_saniye(), o.ortalama());
  std::printf("paused at %llu bytes, resumed with \"%s\"; SHA-256 %s the source's\n",
              static_cast<unsigned long long>(durulan), aralik.c_str(), ozet_tutar ? "matches" : "DIFFERS FROM");

  // The store: catalogue, file and signature from the loopback store, the job's one end event.
  const auto anahtar = tsvdl_test::AnahtarCifti::yap(5);
  sunucu.ayarla("/magaza/dosya.bin", Json::array({{{"boyut", boyut}, {"tohum", 3}}}));
  sunucu.ayarla("/magaza/dosya.bin.minisig",
                Json::array({{{"metin", anahtar.ozetten_imzala(blake2b(dizin / "curl.bin"))}}}));
  const Json girdi = {{"id", "b"}, {"ad", "B"}, {"surum", "1"}, {"indirme_url", sunucu.adres("/magaza/dosya.bin")},
                      {"dosya_adi", "magaza.bin"}, {"sha256", kaynak_ozeti}};
  sunucu.ayarla("/magaza/api/eklentiler/katalog.json", Json::array({{{"metin", Json::array({girdi}).dump()}}}));
  MagazaIsi is;
  is.ayarlar = {sunucu.adres("/magaza"), "0123456789abcdef0123456789abcdef", anahtar.genel_anahtar()};
  std::string son_olay;
  is.yay = [&](std::string_view, const Json& y) {
    if (y["ev"] != "indirme-ilerleme") son_olay = y["ev"].get<std::string>();
  };
  const auto mbas = Saat::now();
  magaza_indirici(is, "b", "bench", dizin);
  const double magaza_sure = sn(Saat::now() - mbas);
  const fs::path mdosya = dizin / "magaza.bin";
  const double sha_bizim = en_iyi_sure([&] { return dosya_sha256(mdosya, kaynak_ozeti).has_value(); });
  const double sha_arac = komut_suresi(fmt::format("sha256sum '{}' > /dev/null", mdosya.string()));
  const std::string imza = anahtar.ozetten_imzala(blake2b(mdosya));
  const double imza_bizim =
      en_iyi_sure([&] { return cerceve::minisign_dogrula(mdosya, imza, anahtar.genel_anahtar()).has_value(); });
  const double imza_arac = komut_suresi(fmt::format("b2sum '{}' > /dev/null", mdosya.string()));
  std::printf("store:   download and verify %.2f s (%.2fx curl), end event \"%s\"\n", magaza_sure, magaza_sure / c.duvar,
              son_olay.c_str());
  std::printf("digest:  dosya_sha256 %.2f s, sha256sum %.2f s: %.2fx\n", sha_bizim, sha_arac, sha_bizim / sha_arac);
  std::printf("signature: minisign check %.2f s, b2sum %.2f s: %.2fx\n", imza_bizim, imza_arac, imza_bizim / imza_arac);

  std::error_code e;
  fs::remove_all(dizin, e);
  return ozet_tutar && son_olay == "indirme-dogrulandi" ? 0 : 1;
}
