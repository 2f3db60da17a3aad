#include "git/depo.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "cekirdek/metin.hpp"
#include "git/metinler.hpp"

namespace fs = std::filesystem;

namespace tessaravondel_lib::git {

void libgit2_baslat() {
  static std::once_flag bir;
  std::call_once(bir, [] {
    git_libgit2_init();
    // libgit2 hashes every object it reads again to check it against its name; the git command
    // line does not (objects are checked as they arrive, by the indexer, and on fsck). On a long
    // history that check is most of the time of a file's history walk.
    git_libgit2_opts(GIT_OPT_ENABLE_STRICT_HASH_VERIFICATION, 0);
    // This libgit2 is built on mbedTLS, which knows no certificate authority of its own: without
    // a bundle every https remote would be refused. SSL_CERT_FILE names another bundle, as it
    // does for the other TLS clients of the system.
    const char* ortam = std::getenv("SSL_CERT_FILE");
    std::string demet = ortam && *ortam ? ortam : "/etc/ssl/certs/ca-certificates.crt";
    struct stat st {};
    if (::stat(demet.c_str(), &st) == 0 && S_ISREG(st.st_mode))
      git_libgit2_opts(GIT_OPT_SET_SSL_CERT_LOCATIONS, demet.c_str(), nullptr);
  });
}

std::expected<DepoTutamaci, GitHatasi> depo_ac_duz(const std::string& klasor) {
  libgit2_baslat();
  git_repository* r = nullptr;
  if (int k = git_repository_open(&r, klasor.c_str()); k < 0) return std::unexpected(son_git_hatasi(k));
  return DepoTutamaci(r);
}

namespace {
std::string klasor_metni(const std::string& klasor) {
  // lstat: a dangling link is something at that path too, as a file would be.
  struct stat st {};
  const bool var = ::lstat(klasor.c_str(), &st) == 0;
  return std::string(var ? DEPO_YOK : KLASOR_YOK) + klasor;
}
}  // namespace

Sonuc<DepoTutamaci> git_depo_ac(const std::string& klasor) {
  auto d = depo_ac_duz(klasor);
  if (!d) return hata(klasor_metni(klasor));
  return std::move(*d);
}

Sonuc<void> git_depo_hazirla(const std::string& klasor, bool onay) {
  if (depo_ac_duz(klasor)) return {};
  if (!onay) return hata(klasor_metni(klasor));
  std::error_code ec;
  fs::create_directories(fs::path(klasor), ec);
  if (ec) return hata(ec.message());
  git_repository_init_options se = GIT_REPOSITORY_INIT_OPTIONS_INIT;
  se.flags = GIT_REPOSITORY_INIT_MKPATH | GIT_REPOSITORY_INIT_EXTERNAL_TEMPLATE;
  git_repository* r = nullptr;
  if (int k = git_repository_init_ext(&r, klasor.c_str(), &se); k < 0)
    return hata(git_hatasi_gosterim(son_git_hatasi(k)));
  git_repository_free(r);
  return {};
}

std::optional<std::string> origin_url_oku(const std::string& klasor, const std::optional<std::string>& oneri) {
  if (oneri && !bos_metin_mi(*oneri)) return oneri;
  auto d = depo_ac_duz(klasor);
  if (!d) return oneri;
  git_remote* u = nullptr;
  if (git_remote_lookup(&u, d->get(), "origin") < 0) return oneri;
  UzakTutamaci uzak(u);
  const char* url = git_remote_url(u);
  if (!url) return oneri;
  return std::string(url);
}

Sonuc<void> kimlik_yaz(const std::string& klasor, std::string_view ad, std::string_view eposta) {
  auto d = depo_ac_duz(klasor);
  if (!d) return hata(git_hatasi_gosterim(d.error()));
  git_config* a = nullptr;
  if (int k = git_repository_config(&a, d->get()); k < 0) return hata(git_hatasi_gosterim(son_git_hatasi(k)));
  AyarTutamaci ayar(a);
  // The repository's configuration is a stack of levels; writes go to the one of highest
  // priority, the repository's own file.
  if (int k = git_config_set_string(a, "user.name", std::string(ad).c_str()); k < 0)
    return hata(git_hatasi_gosterim(son_git_hatasi(k)));
  if (int k = git_config_set_string(a, "user.email", std::string(eposta).c_str()); k < 0)
    return hata(git_hatasi_gosterim(son_git_hatasi(k)));
  return {};
}

}  // namespace tessaravondel_lib::git
