#include "git/calisma.hpp"

#include <git2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>

#include "cekirdek/ad_yazimi.hpp"
#include "cekirdek/mesajlar.hpp"
#include "git/depo.hpp"
#include "git/metinler.hpp"
#include "git/obje_dosyasi.hpp"
#include "git/proje_deposu.hpp"

namespace fs = std::filesystem;

namespace tessaravondel_lib::git {

namespace {

using IndeksTutamaci = std::unique_ptr<git_index, GitBirakici<git_index, git_index_free>>;
using DurumListesiTutamaci = std::unique_ptr<git_status_list, GitBirakici<git_status_list, git_status_list_free>>;
using ImzaTutamaci = std::unique_ptr<git_signature, GitBirakici<git_signature, git_signature_free>>;

std::string gosterim(int k) { return git_hatasi_gosterim(son_git_hatasi(k)); }
std::string metne(int k) { return git_hatasi_metne(son_git_hatasi(k)); }

Sonuc<DepoTutamaci> ac(const std::string& klasor) { return calisma_deposu(klasor); }

std::string gecersiz(std::string_view yol) { return ceviri_bicimle("gitdosya.yol-gecersiz", {satir_ici_ad(yol)}); }

// Every path checked before anything is touched; the relative texts that passed.
Sonuc<std::vector<std::string>> yollari_denetle(const std::string& klasor, std::span<const std::string> yollar) {
  std::vector<std::string> c;
  c.reserve(yollar.size());
  for (const auto& y : yollar) {
    std::string g;
    if (auto r = calisma_yolu(klasor, y, g); !r) return hata(r.error());
    c.push_back(std::move(g));
  }
  return c;
}

Sonuc<void> indekse_getir(git_repository* depo, git_index* ix, const std::string& klasor,
                          const std::vector<std::string>& yollar) {
  (void)depo;
  for (const auto& y : yollar) {
    // lstat: a link, dangling or not, is committed as the link it is.
    struct stat st {};
    const bool var = ::lstat((fs::path(klasor) / y).c_str(), &st) == 0;
    const int k = var ? git_index_add_bypath(ix, y.c_str()) : git_index_remove_bypath(ix, y.c_str());
    if (k < 0) return hata(gosterim(k));
  }
  return {};
}

}  // namespace

Sonuc<std::vector<GitDurumGirdisi>> calisma_agaci_durumu(const std::string& klasor) {
  auto d = ac(klasor);
  if (!d) return hata(d.error());
  return calisma_agaci_durumu(d->get());
}

Sonuc<std::vector<GitDurumGirdisi>> calisma_agaci_durumu(git_repository* depo) {
  git_status_options se = GIT_STATUS_OPTIONS_INIT;
  se.show = GIT_STATUS_SHOW_INDEX_AND_WORKDIR;
  // Ignored entries stay out: build output and local secrets are never offered for a commit.
  se.flags = GIT_STATUS_OPT_INCLUDE_UNTRACKED | GIT_STATUS_OPT_RECURSE_UNTRACKED_DIRS;
  git_status_list* l = nullptr;
  if (int k = git_status_list_new(&l, depo, &se); k < 0) return hata(gosterim(k));
  DurumListesiTutamaci liste(l);
  std::vector<GitDurumGirdisi> c;
  const std::size_t n = git_status_list_entrycount(l);
  c.reserve(n);
  constexpr unsigned INDEKS = GIT_STATUS_INDEX_NEW | GIT_STATUS_INDEX_MODIFIED | GIT_STATUS_INDEX_DELETED |
                              GIT_STATUS_INDEX_RENAMED | GIT_STATUS_INDEX_TYPECHANGE;
  constexpr unsigned AGAC = GIT_STATUS_WT_NEW | GIT_STATUS_WT_MODIFIED | GIT_STATUS_WT_DELETED |
                            GIT_STATUS_WT_TYPECHANGE | GIT_STATUS_WT_RENAMED;
  for (std::size_t i = 0; i < n; ++i) {
    const git_status_entry* e = git_status_byindex(l, i);
    if (!e || e->status == GIT_STATUS_CURRENT || (e->status & GIT_STATUS_IGNORED)) continue;
    const char* yol = nullptr;
    if (e->head_to_index) yol = e->head_to_index->new_file.path ? e->head_to_index->new_file.path : e->head_to_index->old_file.path;
    if (!yol && e->index_to_workdir)
      yol = e->index_to_workdir->new_file.path ? e->index_to_workdir->new_file.path : e->index_to_workdir->old_file.path;
    if (!yol) continue;
    const unsigned s = e->status;
    GitDurumGirdisi g;
    g.yol = yol;
    g.durum = (s & (GIT_STATUS_INDEX_DELETED | GIT_STATUS_WT_DELETED))  ? "silindi"
              : (s & (GIT_STATUS_INDEX_NEW | GIT_STATUS_WT_NEW))        ? "yeni"
                                                                         : "degisti";
    g.staged = (s & INDEKS) != 0 && (s & AGAC) == 0;
    c.push_back(std::move(g));
  }
  return c;
}

Sonuc<void> yollari_stage_et(const std::string& klasor, std::span<const std::string> yollar) {
  auto goreli = yollari_denetle(klasor, yollar);
  if (!goreli) return hata(goreli.error());
  auto d = ac(klasor);
  if (!d) return hata(d.error());
  git_index* i = nullptr;
  if (int k = git_repository_index(&i, d->get()); k < 0) return hata(gosterim(k));
  IndeksTutamaci ix(i);
  if (auto r = indekse_getir(d->get(), i, klasor, *goreli); !r) return r;
  if (int k = git_index_write(i); k < 0) return hata(metne(k));
  return {};
}

Sonuc<void> yollari_unstage_et(const std::string& klasor, std::span<const std::string> yollar) {
  auto goreli = yollari_denetle(klasor, yollar);
  if (!goreli) return hata(goreli.error());
  auto d = ac(klasor);
  if (!d) return hata(d.error());
  git_object* o = nullptr;
  if (git_revparse_single(&o, d->get(), "HEAD^{commit}") == 0) {
    NesneTutamaci commit(o);
    std::vector<char*> dizgiler;
    for (auto& y : *goreli) dizgiler.push_back(y.data());
    git_strarray yolar{dizgiler.data(), dizgiler.size()};
    if (int k = git_reset_default(d->get(), o, &yolar); k < 0) return hata(gosterim(k));
    return {};
  }
  git_index* i = nullptr;
  if (int k = git_repository_index(&i, d->get()); k < 0) return hata(gosterim(k));
  IndeksTutamaci ix(i);
  for (const auto& y : *goreli)
    if (int k = git_index_remove_bypath(i, y.c_str()); k < 0) return hata(gosterim(k));
  if (int k = git_index_write(i); k < 0) return hata(gosterim(k));
  return {};
}

Sonuc<std::string> commit_olustur(const std::string& klasor, std::span<const std::string> yollar,
                                  std::string_view mesaj) {
  auto goreli = yollari_denetle(klasor, yollar);
  if (!goreli) return hata(goreli.error());
  auto d = ac(klasor);
  if (!d) return hata(d.error());
  git_index* i = nullptr;
  if (int k = git_repository_index(&i, d->get()); k < 0) return hata(gosterim(k));
  IndeksTutamaci ix(i);
  if (auto r = indekse_getir(d->get(), i, klasor, *goreli); !r) return hata(r.error());
  if (int k = git_index_write(i); k < 0) return hata(metne(k));
  git_oid agac_oid;
  if (int k = git_index_write_tree(&agac_oid, i); k < 0) return hata(gosterim(k));
  git_tree* t = nullptr;
  if (int k = git_tree_lookup(&t, d->get(), &agac_oid); k < 0) return hata(gosterim(k));
  AgacTutamaci agac(t);
  git_signature* s = nullptr;
  if (git_signature_default(&s, d->get()) < 0) return hata(std::string(KIMLIK_AYARSIZ));
  ImzaTutamaci imza(s);
  git_object* o = nullptr;
  NesneTutamaci ust;
  if (git_revparse_single(&o, d->get(), "HEAD^{commit}") == 0) ust.reset(o);
  const git_commit* ustler[1] = {reinterpret_cast<const git_commit*>(ust.get())};
  const std::string m(mesaj);
  git_oid yeni;
  if (int k = git_commit_create(&yeni, d->get(), "HEAD", s, s, nullptr, m.c_str(), t, ust ? 1 : 0, ustler); k < 0)
    return hata(gosterim(k));
  char hex[GIT_OID_HEXSZ + 1] = {};
  git_oid_tostr(hex, sizeof hex, &yeni);
  return std::string(hex);
}

Sonuc<bool> commit_ozetlerini_kaydet(const VeriDizini& dizin, std::string_view proje_ad,
                                     std::span<const std::string> yollar) {
  std::lock_guard k(git_projeler_kilidi());
  auto liste = git_projeleri_oku(dizin);
  if (!liste) return hata(liste.error());
  auto it = std::ranges::find_if(*liste, [&](const GitProje& p) { return p.ad == proje_ad; });
  if (it == liste->end()) return false;
  yolu_verilenleri_yeniden_ozetle(*it, yollar);
  if (auto r = git_projeleri_yaz(dizin, *liste); !r) return hata(r.error());
  return true;
}

Sonuc<void> dosya_geri_al(const std::string& klasor, std::string_view yol) {
  std::string goreli;
  auto tam = calisma_yolu(klasor, yol, goreli);
  if (!tam) return hata(tam.error());
  if (goreli.empty()) return hata(gecersiz(yol));
  auto d = ac(klasor);
  if (!d) return hata(d.error());
  git_object* o = nullptr;
  bool headde = false;
  if (git_revparse_single(&o, d->get(), "HEAD^{tree}") == 0) {
    NesneTutamaci agac(o);
    git_tree_entry* g = nullptr;
    if (git_tree_entry_bypath(&g, reinterpret_cast<git_tree*>(o), goreli.c_str()) == 0) {
      git_tree_entry_free(g);
      headde = true;
    }
  }
  if (headde) {
    git_checkout_options se = GIT_CHECKOUT_OPTIONS_INIT;
    se.checkout_strategy = GIT_CHECKOUT_FORCE | GIT_CHECKOUT_DISABLE_PATHSPEC_MATCH;
    char* p = goreli.data();
    se.paths = {&p, 1};
    if (int k = git_checkout_head(d->get(), &se); k < 0) return hata(gosterim(k));
    return {};
  }
  struct stat st {};
  if (::lstat(tam->c_str(), &st) != 0) return {};
  if (::unlink(tam->c_str()) != 0) return hata(std::error_code(errno, std::generic_category()).message());
  return {};
}

}  // namespace tessaravondel_lib::git
