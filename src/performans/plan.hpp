#pragma once
// Execution plans: the estimate of EXPLAIN PLAN in the connection's plan session
// ("<connection>::plan"), the plan of a statement's newest cursor, the runtime text of
// DBMS_XPLAN in a worksheet's own session, and the shared SQL area. Cursors are found by text,
// with LIKE patterns made from the statement.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::performans {

inline constexpr std::int64_t PLAN_MAX_SATIR = 500;
inline constexpr std::int64_t HAVUZ_SAYFA = 200;
// The longest pattern of a whole statement, in bytes (the `tam` pattern is cut below it).
inline constexpr std::size_t TAM_DESEN_SINIRI = 3900;

// The plan table as the database documents it since names grew to 128 bytes (12.2), for a
// schema that reaches none: 30-byte owner and object names fail a longer name with ORA-12899.
extern const std::string_view PLAN_TABLOSU_OLUSTUR;

// The totals of one statement over its child cursors (bind :id, the SQL_ID), its whole text
// among them.
extern const std::string_view SQL_DETAY_SORGUSU;

// "<connection>::plan".
std::string plan_oturum_adi(std::string_view baglanti);
// "tsvdl_" and the process id: one id for every run of this process.
std::string deyim_kimligi();
// The statement trimmed and its trailing semicolons dropped, behind
// "EXPLAIN PLAN SET STATEMENT_ID = '<kimlik>' FOR ". Its binds stay as written: the plan of
// "col = :x" is the plan the statement gets, which "col = NULL" is not.
std::string explain_metni(std::string_view sql, std::string_view kimlik);
// The bind map sent with that statement: each placeholder of the statement bound to null.
Json explain_degiskenleri(std::string_view sql);

// The LIKE pattern (escape "\") of the statement's first n characters, every run of white space
// a "%", ending in "%"; no limit: the whole statement.
std::string like_deseni(std::string_view sql, std::optional<std::size_t> n);

struct ImlecDeseni {
  std::string desen;  // of the first 60 characters, against v$sql.sql_text
  std::string tam;    // of the whole text, at most 3900 bytes, against v$sql.sql_fulltext
};
ImlecDeseni imlec_deseni(std::string_view sql);
Json desen_degiskenleri(const ImlecDeseni& d);

// The runtime plan's query of DBMS_XPLAN.DISPLAY_CURSOR and its binds: without a statement, the
// worksheet's last statement, by its recorded cursor when there is one (else the session's last
// cursor); with one, its text's newest cursor, else that recorded cursor (else the session's last).
std::pair<std::string, Json> calisma_plani_sorgusu(std::optional<std::string_view> sql,
                                                   const std::optional<sidecar::Imlec>& son);

// Confirms the plan session with the sidecar, opening it when the sidecar does not hold it.
Sonuc<std::string> plan_oturumu_hazirla(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                        std::string_view baglanti);

// Explain, read and delete in the given session; the plan rows or null, or the error text.
Sonuc<Json> explain_plan_al(sidecar::SidecarDurum& sidecar, std::string_view oturum, std::string_view sql);

// The commands.
Sonuc<Json> plan_al(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                    std::string_view sql);
Sonuc<Json> gercek_plan(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                        std::string_view sql_parcasi);
Sonuc<std::string> ws_calisma_plani(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                    std::string_view baglanti, std::int64_t ws, std::optional<std::string_view> sql);
Sonuc<Json> sql_havuzda_ara(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                            std::string_view baglanti, std::string_view arama, std::int64_t offset);
Sonuc<Json> sql_detay(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                      std::string_view sql_id);

}  // namespace tessaravondel_lib::performans
