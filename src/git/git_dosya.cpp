#include "git/git_dosya.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <git2.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "cekirdek/ad_yazimi.hpp"
#include "cekirdek/mesajlar.hpp"
#include "cekirdek/sira.hpp"
#include "cekirdek/utf8.hpp"
#include "cerceve/dosya_gosterici.hpp"
#include "git/calisma.hpp"
#include "git/depo.hpp"
#include "git/hata.hpp"
#include "git/proje_deposu.hpp"
#include "kabuk/dosya.hpp"

namespace fs = std::filesystem;

namespace tessaravondel_lib::git {

namespace {

using DurumListesiTutamaci = std::unique_ptr<git_status_list, GitBirakici<git_status_list, git_status_list_free>>;
using YuruyusTutamaci = std::unique_ptr<git_revwalk, GitBirakici<git_revwalk, git_revwalk_free>>;
using CommitTutamaci = std::unique_ptr<git_commit, GitBirakici<git_commit, git_commit_free>>;
using KlasorTutamaci = std::unique_ptr<DIR, decltype([](DIR* d) { ::closedir(d); })>;

std::string os_hatasi(int no) {
  return std::error_code(no, std::system_category()).message() + " (os error " + std::to_string(no) + ")";
}
std::string os_hatasi(const std::error_code& e) { return e.message() + " (os error " + std::to_string(e.value()) + ")"; }

std::string gecersiz(std::string_view yol) { return ceviri_bicimle("gitdosya.yol-gecersiz", {satir_ici_ad(yol)}); }
std::string okunamadi(const std::string& neden) { return ceviri_bicimle("dosya.okunamadi", {TamMetin{neden}}); }
std::string zaten_var(std::string_view yol) { return ceviri_bicimle("gitdosya.zaten-var", {yol}); }

std::string_view kirpik(std::string_view y) {
  while (!y.empty() && y.front() == '/') y.remove_prefix(1);
  while (!y.empty() && y.back() == '/') y.remove_suffix(1);
  return y;
}

std::string ad_metni(const char* ad) {
  std::string_view a(ad);
  return utf8_gecerli(a) ? std::string(a) : dosya::utf8_onar(a);
}

// What an entry of a listing is; a link is never followed.
enum class Tur { Klasor, Dosya, Bag, Okunamaz };
Tur girdi_turu(int ust_fd, const dirent* e) {
  switch (e->d_type) {
    case DT_DIR: return Tur::Klasor;
    case DT_LNK: return Tur::Bag;
    case DT_UNKNOWN: break;
    default: return Tur::Dosya;
  }
  struct stat st {};
  if (::fstatat(ust_fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return Tur::Okunamaz;
  if (S_ISLNK(st.st_mode)) return Tur::Bag;
  return S_ISDIR(st.st_mode) ? Tur::Klasor : Tur::Dosya;
}

bool nokta_mi(const char* a) { return a[0] == '.' && (a[1] == 0 || (a[1] == '.' && a[2] == 0)); }

bool oid_esit(const std::optional<git_oid>& a, const std::optional<git_oid>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || git_oid_equal(&*a, &*b);
}

// The parts of a repository path ("a\\b" is "a/b"; empty and "." parts dropped).
std::vector<std::string> yol_parcalari(std::string_view yol) {
  std::vector<std::string> c;
  std::size_t bas = 0;
  for (;;) {
    const auto son = yol.find_first_of("/\\", bas);
    const auto p = yol.substr(bas, son == std::string_view::npos ? std::string_view::npos : son - bas);
    if (!p.empty() && p != ".") c.emplace_back(p);
    if (son == std::string_view::npos) return c;
    bas = son + 1;
  }
}

// A path's object ids in one commit, level by level: the root tree, then the entry of each part
// (none from the first part that is missing). [0] is the root tree.
using YolZinciri = std::vector<std::optional<git_oid>>;

// The chain of the tree `kok`. With a neighbour's chain (the child's, for a parent), a level whose
// tree is the neighbour's has the neighbour's entries below it: only the trees that differ are
// read, so a path in a folder no commit touched costs one comparison per commit.
void zincir_kur(git_repository* depo, const git_oid& kok, const std::vector<std::string>& parcalar, const YolZinciri* komsu,
                YolZinciri& c) {
  c.assign(parcalar.size() + 1, std::nullopt);
  c[0] = kok;
  for (std::size_t i = 0; i < parcalar.size(); ++i) {
    if (!c[i]) return;
    if (komsu && (*komsu)[i] && git_oid_equal(&*(*komsu)[i], &*c[i])) {
      std::copy(komsu->begin() + static_cast<std::ptrdiff_t>(i) + 1, komsu->end(), c.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return;
    }
    git_tree* t = nullptr;
    if (git_tree_lookup(&t, depo, &*c[i]) != 0) return;  // a blob where a folder was
    AgacTutamaci agac(t);
    const git_tree_entry* g = git_tree_entry_byname(t, parcalar[i].c_str());
    if (!g) return;
    c[i + 1] = *git_tree_entry_id(g);
  }
}

std::string gecerli_ya_da_bos(const char* m) { return m && utf8_gecerli(m) ? std::string(m) : std::string(); }

}  // namespace

Sonuc<std::string> git_proje_klasoru(const VeriDizini& dizin, std::string_view proje_ad) {
  auto p = git_proje_bul(dizin, proje_ad);
  if (!p) return hata(p.error());
  return std::move(p->klasor_yolu);
}

Sonuc<std::vector<GitKlasorGirdisi>> klasor_listele(const std::string& klasor, std::string_view yol) {
  auto tam = proje_klasor_yolu(klasor, yol);
  if (!tam) return hata(tam.error());
  if (!bag_hedefi_icerde(klasor, *tam)) return hata(gecersiz(yol));
  const int fd = ::open(tam->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return hata(os_hatasi(errno));
  DIR* d = ::fdopendir(fd);
  if (!d) {
    const int e = errno;
    ::close(fd);
    return hata(os_hatasi(e));
  }
  KlasorTutamaci k(d);
  const std::string onek(kirpik(yol));
  std::vector<GitKlasorGirdisi> c;
  while (const dirent* e = ::readdir(d)) {
    if (nokta_mi(e->d_name) || std::string_view(e->d_name) == ".git") continue;
    const Tur t = girdi_turu(fd, e);
    if (t == Tur::Okunamaz) continue;
    GitKlasorGirdisi g;
    g.ad = ad_metni(e->d_name);
    g.yol = onek.empty() ? g.ad : onek + "/" + g.ad;
    g.klasor = t == Tur::Klasor;
    c.push_back(std::move(g));
  }
  klasor_girdilerini_sirala(c);
  return c;
}

std::vector<std::string> tum_dosyalar(const std::string& klasor, std::size_t sinir) {
  std::vector<std::string> c;
  // An explicit stack of (folder descriptor's path, relative prefix): no recursion, and as links
  // are never followed no cycle can keep it going.
  std::vector<std::pair<std::string, std::string>> yigin{{klasor, std::string()}};
  while (!yigin.empty() && c.size() < sinir) {
    auto [tam, onek] = std::move(yigin.back());
    yigin.pop_back();
    const int fd = ::open(tam.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    DIR* d = ::fdopendir(fd);
    if (!d) {
      ::close(fd);
      continue;
    }
    KlasorTutamaci k(d);
    while (const dirent* e = ::readdir(d)) {
      if (nokta_mi(e->d_name) || std::string_view(e->d_name) == ".git") continue;
      const Tur t = girdi_turu(fd, e);
      if (t == Tur::Okunamaz || t == Tur::Bag) continue;
      std::string ad = ad_metni(e->d_name);
      std::string goreli = onek.empty() ? std::move(ad) : onek + "/" + ad;
      if (t == Tur::Klasor) {
        yigin.emplace_back(tam + "/" + e->d_name, std::move(goreli));
        continue;
      }
      c.push_back(std::move(goreli));
      if (c.size() >= sinir) break;
    }
  }
  kucuk_harf_sirala(c);
  return c;
}

Sonuc<Json> proje_dosyasi_oku(const std::string& klasor, std::string_view yol) {
  auto tam = proje_klasor_yolu(klasor, yol);
  if (!tam) return hata(tam.error());
  if (!bag_hedefi_icerde(klasor, *tam)) return hata(gecersiz(yol));
  // A pipe or a device would hold the reading thread forever.
  struct stat st {};
  if (::stat(tam->c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
    return hata(okunamadi(os_hatasi(EINVAL)));
  auto r = dosya::dosya_metni_oku(*tam);
  if (!r) return hata(okunamadi(r.error()));
  // The file lies in the user's project: Ctrl+S in its tab writes it back without a dialog.
  dosya::kaydetme_izni_ver(*tam);
  return r;
}

Sonuc<void> proje_dosyasi_olustur(const std::string& klasor, std::string_view yol, bool klasor_mu) {
  auto tam = proje_klasor_yolu(klasor, yol);
  if (!tam) return hata(tam.error());
  if (kirpik(yol).empty()) return hata(gecersiz(yol));
  struct stat st {};
  if (::stat(tam->c_str(), &st) == 0) return hata(zaten_var(yol));
  std::error_code ec;
  if (klasor_mu) {
    fs::create_directories(*tam, ec);
    if (ec) return hata(os_hatasi(ec));
    return {};
  }
  fs::create_directories(tam->parent_path(), ec);
  if (ec) return hata(os_hatasi(ec));
  const int fd = ::open(tam->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return hata(zaten_var(yol));
    return hata(os_hatasi(errno));
  }
  ::close(fd);
  return {};
}

Sonuc<void> proje_dosyasi_adlandir(const std::string& klasor, std::string_view eski, std::string_view yeni) {
  auto e = proje_klasor_yolu(klasor, eski);
  if (!e) return hata(e.error());
  auto y = proje_klasor_yolu(klasor, yeni);
  if (!y) return hata(y.error());
  if (kirpik(eski).empty() || kirpik(yeni).empty()) return hata(gecersiz(yeni));
  struct stat se {}, sy {};
  const bool hedef_var = ::stat(y->c_str(), &sy) == 0;
  // A case-only rename may see its own file at the new name (a case-insensitive file system);
  // that holds only when both names are the same file, never for a second file.
  const bool ayni_dosya = hedef_var && ::stat(e->c_str(), &se) == 0 && se.st_dev == sy.st_dev && se.st_ino == sy.st_ino;
  if (hedef_var && !ayni_dosya) return hata(zaten_var(yeni));
  if (ayni_dosya) {
    if (::rename(e->c_str(), y->c_str()) != 0) return hata(os_hatasi(errno));
    return {};
  }
  // Never replaces: a file that appeared at the new name meanwhile stays.
  if (::syscall(SYS_renameat2, AT_FDCWD, e->c_str(), AT_FDCWD, y->c_str(), RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) return hata(zaten_var(yeni));
    return hata(os_hatasi(errno));
  }
  return {};
}

Sonuc<void> proje_dosyasi_sil(const std::string& klasor, std::string_view yol) {
  const auto goreli = kirpik(yol);
  if (goreli.empty()) return hata(gecersiz(yol));
  auto tam = proje_klasor_yolu(klasor, yol);
  if (!tam) return hata(tam.error());
  // A link on the way would take the removal to what it points at.
  if (yolda_bag_var(klasor, goreli, false)) return hata(gecersiz(yol));
  struct stat st {};
  if (::lstat(tam->c_str(), &st) != 0) return hata(os_hatasi(errno));
  std::error_code ec;
  if (!S_ISLNK(st.st_mode) && S_ISDIR(st.st_mode)) {
    // Links inside are removed as links; what they point at is left alone.
    fs::remove_all(*tam, ec);
    if (ec) return hata(os_hatasi(ec));
    return {};
  }
  if (::unlink(tam->c_str()) != 0) return hata(os_hatasi(errno));
  return {};
}

Sonuc<void> proje_dosyasi_goster(const cerceve::Uygulama& app, const std::string& klasor, std::string_view yol) {
  auto tam = proje_klasor_yolu(klasor, yol);
  if (!tam) return hata(tam.error());
  fs::path p = *tam;
  while (!p.empty() && !p.has_filename()) p = p.parent_path();
  // The file manager selects the path in its folder (the project folder within its parent);
  // without one, the folder that holds it opens.
  return cerceve::klasorde_goster(app, p);
}

Sonuc<std::vector<GitDosyaDurumu>> dosya_durumlarini_al(const std::string& klasor) {
  auto d = depo_ac_duz(klasor);
  if (!d) return hata(git_hatasi_gosterim(d.error()));
  git_status_options se = GIT_STATUS_OPTIONS_INIT;
  se.show = GIT_STATUS_SHOW_INDEX_AND_WORKDIR;
  // An ignored folder is one row: its content is never walked.
  se.flags = GIT_STATUS_OPT_INCLUDE_UNTRACKED | GIT_STATUS_OPT_RECURSE_UNTRACKED_DIRS | GIT_STATUS_OPT_INCLUDE_IGNORED |
             GIT_STATUS_OPT_EXCLUDE_SUBMODULES;
  git_status_list* l = nullptr;
  if (int k = git_status_list_new(&l, d->get(), &se); k < 0) return hata(git_hatasi_gosterim(son_git_hatasi(k)));
  DurumListesiTutamaci liste(l);
  constexpr unsigned INDEKS = GIT_STATUS_INDEX_NEW | GIT_STATUS_INDEX_MODIFIED | GIT_STATUS_INDEX_DELETED |
                              GIT_STATUS_INDEX_RENAMED | GIT_STATUS_INDEX_TYPECHANGE;
  constexpr unsigned AGAC = GIT_STATUS_WT_NEW | GIT_STATUS_WT_MODIFIED | GIT_STATUS_WT_DELETED |
                            GIT_STATUS_WT_TYPECHANGE | GIT_STATUS_WT_RENAMED | GIT_STATUS_WT_UNREADABLE;
  std::vector<GitDosyaDurumu> c;
  const std::size_t n = git_status_list_entrycount(l);
  c.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const git_status_entry* e = git_status_byindex(l, i);
    if (!e) continue;
    const char* yol = nullptr;
    if (e->head_to_index) yol = e->head_to_index->new_file.path ? e->head_to_index->new_file.path : e->head_to_index->old_file.path;
    if (!yol && e->index_to_workdir)
      yol = e->index_to_workdir->new_file.path ? e->index_to_workdir->new_file.path : e->index_to_workdir->old_file.path;
    if (!yol || !utf8_gecerli(yol)) continue;
    const unsigned s = e->status;
    const char* durum = (s & GIT_STATUS_CONFLICTED)                               ? "catisma"
                        : (s & GIT_STATUS_IGNORED)                                ? "yoksayilan"
                        : (s & (GIT_STATUS_INDEX_DELETED | GIT_STATUS_WT_DELETED)) ? "silindi"
                        : (s & (GIT_STATUS_INDEX_NEW | GIT_STATUS_WT_NEW))         ? "yeni"
                        : (s & (INDEKS | AGAC))                                    ? "degisti"
                                                                                   : nullptr;
    if (!durum) continue;
    std::string_view y(yol);
    while (!y.empty() && y.back() == '/') y.remove_suffix(1);
    c.push_back({std::string(y), durum});
  }
  return c;
}

Sonuc<std::vector<GitCommitGirdisi>> dosya_gecmisi_oku(const std::string& klasor, std::string_view yol,
                                                      std::size_t sinir, std::size_t butce) {
  if (auto r = proje_klasor_yolu(klasor, yol); !r) return hata(r.error());
  auto d = depo_ac_duz(klasor);
  if (!d) return hata(git_hatasi_gosterim(d.error()));
  git_revwalk* w = nullptr;
  if (int k = git_revwalk_new(&w, d->get()); k < 0) return hata(git_hatasi_metne(son_git_hatasi(k)));
  YuruyusTutamaci yuruyus(w);
  std::vector<GitCommitGirdisi> c;
  const auto parcalar = yol_parcalari(kirpik(yol));
  if (parcalar.empty()) return c;  // the project folder itself: no file's history
  if (git_revwalk_push_head(w) != 0) return c;  // no commit yet
  if (int k = git_revwalk_sorting(w, GIT_SORT_TIME); k < 0) return hata(git_hatasi_metne(son_git_hatasi(k)));
  // In a linear history the parent of one commit is the next commit of the walk: its chain is
  // made once and kept for that turn.
  YolZinciri bu, ust;
  std::optional<git_oid> ust_kimligi;
  for (std::size_t adim = 0; adim < butce;) {
    git_oid id;
    const int k = git_revwalk_next(&id, w);
    if (k == GIT_ITEROVER) break;
    ++adim;
    if (k != 0) continue;
    git_commit* cm = nullptr;
    if (git_commit_lookup(&cm, d->get(), &id) != 0) continue;
    CommitTutamaci commit(cm);
    if (ust_kimligi && git_oid_equal(&*ust_kimligi, &id)) std::swap(bu, ust);
    else zincir_kur(d->get(), *git_commit_tree_id(cm), parcalar, nullptr, bu);
    ust_kimligi.reset();
    bool degisti = false;
    git_commit* u = nullptr;
    if (git_commit_parentcount(cm) == 0 || git_commit_parent(&u, cm, 0) != 0) {
      degisti = bu.back().has_value();
    } else {
      CommitTutamaci ust_commit(u);
      zincir_kur(d->get(), *git_commit_tree_id(u), parcalar, &bu, ust);
      degisti = !oid_esit(bu.back(), ust.back());
      ust_kimligi = *git_commit_id(u);
    }
    if (!degisti) continue;
    GitCommitGirdisi g;
    char hex[GIT_OID_HEXSZ + 1] = {};
    git_oid_tostr(hex, sizeof hex, &id);
    g.oid = hex;
    g.ozet = gecerli_ya_da_bos(git_commit_summary(cm));
    const git_signature* yazar = git_commit_author(cm);
    g.yazar = yazar ? gecerli_ya_da_bos(yazar->name) : std::string();
    g.zaman = static_cast<std::int64_t>(git_commit_time(cm));
    c.push_back(std::move(g));
    if (c.size() >= sinir) break;
  }
  return c;
}

}  // namespace tessaravondel_lib::git
