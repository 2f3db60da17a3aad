#pragma once
// The whole description of one table from the data dictionary: columns, constraints, indexes,
// triggers, grants, statistics, segment size, partitioning and partitions, in one JSON object
// whose lists keep the upper-case column names the dialogs and the view read.
#include <string_view>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::describe {

inline constexpr std::string_view KOLON_SQL =
    "SELECT column_name, data_type, data_length, char_length, char_used,\n"
    "                data_precision, data_scale, nullable, data_default\n"
    "           FROM all_tab_columns WHERE owner = :o AND table_name = :n ORDER BY column_id";
inline constexpr std::string_view KISIT_SQL =
    "SELECT c.constraint_name, c.constraint_type, c.status, c.validated, c.generated,\n"
    "                c.r_owner, c.delete_rule, c.index_name, c.search_condition_vc kosul,\n"
    "                (SELECT r.table_name FROM all_constraints r WHERE r.owner = c.r_owner AND r.constraint_name = c.r_constraint_name) r_tablo,\n"
    "                (SELECT LISTAGG(rc.column_name, ', ') WITHIN GROUP (ORDER BY rc.position)\n"
    "                   FROM all_cons_columns rc WHERE rc.owner = c.r_owner AND rc.constraint_name = c.r_constraint_name) r_kolonlar,\n"
    "                LISTAGG(cc.column_name, ', ') WITHIN GROUP (ORDER BY cc.position) kolonlar\n"
    "           FROM all_constraints c LEFT JOIN all_cons_columns cc\n"
    "                ON cc.owner = c.owner AND cc.constraint_name = c.constraint_name\n"
    "          WHERE c.owner = :o AND c.table_name = :n AND c.constraint_type IN ('P','U','R','C')\n"
    "          GROUP BY c.constraint_name, c.constraint_type, c.status, c.validated, c.generated,\n"
    "                   c.r_owner, c.delete_rule, c.index_name, c.search_condition_vc, c.r_constraint_name\n"
    "          ORDER BY DECODE(c.constraint_type,'P',0,'U',1,'R',2,3), c.constraint_name";
inline constexpr std::string_view INDEKS_SQL =
    "SELECT i.owner index_owner, i.index_name, i.uniqueness, i.status, i.tablespace_name,\n"
    "                LISTAGG(ic.column_name, ', ') WITHIN GROUP (ORDER BY ic.column_position) kolonlar\n"
    "           FROM all_indexes i JOIN all_ind_columns ic\n"
    "                ON ic.index_owner = i.owner AND ic.index_name = i.index_name\n"
    "          WHERE i.table_owner = :o AND i.table_name = :n\n"
    "          GROUP BY i.owner, i.index_name, i.uniqueness, i.status, i.tablespace_name\n"
    "          ORDER BY i.index_name";
inline constexpr std::string_view TRIGGER_SQL =
    "SELECT owner trigger_owner, trigger_name, trigger_type, triggering_event, status\n"
    "           FROM all_triggers WHERE table_owner = :o AND table_name = :n\n"
    "          ORDER BY trigger_name";
inline constexpr std::string_view GRANT_SQL =
    "SELECT grantee, LISTAGG(privilege, ', ') WITHIN GROUP (ORDER BY privilege) yetkiler\n"
    "           FROM all_tab_privs WHERE table_schema = :o AND table_name = :n\n"
    "          GROUP BY grantee ORDER BY grantee FETCH FIRST 200 ROWS ONLY";
inline constexpr std::string_view ISTATISTIK_SQL =
    "SELECT num_rows, blocks, avg_row_len, to_char(last_analyzed,'YYYY-MM-DD HH24:MI') last_analyzed\n"
    "           FROM all_tab_statistics WHERE owner = :o AND table_name = :n AND object_type = 'TABLE'";
inline constexpr std::string_view SEGMENT_SQL =
    "SELECT ROUND(SUM(bytes) / 1048576, 1) mb, COUNT(*) segment_sayisi\n"
    "           FROM user_segments WHERE segment_name = :n AND USER = :o\n"
    "          HAVING SUM(bytes) IS NOT NULL";
inline constexpr std::string_view PARTITION_OZET_SQL =
    "SELECT pt.partitioning_type, pt.subpartitioning_type, pt.partition_count,\n"
    "                (SELECT LISTAGG(k.column_name, ', ') WITHIN GROUP (ORDER BY k.column_position)\n"
    "                   FROM all_part_key_columns k\n"
    "                  WHERE k.owner = pt.owner AND k.name = pt.table_name AND k.object_type = 'TABLE') anahtar\n"
    "           FROM all_part_tables pt WHERE pt.owner = :o AND pt.table_name = :n";
inline constexpr std::string_view PARTITION_SQL =
    "SELECT p.partition_position, p.partition_name, p.high_value, p.tablespace_name, p.num_rows,\n"
    "                    (SELECT count(*) FROM all_tab_subpartitions sp\n"
    "                      WHERE sp.table_owner = p.table_owner AND sp.table_name = p.table_name\n"
    "                        AND sp.partition_name = p.partition_name) alt_sayi\n"
    "               FROM all_tab_partitions p WHERE p.table_owner = :o AND p.table_name = :n\n"
    "              ORDER BY p.partition_position";

// Owner and table are bound as given (no trimming, no change of case): a table that does not
// exist gives empty lists and nulls, not an error. A failing constraint query leaves `kisitlar`
// empty; any other failure ends the description with its text.
Sonuc<Json> describe_gorevi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                            std::string_view owner, std::string_view ad);

}  // namespace tessaravondel_lib::describe
