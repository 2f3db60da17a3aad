#pragma once
// The workload repository views: the snapshot list and the AWR and ADDM reports between two
// snapshots. Every lookup reads first in the connection's DBA session and, when that fails or
// finds nothing, again in a second session switched to the container root ("<connection>::dba-kok"),
// where a pluggable database's snapshots live.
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

// A repository holds the snapshots of every instance of a cluster, and those imported from other
// databases, under the same snapshot ids: each row says whose it is, and GUNCEL marks those of
// the database (V$DATABASE) and instance (V$INSTANCE) the session is connected to.
inline constexpr std::string_view AWR_SNAPSHOT_SQL =
    "SELECT s.snap_id, s.dbid, s.instance_number, to_char(s.begin_interval_time,'YYYY-MM-DD HH24:MI') baslangic, "
    "to_char(s.end_interval_time,'YYYY-MM-DD HH24:MI') bitis, "
    "ROUND((CAST(s.end_interval_time AS DATE) - CAST(s.begin_interval_time AS DATE)) * 1440) dakika, "
    "CASE WHEN s.dbid = d.dbid AND s.instance_number = i.instance_number THEN 1 ELSE 0 END guncel "
    "FROM dba_hist_snapshot s CROSS JOIN v$database d CROSS JOIN v$instance i "
    "ORDER BY s.snap_id DESC, s.dbid, s.instance_number FETCH FIRST 200 ROWS ONLY";
// A snapshot of the connected database and instance; (dbid, instance_number, snap_id) is the
// repository's key, so at most one row.
inline constexpr std::string_view AWR_KIMLIK_SQL =
    "SELECT s.dbid, s.instance_number FROM dba_hist_snapshot s, v$database d, v$instance i "
    "WHERE s.snap_id = :b AND s.dbid = d.dbid AND s.instance_number = i.instance_number";
// The same for a database and instance the user chose.
inline constexpr std::string_view AWR_SECILI_KIMLIK_SQL =
    "SELECT dbid, instance_number FROM dba_hist_snapshot WHERE snap_id = :b AND dbid = :dbid AND instance_number = :inst";
// The task analyses the database and instance the snapshots were found for: left unset, ADDM
// takes the connected ones, which may not be those of the pair.
inline constexpr std::string_view ADDM_BLOGU =
    "DECLARE v_task_id NUMBER; v_task_name VARCHAR2(30) := :tname; BEGIN DBMS_ADVISOR.CREATE_TASK(advisor_name => "
    "'ADDM', task_id => v_task_id, task_name => v_task_name, task_desc => 'tessaravondel'); "
    "DBMS_ADVISOR.SET_TASK_PARAMETER(task_name => v_task_name, parameter => 'DB_ID', value => :dbid); "
    "DBMS_ADVISOR.SET_TASK_PARAMETER(task_name => v_task_name, parameter => 'INSTANCE', value => :inst); "
    "DBMS_ADVISOR.SET_TASK_PARAMETER(task_name => v_task_name, parameter => 'START_SNAPSHOT', value => :b); "
    "DBMS_ADVISOR.SET_TASK_PARAMETER(task_name => v_task_name, parameter => 'END_SNAPSHOT', value => :e); "
    "DBMS_ADVISOR.EXECUTE_TASK(task_name => v_task_name); END;";

inline constexpr std::string_view KOK_GECIS_SQL = "ALTER SESSION SET CONTAINER = CDB$ROOT";

// The session a snapshot was found in and the identity rows found there.
struct AwrKimligi {
  std::string oturum;
  Json satirlar;
};

// One DBA query in the root session: the switch to the root, then the statement.
Sonuc<Json> dba_kokte_sorgula(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                              std::string_view baglanti, std::string_view etiket, std::string_view sql,
                              Json degiskenler);

// A database and instance of the repository, as the user chose them from the snapshot list.
struct AwrOrnegi {
  std::int64_t dbid = 0;
  std::int64_t instance = 0;
};

// The identity statement and its binds: the connected database and instance, or the chosen ones.
std::pair<std::string_view, Json> awr_kimlik_sorgusu(std::int64_t snap, const std::optional<AwrOrnegi>& ornek);

// The database id and instance of a snapshot, with the session it was found in; an error text
// already given the view's privilege message.
Sonuc<AwrKimligi> dba_awr_kimligi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                  std::string_view baglanti, std::int64_t snap,
                                  const std::optional<AwrOrnegi>& ornek = std::nullopt);

Sonuc<Json> dba_awr_snapshotlar(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                std::string_view baglanti);

// "AWR_REPORT_TEXT" only for the exact text "metin"; the HTML report for anything else.
std::string_view awr_islevi(const std::optional<std::string>& bicim) noexcept;

// The report statement of a report function.
std::string awr_rapor_sql(std::string_view islev);

// A row member as the text the database delivered: a text as it is, a number as its decimal
// text (the sidecar sends exact NUMBER values as JSON numbers), anything else empty.
std::string kimlik_metni(const Json& satir, const char* ad);

Sonuc<std::string> dba_awr_rapor(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                 std::string_view baglanti, std::int64_t baslangic, std::int64_t bitis,
                                 std::string_view islev, const std::optional<AwrOrnegi>& ornek = std::nullopt);

// A chosen database and instance from the optional arguments: both or neither.
std::optional<AwrOrnegi> awr_ornegi(std::optional<std::int64_t> dbid, std::optional<std::int64_t> instance) noexcept;

// "TSVDL_ADDM_<begin>_<end>".
std::string addm_gorev_adi(std::int64_t baslangic, std::int64_t bitis);

Sonuc<std::string> dba_addm_rapor(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                  std::string_view baglanti, std::int64_t baslangic, std::int64_t bitis,
                                  const std::optional<AwrOrnegi>& ornek = std::nullopt);

}  // namespace tessaravondel_lib::dba
