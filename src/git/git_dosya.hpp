#pragma once
// The git panel's file work in a project's working tree: listing one folder or every file,
// reading, creating, renaming, deleting and revealing a path, the git state of every changed,
// new or ignored path, and the commits that changed one path. Every path from the page passes
// proje_klasor_yolu; these never touch the index, the history or the database (the states and
// the history only read the repository).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"
#include "cerceve/cerceve.hpp"
#include "kabuk/veri_dizini.hpp"

namespace tessaravondel_lib::git {

struct GitKlasorGirdisi {
  std::string ad;
  std::string yol;
  bool klasor = false;  // a folder and not a link
};
constexpr auto kayit_tanimi(std::type_identity<GitKlasorGirdisi>) {
  using G = GitKlasorGirdisi;
  return kayit<G>("GitKlasorGirdisi", alan("ad", &G::ad), alan("yol", &G::yol), alan("klasor", &G::klasor));
}

struct GitDosyaDurumu {
  std::string yol;
  std::string durum;  // "catisma", "yoksayilan", "silindi", "yeni" or "degisti"
};
constexpr auto kayit_tanimi(std::type_identity<GitDosyaDurumu>) {
  using D = GitDosyaDurumu;
  return kayit<D>("GitDosyaDurumu", alan("yol", &D::yol), alan("durum", &D::durum));
}

struct GitCommitGirdisi {
  std::string oid;
  std::string ozet;
  std::string yazar;
  std::int64_t zaman = 0;  // the committer's time, seconds since 1970 UTC
};
constexpr auto kayit_tanimi(std::type_identity<GitCommitGirdisi>) {
  using C = GitCommitGirdisi;
  return kayit<C>("GitCommitGirdisi", alan("oid", &C::oid), alan("ozet", &C::ozet), alan("yazar", &C::yazar),
                  alan("zaman", &C::zaman));
}

inline constexpr std::size_t TUM_DOSYA_SINIRI = 200'000;
inline constexpr std::size_t GECMIS_SINIRI = 100;
inline constexpr std::size_t GECMIS_BUTCESI = 20'000;

// The folder of the project of that name, as stored; the lookup's text when there is none.
Sonuc<std::string> git_proje_klasoru(const VeriDizini& dizin, std::string_view proje_ad);

Sonuc<std::vector<GitKlasorGirdisi>> klasor_listele(const std::string& klasor, std::string_view yol);
// Every file below the folder, links and ".git" left out, at most `sinir`, sorted; never fails.
std::vector<std::string> tum_dosyalar(const std::string& klasor, std::size_t sinir = TUM_DOSYA_SINIRI);
// {`ad`, `icerik`, `yol`}; the resolved path may then be saved back without a dialog.
Sonuc<Json> proje_dosyasi_oku(const std::string& klasor, std::string_view yol);
Sonuc<void> proje_dosyasi_olustur(const std::string& klasor, std::string_view yol, bool klasor_mu);
Sonuc<void> proje_dosyasi_adlandir(const std::string& klasor, std::string_view eski, std::string_view yeni);
Sonuc<void> proje_dosyasi_sil(const std::string& klasor, std::string_view yol);
// The path selected in the desktop's file manager, else the folder that holds it opened.
Sonuc<void> proje_dosyasi_goster(const cerceve::Uygulama& app, const std::string& klasor, std::string_view yol);

Sonuc<std::vector<GitDosyaDurumu>> dosya_durumlarini_al(const std::string& klasor);
// The commits that changed the path, newest first: at most `sinir` of them, found among at most
// `butce` commits.
Sonuc<std::vector<GitCommitGirdisi>> dosya_gecmisi_oku(const std::string& klasor, std::string_view yol,
                                                      std::size_t sinir = GECMIS_SINIRI,
                                                      std::size_t butce = GECMIS_BUTCESI);

}  // namespace tessaravondel_lib::git
