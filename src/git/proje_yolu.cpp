#include "git/proje_yolu.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "cekirdek/ad_yazimi.hpp"
#include "cekirdek/mesajlar.hpp"
#include "git/metinler.hpp"

namespace fs = std::filesystem;

namespace tessaravondel_lib::git {

namespace {
std::string gecersiz(std::string_view yol) { return ceviri_bicimle("gitdosya.yol-gecersiz", {satir_ici_ad(yol)}); }
}  // namespace

Sonuc<fs::path> proje_klasor_yolu(std::string_view klasor, std::string_view yol, std::string* goreli) {
  // A NUL ends the path for the system: "a.sql\0x" would be served as "a.sql".
  if (yol.find('\0') != std::string_view::npos) return hata(gecersiz(yol));
  std::string_view r = yol;
  while (!r.empty() && r.back() == '/') r.remove_suffix(1);
  // "/" alone is the project folder; any other path from the root names a file outside it.
  if (!r.empty() && r.front() == '/') return hata(gecersiz(yol));
  // A project whose folder is gone would have every path refused as if it left the folder.
  if (struct stat st {}; ::lstat(std::string(klasor).c_str(), &st) != 0 && errno == ENOENT)
    return hata(std::string(KLASOR_YOK) + std::string(klasor));
  if (!r.empty()) {
    if (r.size() >= 2 && r[1] == ':') return hata(gecersiz(yol));
    std::size_t bas = 0;
    bool ilk = true;
    for (;;) {
      const auto son = r.find_first_of("/\\", bas);
      const auto parca = r.substr(bas, son == std::string_view::npos ? std::string_view::npos : son - bas);
      // A separator at the start (a "\" root) leaves an empty first part.
      if (parca.empty() && ilk) return hata(gecersiz(yol));
      if (parca == ".." || parca == ".git" || (parca == "." && ilk)) return hata(gecersiz(yol));
      ilk = false;
      if (son == std::string_view::npos) break;
      bas = son + 1;
    }
  }
  fs::path tam = r.empty() ? fs::path(klasor) : fs::path(klasor) / std::string(r);
  // The folders that exist on the way must stay inside the project folder: a link a pull
  // brought may point anywhere.
  std::error_code ec;
  const fs::path kok = fs::weakly_canonical(fs::path(klasor), ec);
  if (!r.empty() && !ec) {
    fs::path ust = tam.parent_path();
    while (!ust.empty() && !fs::exists(fs::symlink_status(ust, ec))) ust = ust.parent_path();
    const fs::path gercek = fs::weakly_canonical(ust, ec);
    if (!ec) {
      const auto ic = gercek.lexically_relative(kok);
      if (ic.empty() || *ic.begin() == "..") return hata(gecersiz(yol));
    }
  }
  if (goreli) *goreli = std::string(r);
  return tam;
}

bool yolda_bag_var(const std::string& klasor, std::string_view goreli, bool sonu_da) {
  std::string p = klasor;
  std::size_t bas = 0;
  for (;;) {
    const auto son = goreli.find('/', bas);
    const bool sonuncu = son == std::string_view::npos;
    const auto parca = goreli.substr(bas, sonuncu ? std::string_view::npos : son - bas);
    if (!parca.empty() && parca != "." && (!sonuncu || sonu_da)) {
      p += '/';
      p += parca;
      struct stat st {};
      if (::lstat(p.c_str(), &st) != 0) return false;  // nothing further exists
      if (S_ISLNK(st.st_mode)) return true;
    }
    if (sonuncu) return false;
    bas = son + 1;
  }
}

bool bag_hedefi_icerde(const std::string& klasor, const fs::path& tam) {
  std::error_code ec;
  const auto st = fs::symlink_status(tam, ec);
  if (ec || !fs::is_symlink(st)) return true;
  const fs::path kok = fs::weakly_canonical(fs::path(klasor), ec);
  if (ec) return false;
  const fs::path hedef = fs::weakly_canonical(tam, ec);
  if (ec) return false;
  const auto ic = hedef.lexically_relative(kok);
  return !ic.empty() && *ic.begin() != "..";
}

Sonuc<fs::path> calisma_yolu(const std::string& klasor, std::string_view yol, std::string& goreli) {
  auto tam = proje_klasor_yolu(klasor, yol, &goreli);
  if (!tam) return hata(tam.error());
  if (yolda_bag_var(klasor, goreli, false)) return hata(gecersiz(yol));
  return tam;
}

Sonuc<DepoTutamaci> calisma_deposu(const std::string& klasor) {
  auto d = depo_ac_duz(klasor);
  if (!d) {
    // A folder deleted under the project is said as such, not as libgit2's search for a repository.
    if (struct stat st {}; ::lstat(klasor.c_str(), &st) != 0 && errno == ENOENT)
      return hata(std::string(KLASOR_YOK) + klasor);
    return hata(git_hatasi_gosterim(d.error()));
  }
  return std::move(*d);
}

}  // namespace tessaravondel_lib::git
