#pragma once
// The administration views read from the connection's DBA session: the sessions and one
// session's detail, killing a session, the blocking chain and locked objects, what a session
// waits for, redo/undo/temp, the instance summary and the alert log. Each statement goes through
// dba_sorgula under its own label; a read the user may not make becomes the view's own text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::dba {

// A statement has a child cursor per optimizer environment, schema or bind shape: the one the
// session runs is (sql_id, sql_child_number); child 0 may have aged out while it runs.
inline constexpr std::string_view OTURUMLAR_BAS =
    "SELECT s.sid, s.serial# serial_no, s.username, s.status, s.osuser, s.machine, s.program, s.module,\n"
    "       s.event, s.seconds_in_wait, s.blocking_session, s.sql_id,\n"
    "       to_char(s.logon_time,'YYYY-MM-DD HH24:MI') logon_time, q.sql_text\n"
    "  FROM v$session s LEFT JOIN v$sql q ON q.sql_id = s.sql_id AND q.child_number = s.sql_child_number\n"
    " WHERE s.type = 'USER' ";
inline constexpr std::string_view OTURUMLAR_AKTIF = "AND s.status = 'ACTIVE'";
inline constexpr std::string_view OTURUMLAR_SON =
    "\n ORDER BY DECODE(s.status,'ACTIVE',0,1), s.seconds_in_wait DESC NULLS LAST, s.sid\n"
    " FETCH FIRST 500 ROWS ONLY";

inline constexpr std::string_view OTURUM_LONGOPS_SQL =
    "SELECT opname, target, sofar, totalwork, ROUND(sofar/DECODE(totalwork,0,NULL,totalwork)*100,1) yuzde, "
    "time_remaining FROM v$session_longops WHERE sid = :sid AND sofar <> totalwork "
    "ORDER BY start_time DESC FETCH FIRST 5 ROWS ONLY";

inline constexpr std::string_view OTURUM_STAT_SQL =
    "SELECT n.name, s.value FROM v$sesstat s JOIN v$statname n ON n.statistic# = s.statistic# "
    "WHERE s.sid = :sid AND n.name IN ('logical reads', 'physical reads', 'session pga memory', "
    "'CPU used by this session', 'user commits', 'user rollbacks', 'execute count', 'parse count (total)') "
    "ORDER BY n.name";

inline constexpr std::string_view KILIT_ZINCIRI_SQL =
    "SELECT s.sid, s.serial# serial_no, s.username, s.status, s.event, s.seconds_in_wait, s.blocking_session,\n"
    "       s.machine, s.program, s.module, s.action,\n"
    "       (SELECT sql_text FROM v$sql q WHERE q.sql_id = s.sql_id AND q.child_number = s.sql_child_number) sql_text\n"
    "  FROM v$session s\n"
    " WHERE s.blocking_session IS NOT NULL\n"
    "    OR s.sid IN (SELECT blocking_session FROM v$session WHERE blocking_session IS NOT NULL)\n"
    " ORDER BY s.blocking_session NULLS FIRST, s.sid";

inline constexpr std::string_view OBJE_KILITLERI_SQL =
    "SELECT lo.session_id sid, o.owner, o.object_name, o.object_type,\n"
    "       DECODE(lo.locked_mode,0,'NONE',1,'NULL',2,'ROW-S',3,'ROW-X',4,'SHARE',5,'S/ROW-X',6,'EXCLUSIVE',\n"
    "              TO_CHAR(lo.locked_mode)) kilit_modu\n"
    "  FROM v$locked_object lo JOIN all_objects o ON o.object_id = lo.object_id\n"
    " ORDER BY lo.session_id FETCH FIRST 200 ROWS ONLY";

inline constexpr std::string_view OBJE_KILITLERI_DBA_LOCK_SQL =
    "SELECT l.session_id sid, o.owner, o.object_name, o.object_type, l.mode_held kilit_modu\n"
    "  FROM dba_lock l JOIN all_objects o ON o.object_id = TO_NUMBER(l.lock_id1)\n"
    " WHERE l.lock_type = 'DML'\n"
    " ORDER BY l.session_id FETCH FIRST 200 ROWS ONLY";

inline constexpr std::string_view BEKLEME_SQL =
    "SELECT s.event, s.state, s.seconds_in_wait, s.blocking_session, RAWTOHEX(s.p1raw) handle,\n"
    "       b.sid b_sid, b.serial# b_serial, b.username b_user, b.program b_program, b.module b_module,\n"
    "       b.machine b_machine, b.status b_status, b.last_call_et b_idle\n"
    "  FROM v$session s LEFT JOIN v$session b ON b.sid = s.blocking_session\n"
    " WHERE s.sid = :sid";

inline constexpr std::string_view BEKLEME_OBJE_SQL =
    "SELECT owner, name, type FROM v$db_object_cache WHERE addr = HEXTORAW(:h) AND ROWNUM = 1";

inline constexpr std::string_view BEKLEME_TUTAN_SQL =
    "SELECT s.sid b_sid, s.serial# b_serial, s.username b_user, s.program b_program, s.module b_module,\n"
    "       s.machine b_machine, s.status b_status, s.last_call_et b_idle\n"
    "  FROM dba_kgllock l JOIN v$session s ON s.saddr = l.kgllkuse\n"
    " WHERE l.kgllkhdl = HEXTORAW(:h) AND s.sid <> :sid\n"
    " FETCH FIRST 5 ROWS ONLY";

inline constexpr std::string_view REDO_SQL =
    "SELECT l.group#, l.thread#, l.sequence#, ROUND(l.bytes/1048576) mb, l.members, l.archived, l.status\n"
    "  FROM v$log l ORDER BY l.group#";
inline constexpr std::string_view REDO_SWITCH_SQL =
    "SELECT to_char(first_time,'YYYY-MM-DD HH24') saat, count(*) adet\n"
    "  FROM v$log_history\n"
    " WHERE first_time > SYSDATE - 1\n"
    " GROUP BY to_char(first_time,'YYYY-MM-DD HH24')\n"
    " ORDER BY 1 DESC";
inline constexpr std::string_view UNDO_SQL =
    "SELECT to_char(begin_time,'YYYY-MM-DD HH24:MI') baslangic, to_char(end_time,'YYYY-MM-DD HH24:MI') bitis,\n"
    "       undoblks, txncount, maxquerylen, ssolderrcnt, nospaceerrcnt, tuned_undoretention\n"
    "  FROM v$undostat\n"
    " ORDER BY begin_time DESC\n"
    " FETCH FIRST 144 ROWS ONLY";
inline constexpr std::string_view TEMP_SQL =
    "SELECT tablespace_name, ROUND(tablespace_size/1048576) toplam_mb, ROUND(free_space/1048576) bos_mb,\n"
    "       ROUND((tablespace_size-free_space)/tablespace_size*100,1) doluluk\n"
    "  FROM dba_temp_free_space\n"
    " ORDER BY doluluk DESC";

inline constexpr std::string_view OZET_INSTANCE_SQL =
    "SELECT i.instance_name, i.host_name, i.version, i.status,\n"
    "       to_char(i.startup_time,'YYYY-MM-DD HH24:MI') acilis,\n"
    "       ROUND((SYSDATE - i.startup_time)) gun,\n"
    "       d.name db_name, d.open_mode, d.database_role\n"
    "  FROM v$instance i, v$database d";
inline constexpr std::string_view OZET_SAYAC_SQL =
    "SELECT (SELECT count(*) FROM v$session WHERE type='USER') oturum,\n"
    "       (SELECT count(*) FROM v$session WHERE type='USER' AND status='ACTIVE') aktif,\n"
    "       (SELECT count(*) FROM v$session WHERE blocking_session IS NOT NULL) bloklu,\n"
    "       (SELECT count(*) FROM all_objects WHERE status='INVALID') invalid,\n"
    "       (SELECT count(*) FROM dba_scheduler_jobs WHERE state='BROKEN') bozuk_job,\n"
    "       (SELECT ROUND(max(used_percent),1) FROM dba_tablespace_usage_metrics) en_dolu_ts\n"
    "  FROM dual";
inline constexpr std::string_view OZET_BEKLEME_SQL =
    "SELECT event, count(*) adet FROM v$session\n"
    " WHERE type='USER' AND status='ACTIVE' AND wait_class <> 'Idle'\n"
    " GROUP BY event ORDER BY 2 DESC FETCH FIRST 8 ROWS ONLY";

// The alert log of a long-lived instance holds years of lines: the read is bounded to the last
// :gun days, so the database skips the older ones (the view is read from the log files in
// originating_timestamp order) instead of sorting all of them for the newest few.
inline constexpr std::string_view ALERT_BAS =
    "SELECT to_char(originating_timestamp AT TIME ZONE to_char(SYSTIMESTAMP,'TZH:TZM'),'YYYY-MM-DD HH24:MI:SS') zaman, "
    "to_char(SYSTIMESTAMP,'TZH:TZM') sunucu_dilim, message_level seviye, message_type tip, message_text mesaj "
    "FROM v$diag_alert_ext WHERE originating_timestamp > SYSTIMESTAMP - NUMTODSINTERVAL(:gun, 'DAY') ";
inline constexpr std::int64_t ALERT_VARSAYILAN_GUN = 7;
inline constexpr std::int64_t ALERT_EN_COK_GUN = 3660;
inline constexpr std::string_view ALERT_FILTRE = "AND UPPER(message_text) LIKE UPPER(:arama)";

// The session list's statement, with or without the active-only filter.
std::string oturumlar_sql(bool yalniz_aktif);
// ALTER SYSTEM KILL SESSION for the pair, written from the two integers only.
std::string kill_sql(std::int64_t sid, std::int64_t serial, bool hemen);
// The alert log's statement and binds: rows clamped to 1..2000, the days to 1..3660 (7 when not
// given), the search trimmed, bound when set.
std::pair<std::string, Json> alert_sorgusu(std::string_view arama, std::int64_t satir,
                                           std::optional<std::int64_t> gun = std::nullopt);
// A count of seconds as the wait diagnosis reads it: decimal text with one optional sign, else 0.
std::int64_t saniye_metni(std::string_view s, const Json& yedek);

Sonuc<Json> dba_oturumlar(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                          bool yalniz_aktif);
Sonuc<Json> dba_oturum_detay(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                             std::string_view baglanti, std::int64_t sid);
Sonuc<std::string> dba_kill(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                            std::int64_t sid, std::int64_t serial, bool hemen);
Sonuc<Json> dba_kilitler(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti);
Sonuc<Json> bekleme_teshisi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                            std::string_view baglanti, std::int64_t sid);
Sonuc<Json> dba_redo_undo_temp(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                               std::string_view baglanti);
Sonuc<Json> dba_ozet(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti);
Sonuc<Json> dba_alert_log(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                          std::string_view arama, std::int64_t satir, std::optional<std::int64_t> gun = std::nullopt);

}  // namespace tessaravondel_lib::dba
