// Deleting a run on a tree the input builds: folders, files, FIFOs and links (to a folder and a
// file outside the run, to a folder inside it, dangling, to the run folder itself) below the run
// folder, a log whose file list and planned list name any of its paths (with "..", ".", absolute
// and empty ones among them). Whatever the tree and the lists:
// - nothing outside the run folder changes (its files, their texts, its folders and links);
// - a file of the user's inside the run folder that no list names stays;
// - the deleter ends (a FIFO is never opened, a link loop never walked) and never crashes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "export/kosu_sonu.hpp"
#include "gerekli.hpp"

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::export_;
namespace fs = std::filesystem;

namespace {

struct Okuyucu {
  std::string_view b;
  std::uint8_t u8() {
    if (b.empty()) return 0;
    const auto v = static_cast<std::uint8_t>(b.front());
    b.remove_prefix(1);
    return v;
  }
};

// The components paths are made of: the run's folder names and file names, the names that
// are special to a path, and the user's files ("u…", which no run ever writes).
constexpr std::string_view PARCALAR[] = {
    "03_tables", "13_data", "alt", "bag", "HR.A.sql", "HR.A.sql.part", "_kosu.json", "_kosu.json.part",
    "_yukle.sql", "kosu.sql", "kosu_001.sql", "..", ".", "", "u1", "u2", "HR.A_001.sql", "x.csv.part",
};

std::string yol_uret(Okuyucu& o) {
  std::string y;
  const int n = 1 + o.u8() % 3;
  for (int i = 0; i < n; ++i) {
    if (i) y += '/';
    y += PARCALAR[o.u8() % std::size(PARCALAR)];
  }
  return y;
}

// Every entry below `kok` (links not followed): path, kind and, for a file, its text.
std::vector<std::string> goruntu(const fs::path& kok) {
  std::vector<std::string> r;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(kok, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const auto st = it->symlink_status(ec);
    std::string s = it->path().lexically_relative(kok).string();
    if (fs::is_symlink(st)) {
      s += " -> " + fs::read_symlink(it->path(), ec).string();
    } else if (fs::is_regular_file(st)) {
      std::ifstream f(it->path(), std::ios::binary);
      std::ostringstream m;
      m << f.rdbuf();
      s += " = " + m.str();
    } else if (fs::is_directory(st)) {
      s += "/";
    } else {
      s += " (other)";
    }
    r.push_back(std::move(s));
  }
  std::sort(r.begin(), r.end());
  return r;
}

fs::path duz(const fs::path& p) {
  fs::path n = p.lexically_normal();
  if (n.filename().empty()) n = n.parent_path();
  return n;
}

const fs::path& calisma() {
  static const fs::path k = fs::temp_directory_path() / ("tsvdl-kosu-silici-" + std::to_string(::getpid()));
  return k;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  const std::string_view girdi(reinterpret_cast<const char*>(veri), boyut);
  Okuyucu o{girdi};
  const fs::path k = calisma();
  std::error_code ec;
  fs::remove_all(k, ec);
  const fs::path kosu = k / "out" / "kosu", dis = k / "dis";
  fs::create_directories(kosu);
  fs::create_directories(dis / "ic");
  for (const char* f : {"HR.A.sql", "_kosu.json", "u1", "ic/HR.A.sql", "ic/_yukle.sql"}) std::ofstream(dis / f) << "dışarıda " << f;
  fs::create_symlink(kosu, dis / "kosuya", ec);

  // The tree: each step puts one entry at a made path, when its folder is there.
  const int adim = o.u8() % 24;
  std::vector<std::string> kullanici;
  for (int i = 0; i < adim; ++i) {
    const int tur = o.u8() % 8;
    const std::string y = yol_uret(o);
    const fs::path p = (kosu / y).lexically_normal();
    // Only below the run folder, and never the run folder itself.
    const auto g = p.lexically_relative(kosu).string();
    if (g.empty() || g == "." || g.starts_with("..")) continue;
    if (!fs::is_directory(p.parent_path(), ec) || fs::symlink_status(p, ec).type() != fs::file_type::not_found) continue;
    // Not through a link: every entry has one path, so what a list names is plain to see.
    if (fs::canonical(p.parent_path(), ec) != duz(fs::canonical(kosu, ec) / fs::path(g).parent_path())) continue;
    switch (tur) {
      case 0: fs::create_directory(p, ec); break;
      case 1:
      case 2:
        std::ofstream(p) << "koşunun";
        if (fs::path(g).filename().string().starts_with("u")) kullanici.push_back(g);
        break;
      case 3: fs::create_directory_symlink(dis, p, ec); break;
      case 4: fs::create_symlink(dis / "HR.A.sql", p, ec); break;
      case 5: fs::create_directory_symlink(kosu, p, ec); break;
      case 6: fs::create_symlink(k / "yok", p, ec); break;
      case 7: ::mkfifo(p.c_str(), 0600); break;
    }
  }

  KosuGunlugu g;
  g.baglanti = "DEV";
  g.ayarlar = Json::object();
  std::vector<std::string> planli;
  const int liste = o.u8() % 16;
  for (int i = 0; i < liste; ++i) {
    const auto t = o.u8();
    std::string y = t % 7 == 0 ? (dis / "HR.A.sql").string() : yol_uret(o);
    if (t % 5 == 0) std::replace(y.begin(), y.end(), '/', '\\');
    (t % 2 ? planli : g.dosyalar).push_back(std::move(y));
  }

  const auto once = goruntu(dis);
  (void)kosu_dosyalarini_sil(kosu, g, planli);
  gerekli(goruntu(dis) == once, "nothing outside the run changed", girdi);
  for (const auto& u : kullanici) {
    bool adli = false;
    for (const auto* l : {&g.dosyalar, &planli})
      for (auto y : *l) {
        std::replace(y.begin(), y.end(), '\\', '/');
        if (fs::path(y).lexically_normal() == fs::path(u).lexically_normal()) adli = true;
      }
    if (!adli) gerekli(fs::symlink_status(kosu / u, ec).type() == fs::file_type::regular, "the user's file stays", u);
  }
  fs::remove_all(k, ec);
  return 0;
}
