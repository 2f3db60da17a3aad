#pragma once
// The read-only administration views of the DBA session: the users with their profiles' limits,
// the Resource Manager's plans, the backup history and the audit trail. Each command runs its
// statements in order, stops at the first failure and answers nothing partial; a read the user
// may not make becomes the view's own text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::dba {

inline constexpr std::string_view KULLANICILAR_SQL =
    "SELECT username, account_status, profile, default_tablespace, temporary_tablespace,\n"
    "                    to_char(created,'YYYY-MM-DD') olusturulma,\n"
    "                    to_char(expiry_date,'YYYY-MM-DD') sifre_bitis,\n"
    "                    to_char(lock_date,'YYYY-MM-DD') kilit_tarihi\n"
    "               FROM dba_users\n"
    "              ORDER BY username";
inline constexpr std::string_view PROFILLER_SQL =
    "SELECT profile, resource_name, resource_type, limit\n"
    "               FROM dba_profiles\n"
    "              ORDER BY profile, resource_name";

inline constexpr std::string_view RM_AKTIF_PLAN_SQL = "SELECT name, is_top_plan FROM v$rsrc_plan";
inline constexpr std::string_view RM_PLANLAR_SQL =
    "SELECT plan, comments, mandatory\n"
    "               FROM dba_rsrc_plans\n"
    "              ORDER BY plan";
inline constexpr std::string_view RM_DIREKTIFLER_SQL =
    "SELECT plan, group_or_subplan, comments, mgmt_p1, parallel_degree_limit_p1\n"
    "               FROM dba_rsrc_plan_directives\n"
    "              ORDER BY plan, group_or_subplan";

inline constexpr std::string_view RMAN_JOBLAR_SQL =
    "SELECT session_key, to_char(start_time,'YYYY-MM-DD HH24:MI') baslangic,\n"
    "                    to_char(end_time,'YYYY-MM-DD HH24:MI') bitis, status, input_type,\n"
    "                    ROUND(input_bytes/1048576) input_mb, ROUND(output_bytes/1048576) output_mb,\n"
    "                    ROUND(elapsed_seconds/60,1) dakika\n"
    "               FROM v$rman_backup_job_details\n"
    "              ORDER BY start_time DESC\n"
    "              FETCH FIRST 100 ROWS ONLY";
inline constexpr std::string_view RMAN_DATAFILE_SQL =
    "SELECT file#, to_char(completion_time,'YYYY-MM-DD HH24:MI') tamamlanma,\n"
    "                    ROUND(blocks*block_size/1048576) mb, incremental_level, marked_corrupt\n"
    "               FROM v$backup_datafile\n"
    "              WHERE completion_time IS NOT NULL\n"
    "              ORDER BY completion_time DESC\n"
    "              FETCH FIRST 100 ROWS ONLY";

// The audit trails. Traditional auditing writes DBA_AUDIT_TRAIL; a database in unified auditing
// (the only kind from 23ai on) writes UNIFIED_AUDIT_TRAIL instead and leaves the other empty. Both
// statements give the same columns, the unified one through aliases.
enum class DenetimIzi { Geleneksel, Unified };

inline constexpr std::string_view AUDIT_BAS =
    "SELECT username, to_char(timestamp,'YYYY-MM-DD HH24:MI:SS') zaman, owner, obj_name, action_name, returncode, "
    "os_username, terminal FROM dba_audit_trail WHERE 1=1 ";
inline constexpr std::string_view AUDIT_FILTRE =
    "AND (UPPER(username) LIKE UPPER(:arama) OR UPPER(action_name) LIKE UPPER(:arama) OR UPPER(obj_name) LIKE "
    "UPPER(:arama))";
inline constexpr std::string_view UNIFIED_AUDIT_BAS =
    "SELECT dbusername username, to_char(event_timestamp,'YYYY-MM-DD HH24:MI:SS') zaman, object_schema owner, "
    "object_name obj_name, action_name, return_code returncode, os_username, terminal FROM unified_audit_trail WHERE 1=1 ";
inline constexpr std::string_view UNIFIED_AUDIT_FILTRE =
    "AND (UPPER(dbusername) LIKE UPPER(:arama) OR UPPER(action_name) LIKE UPPER(:arama) OR UPPER(object_name) LIKE "
    "UPPER(:arama))";
// Whether the unified trail holds a record at all: the trail shown does not change with the search.
inline constexpr std::string_view UNIFIED_AUDIT_VAR_SQL =
    "SELECT CASE WHEN EXISTS (SELECT 1 FROM unified_audit_trail) THEN 1 ELSE 0 END adet FROM dual";

// The audit trail's statement and binds: rows clamped to 1..2000, the search trimmed, bound when set.
std::pair<std::string, Json> audit_sorgusu(std::string_view arama, std::int64_t satir,
                                           DenetimIzi iz = DenetimIzi::Geleneksel);

// "unified" or "geleneksel", as the reply and the argument name a trail; nullopt for anything
// else, which leaves the choice to the database.
std::optional<DenetimIzi> denetim_izi(std::string_view ad) noexcept;
std::string_view denetim_izi_adi(DenetimIzi iz) noexcept;

Sonuc<Json> dba_kullanicilar(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                             std::string_view baglanti);
Sonuc<Json> dba_resource_manager(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                 std::string_view baglanti);
Sonuc<Json> dba_rman(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti);
// The audit records, newest first, as {"iz": the trail's name, "satirlar": [...]}: the trail asked
// for, or without one the unified trail when it holds a record and the traditional one otherwise
// (also when the unified trail cannot be read: a release before it, or no role to read it).
Sonuc<Json> dba_audit(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                      std::string_view arama, std::int64_t satir, std::optional<DenetimIzi> iz = std::nullopt);

}  // namespace tessaravondel_lib::dba
