#pragma once
// The branches of a project's repository as the git views show them.
#include <optional>
#include <string>
#include <vector>

#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"

namespace tessaravondel_lib::git {

struct GitDalBilgisi {
  std::string aktif;  // HEAD's branch, "HEAD" when detached, empty when HEAD cannot be read
  std::vector<std::string> dallar;
  std::vector<std::string> yalniz_uzak_dallar;
  std::optional<std::string> fetch_hata;
};
constexpr auto kayit_tanimi(std::type_identity<GitDalBilgisi>) {
  using D = GitDalBilgisi;
  return kayit<D>("GitDalBilgisi", alan("aktif", &D::aktif), alan("dallar", &D::dallar),
                  alan("yalniz_uzak_dallar", &D::yalniz_uzak_dallar), alan("fetch_hata", &D::fetch_hata));
}

inline constexpr std::string_view DAL_UTF8_DEGIL = "dal adı UTF-8 değil";

// The current branch, the local branches and, once each, the names of remote-tracking branches
// (of every remote) that have no local branch; both lists sorted by bytes; fetch_hata none.
Sonuc<GitDalBilgisi> dal_bilgisi_oku(const std::string& klasor);

}  // namespace tessaravondel_lib::git
