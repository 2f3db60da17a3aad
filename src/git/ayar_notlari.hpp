#pragma once
// What the git command line would do in a repository that this program does not: sign commits
// (commit.gpgsign), run hooks (in .git/hooks or where core.hooksPath points) and pass files
// through clean filters that the attributes name. Running them is not this program's job, but a
// repository that relies on them gets unsigned, unchecked or unfiltered commits here; the user is
// told so, and none of them is ever started.
#include <string>
#include <vector>

#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"

struct git_repository;

namespace tessaravondel_lib::git {

struct GitAyarNotu {
  std::string tur;  // "imza", "kanca" or "suzgec"
  std::string ad;   // "commit.gpgsign", the hook's name, or the filter driver's name
  bool operator==(const GitAyarNotu&) const = default;
};
constexpr auto kayit_tanimi(std::type_identity<GitAyarNotu>) {
  using N = GitAyarNotu;
  return kayit<N>("GitAyarNotu", alan("tur", &N::tur), alan("ad", &N::ad));
}

// The answer of a commit made from the git tab: the new commit's id and what of the repository's
// settings it did not honour.
struct GitCommitSonucu {
  std::string oid;
  std::vector<GitAyarNotu> ayar_notlari;
};
constexpr auto kayit_tanimi(std::type_identity<GitCommitSonucu>) {
  using C = GitCommitSonucu;
  return kayit<C>("GitCommitSonucu", alan("oid", &C::oid), alan("ayar_notlari", &C::ayar_notlari));
}

// The hooks the git command line runs around what this program does: commit, push, the
// fast-forward pull and the branch switch.
inline constexpr const char* ILGILI_KANCALAR[] = {"pre-commit",  "prepare-commit-msg", "commit-msg",
                                                  "post-commit", "pre-push",           "post-checkout",
                                                  "post-merge",  "reference-transaction"};

// The settings of the open repository that are left unapplied: signing first, then the hooks in
// the order above, then the filters by name. Only reads configuration and files; runs nothing.
std::vector<GitAyarNotu> ayar_notlari(git_repository* depo);
// The same for the repository in the folder; the library's text when it cannot be opened.
Sonuc<std::vector<GitAyarNotu>> ayar_notlari(const std::string& klasor);

}  // namespace tessaravondel_lib::git
