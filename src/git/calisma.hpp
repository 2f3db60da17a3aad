#pragma once
// The working tree of a project as the git tab shows it: the changed files, staging, the commit,
// the two sides of one file and the restore of one file. Every path from the page passes
// calisma_yolu first.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"
#include "git/proje_yolu.hpp"
#include "kabuk/veri_dizini.hpp"

struct git_repository;

namespace tessaravondel_lib::git {

struct GitDurumGirdisi {
  std::string yol;
  std::string durum;  // "silindi", "yeni" or "degisti"
  bool staged = false;
};
constexpr auto kayit_tanimi(std::type_identity<GitDurumGirdisi>) {
  using G = GitDurumGirdisi;
  return kayit<G>("GitDurumGirdisi", alan("yol", &G::yol), alan("durum", &G::durum), alan("staged", &G::staged));
}

struct GitDiffSonucu {
  std::string eski;
  std::string yeni;
};
constexpr auto kayit_tanimi(std::type_identity<GitDiffSonucu>) {
  using D = GitDiffSonucu;
  return kayit<D>("GitDiffSonucu", alan("eski", &D::eski), alan("yeni", &D::yeni));
}

inline constexpr std::string_view COMMIT_DOSYASIZ = "commit için en az bir dosya seçilmeli";

// The changed files, ignored ones left out.
Sonuc<std::vector<GitDurumGirdisi>> calisma_agaci_durumu(const std::string& klasor);
// The same on a repository already open.
Sonuc<std::vector<GitDurumGirdisi>> calisma_agaci_durumu(git_repository* depo);
Sonuc<void> yollari_stage_et(const std::string& klasor, std::span<const std::string> yollar);
Sonuc<void> yollari_unstage_et(const std::string& klasor, std::span<const std::string> yollar);
// The only commit maker: the paths brought up to date in the index, then the whole index
// committed on HEAD's branch; the new commit's id.
Sonuc<std::string> commit_olustur(const std::string& klasor, std::span<const std::string> yollar,
                                  std::string_view mesaj);
// After a commit: the committed objects' repository digests, saved under git_projeler_kilidi.
Sonuc<bool> commit_ozetlerini_kaydet(const VeriDizini& dizin, std::string_view proje_ad,
                                     std::span<const std::string> yollar);
// HEAD's side and the working tree's side of one path, each as git holds it: a link is the text
// of its target, never the file it points at; a side that is not valid UTF-8 is empty.
Sonuc<GitDiffSonucu> dosya_farki(const std::string& klasor, std::string_view yol);
// HEAD's version back, or the file deleted when HEAD has none.
Sonuc<void> dosya_geri_al(const std::string& klasor, std::string_view yol);

}  // namespace tessaravondel_lib::git
