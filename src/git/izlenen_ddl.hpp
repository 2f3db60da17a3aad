#pragma once
// The last DDL times of a project's tracked objects, read from ALL_OBJECTS on the connection's
// git-poll session ("<connection>::git-poll"): an owner with many tracked objects by owner and
// type, the others through OR-lists of at most 400 objects per statement.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::git {

struct IzlenenAnahtar {
  std::string owner;
  std::string tip;
  std::string ad;
  auto operator<=>(const IzlenenAnahtar&) const = default;
};
constexpr auto kayit_tanimi(std::type_identity<IzlenenAnahtar>) {
  using A = IzlenenAnahtar;
  return kayit<A>("IzlenenAnahtar", alan("owner", &A::owner), alan("tip", &A::tip), alan("ad", &A::ad));
}

// Key → the DDL time as "YYYY-MM-DD HH24:MI:SS".
using DdlZamanlari = std::map<IzlenenAnahtar, std::string>;

inline constexpr std::size_t LISTE_PARCASI = 400;
inline constexpr std::int64_t GIT_POLL_TAMPON = 5000;

// The lock of one git-poll session, made on first use and kept for the process's life.
std::mutex& git_poll_kilidi(std::string_view oturum);

// One query on the session, opened first when the sidecar does not hold it; the reply value.
Sonuc<Json> git_poll_sorgula(std::mutex& kilit, sidecar::SidecarDurum& sidecar, std::string_view oturum,
                             const oturum::OturumAcici& acici, std::string_view baglanti, std::string_view sql,
                             Json baglar, std::int64_t satir);

// Adds a reply's rows to the map: keyed by the fixed owner (or the row's OWNER), OBJECT_TYPE and
// OBJECT_NAME; with a filter, rows outside it are skipped.
void ddl_zamanlarini_topla(const Json& yanit, const std::optional<std::string>& sabit_owner,
                           const std::set<IzlenenAnahtar>* suzgec, DdlZamanlari& harita);

// The statements: an owner's objects of some types, and one batch of single objects.
std::pair<std::string, Json> grup_sorgusu(std::string_view owner, const std::vector<std::string>& tipler);
std::pair<std::string, Json> liste_sorgusu(std::span<const IzlenenAnahtar> anahtarlar);

// One statement of a check: its text, binds, row limit (0: every row), and for an owner group the
// fixed owner and the group's keys.
struct PlanliSorgu {
  std::string sql;
  Json baglar;
  std::int64_t satir = 0;
  std::optional<std::string> sabit_owner;
  std::set<IzlenenAnahtar> suzgec;
};

// The statements for a key list, in the order they run: the owner groups (owners with 400 keys or
// more, in the order of their first key), then the other keys in batches of 400.
std::vector<PlanliSorgu> sorgu_plani(const std::vector<IzlenenAnahtar>& anahtarlar);

Sonuc<DdlZamanlari> degisen_objeleri_bul(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                         std::string_view baglanti, const std::vector<IzlenenAnahtar>& anahtarlar);

}  // namespace tessaravondel_lib::git
