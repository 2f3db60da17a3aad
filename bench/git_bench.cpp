// The project file: four projects with 20,000 tracked objects (some 7 MB), read whole, and one
// locked save (read, one digest changed, written back), each against parsing and pretty-writing
// the same text with the JSON library alone. Every poll save rewrites this file.
// The git tab: git_durum through the command layer on a tree of 20,000 files (20 owners, 5 types,
// 200 files each; 200 changed, 50 new) against `git status --porcelain -uall`, and git_diff of a
// 10,000-line file with 500 changed lines against `git diff`.
// The main window's summary: git_durum_ozet through the command layer on a branch of 20,000
// commits never pushed, against a loopback http remote with nothing to fetch, beside `git fetch`
// and `git rev-list --count` on the same clone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cekirdek/dosya_yaz.hpp"
#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "destek/git_sunucusu.hpp"
#include "git/obje_dosyasi.hpp"
#include "git/proje_deposu.hpp"
#include "kabuk/yapilandirma.hpp"
#include "kabuk/veri_dizini.hpp"
#include "uygulama/calistir.hpp"

namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::git;

struct Ortam {
  tessaravondel_test::GeciciEv ev;
  tessaravondel_test::KaydedenUygulama u{uygulama_kurucusu().al(), uygulama_yapilandirmasi()};
  std::string metin;
  Ortam() {
    std::vector<GitProje> liste;
    for (int p = 0; p < 4; ++p) {
      GitProje g;
      g.ad = "proje" + std::to_string(p);
      g.baglanti = "HR";
      g.klasor_yolu = "/srv/depolar/" + g.ad;
      g.owner_listesi = {"HR", "SCOTT"};
      g.surum = 2;
      for (int i = 0; i < 5000; ++i) {
        GitTrackedObject o;
        o.owner = i % 2 ? "HR" : "SCOTT";
        o.tip = "PACKAGE BODY";
        o.ad = "PAKET_" + std::to_string(i);
        o.repo_yolu = g.klasor_yolu + "/" + o.owner + "/" + o.tip + "/" + o.ad + ".sql";
        o.son_bilinen_db_hash = icerik_ozeti(o.ad);
        o.son_bilinen_git_hash = icerik_ozeti(o.ad + "g");
        o.last_ddl_time = "2024-05-01T10:00:00";
        g.tracked_objects.push_back(std::move(o));
      }
      liste.push_back(std::move(g));
    }
    if (!git_projeleri_yaz(u.uygulama, liste)) std::abort();
    metin = git_projeleri_metni(liste);
  }
};

Ortam& ortam() {
  static Ortam o;
  return o;
}

void BM_ProjeleriOku(benchmark::State& s) {
  auto& o = ortam();
  for (auto _ : s) {
    auto r = git_projeleri_oku(o.u.uygulama);
    if (!r) s.SkipWithError(r.error().c_str());
    benchmark::DoNotOptimize(r);
  }
  s.SetBytesProcessed(static_cast<std::int64_t>(s.iterations() * o.metin.size()));
}
BENCHMARK(BM_ProjeleriOku)->Unit(benchmark::kMillisecond);

void BM_KilitliKayit(benchmark::State& s) {
  auto& o = ortam();
  int n = 0;
  for (auto _ : s) {
    std::lock_guard k(git_projeler_kilidi());
    auto r = git_projeleri_oku(o.u.uygulama);
    if (!r) s.SkipWithError(r.error().c_str());
    (*r)[1].tracked_objects[2500].son_bilinen_db_hash = icerik_ozeti(std::to_string(++n));
    if (!git_projeleri_yaz(o.u.uygulama, *r)) s.SkipWithError("write");
  }
}
BENCHMARK(BM_KilitliKayit)->Unit(benchmark::kMillisecond);

// Where the save's time goes: the same save with the whole text made first and then written
// through dosya_yaz_atomik, and the parts alone (the text, the write with its syncs).
void BM_KilitliKayitTekParca(benchmark::State& s) {
  auto& o = ortam();
  int n = 0;
  for (auto _ : s) {
    std::lock_guard k(git_projeler_kilidi());
    auto r = git_projeleri_oku(o.u.uygulama);
    if (!r) s.SkipWithError(r.error().c_str());
    (*r)[1].tracked_objects[2500].son_bilinen_db_hash = icerik_ozeti(std::to_string(++n));
    if (!dosya_yaz_atomik(o.ev.yeni_veri() / "git_projeler.json", git_projeleri_metni(*r))) s.SkipWithError("write");
  }
}
BENCHMARK(BM_KilitliKayitTekParca)->Unit(benchmark::kMillisecond);

void BM_YalnizMetin(benchmark::State& s) {
  auto& o = ortam();
  auto r = git_projeleri_metinden(o.metin);
  for (auto _ : s) benchmark::DoNotOptimize(git_projeleri_metni(*r));
}
BENCHMARK(BM_YalnizMetin)->Unit(benchmark::kMillisecond);

void BM_YalnizYazma(benchmark::State& s) {
  auto& o = ortam();
  for (auto _ : s)
    if (!dosya_yaz_atomik(o.ev.yeni_veri() / "git_projeler.json", o.metin)) s.SkipWithError("write");
}
BENCHMARK(BM_YalnizYazma)->Unit(benchmark::kMillisecond);

// The reference: the JSON library reads the same file and writes it pretty (two spaces).
void BM_JsonKutuphanesi(benchmark::State& s) {
  auto& o = ortam();
  for (auto _ : s) {
    std::ifstream f(o.ev.yeni_veri() / "git_projeler.json", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    auto j = nlohmann::json::parse(ss.str());
    auto c = j.dump(2);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_JsonKutuphanesi)->Unit(benchmark::kMillisecond);

// ---- the git tab's commands on a large working tree

std::string kabuk(const std::string& komut) {
  std::string c;
  if (FILE* f = ::popen(komut.c_str(), "r")) {
    char t[65536];
    std::size_t n;
    while ((n = std::fread(t, 1, sizeof t, f)) > 0) c.append(t, n);
    if (::pclose(f) != 0) std::abort();
  }
  return c;
}

void dosya(const std::filesystem::path& p, const std::string& metin) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << metin;
}

std::string buyuk_metin(int degisen_her) {
  std::string m;
  for (int i = 0; i < 10000; ++i) {
    m += "  v_satir_" + std::to_string(i) + " := f_hesapla(p_girdi, " + std::to_string(i) + ", 'sabit metin parcasi');";
    if (degisen_her && i % degisen_her == 0) m += " -- degisti";
    m += '\n';
  }
  return m;
}

struct AgacOrtami {
  std::filesystem::path kok;
  std::string depo;
  std::unique_ptr<tessaravondel_test::BasliksizUygulama> app;
  AgacOrtami() {
    std::string sablon = (std::filesystem::temp_directory_path() / "tsvdl-git-bench-XXXXXX").string();
    if (!::mkdtemp(sablon.data())) std::abort();
    kok = sablon;
    // A data folder of its own: the project file here holds one small project.
    ::setenv("XDG_DATA_HOME", (kok / "veri").c_str(), 1);
    ::setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
    dizin_hucrelerini_sifirla_test();
    depo = (kok / "depo").string();
    for (int o = 0; o < 20; ++o)
      for (const char* t : {"PACKAGE", "PACKAGE BODY", "PROCEDURE", "FUNCTION", "VIEW"})
        for (int i = 0; i < 200; ++i)
          dosya(std::filesystem::path(depo) / ("OWNER" + std::to_string(o)) / t / ("OBJE_" + std::to_string(i) + ".sql"),
                std::string("CREATE OR REPLACE ") + t + " obje_" + std::to_string(i) + " AS\nBEGIN\n  NULL;\nEND;\n");
    dosya(std::filesystem::path(depo) / "BUYUK/PACKAGE BODY/BUYUK.sql", buyuk_metin(0));
    const std::string g = "git -c user.name=b -c user.email=b@e -C '" + depo + "' ";
    kabuk(g + "init -q");
    kabuk(g + "add -A");
    kabuk(g + "commit -qm ilk");
    for (int i = 0; i < 200; ++i)
      dosya(std::filesystem::path(depo) / ("OWNER" + std::to_string(i % 20)) / "PACKAGE BODY" / ("OBJE_" + std::to_string(i) + ".sql"), "-- degisti\n");
    for (int i = 0; i < 50; ++i)
      dosya(std::filesystem::path(depo) / ("OWNER" + std::to_string(i % 20)) / "TRIGGER" / ("YENI_" + std::to_string(i) + ".sql"), "-- yeni\n");
    // 500 of its 10,000 lines changed: some 530 KB on each side.
    dosya(std::filesystem::path(depo) / "BUYUK/PACKAGE BODY/BUYUK.sql", buyuk_metin(20));
    app = std::make_unique<tessaravondel_test::BasliksizUygulama>(uygulama_kurucusu().al(),
                                                                  uygulama_baglami_olustur(cerceve::VarlikTablosu({})));
    GitProje p;
    p.ad = "buyuk";
    p.baglanti = "HR";
    p.klasor_yolu = depo;
    p.surum = 2;
    if (!git_projeleri_yaz(app->uygulama(), {p})) std::abort();
  }
  ~AgacOrtami() {
    app.reset();
    std::error_code ec;
    std::filesystem::remove_all(kok, ec);
  }
};

AgacOrtami& agac() {
  static AgacOrtami o;
  return o;
}

void BM_GitDurumKomutu(benchmark::State& s) {
  auto& o = agac();
  std::size_t adet = 0;
  for (auto _ : s) {
    auto y = o.app->cagir("main", "git_durum", cerceve::Json{{"projeAd", "buyuk"}});
    if (!y.basarili) s.SkipWithError(y.govde.dump().c_str());
    adet = y.govde.size();
  }
  if (adet != 251) s.SkipWithError(("entries: " + std::to_string(adet)).c_str());
}
BENCHMARK(BM_GitDurumKomutu)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GitStatusKomutSatiri(benchmark::State& s) {
  auto& o = agac();
  for (auto _ : s) benchmark::DoNotOptimize(kabuk("git -C '" + o.depo + "' status --porcelain -uall"));
}
BENCHMARK(BM_GitStatusKomutSatiri)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GitDiffKomutu(benchmark::State& s) {
  auto& o = agac();
  for (auto _ : s) {
    auto y = o.app->cagir("main", "git_diff", cerceve::Json{{"projeAd", "buyuk"}, {"dosyaYolu", "BUYUK/PACKAGE BODY/BUYUK.sql"}});
    if (!y.basarili) s.SkipWithError(y.govde.dump().c_str());
    benchmark::DoNotOptimize(y);
  }
}
BENCHMARK(BM_GitDiffKomutu)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GitDiffKomutSatiri(benchmark::State& s) {
  auto& o = agac();
  for (auto _ : s) benchmark::DoNotOptimize(kabuk("git -C '" + o.depo + "' diff -- 'BUYUK/PACKAGE BODY/BUYUK.sql'"));
}
BENCHMARK(BM_GitDiffKomutSatiri)->Unit(benchmark::kMillisecond)->UseRealTime();

struct OzetOrtami {
  std::filesystem::path kok;
  std::string depo;
  std::unique_ptr<tsvdl_test::GitSunucusu> sunucu;
  std::unique_ptr<tessaravondel_test::BasliksizUygulama> app;
  OzetOrtami() {
    std::string sablon = (std::filesystem::temp_directory_path() / "tsvdl-git-ozet-XXXXXX").string();
    if (!::mkdtemp(sablon.data())) std::abort();
    kok = sablon;
    ::setenv("XDG_DATA_HOME", (kok / "veri").c_str(), 1);
    ::setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
    dizin_hucrelerini_sifirla_test();
    depo = (kok / "depo").string();
    const std::string g = "git -c user.name=b -c user.email=b@e -C '" + depo + "' ";
    kabuk("git init -q -b main '" + depo + "'");
    // 20,000 commits in one stream, each changing one file; each continues the branch's last.
    {
      std::ofstream akis(kok / "akis");
      for (int i = 1; i <= 20000; ++i) {
        const std::string icerik = "-- " + std::to_string(i) + "\n";
        akis << "commit refs/heads/main\ncommitter b <b@e> " << 1700000000 + i << " +0000\ndata 1\nc\n";
        akis << "M 644 inline HR/PACKAGE/P.sql\ndata " << icerik.size() << "\n" << icerik << "\n";
      }
    }
    kabuk(g + "fast-import --quiet < '" + (kok / "akis").string() + "'");
    kabuk(g + "checkout -q -f main");
    // The remote holds one small branch of its own and nothing of this one.
    const std::string bare = (kok / "sunucu/d.git").string();
    kabuk("git init -q --bare -b baska '" + bare + "'");
    const std::string tohum = (kok / "tohum").string();
    kabuk("git init -q -b baska '" + tohum + "'");
    dosya(std::filesystem::path(tohum) / "x", "x");
    kabuk("git -c user.name=b -c user.email=b@e -C '" + tohum + "' add -A");
    kabuk("git -c user.name=b -c user.email=b@e -C '" + tohum + "' commit -qm x");
    kabuk("git -C '" + tohum + "' push -q '" + bare + "' baska");
    sunucu = std::make_unique<tsvdl_test::GitSunucusu>((kok / "sunucu").string());
    kabuk(g + "remote add origin '" + sunucu->adres("/d.git") + "'");
    app = std::make_unique<tessaravondel_test::BasliksizUygulama>(uygulama_kurucusu().al(),
                                                                  uygulama_baglami_olustur(cerceve::VarlikTablosu({})));
    GitProje p;
    p.ad = "uzun";
    p.baglanti = "HR";
    p.klasor_yolu = depo;
    p.remote_url = sunucu->adres("/d.git");
    p.surum = 2;
    if (!git_projeleri_yaz(app->uygulama(), {p})) std::abort();
  }
  ~OzetOrtami() {
    app.reset();
    sunucu.reset();
    std::error_code ec;
    std::filesystem::remove_all(kok, ec);
  }
};

OzetOrtami& ozet_ortami() {
  static OzetOrtami o;
  return o;
}

void BM_GitDurumOzetKomutu(benchmark::State& s) {
  auto& o = ozet_ortami();
  for (auto _ : s) {
    auto y = o.app->cagir("main", "git_durum_ozet", cerceve::Json{{"projeAd", "uzun"}});
    if (!y.basarili) s.SkipWithError(y.govde.dump().c_str());
    if (y.govde.value("ileride", 0) != 20000) s.SkipWithError(y.govde.dump().c_str());
  }
}
BENCHMARK(BM_GitDurumOzetKomutu)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GitFetchVeRevList(benchmark::State& s) {
  auto& o = ozet_ortami();
  for (auto _ : s) {
    kabuk("git -C '" + o.depo + "' fetch -q origin");
    benchmark::DoNotOptimize(kabuk("git -C '" + o.depo + "' rev-list --count HEAD"));
  }
}
BENCHMARK(BM_GitFetchVeRevList)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
