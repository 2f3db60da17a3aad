#pragma once
// Opening and preparing a project's repository, its remote "origin" and the commit identity.
// Every operation opens the folder afresh with a plain open (no search of parent folders) and
// releases what it opened before it returns.
#include <git2.h>

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/sonuc.hpp"
#include "git/hata.hpp"
#include "git/url_metni.hpp"

namespace tessaravondel_lib::git {

// libgit2 is started once per process, before the first handle.
void libgit2_baslat();

template <class T, void (*Birak)(T*)>
struct GitBirakici {
  void operator()(T* p) const noexcept {
    if (p) Birak(p);
  }
};
using DepoTutamaci = std::unique_ptr<git_repository, GitBirakici<git_repository, git_repository_free>>;
using UzakTutamaci = std::unique_ptr<git_remote, GitBirakici<git_remote, git_remote_free>>;
using AyarTutamaci = std::unique_ptr<git_config, GitBirakici<git_config, git_config_free>>;
using NesneTutamaci = std::unique_ptr<git_object, GitBirakici<git_object, git_object_free>>;
using AgacTutamaci = std::unique_ptr<git_tree, GitBirakici<git_tree, git_tree_free>>;
using AgacGirdisiTutamaci = std::unique_ptr<git_tree_entry, GitBirakici<git_tree_entry, git_tree_entry_free>>;
using BlobTutamaci = std::unique_ptr<git_blob, GitBirakici<git_blob, git_blob_free>>;

// The plain open, with libgit2's failure as its value.
std::expected<DepoTutamaci, GitHatasi> depo_ac_duz(const std::string& klasor);

// The plain open; a failure is "git-klasor-yok:" or "git-depo-yok:" with the folder as given.
Sonuc<DepoTutamaci> git_depo_ac(const std::string& klasor);
// Opens the repository; with consent a missing folder is created and an empty repository
// initialised where none could be opened.
Sonuc<void> git_depo_hazirla(const std::string& klasor, bool onay);
// A non-blank proposal as it came, else the URL of the repository's remote "origin", else the
// proposal.
std::optional<std::string> origin_url_oku(const std::string& klasor, const std::optional<std::string>& oneri);
// user.name and user.email in the repository's own configuration.
Sonuc<void> kimlik_yaz(const std::string& klasor, std::string_view ad, std::string_view eposta);


}  // namespace tessaravondel_lib::git
