#pragma once
// Lookups about the program's own database sessions and the objects around a table: the SID
// behind a sidecar session name, the long operations of a session, and an object's
// dependencies. All read through the DBA session of the connection.
#include <cstdint>
#include <optional>
#include <string_view>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::dba {

inline constexpr std::string_view OTURUM_SID_SQL =
    "SELECT sid FROM v$session WHERE client_identifier = :ad ORDER BY logon_time DESC FETCH FIRST 1 ROW ONLY";

inline constexpr std::string_view LONGOPS_SQL =
    "SELECT sid, opname, target, sofar, totalwork, ROUND(sofar/DECODE(totalwork,0,NULL,totalwork)*100,1) yuzde, "
    "time_remaining FROM v$session_longops WHERE (:sid = 0 OR sid = :sid) AND sofar <> totalwork "
    "ORDER BY start_time DESC FETCH FIRST 8 ROWS ONLY";

inline constexpr std::string_view BAGIMLI_ALT_SQL =
    "SELECT referenced_owner owner, referenced_name ad, referenced_type tip FROM all_dependencies "
    "WHERE owner = :o AND name = :n ORDER BY 1,2 FETCH FIRST 300 ROWS ONLY";

inline constexpr std::string_view BAGIMLI_UST_SQL =
    "SELECT owner, name ad, type tip FROM all_dependencies "
    "WHERE referenced_owner = :o AND referenced_name = :n ORDER BY 1,2 FETCH FIRST 300 ROWS ONLY";

// A SID as the dictionary delivers it: decimal text with an optional sign, or a JSON integer
// (the sidecar sends an exact NUMBER as a number). Anything else is no SID.
std::optional<std::int64_t> sid_degeri(const Json& deger);

// The SID of the newest database session whose client identifier is `oturum`, or none.
Sonuc<std::optional<std::int64_t>> oturum_sid_bul(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                                  std::string_view baglanti, std::string_view oturum);

// Unfinished long operations of session `sid` (0: of every session), newest first, at most 8.
Sonuc<Json> dba_longops(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                        std::int64_t sid);

// {kullandiklari, kullananlar}: what the object references and what references it.
Sonuc<Json> dba_bagimlilik(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                           std::string_view owner, std::string_view ad);

}  // namespace tessaravondel_lib::dba
