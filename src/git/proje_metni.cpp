// The text of git_projeler.json and its reading, apart from the file: what the project list's
// reader and writer agree on.
#include "cekirdek/json.hpp"
#include "git/metinler.hpp"
#include "git/proje_deposu.hpp"

namespace tessaravondel_lib::git {

std::string git_projeleri_metni(const std::vector<GitProje>& liste) { return json_guzel_metni(liste); }

Sonuc<std::vector<GitProje>> git_projeleri_metinden(std::string_view metin) {
  auto r = json_metinden_oku<std::vector<GitProje>>(metin);
  if (!r) return hata(std::string(DOSYA_BOZUK) + r.error());
  return std::move(*r);
}

}  // namespace tessaravondel_lib::git
