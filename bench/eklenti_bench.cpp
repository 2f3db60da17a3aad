// Plug-in round trips beside the sidecar client's, to the same echo child (yanki_cocuk.mjs), in
// one run: a call written with eklenti_cagir until its reply comes back relayed as an event,
// against sidecar::cagir's request and reply. Then the relay's rate: 100,000 lines of 200 bytes
// through eklenti_cikti_okuyucu from a pipe, and the same from the plug-in fixture's own output.
// Run by hand: build/bench/eklenti_bench [round trips, 20000 by default].
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "eklentiler/surec.hpp"
#include "oracle/sidecar.hpp"

namespace fs = std::filesystem;
using namespace tessaravondel_lib;
using namespace tessaravondel_lib::eklentiler;
using Saat = std::chrono::steady_clock;

namespace {

double medyan_us(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Counts the relayed events and wakes whoever waits for one id, or for a count.
struct Sayac {
  std::mutex kilit;
  std::condition_variable cv;
  std::uint64_t son_id = 0;
  std::uint64_t adet = 0;
  bool bitti = false;
  OlayYayici yayici() {
    return [this](std::string_view, const Json& j) {
      std::lock_guard k(kilit);
      ++adet;
      if (j.is_object()) {
        if (auto it = j.find("id"); it != j.end() && it->is_number_unsigned()) son_id = it->get<std::uint64_t>();
        if (auto it = j.find("ev"); it != j.end() && *it == "surec-bitti") bitti = true;
      }
      cv.notify_all();
    };
  }
};

void eklenti_yaz(const fs::path& kok, const std::string& id, const std::string& betik) {
  fs::create_directories(kok / id);
  Json m = {{"id", id}, {"ad", id}, {"surum", "1"}, {"giris_noktasi", "node"}, {"args", {betik}}};
  std::ofstream(kok / id / "eklenti.json") << m.dump();
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 20000;
  const fs::path kaynak = TSVDL_KAYNAK;
  const std::string yanki = (kaynak / "bench/yanki_cocuk.mjs").string();
  const fs::path kok = fs::temp_directory_path() / ("tsvdl-eklenti-bench-" + std::to_string(::getpid()));

  // the sidecar client to the echo child
  sidecar::SidecarDurum sd;
  sd.komut_ezme = {"node", yanki};
  for (int i = 0; i < 200; ++i) (void)sidecar::cagir(sd, "yanki", Json::object());
  std::vector<double> yan;
  yan.reserve(n);
  for (int i = 0; i < n; ++i) {
    const auto t0 = Saat::now();
    auto r = sidecar::cagir(sd, "yanki", Json::object());
    yan.push_back(std::chrono::duration<double, std::micro>(Saat::now() - t0).count());
    if (!r) {
      std::fprintf(stderr, "sidecar: %s\n", r.error().metin.c_str());
      return 1;
    }
  }
  sidecar::sidecar_kapat(sd);

  // the plug-in path to the same child
  eklenti_yaz(kok, "yanki", yanki);
  EklentilerDurum durum;
  Sayac s;
  if (auto r = eklenti_baslat(durum, kok, "yanki", s.yayici()); !r) {
    std::fprintf(stderr, "eklenti: %s\n", r.error().c_str());
    return 1;
  }
  std::vector<double> ekl;
  ekl.reserve(n);
  for (int i = 0; i < n + 200; ++i) {
    const auto t0 = Saat::now();
    auto id = eklenti_cagir(durum, "yanki", "yanki", Json::object(), std::nullopt);
    if (!id) {
      std::fprintf(stderr, "eklenti_cagir: %s\n", id.error().c_str());
      return 1;
    }
    std::unique_lock k(s.kilit);
    s.cv.wait(k, [&] { return s.son_id >= *id; });
    if (i >= 200) ekl.push_back(std::chrono::duration<double, std::micro>(Saat::now() - t0).count());
  }
  eklentileri_durdur(durum);

  // the relay alone, from a pipe fed by a thread
  constexpr int SATIR = 100000;
  std::string satir = R"({"ev":"sel","i":0,"d":")" + std::string(200 - 28, 'x') + "\"}\n";
  int boru[2];
  if (::pipe(boru) != 0) return 1;
  Sayac r;
  const auto t0 = Saat::now();
  std::thread yazan([&] {
    std::string parca;
    for (int i = 0; i < SATIR; ++i) {
      parca += satir;
      if (parca.size() > (1u << 16)) {
        for (std::string_view v = parca; !v.empty();) v.remove_prefix(static_cast<std::size_t>(::write(boru[1], v.data(), v.size())));
        parca.clear();
      }
    }
    for (std::string_view v = parca; !v.empty();) v.remove_prefix(static_cast<std::size_t>(::write(boru[1], v.data(), v.size())));
    ::close(boru[1]);
  });
  eklenti_cikti_okuyucu(r.yayici(), "eklenti://x/ilerleme", boru[0]);
  const double boru_sn = std::chrono::duration<double>(Saat::now() - t0).count();
  yazan.join();

  // the same lines from the plug-in fixture's output
  eklenti_yaz(kok, "sel", (kaynak / "tests/destek/eklenti/eklenti.mjs").string());
  Sayac sel;
  if (!eklenti_baslat(durum, kok, "sel", sel.yayici())) return 1;
  const auto t1 = Saat::now();
  auto id = eklenti_cagir(durum, "sel", "sel", Json{{"n", SATIR}, {"boy", 200}}, std::nullopt);
  if (!id) return 1;
  {
    std::unique_lock k(sel.kilit);
    sel.cv.wait(k, [&] { return sel.son_id >= *id; });
  }
  const double sel_sn = std::chrono::duration<double>(Saat::now() - t1).count();
  eklentileri_durdur(durum);
  fs::remove_all(kok);

  const double m_yan = medyan_us(yan), m_ekl = medyan_us(ekl);
  std::printf("round trips: %d\n", n);
  std::printf("sidecar client median: %.1f us\n", m_yan);
  std::printf("plug-in call→event median: %.1f us (%.2fx the sidecar client's)\n", m_ekl, m_ekl / m_yan);
  std::printf("relay from a pipe: %d lines of 200 bytes in %.3f s = %.0f lines/s (%llu events)\n", SATIR, boru_sn, SATIR / boru_sn,
              static_cast<unsigned long long>(r.adet));
  std::printf("relay from the plug-in: %d lines in %.3f s = %.0f lines/s (%llu events)\n", SATIR, sel_sn, SATIR / sel_sn,
              static_cast<unsigned long long>(sel.adet));
  return 0;
}
