#pragma once
// Filling a connection's catalogue from the data dictionary (the full synchronisation) and
// correcting it one object name at a time (the object refresh), with the store health check.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/json.hpp"

#include "cerceve/cerceve.hpp"
#include "katalog/indeks.hpp"
#include "katalog/palet.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::katalog {

inline constexpr std::int64_t SAYFA_BOYU = 25000;
inline constexpr std::string_view SAYIM_SQL = "SELECT count(*) N FROM all_objects";
inline constexpr std::string_view SAYFA_SQL =
    "SELECT object_id, owner, object_name, object_type, status, to_char(last_ddl_time,'YYYY-MM-DD HH24:MI:SS') ldt "
    "FROM all_objects WHERE object_id > :son ORDER BY object_id FETCH FIRST 25000 ROWS ONLY";
inline constexpr std::string_view SINONIM_SQL = "SELECT owner, synonym_name, table_owner, table_name FROM all_synonyms";
inline constexpr std::string_view TAZELE_SQL =
    "SELECT object_id, object_type, status, to_char(last_ddl_time,'YYYY-MM-DD HH24:MI:SS') ldt FROM all_objects "
    "WHERE owner = :o AND object_name = :n";

// The event the page hears of a changed catalogue name ("indeks-degisti" and its payload).
using OlayYayici = std::function<void(std::string_view ad, Json yuk)>;

// At most one synchronisation per connection: the name stays taken while the guard lives. An
// object refresh of that connection meanwhile would meet the synchronisation's write transaction
// (and its pages may have been read before the change the refresh saw): it waits with the name
// and is applied when the guard is given up through bitir.
class SenkronKilidi {
 public:
  SenkronKilidi(SenkronKilidi&& k) noexcept : ad_(std::move(k.ad_)) { k.ad_.reset(); }
  SenkronKilidi(const SenkronKilidi&) = delete;
  SenkronKilidi& operator=(const SenkronKilidi&) = delete;
  SenkronKilidi& operator=(SenkronKilidi&&) = delete;
  // Gives the name up; refreshes still waiting are dropped (only a guard that never wrote ends so).
  ~SenkronKilidi();
  // Applies the refreshes that waited, in their order, to the connection's open catalogue, then
  // gives the name up, both under the lock a new refresh takes first. Once only; later calls do
  // nothing.
  void bitir(Indeks& ix, Palet& pc, const OlayYayici& yay);

 private:
  friend std::optional<SenkronKilidi> senkron_kilidi_al(std::string_view ad);
  explicit SenkronKilidi(std::string ad) : ad_(std::move(ad)) {}
  std::optional<std::string> ad_;
};
// None when a synchronisation of that (trimmed) name already runs.
std::optional<SenkronKilidi> senkron_kilidi_al(std::string_view ad);

// {"obje", "sureMs"}, or the error text; the closing event "senkron" is always sent, except for
// the refusal of a second run of the same connection. The progress events go out through the
// session opener, which also reopens a lost session.
Sonuc<Json> senkron_gorevi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, Indeks& ix, Palet& pc,
                           std::string_view ad);

std::vector<ObjeSatiri> obje_satirlarini_oku(const Json& satirlar);

// Hands one changed object to the background work of the git projects that track it. The spine
// connects it; without one nothing is handed (no git project can exist then).
using ObjeTeslimi = void (*)(cerceve::Uygulama app, std::string baglanti, std::string owner, std::string tip,
                             std::string ad);
void obje_teslimi_ayarla(ObjeTeslimi teslim) noexcept;
// Hands one object over on a detached thread of its own, when a hand-off is connected; the
// caller neither waits for it nor hears of its outcome.
void obje_teslim_et(const cerceve::Uygulama& app, std::string baglanti, std::string owner, std::string tip,
                    std::string ad) noexcept;

// The number of rows the database holds for the owner and name, with the catalogue corrected
// when it is open in this process.
Sonuc<std::uint64_t> indeks_obje_tazele_gorevi(const cerceve::Uygulama& app, std::string_view baglanti,
                                               std::string_view owner, std::string_view ad);

// Creates, writes and counts the program's own small store; the translated confirmation.
Sonuc<std::string> db_ping(const VeriDizini& dizin, const Gunluk& gunluk);

}  // namespace tessaravondel_lib::katalog
