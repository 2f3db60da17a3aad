#pragma once
// The confinement of the paths the page sends to a project's working tree, on its own: the text
// rules every git and file-panel command applies, and the checks of links met on the way.
#include <filesystem>
#include <string>
#include <string_view>

#include "cekirdek/sonuc.hpp"
#include "git/depo.hpp"

namespace tessaravondel_lib::git {

// A project-relative path confined to the folder: trailing "/" dropped, and "/" alone is the
// folder itself. Refused with "invalid path: " and the path (written on one line): a NUL, a path
// from the root ("/etc/x"), a drive, a "\" root, a first part ".", a ".." part, a ".git" part, and
// a path whose existing folders lead out of the canonical project folder through a link. A
// project folder that is gone answers "git-klasor-yok:" and the folder instead. `goreli` gets the
// relative text that passed.
Sonuc<std::filesystem::path> proje_klasor_yolu(std::string_view klasor, std::string_view yol,
                                               std::string* goreli = nullptr);

// Whether an existing part of the relative path below the folder is a link: the folders on the
// way, and the last part too when `sonu_da`. Parts that do not exist end the check.
bool yolda_bag_var(const std::string& klasor, std::string_view goreli, bool sonu_da);

// Whether what the full path names, when it is a link, resolves inside the project folder; a
// path that is no link is inside by proje_klasor_yolu already.
bool bag_hedefi_icerde(const std::string& klasor, const std::filesystem::path& tam);

// proje_klasor_yolu for the commands that stage, restore or compare a working-tree file: also
// refused when a folder on the way is a link (git tracks nothing beyond one, and a restore
// through it would write where it points).
Sonuc<std::filesystem::path> calisma_yolu(const std::string& klasor, std::string_view yol, std::string& goreli);

// The project's repository for those commands: "git-klasor-yok:" and the folder when the folder
// is gone, else libgit2's text when it cannot be opened.
Sonuc<DepoTutamaci> calisma_deposu(const std::string& klasor);

}  // namespace tessaravondel_lib::git
