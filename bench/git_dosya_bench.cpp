// The git file panel's back end against the command line on the same data: the history of a file
// changed 50 times in a 20,000-commit linear history with 1,000 files in one folder (against
// `git log -n 100 -- <path>`), the full file list of a 20,000-file tree (against `find -type f`),
// and the file states of that tree with an ignored 5,000-file folder. Each figure is the best of
// five runs, in milliseconds; run by hand.
#include <git2.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "git/depo.hpp"
#include "git/git_dosya.hpp"

namespace fs = std::filesystem;
using namespace tessaravondel_lib;

namespace {

double en_iyi(const std::function<void()>& f, int kez = 5) {
  double c = 1e18;
  for (int i = 0; i < kez; ++i) {
    const auto t = std::chrono::steady_clock::now();
    f();
    c = std::min(c, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count());
  }
  return c;
}

void kabuk(const std::string& komut) {
  if (std::system(komut.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", komut.c_str());
}

}  // namespace

int main() {
  char sablon[] = "/tmp/tsvdl-git-dosya-bench-XXXXXX";
  const fs::path kok = ::mkdtemp(sablon);
  git::libgit2_baslat();

  // 1. History: 1,000 files added at once, then 20,000 commits each changing one file; the
  // target changes in every 400th.
  const fs::path gecmis = kok / "gecmis";
  fs::create_directories(gecmis);
  kabuk("git -C " + gecmis.string() + " init -q");
  {
    std::ofstream o(kok / "akis", std::ios::binary);
    auto blob = [&](const std::string& s) { o << "data " << s.size() << "\n" << s << "\n"; };
    for (int i = 0; i <= 20'000; ++i) {
      o << "commit refs/heads/master\ncommitter T <t@e> " << 1'600'000'000 + i << " +0000\n";
      const std::string m = "c" + std::to_string(i);
      o << "data " << m.size() << "\n" << m << "\n";
      if (i == 0) {
        for (int f = 0; f < 999; ++f) {
          o << "M 100644 inline d/f" << f << ".sql\n";
          blob("0");
        }
        o << "M 100644 inline d/hedef.sql\n";
        blob("0");
      } else if (i % 400 == 0) {
        o << "M 100644 inline d/hedef.sql\n";
        blob(std::to_string(i));
      } else {
        o << "M 100644 inline d/f" << i % 999 << ".sql\n";
        blob(std::to_string(i));
      }
    }
  }
  kabuk("GLIBC_TUNABLES=glibc.malloc.top_pad=268435456 git -C " + gecmis.string() + " fast-import --quiet < " +
        (kok / "akis").string());
  kabuk("git -C " + gecmis.string() + " symbolic-ref HEAD refs/heads/master");
  std::size_t bulunan = 0;
  const double gecmis_ms = en_iyi([&] { bulunan = git::dosya_gecmisi_oku(gecmis.string(), "d/hedef.sql")->size(); });
  const double log_ms = en_iyi([&] { kabuk("git -C " + gecmis.string() + " log -n 100 --format=%H -- d/hedef.sql > /dev/null"); });

  // 2. A 20,000-file tree, committed, with an ignored 5,000-file folder beside it.
  const fs::path agac = kok / "agac";
  for (int k = 0; k < 20; ++k) {
    fs::create_directories(agac / ("k" + std::to_string(k)));
    for (int f = 0; f < 1000; ++f) std::ofstream(agac / ("k" + std::to_string(k)) / (std::to_string(f) + ".sql")) << f;
  }
  std::size_t dosya = 0;
  const double tum_ms = en_iyi([&] { dosya = git::tum_dosyalar(agac.string()).size(); });
  const double find_ms = en_iyi([&] { kabuk("find " + agac.string() + " -type f > /dev/null"); });
  kabuk("cd " + agac.string() + " && git init -q && printf 'build/\\n' > .gitignore && git add -A && "
        "git -c user.name=t -c user.email=t@e commit -qm ilk");
  fs::create_directories(agac / "build");
  for (int f = 0; f < 5000; ++f) std::ofstream(agac / "build" / (std::to_string(f) + ".o")) << f;
  std::size_t satir = 0;
  const double durum_ms = en_iyi([&] { satir = git::dosya_durumlarini_al(agac.string())->size(); });

  std::printf("git_dosya_gecmisi  %8.1f ms (%zu entries)   git log -n 100: %8.1f ms   ratio %.2f\n", gecmis_ms, bulunan,
              log_ms, gecmis_ms / log_ms);
  std::printf("git_tum_dosyalar   %8.1f ms (%zu files)     find -type f:   %8.1f ms   ratio %.2f\n", tum_ms, dosya, find_ms,
              tum_ms / find_ms);
  std::printf("git_dosya_durumlari %7.1f ms (%zu rows, ignored folder included)\n", durum_ms, satir);
  fs::remove_all(kok);
  return 0;
}
