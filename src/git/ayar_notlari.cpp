#include "git/ayar_notlari.hpp"

#include <fcntl.h>
#include <git2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string_view>

#include "git/depo.hpp"

namespace fs = std::filesystem;

namespace tessaravondel_lib::git {

namespace {

using IndeksTutamaci = std::unique_ptr<git_index, GitBirakici<git_index, git_index_free>>;

// Attribute files are small; one that is not is read no further than this.
constexpr std::size_t OZNITELIK_SINIRI = 1u << 20;
// A working tree with more attribute files than this has the rest left unread.
constexpr std::size_t OZNITELIK_DOSYASI_SINIRI = 1000;

std::optional<std::string> yol_ayari(git_config* ayar, const char* ad) {
  git_buf b = GIT_BUF_INIT;
  if (git_config_get_path(&b, ayar, ad) != 0) return std::nullopt;
  std::string c(b.ptr ? b.ptr : "");
  git_buf_dispose(&b);
  if (c.empty()) return std::nullopt;
  return c;
}

// The folder git's command line takes hooks from: core.hooksPath (relative to the top of the
// working tree, as git runs hooks there), else the repository's own hooks folder.
fs::path kanca_klasoru(git_repository* depo, git_config* ayar) {
  if (auto y = yol_ayari(ayar, "core.hooksPath")) {
    fs::path p(*y);
    if (p.is_relative()) {
      const char* agac = git_repository_workdir(depo);
      p = fs::path(agac ? agac : git_repository_commondir(depo)) / p;
    }
    return p;
  }
  return fs::path(git_repository_commondir(depo)) / "hooks";
}

// A hook git would run: a file (a link to one counts) that may be executed.
bool calisir_kanca(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0;
}

// The text of a file of at most OZNITELIK_SINIRI bytes; with `bagsiz`, a link in its place is
// not followed (git reads no .gitattributes of the working tree through a link).
std::optional<std::string> kucuk_dosya(const fs::path& p, bool bagsiz) {
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (bagsiz ? O_NOFOLLOW : 0));
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> c;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    std::string m(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), OZNITELIK_SINIRI), '\0');
    std::size_t n = 0;
    while (n < m.size()) {
      const ssize_t r = ::read(fd, m.data() + n, m.size() - n);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      n += static_cast<std::size_t>(r);
    }
    m.resize(n);
    c = std::move(m);
  }
  ::close(fd);
  return c;
}

// Every driver an attributes text sets with "filter=<name>".
void suzgec_adlari(std::string_view metin, std::set<std::string>& adlar) {
  std::size_t bas = 0;
  while (bas < metin.size()) {
    auto son = metin.find('\n', bas);
    if (son == std::string_view::npos) son = metin.size();
    std::string_view satir = metin.substr(bas, son - bas);
    bas = son + 1;
    const auto ilk = satir.find_first_not_of(" \t\r");
    if (ilk == std::string_view::npos || satir[ilk] == '#') continue;
    bool desen = true;  // the first word is the pattern
    std::size_t i = ilk;
    while (i < satir.size()) {
      while (i < satir.size() && (satir[i] == ' ' || satir[i] == '\t' || satir[i] == '\r')) ++i;
      std::size_t j = i;
      while (j < satir.size() && satir[j] != ' ' && satir[j] != '\t' && satir[j] != '\r') ++j;
      const std::string_view kelime = satir.substr(i, j - i);
      if (!desen && kelime.starts_with("filter=") && kelime.size() > 7) adlar.emplace(kelime.substr(7));
      desen = false;
      i = j;
    }
  }
}

// The attribute files git reads for the working tree: every .gitattributes the index holds and
// the one at the top, the repository's info/attributes, and the user's attributes file.
std::set<std::string> adlanan_suzgecler(git_repository* depo, git_config* ayar) {
  std::set<std::string> adlar;
  auto oku = [&](const fs::path& p, bool bagsiz) {
    if (auto m = kucuk_dosya(p, bagsiz)) suzgec_adlari(*m, adlar);
  };
  if (const char* agac = git_repository_workdir(depo)) {
    std::set<std::string> yollar{".gitattributes"};
    git_index* i = nullptr;
    if (git_repository_index(&i, depo) == 0) {
      IndeksTutamaci ix(i);
      const std::size_t n = git_index_entrycount(i);
      for (std::size_t k = 0; k < n && yollar.size() < OZNITELIK_DOSYASI_SINIRI; ++k) {
        const git_index_entry* g = git_index_get_byindex(i, k);
        const std::string_view y = g && g->path ? g->path : "";
        if (y == ".gitattributes" || y.ends_with("/.gitattributes")) yollar.emplace(y);
      }
    }
    for (const auto& y : yollar) oku(fs::path(agac) / y, true);
  }
  oku(fs::path(git_repository_commondir(depo)) / "info" / "attributes", false);
  if (auto y = yol_ayari(ayar, "core.attributesFile")) {
    oku(*y, false);
  } else {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* ev = std::getenv("HOME");
    if (xdg && *xdg) oku(fs::path(xdg) / "git" / "attributes", false);
    else if (ev && *ev) oku(fs::path(ev) / ".config" / "git" / "attributes", false);
  }
  return adlar;
}

}  // namespace

std::vector<GitAyarNotu> ayar_notlari(git_repository* depo) {
  std::vector<GitAyarNotu> c;
  git_config* ham = nullptr;
  // One snapshot: every level read as it stood at one moment.
  if (git_repository_config_snapshot(&ham, depo) < 0) return c;
  AyarTutamaci ayar(ham);

  int imza = 0;
  if (git_config_get_bool(&imza, ham, "commit.gpgsign") == 0 && imza) c.push_back({"imza", "commit.gpgsign"});

  const fs::path kancalar = kanca_klasoru(depo, ham);
  for (const char* k : ILGILI_KANCALAR)
    if (calisir_kanca(kancalar / k)) c.push_back({"kanca", k});

  // Drivers with a command that cleans what is committed, and attributes that name them.
  std::set<std::string> suruculer;
  git_config_foreach_match(
      ham, "^filter\\..+\\.(clean|process)$",
      [](const git_config_entry* g, void* yuk) {
        const std::string_view ad(g->name);
        if (g->value && *g->value) {
          const auto nokta = ad.rfind('.');
          static_cast<std::set<std::string>*>(yuk)->emplace(ad.substr(7, nokta - 7));
        }
        return 0;
      },
      &suruculer);
  if (!suruculer.empty()) {
    const auto adlanan = adlanan_suzgecler(depo, ham);
    for (const auto& s : suruculer)
      if (adlanan.contains(s)) c.push_back({"suzgec", s});
  }
  return c;
}

Sonuc<std::vector<GitAyarNotu>> ayar_notlari(const std::string& klasor) {
  auto d = depo_ac_duz(klasor);
  if (!d) return hata(git_hatasi_gosterim(d.error()));
  return ayar_notlari(d->get());
}

}  // namespace tessaravondel_lib::git
