#pragma once
// The automatic stage, commit and push a project may ask for after its object files changed: the
// changed files among the announced objects staged, committed when nothing else is staged, and
// pushed; the outcome goes with the change notice.
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cekirdek/kayit.hpp"
#include "git/izlenen_ddl.hpp"
#include "git/kayit.hpp"
#include "git/uzak.hpp"
#include "kabuk/veri_dizini.hpp"

namespace tessaravondel_lib::git {

struct GitOtomatikSonuc {
  std::vector<std::string> stage_edilen;
  std::optional<std::string> commit;
  bool push_edildi = false;
  std::optional<std::string> hata_asama;
  std::optional<std::string> hata;
};
constexpr auto kayit_tanimi(std::type_identity<GitOtomatikSonuc>) {
  using S = GitOtomatikSonuc;
  return kayit<S>("GitOtomatikSonuc", alan("stage_edilen", &S::stage_edilen), alan("commit", &S::commit),
                  alan("push_edildi", &S::push_edildi), alan("hata_asama", &S::hata_asama), alan("hata", &S::hata));
}

inline constexpr std::string_view BASKA_STAGED = "baska-staged:";
inline constexpr std::string_view OTO_REMOTE_YOK = "remote-yok";

// Serialises the automatic steps of every project; never held together with git_projeler_kilidi.
std::mutex& otomatik_git_kilidi();

// The commit message in the current language: one object by owner.name, several by their count.
std::string otomatik_commit_mesaji(std::span<const IzlenenAnahtar> anahtarlar);

// The steps for one announcement; none when the project stages nothing automatically or none of
// the objects' files has a change. After a commit the committed files' digests are saved; a
// failure goes to the diagnostics log as "git_otomatik_hatasi".
std::optional<GitOtomatikSonuc> otomatik_adimlar(const VeriDizini& dizin, const GitProje& proje,
                                                 std::span<const IzlenenAnahtar> anahtarlar, const SirOkuyucu& sir);

}  // namespace tessaravondel_lib::git
