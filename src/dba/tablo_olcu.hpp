#pragma once
// The size of one table, for the worksheet's estimate of a long statement: its segments when
// the user may read them, else what the optimiser statistics say.
#include <string_view>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::dba {

inline constexpr std::string_view TABLO_OLCU_SEGMENT_SQL =
    "SELECT NVL(ROUND(SUM(s.bytes)/1048576), 0) mb, NVL(MAX(t.num_rows), 0) satir FROM all_tables t LEFT JOIN "
    "dba_segments s ON s.owner = t.owner AND s.segment_name = t.table_name WHERE t.table_name = :tablo AND (:owner "
    "IS NULL OR t.owner = :owner)";
inline constexpr std::string_view TABLO_OLCU_ISTATISTIK_SQL =
    "SELECT NVL(ROUND(MAX(t.num_rows * t.avg_row_len) / 1048576), 0) mb, NVL(MAX(t.num_rows), 0) satir FROM "
    "all_tables t WHERE t.table_name = :tablo AND (:owner IS NULL OR t.owner = :owner)";

// {"mb", "satir"}; an empty owner stands for any owner. Fails only when the statistics cannot be
// read either, with that error as it came.
Sonuc<Json> tablo_olcu(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                       std::string_view owner, std::string_view tablo);

// A number member of a reply row: decimal text or a JSON number; anything else is 0.
double olcu_sayisi(const Json& deger);

}  // namespace tessaravondel_lib::dba
