#include "git/dal.hpp"

#include <git2.h>

#include <algorithm>
#include <memory>

#include "cekirdek/utf8.hpp"
#include "git/depo.hpp"

namespace tessaravondel_lib::git {

namespace {

using ReferansTutamaci = std::unique_ptr<git_reference, GitBirakici<git_reference, git_reference_free>>;
using DalGeziciTutamaci = std::unique_ptr<git_branch_iterator, GitBirakici<git_branch_iterator, git_branch_iterator_free>>;

std::string gosterim(int k) { return git_hatasi_gosterim(son_git_hatasi(k)); }

}  // namespace

Sonuc<GitDalBilgisi> dal_bilgisi_oku(const std::string& klasor) {
  auto d = depo_ac_duz(klasor);
  if (!d) return hata(git_hatasi_gosterim(d.error()));
  GitDalBilgisi b;

  git_reference* h = nullptr;
  if (git_repository_head(&h, d->get()) == 0) {
    ReferansTutamaci head(h);
    const char* kisa = git_reference_shorthand(head.get());
    // A detached HEAD's shorthand is "HEAD" itself.
    if (kisa && utf8_gecerli(kisa)) b.aktif = kisa;
  }

  git_branch_iterator* gi = nullptr;
  if (int k = git_branch_iterator_new(&gi, d->get(), GIT_BRANCH_LOCAL); k < 0) return hata(gosterim(k));
  DalGeziciTutamaci yerel(gi);
  for (;;) {
    git_reference* r = nullptr;
    git_branch_t tur{};
    const int k = git_branch_next(&r, &tur, yerel.get());
    if (k == GIT_ITEROVER) break;
    if (k < 0) return hata(gosterim(k));
    ReferansTutamaci ref(r);
    const char* ad = nullptr;
    if (int n = git_branch_name(&ad, ref.get()); n < 0) return hata(gosterim(n));
    if (!utf8_gecerli(ad)) return hata(std::string(DAL_UTF8_DEGIL));
    b.dallar.emplace_back(ad);
  }
  std::stable_sort(b.dallar.begin(), b.dallar.end());

  gi = nullptr;
  if (int k = git_branch_iterator_new(&gi, d->get(), GIT_BRANCH_REMOTE); k < 0) return hata(gosterim(k));
  DalGeziciTutamaci uzak(gi);
  for (;;) {
    git_reference* r = nullptr;
    git_branch_t tur{};
    const int k = git_branch_next(&r, &tur, uzak.get());
    if (k == GIT_ITEROVER) break;
    // The walk itself passes over entries it cannot read; a failure here ends the remote side.
    if (k < 0) break;
    ReferansTutamaci ref(r);
    const char* ad = nullptr;
    if (git_branch_name(&ad, ref.get()) < 0 || !ad || !utf8_gecerli(ad)) continue;
    const std::string_view tam(ad);
    const auto bolu = tam.find('/');
    if (bolu == std::string_view::npos) continue;
    const std::string_view kisa = tam.substr(bolu + 1);
    if (kisa == "HEAD" || std::binary_search(b.dallar.begin(), b.dallar.end(), kisa)) continue;
    b.yalniz_uzak_dallar.emplace_back(kisa);
  }
  std::sort(b.yalniz_uzak_dallar.begin(), b.yalniz_uzak_dallar.end());
  // Two remotes with one branch name give one entry: the views offer it as one branch.
  b.yalniz_uzak_dallar.erase(std::unique(b.yalniz_uzak_dallar.begin(), b.yalniz_uzak_dallar.end()),
                             b.yalniz_uzak_dallar.end());
  return b;
}

}  // namespace tessaravondel_lib::git
