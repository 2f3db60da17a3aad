// A file's history (git_dosya_gecmisi) against `git log -n 100 --format=%H -- <path>` on the same
// 20,000-commit linear history, in alternating rounds of one run so that both meet the same load:
// a file changed in every 400th commit among 1,000 files of one folder that every commit
// touches (the whole history is walked, and the folder's tree differs at every step), and a file
// four folders deep that only its own 50 commits touch. Prints the median of each side, their
// ratio and the machine's load before and after; run by hand.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "git/depo.hpp"
#include "git/git_dosya.hpp"

namespace fs = std::filesystem;
using namespace tessaravondel_lib;

namespace {

constexpr int TUR = 7;

void kabuk(const std::string& komut) {
  if (std::system(komut.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", komut.c_str());
}

std::string yuk() {
  std::ifstream f("/proc/loadavg");
  std::string a, b, c;
  f >> a >> b >> c;
  return a + " " + b + " " + c;
}

double sure(const std::function<void()>& f) {
  const auto t = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

double orta(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  char sablon[] = "/tmp/tsvdl-git-gecmis-bench-XXXXXX";
  const fs::path kok = ::mkdtemp(sablon);
  git::libgit2_baslat();
  const fs::path depo = kok / "depo";
  fs::create_directories(depo);
  kabuk("git -C " + depo.string() + " init -q");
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
        o << "M 100644 inline a/b/c/derin.sql\n";
        blob("0");
      } else if (i % 400 == 0) {
        o << "M 100644 inline d/hedef.sql\n";
        blob(std::to_string(i));
      } else if (i % 400 == 200) {
        o << "M 100644 inline a/b/c/derin.sql\n";
        blob(std::to_string(i));
      } else {
        o << "M 100644 inline d/f" << i % 999 << ".sql\n";
        blob(std::to_string(i));
      }
    }
  }
  kabuk("GLIBC_TUNABLES=glibc.malloc.top_pad=268435456 git -C " + depo.string() + " fast-import --quiet < " +
        (kok / "akis").string());
  kabuk("git -C " + depo.string() + " symbolic-ref HEAD refs/heads/master");
  // 50 changes within the walk's budget of 20,000 commits (the file's first commit is the 20,001st).
  if (git::dosya_gecmisi_oku(depo.string(), "d/hedef.sql").value_or(std::vector<git::GitCommitGirdisi>{}).size() != 50) {
    std::fprintf(stderr, "the history was not built\n");
    return 1;
  }

  std::printf("cores %u, load before %s\n", std::thread::hardware_concurrency(), yuk().c_str());
  for (const char* yol : {"d/hedef.sql", "a/b/c/derin.sql"}) {
    std::vector<double> bizim, log;
    std::size_t bulunan = 0;
    for (int t = 0; t < TUR; ++t) {
      bizim.push_back(sure([&] { bulunan = git::dosya_gecmisi_oku(depo.string(), yol)->size(); }));
      log.push_back(sure([&] {
        kabuk("git -C " + depo.string() + " log -n 100 --format=%H -- " + yol + " > /dev/null");
      }));
    }
    const double b = orta(bizim), l = orta(log);
    std::printf("%-16s git_dosya_gecmisi %8.1f ms (%zu entries)   git log -n 100 %8.1f ms   ratio %.2f\n", yol, b, bulunan,
                l, b / l);
  }
  std::printf("load after %s\n", yuk().c_str());
  fs::remove_all(kok);
  return 0;
}
