#pragma once
// Column lists for completion and hover: the name resolved through the local catalogue, the list
// kept in the catalogue's column cache under the object's last DDL time, so the database is asked
// the first time and again only after the object changed.
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "cekirdek/sqlite.hpp"
#include "katalog/indeks.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::katalog {

// One table, view or materialized view as the catalogue knows it; ddl_zamani is '' when unknown.
struct TabloKonumu {
  std::string owner;
  std::string ad;
  std::string ddl_zamani;
  bool operator==(const TabloKonumu&) const = default;
};

inline constexpr std::string_view TABLO_ARA_SAHIPLI_SQL =
    "SELECT owner, name, COALESCE(last_ddl_time, '') FROM objects\n"
    "                  WHERE owner = ?2 AND name = ?1 AND type IN ('TABLE', 'VIEW', 'MATERIALIZED VIEW')\n"
    "                  ORDER BY CASE type WHEN 'TABLE' THEN 0 WHEN 'VIEW' THEN 1 ELSE 2 END\n"
    "                  LIMIT 1";
inline constexpr std::string_view TABLO_ARA_SQL =
    "SELECT owner, name, COALESCE(last_ddl_time, '') FROM objects\n"
    "                  WHERE name = ?1 AND type IN ('TABLE', 'VIEW', 'MATERIALIZED VIEW')\n"
    "                  ORDER BY CASE type WHEN 'TABLE' THEN 0 WHEN 'VIEW' THEN 1 ELSE 2 END, owner\n"
    "                  LIMIT 1";
inline constexpr std::string_view TABLO_SINONIMI_SQL =
    "SELECT hedef_owner, hedef_ad FROM synonyms WHERE name = ?1\n"
    "              ORDER BY CASE owner WHEN 'PUBLIC' THEN 1 ELSE 0 END LIMIT 1";
inline constexpr std::string_view KOLON_OKU_SQL =
    "SELECT veri FROM kolon_cache WHERE owner = ?1 AND tablo = ?2 AND ddl_zamani = ?3";
inline constexpr std::string_view KOLON_YAZ_SQL =
    "INSERT INTO kolon_cache (owner, tablo, ddl_zamani, veri) VALUES (?1, ?2, ?3, ?4)\n"
    "         ON CONFLICT(owner, tablo) DO UPDATE SET ddl_zamani = ?3, veri = ?4";
inline constexpr std::string_view KOLONLAR_SQL =
    "SELECT column_name, data_type, char_length, char_used,\n"
    "                    data_precision, data_scale, nullable\n"
    "               FROM all_tab_columns WHERE owner = :o AND table_name = :n ORDER BY column_id";

// A table before a view before a materialized view; without an owner the first owner by name.
std::optional<TabloKonumu> tablo_indekste_ara(sqlite::Baglanti& db, std::optional<std::string_view> owner,
                                              std::string_view ad);
// As above; an owner given but not catalogued still names the object (DDL time ''); without an
// owner a synonym (a schema's own before a public one) leads to its catalogued target.
std::optional<TabloKonumu> tablo_konumu_bul(sqlite::Baglanti& db, std::optional<std::string_view> owner,
                                            std::string_view ad);
std::optional<std::string> kolon_onbellegi_oku(sqlite::Baglanti& db, const TabloKonumu& k);
Sonuc<void> kolon_onbellegine_yaz(sqlite::Baglanti& db, const TabloKonumu& k, std::string_view veri);

// {owner, tablo, kolonlar} or null when the name cannot be resolved. Names arrive normalised.
// The Indeks lock is never held while the database is asked.
Sonuc<Json> kolonlar_gorevi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& durum, Indeks& ix,
                            std::string_view baglanti, std::optional<std::string_view> owner, std::string_view tablo);

}  // namespace tessaravondel_lib::katalog
