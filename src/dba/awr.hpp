#pragma once
// The workload repository views: the snapshot list and the AWR and ADDM reports between two
// snapshots. Every lookup reads first in the connection's DBA session and, when that fails or
// finds nothing, again in a second session switched to the container root ("<connection>::dba-kok"),
// where a pluggable database's snapshots live.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::dba {

inline constexpr std::string_view AWR_SNAPSHOT_SQL =
    "SELECT snap_id, to_char(begin_interval_time,'YYYY-MM-DD HH24:MI') baslangic, "
    "to_char(end_interval_time,'YYYY-MM-DD HH24:MI') bitis, "
    "ROUND((CAST(end_interval_time AS DATE) - CAST(begin_interval_time AS DATE)) * 1440) dakika "
    "FROM dba_hist_snapshot ORDER BY snap_id DESC FETCH FIRST 200 ROWS ONLY";
inline constexpr std::string_view AWR_KIMLIK_SQL =
    "SELECT dbid, instance_number FROM dba_hist_snapshot WHERE snap_id = :b AND ROWNUM = 1";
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

// The database id and instance of a snapshot, with the session it was found in; an error text
// already given the view's privilege message.
Sonuc<AwrKimligi> dba_awr_kimligi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                  std::string_view baglanti, std::int64_t snap);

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
                                 std::string_view islev);

// "TSVDL_ADDM_<begin>_<end>".
std::string addm_gorev_adi(std::int64_t baslangic, std::int64_t bitis);

Sonuc<std::string> dba_addm_rapor(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                  std::string_view baglanti, std::int64_t baslangic, std::int64_t bitis);

}  // namespace tessaravondel_lib::dba
