#pragma once
// The storage views of the DBA session: the dropped tables still in the recycle bin and their
// restore, and the tablespaces' usage with a growth trend drawn from samples kept in the
// connection's local catalogue.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "katalog/indeks.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::dba {

// Sizes follow the block size of the segment's own tablespace (a 16 KB tablespace holds twice the
// bytes per block); a tablespace the dictionary no longer lists is taken at the default 8 KB.
inline constexpr std::string_view COP_SQL =
    "SELECT r.owner, r.object_name, r.original_name, r.type, r.droptime, r.can_undrop,\n"
    "                    r.space * NVL(t.block_size, 8192) / 1048576 mb\n"
    "               FROM dba_recyclebin r LEFT JOIN dba_tablespaces t ON t.tablespace_name = r.ts_name\n"
    "              WHERE r.type = 'TABLE' ORDER BY r.droptime DESC";
inline constexpr std::string_view COP_KULLANICI_SQL =
    "SELECT user owner, r.object_name, r.original_name, r.type, r.droptime, r.can_undrop,\n"
    "                    r.space * NVL(t.block_size, 8192) / 1048576 mb\n"
    "               FROM user_recyclebin r LEFT JOIN user_tablespaces t ON t.tablespace_name = r.ts_name\n"
    "              WHERE r.type = 'TABLE' ORDER BY r.droptime DESC";
inline constexpr std::string_view COP_DOGRULA_SQL =
    "SELECT COUNT(*) n FROM dba_recyclebin WHERE owner = :o AND object_name = :b";
inline constexpr std::string_view COP_DOGRULA_KULLANICI_SQL =
    "SELECT COUNT(*) n FROM user_recyclebin WHERE object_name = :b";

inline constexpr std::string_view TABLESPACE_SQL =
    "SELECT m.tablespace_name,\n"
    "                    ROUND(m.used_space * t.block_size / 1048576) kullanilan_mb,\n"
    "                    ROUND(m.tablespace_size * t.block_size / 1048576) toplam_mb,\n"
    "                    ROUND(m.used_percent, 1) doluluk,\n"
    "                    (SELECT count(*) FROM (SELECT tablespace_name FROM dba_data_files UNION ALL SELECT tablespace_name FROM dba_temp_files) d\n"
    "                      WHERE d.tablespace_name = m.tablespace_name) dosya_sayisi,\n"
    "                    (SELECT max(autoextensible) FROM (SELECT tablespace_name, autoextensible FROM dba_data_files\n"
    "                      UNION ALL SELECT tablespace_name, autoextensible FROM dba_temp_files) d\n"
    "                      WHERE d.tablespace_name = m.tablespace_name) autoextend,\n"
    "                    t.status\n"
    "               FROM dba_tablespace_usage_metrics m JOIN dba_tablespaces t ON t.tablespace_name = m.tablespace_name\n"
    "              ORDER BY m.used_percent DESC";

// The restore statement: quotes taken out of the names, the new name trimmed and upper-cased.
std::string geri_getir_ddl(std::string_view owner, std::string_view bin, std::optional<std::string_view> yeni_ad);

Sonuc<Json> dba_recyclebin(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti);
Sonuc<std::string> dba_geri_getir(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                  std::string_view baglanti, std::string_view owner, std::string_view obje,
                                  std::optional<std::string_view> bin, std::optional<std::string_view> yeni_ad);

// Whole seconds since 1970-01-01 UTC; the sampling rule reads the time through this, so a test
// can move it.
using UtcSaniye = std::function<std::int64_t()>;
std::int64_t sistem_utc_saniye();

struct TsGecmisAyari {
  // The index over (ts_adi, zaman) that keeps both per-tablespace reads off a full scan; only the
  // benchmark turns it off, to measure the store the way it was before.
  bool dizin = true;
};

// The history pass over the usage rows: a sample per tablespace at most once an hour, and the
// trend since its first sample added to the row. Never fails and never opens a catalogue: with
// no open catalogue for the connection the rows stay as they are.
void ts_gecmis_isle(Indeks& ix, std::string_view baglanti, Json& satirlar, const UtcSaniye& saat,
                    TsGecmisAyari ayar = {});

Sonuc<Json> dba_tablespace(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, Indeks& ix,
                           std::string_view baglanti, const UtcSaniye& saat);

}  // namespace tessaravondel_lib::dba
