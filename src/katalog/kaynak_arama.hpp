#pragma once
// Searches of object sources: the local one over the sources the catalogue has cached (full-text
// index, never the database), and the database one over all_source on a session of its own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"
#include "katalog/arama_metni.hpp"
#include "katalog/indeks.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib {

// One object whose source matched, with an excerpt; a database hit has a negative id so that it
// never equals a catalogue row id.
struct KaynakEslesmesi {
  std::int64_t id = 0;
  std::string owner;
  std::string ad;
  std::string parca;
};
constexpr auto kayit_tanimi(std::type_identity<KaynakEslesmesi>) {
  using K = KaynakEslesmesi;
  return kayit<K>("KaynakEslesmesi", alan("id", &K::id), alan("owner", &K::owner), alan("ad", &K::ad),
                  alan("parca", &K::parca));
}

}  // namespace tessaravondel_lib

namespace tessaravondel_lib::katalog {

inline constexpr std::string_view KAYNAK_ARA_SQL =
    "SELECT o.id, o.owner, o.name, snippet(kaynak_fts, 0, '«', '»', '…', 10)\n"
    "             FROM kaynak_fts JOIN objects o ON o.id = kaynak_fts.rowid\n"
    "             WHERE kaynak_fts MATCH ?1 LIMIT 50";

Sonuc<std::vector<KaynakEslesmesi>> kaynak_ara(const VeriDizini& dizin, Indeks& ix,
                                               std::optional<std::string_view> baglanti, std::string_view aranan);

// ---- the database source search

inline constexpr std::string_view KAYNAK_ARA_DB_SQL =
    "SELECT owner, name, type, line, text FROM ( SELECT /*+ PARALLEL(8) */ s.owner, s.name, s.type, s.line, "
    "s.text, ROW_NUMBER() OVER (PARTITION BY s.owner, s.name ORDER BY s.type, s.line) rn FROM all_source s WHERE "
    "UPPER(s.text) LIKE :desen ESCAPE '\\' AND (s.owner = USER OR (s.owner NOT IN ('SYS','SYSTEM','XDB','MDSYS',"
    "'CTXSYS','ORDSYS','ORDDATA','WMSYS','OLAPSYS', 'DVSYS','LBACSYS','GSMADMIN_INTERNAL','AUDSYS','DBSNMP',"
    "'OJVMSYS','APEX_PUBLIC_USER') AND s.owner NOT LIKE 'APEX\\_%' ESCAPE '\\')) ) WHERE rn = 1 FETCH FIRST 50 "
    "ROWS ONLY";
inline constexpr std::string_view ARA_OTURUMU_EKI = "::ara";
inline constexpr std::int64_t KAYNAK_ARA_DB_ZAMAN_ASIMI_MS = 30000;
inline constexpr std::chrono::seconds KAYNAK_ARA_DB_BEKLEME{45};
inline constexpr std::string_view KAYNAK_ARA_ZAMAN_ASIMI = "kaynak-ara-zaman-asimi:30";
inline constexpr std::size_t PARCA_SINIRI = 140;

// The reply's rows as hits numbered -1, -2, ... in reply order.
std::vector<KaynakEslesmesi> db_satirlarini_cevir(const Json& satirlar);

// Cancels what an earlier search still runs on the connection's search session, then runs the
// bounded search there. A time-out (or the cancel an overtaking search sent) gives
// "kaynak-ara-zaman-asimi:30".
Sonuc<std::vector<KaynakEslesmesi>> kaynak_ara_db(const oturum::OturumAcici& acici, sidecar::SidecarDurum& durum,
                                                  std::string_view baglanti, std::string_view aranan);

}  // namespace tessaravondel_lib::katalog
