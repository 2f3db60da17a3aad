// The closing steps of an export run and the run history, on real files: a run folder of 2,000
// files (1 GB) packed into its archive beside Python's zipfile storing the same files (bar 1.2×);
// the single-file stage over 5,000 files (200 MB) beside cat of the same files in the same order (bar 1.5×) and beside
// cat and rm of them, five rounds in turn with the machine's load printed; the run list of an output folder of 100 run
// folders of 1,000 files each (bar 300 ms), beside du -sb of it. Medians, interleaved. Run from the build folder:
// bench/export_zip_bench [zip|tek|liste] (no argument: all three).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "destek/gecici_ev.hpp"
#include "export/kosu_gecmisi.hpp"
#include "export/kosu_sonu.hpp"

namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::export_;
namespace fs = std::filesystem;
using Saat = std::chrono::steady_clock;

constexpr int TEKRAR = 3;
// The single file's rounds: more of them, the machine's load varying between them.
constexpr int TEKRAR_TEK = 5;

[[noreturn]] void dur(const char* ne, const std::string& metin) {
  std::fprintf(stderr, "%s: %s\n", ne, metin.c_str());
  std::exit(1);
}

double orta(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <class F>
double olc(F&& f) {
  const auto an = Saat::now();
  f();
  return std::chrono::duration<double, std::milli>(Saat::now() - an).count();
}

// The 1, 5 and 15 minute load averages and the runnable count, as /proc/loadavg gives them.
std::string yuk() {
  std::ifstream f("/proc/loadavg");
  std::string s;
  std::getline(f, s);
  return s;
}

void komut(const std::string& c) {
  if (std::system(c.c_str()) != 0) dur("komut", c);
}

// `adet` files of `boy` bytes of SQL-like text under `dizin/alt`.
std::vector<std::string> dosyalar_yaz(const fs::path& dizin, const std::string& alt, int adet, std::size_t boy) {
  std::string satir = "INSERT INTO T VALUES (1, 'abcdefghijklmnopqrstuvwxyz0123456789');\n";
  std::string icerik;
  while (icerik.size() < boy) icerik += satir;
  icerik.resize(boy);
  fs::create_directories(dizin / alt);
  std::vector<std::string> adlar;
  for (int i = 0; i < adet; ++i) {
    const std::string ad = alt + "/HR.T" + std::to_string(i) + ".sql";
    std::ofstream(dizin / ad, std::ios::binary) << icerik;
    adlar.push_back(ad);
  }
  return adlar;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string secim = argc > 1 ? argv[1] : "";
  auto olculsun = [&](const char* ad) { return secim.empty() || secim == ad; };
  tessaravondel_test::GeciciEv ev;
  const fs::path kok = ev.kok();

  // 1. The archive: 2,000 files of 500 KiB.
  if (olculsun("zip")) {
    const fs::path kosu = kok / "kosu";
    dosyalar_yaz(kosu, "03_tables", 2000, 500 * 1024);
    const std::string py =
        "python3 -c \"import os,sys,zipfile\nz=zipfile.ZipFile(sys.argv[2],'w',zipfile.ZIP_STORED)\n"
        "for d,_,fs in os.walk(sys.argv[1]):\n for f in sorted(fs):\n  p=os.path.join(d,f); "
        "z.write(p, os.path.relpath(p, sys.argv[1]))\nz.close()\" ";
    std::vector<double> biz, python;
    for (int i = 0; i < TEKRAR; ++i) {
      komut("sync");
      biz.push_back(olc([&] {
        if (auto r = klasoru_arsivle(kosu, kok / "biz.zip"); !r) dur("klasoru_arsivle", r.error());
      }));
      fs::remove(kok / "biz.zip");
      komut("sync");
      python.push_back(olc([&] { komut(py + kosu.string() + " " + (kok / "py.zip").string()); }));
      fs::remove(kok / "py.zip");
    }
    std::printf("zip 2000 dosya 1 GB: %.0f ms, python zipfile %.0f ms, oran %.2f (sınır 1.2)\n", orta(biz),
                orta(python), orta(biz) / orta(python));
    fs::remove_all(kosu);
  }

  // 2. The single file: 5,000 files of 40 KiB, written again before every measurement, merged by
  // the stage and by cat of the same files in the same order (and by cat followed by rm of them,
  // as the stage removes what it merged), the three in turn, each round starting with another.
  if (olculsun("tek")) {
    const fs::path tek = kok / "tek";
    ExportAyarlari a;
    a.cikti.duzen = "tek";
    a.cikti.bolmeMb = 0;
    std::vector<KosuIsi> isler;
    for (int i = 0; i < 5000; ++i) isler.push_back(KosuIsi{"HR", "T" + std::to_string(i), "TABLE", 3, IsTuru::Ddl});
    auto hazirla = [&] {
      fs::remove_all(tek);
      fs::remove(kok / "cat.sql");
      auto adlar = dosyalar_yaz(tek, ".", 5000, 40 * 1024);
      for (auto& ad : adlar) ad = ad.substr(2);
      komut("sync");
      return adlar;
    };
    // The files in the order the stage merges them, for cat.
    const fs::path liste = kok / "liste";
    {
      auto adlar = hazirla();
      std::ofstream l(liste, std::ios::binary);
      for (const auto& g : yukleme_gruplari_olustur(isler, a, adlar))
        for (const auto& d : g.dosyalar) l << d << '\0';
    }
    const std::string cat = "cd " + tek.string() + " && xargs -0 -a " + liste.string() + " cat > ../cat.sql";
    const std::string cat_rm = cat + " && xargs -0 -a " + liste.string() + " rm -f";
    std::vector<double> tek_ms, cat_ms, cat_rm_ms;
    const auto yuk_once = yuk();
    for (int i = 0; i < TEKRAR_TEK; ++i) {
      for (int j = 0; j < 3; ++j) {
        auto adlar = hazirla();
        switch ((i + j) % 3) {
          case 0: {
            auto kosu_kaydi = kosu_olustur(0, tek);
            tek_ms.push_back(olc([&] {
              auto g = yukleme_gruplari_olustur(isler, a, adlar);
              if (!tek_dosya_yaz(tek, a, g, adlar, *kosu_kaydi))
                dur("tek_dosya_yaz", kosu_ozeti_al(*kosu_kaydi).notlar.back());
            }));
            if (fs::file_size(tek / "tek.sql") < 5000ull * 40 * 1024) dur("tek_dosya_yaz", "short file");
            break;
          }
          case 1: cat_ms.push_back(olc([&] { komut(cat); })); break;
          case 2: cat_rm_ms.push_back(olc([&] { komut(cat_rm); })); break;
        }
      }
    }
    std::printf("tek dosya 5000 dosya 200 MB: %.0f ms, cat %.0f ms, oran %.2f (sınır 1.5)\n", orta(tek_ms),
                orta(cat_ms), orta(tek_ms) / orta(cat_ms));
    std::printf("  cat and rm of the merged files %.0f ms, oran %.2f\n", orta(cat_rm_ms), orta(tek_ms) / orta(cat_rm_ms));
    std::printf("  rounds (tek / cat / cat+rm ms):");
    for (int i = 0; i < TEKRAR_TEK; ++i) std::printf(" %.0f/%.0f/%.0f", tek_ms[i], cat_ms[i], cat_rm_ms[i]);
    std::printf("\n  load average before: %s, after: %s\n", yuk_once.c_str(), yuk().c_str());
    fs::remove_all(tek);
    fs::remove(kok / "cat.sql");
  }

  // 3. The run list: 100 runs of 1,000 files each.
  if (olculsun("liste")) {
    const fs::path cikti = kok / "cikti";
    for (int k = 0; k < 100; ++k) {
      const fs::path d = cikti / ("kosu" + std::to_string(k));
      dosyalar_yaz(d, "03_tables", 1000, 64);
      KosuGunlugu g;
      g.baglanti = "DEV";
      g.baslangic = "2024-01-01 10:00:" + std::to_string(10 + k % 50);
      g.toplam = 1000;
      if (auto r = kosu_gunlugu_yaz(d, g); !r) dur("kosu_gunlugu_yaz", r.error());
    }
    std::vector<double> liste, du;
    for (int i = 0; i < TEKRAR; ++i) {
      liste.push_back(olc([&] {
        auto r = export_kosular(cikti.string());
        if (!r || r->size() != 100) dur("export_kosular", r ? std::to_string(r->size()) : r.error());
      }));
      du.push_back(olc([&] { komut("du -sb " + cikti.string() + " > /dev/null"); }));
    }
    std::printf("export_kosular 100 × 1000 dosya: %.0f ms (sınır 300 ms), du -sb %.0f ms, oran %.2f\n", orta(liste),
                orta(du), orta(liste) / orta(du));
  }
  return 0;
}
