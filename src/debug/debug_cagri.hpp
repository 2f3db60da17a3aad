#pragma once
// The debugger's traffic with SYS.DBMS_DEBUG: one block in a named session with typed out-binds,
// the stop record read from a run-control reply, leaving a run, the trace; and what every
// debugger command shares: the run lookups, the side sessions, the polls and the warm sessions.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "debug/debug.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::debug {

// The caller every run shares: sidecar::cagir with no time-out of the back end.
CagiriciPtr sidecar_cagirici_olustur(sidecar::SidecarDurum& sc);

// Runs the block with "plsql" in the session; gives the reply's "ciktilar" (null when none).
Sonuc<Json> debug_sql_calistir(const DebugOturumu& o, std::string_view oturum, std::string_view sql,
                               const Json& ciktilar, std::int64_t zaman_asimi_ms);
// The out-binds of the SYNCHRONIZE and CONTINUE blocks.
const Json& debug_cikti_baglari();
// The run-control block's line that copies RUNTIME_INFO into those out-binds.
inline constexpr std::string_view RI_SATIRI =
    "  :r := r; :satir := ri.line#; :prog := ri.program.name; :owner := ri.program.owner; :ns := "
    "ri.program.namespace; :derinlik := ri.stackdepth; :sebep := ri.reason; :bp := ri.breakpoint; :bitti := "
    "ri.terminated;";
inline constexpr std::string_view BILGI_BAYRAKLARI =
    "SYS.DBMS_DEBUG.INFO_GETLINEINFO + SYS.DBMS_DEBUG.INFO_GETSTACKDEPTH + SYS.DBMS_DEBUG.INFO_GETBREAKPOINT";
// The CONTINUE block with these break flags.
std::string devam_blogu(std::string_view bayraklar);

// DBMS_DEBUG's reason codes (its reason_* constants).
inline constexpr std::int64_t SEBEP_BASLIYOR = 2;
inline constexpr std::int64_t SEBEP_BREAKPOINT = 3;
inline constexpr std::int64_t SEBEP_SATIR = 9;
inline constexpr std::int64_t SEBEP_CIKIS = 15;
inline constexpr std::int64_t SEBEP_KNL_CIKIS = 25;
// The error_timeout code of SYNCHRONIZE and CONTINUE.
inline constexpr std::int64_t KOD_ZAMAN_ASIMI = 31;

std::string_view sebep_adi(std::int64_t sebep);
DurmaKonumu debug_dur_konumu_oku(const Json& ciktilar);
// A member as a signed 64-bit integer: a JSON integer, or a text of an optional sign and digits;
// anything else 0.
std::int64_t alan_tamsayi_al(const Json& deger, std::string_view ad);
// The same rule for one value; none where that gives 0 for want of a number.
std::optional<std::int64_t> tamsayi_oku(const Json& v);
DebugHali debug_durum_oku(const DebugOturumu& o);
void hal_yaz(const DebugOturumu& o, DebugHali h);
// Detaches the debugger session and closes both sessions; failures ignored.
void debug_ayril(const DebugOturumu& o);
// One line on standard error when TSVDL_DEBUG_IZ is set (any value).
void debug_iz(std::string_view metin);

// Milliseconds since the instant on the debugger's clock.
std::uint64_t gecen_ms(Saat::An bas);
// A name as a PL/SQL literal: upper-cased (root locale), quotes doubled, in single quotes.
std::string ad_literali(std::string_view ad);
// A text as a literal: quotes doubled, in single quotes, nothing else changed.
std::string sql_literali(std::string_view metin);

// ---- runs of the connections --------------------------------------------------------------

inline constexpr std::string_view OTURUM_YOK = "debug-oturumu-yok";
Sonuc<std::shared_ptr<DebugOturumu>> debug_oturumu_bul(DebugDurum& d, std::string_view baglanti);
bool debug_kosusu_var_mi(DebugDurum& d, std::string_view baglanti);
std::string dbg_adi(std::string_view baglanti);
std::string hedef_adi(std::string_view baglanti);

// The metadata session, opened only through the one opener that sets its DBMS_METADATA
// transforms (every later DDL read of the connection relies on them).
Sonuc<std::string> debug_meta_oturumu(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc,
                                      std::string_view baglanti);
Sonuc<std::vector<std::string>> acik_oturum_adlari(sidecar::SidecarDurum& sc);
Sonuc<void> debug_oturumlari_ac(const std::vector<std::string>& adlar, const oturum::OturumAcici& acici,
                                sidecar::SidecarDurum& sc, std::string_view baglanti);

// The polls: never a sidecar call.
std::optional<DebugHali> debug_durum(DebugDurum& d, std::string_view baglanti);
std::vector<std::string> debug_cikti(DebugDurum& d, std::string_view baglanti);

Sonuc<void> debug_hazirla(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, DebugDurum& d,
                          std::string_view baglanti);
void debug_hazirlik_birak(sidecar::SidecarDurum& sc, DebugDurum& d, std::string_view baglanti);

}  // namespace tessaravondel_lib::debug
