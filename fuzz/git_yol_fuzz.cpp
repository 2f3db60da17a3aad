// The paths the page sends to a project's working tree, against one project folder that holds
// files, folders and links of every kind (into the project, out of it, absolute, dangling) and a
// repository that committed them. What the confinement takes stays inside the project folder:
// no NUL, no path from the root, no ".." or ".git" part, no folder on the way that resolves
// outside; what it refuses it refuses with the invalid-path text on one line. The working-tree
// commands' check takes no path through a link, the diff answers for exactly the paths that
// check takes and never with a byte of a file outside, and a link the file panel would follow
// resolves inside the folder.
#include <git2.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>

#include "cekirdek/ad_yazimi.hpp"
#include "cekirdek/mesajlar.hpp"
#include "cekirdek/metin.hpp"
#include "gerekli.hpp"
#include "git/calisma.hpp"
#include "git/proje_yolu.hpp"

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::git;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view GIZLI = "GIZLI-DISARI-ICERIK";

struct Ortam {
  std::string kok, klasor, gercek;
};

void yaz(const fs::path& p, std::string_view s) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << s;
}

void dur(int k) {
  if (k < 0) {
    const git_error* e = git_error_last();
    std::fprintf(stderr, "libgit2: %s\n", e ? e->message : "?");
    std::abort();
  }
}

// The project: files and folders, links of every kind, all committed (links as links).
const Ortam& ortam() {
  static const Ortam o = [] {
    Ortam o;
    const char* ust = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    o.kok = std::string(ust) + "/tsvdl-yol-fuzz-XXXXXX";
    if (!::mkdtemp(o.kok.data())) std::abort();
    o.klasor = o.kok + "/proje";
    static std::string silinecek;
    silinecek = o.kok;
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(silinecek, ec);
    });
    const fs::path k(o.klasor), d(o.kok + "/disari");
    yaz(d / "gizli.txt", GIZLI);
    yaz(d / "x.sql", GIZLI);
    yaz(d / "ic/x.sql", GIZLI);
    yaz(k / "a.sql", "a\n");
    yaz(k / "ic/x.sql", "x\n");
    yaz(k / "ic/alt/y.sql", "y\n");
    yaz(k / ".gitignore", "*.log\n");
    fs::create_directory_symlink("../disari", k / "bag");
    fs::create_symlink("../disari/gizli.txt", k / "dosyabag.sql");
    fs::create_symlink(d / "x.sql", k / "mutlakbag.sql");
    fs::create_directory_symlink("ic", k / "icbag");
    fs::create_directory_symlink("/etc", k / "etc");
    fs::create_symlink("yok/hedef", k / "kopuk.sql");
    fs::create_symlink("..", k / "ic/yukari");
    git_libgit2_init();
    git_repository* r = nullptr;
    dur(git_repository_init(&r, o.klasor.c_str(), 0));
    git_index* ix = nullptr;
    dur(git_repository_index(&ix, r));
    for (const char* y : {"a.sql", "ic/x.sql", "ic/alt/y.sql", ".gitignore", "bag", "dosyabag.sql", "mutlakbag.sql",
                          "icbag", "etc", "kopuk.sql", "ic/yukari"})
      dur(git_index_add_bypath(ix, y));
    dur(git_index_write(ix));
    git_oid agac_id, commit_id;
    dur(git_index_write_tree(&agac_id, ix));
    git_tree* agac = nullptr;
    dur(git_tree_lookup(&agac, r, &agac_id));
    git_signature* s = nullptr;
    dur(git_signature_new(&s, "F", "f@e", 1700000000, 0));
    dur(git_commit_create(&commit_id, r, "HEAD", s, s, nullptr, "ilk", agac, 0, nullptr));
    git_signature_free(s);
    git_tree_free(agac);
    git_index_free(ix);
    git_repository_free(r);
    // Files changed after the commit: the working side is read too.
    yaz(k / "a.sql", "a2\n");
    fs::remove(k / "icbag");
    fs::create_directory_symlink("../disari/ic", k / "icbag");
    char gercek[PATH_MAX];
    if (!::realpath(o.klasor.c_str(), gercek)) std::abort();
    o.gercek = gercek;
    return o;
  }();
  return o;
}

constexpr std::string_view PARCALAR[] = {"a.sql", "ic", "x.sql", "alt", "y.sql", "bag", "dosyabag.sql", "mutlakbag.sql",
                                         "icbag", "etc", "hostname", "kopuk.sql", "yukari", "gizli.txt", "..", ".",
                                         ".git", "config", "", "yok", "C:", "\\", std::string_view("\0", 1), ".gitignore"};

std::string yol_kur(FuzzedDataProvider& fd) {
  if (fd.ConsumeIntegralInRange(0, 3) == 0) return fd.ConsumeRandomLengthString(64);
  std::string y;
  if (fd.ConsumeIntegralInRange(0, 5) == 0) y += fd.ConsumeBool() ? "/" : "//";
  const int n = fd.ConsumeIntegralInRange(1, 5);
  for (int i = 0; i < n; ++i) {
    if (i > 0) y += fd.ConsumeIntegralInRange(0, 7) == 0 ? "\\" : "/";
    y += fd.PickValueInArray(PARCALAR);
  }
  if (fd.ConsumeIntegralInRange(0, 5) == 0) y += "/";
  return y;
}

bool icinde(const std::string& gercek_kok, const std::string& p) {
  return p == gercek_kok || p.starts_with(gercek_kok + "/");
}

// The real place of a path's longest existing start, links followed.
std::string var_olan_gercek(fs::path p) {
  for (;;) {
    char g[PATH_MAX];
    if (::realpath(p.c_str(), g)) return g;
    if (!p.has_parent_path() || p.parent_path() == p) return "/";
    p = p.parent_path();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  DIL_TURKCE = false;
  const Ortam& o = ortam();
  FuzzedDataProvider fd(veri, boyut);
  const std::string y = yol_kur(fd);
  // A long path is quoted cut, as every input in an error text is.
  const std::string kacisli = satir_ici_ad(y);
  const std::string red = "invalid path: " + (kacisli.size() > ALINTI_BAYT ? alintila(kacisli) : kacisli);

  std::string goreli;
  auto tam = proje_klasor_yolu(o.klasor, y, &goreli);
  if (!tam) {
    gerekli(tam.error() == red, "a refusal is the invalid-path text", y);
    gerekli(tam.error().find_first_of("\r\n") == std::string::npos, "on one line", y);
  } else {
    gerekli(y.find('\0') == std::string::npos, "no NUL passes", y);
    gerekli(y.find_first_not_of('/') == std::string::npos || y.front() != '/', "no path from the root passes", y);
    std::string_view kirpik = y;
    while (!kirpik.empty() && kirpik.back() == '/') kirpik.remove_suffix(1);
    gerekli(goreli == kirpik, "the relative text is the path without its trailing slashes", y);
    gerekli(tam->string() == (goreli.empty() ? o.klasor : o.klasor + "/" + goreli), "inside the folder by its text", y);
    std::size_t bas = 0;
    for (;;) {
      const auto son = goreli.find_first_of("/\\", bas);
      const std::string_view p = std::string_view(goreli).substr(bas, son == std::string::npos ? std::string::npos : son - bas);
      gerekli(p != ".." && p != ".git", "no .. or .git part", y);
      if (son == std::string::npos) break;
      bas = son + 1;
    }
    if (!goreli.empty())
      gerekli(icinde(o.gercek, var_olan_gercek(tam->parent_path())), "the folders on the way stay inside", y);
    // What the file panel reads or lists follows a last link only when it resolves inside.
    if (bag_hedefi_icerde(o.klasor, *tam)) {
      char g[PATH_MAX];
      if (::realpath(tam->c_str(), g)) gerekli(icinde(o.gercek, g), "a followed link stays inside", y);
    }
  }

  std::string calisma_goreli;
  auto c = calisma_yolu(o.klasor, y, calisma_goreli);
  if (c) {
    gerekli(tam && *c == *tam && calisma_goreli == goreli, "the working-tree check takes less than the panel's", y);
    gerekli(!yolda_bag_var(o.klasor, goreli, false), "and nothing through a link", y);
  } else {
    gerekli(c.error() == red, "refused with the same text", y);
  }

  auto f = dosya_farki(o.klasor, y);
  gerekli(static_cast<bool>(f) == static_cast<bool>(c), "the diff answers for the paths the check takes", y);
  if (f) {
    gerekli(f->yeni.find(GIZLI) == std::string::npos, "the working side never reads outside", y);
    gerekli(f->eski.find(GIZLI) == std::string::npos, "nor does HEAD's side", y);
  } else {
    gerekli(f.error() == red, "a refused diff says so", y);
  }
  return 0;
}
