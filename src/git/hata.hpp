#pragma once
// libgit2 failures as the texts the git commands answer: the display text with class and code,
// the "git-e-" classification the UI translates, and the text of a rejected pushed reference.
#include <optional>
#include <string>
#include <string_view>

namespace tessaravondel_lib::git {

// One libgit2 failure, taken out of libgit2's thread-local slot at once so a later call cannot
// overwrite it.
struct GitHatasi {
  std::string mesaj;
  int sinif = 0;  // libgit2's error class, 0 for none
  int kod = -1;   // libgit2's return code
};

// The failure libgit2 recorded for the call that returned `kod` (its message, or a generic text
// when it recorded none).
GitHatasi son_git_hatasi(int kod);

// "message; class=Name (n); code=Name (n)", each part only where the numbers have names.
std::string git_hatasi_gosterim(const GitHatasi& h);
// One of the "git-e-" codes, or none.
std::optional<std::string_view> git_hata_kodu(const GitHatasi& h);
// The command's text: a message that already carries a "git-e-" code alone, otherwise the code
// (when there is one) directly followed by the display text.
std::string git_hatasi_metne(const GitHatasi& h);
// The text of a reference the remote refused during a push.
std::string push_red_siniflandir(std::string_view referans, std::string_view durum);

}  // namespace tessaravondel_lib::git
