#pragma once
// Before a run: the stored units a block leads to, how each is compiled, the user's consent to
// compile them with debug information, the compile in the target session; the statements that
// compile a unit with or without debug information; the capability probe.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "debug/debug.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::debug {

inline constexpr char AYIRICI = '\x1f';
inline constexpr std::string_view DERLEME_IMI = "\x1f" "DERLEME";
inline constexpr std::string_view DERLENEN_IMI = "\x1f" "DERLENEN";

std::string birim_anahtari(const DerlemeBirimi& b);
bool birim_listede_mi(const std::vector<std::string>& anahtarlar, const DerlemeBirimi& b);
bool derleme_karari_var_mi(const std::vector<std::string>& onay, const std::vector<std::string>& red,
                           const DerlemeBirimi& b);
// Unless it carries debug information at optimise level 1 or below.
bool derleme_gerekir(const DerlemeBirimi& b);
// "[...]" of the units in their compact form.
std::string birimler_json(const std::vector<DerlemeBirimi>& birimler);

// The names the block may call, in order of first appearance, at most 40.
std::vector<std::string> aday_adlari(std::string_view blok);
// The analysis query, or none when the block names nothing and there are no breakpoints.
std::optional<std::string> analiz_sorgusu(const BaslatIstegi& istek, const std::vector<std::string>& adlar);
// The rows of that query as units: another schema's unit shadowed by the user's own of that name
// and specifications without a breakpoint of their own left out.
std::vector<DerlemeBirimi> birimleri_ayikla(const Json& satirlar, const BaslatIstegi& istek);
// Ok(units) or Err(U+001F "DERLEME" + the units that need a compile) while one of them is
// undecided. Never fails because of the database.
Sonuc<std::vector<DerlemeBirimi>> debug_hazirlik_analizi(const Cagirici& cagirici, std::string_view meta_oturumu,
                                                         const BaslatIstegi& istek);

// Runs one compile statement in the session; a compile held by another session names them.
Sonuc<void> debug_derleme_hedefte(const DebugOturumu& o, std::string_view oturum, std::string_view ddl,
                                  std::string_view etiket);
// " — " and the breakpoint units without debug information, or the empty text.
std::string debug_ayar_denetimi(const DebugOturumu& o, const std::vector<Breakpoint>& bps);
inline constexpr std::string_view KILIT_OTURUMLARI_SQL =
    "SELECT sid, serial# seri, NVL(program, '?') program, event FROM v$session WHERE username = USER AND sid <> "
    "SYS_CONTEXT('USERENV','SID') AND (event = 'pipe get' OR event LIKE 'library cache%') ORDER BY logon_time";
// The list of sessions that may hold a unit, from the rows of that query.
std::string kilit_oturumlari_metni(const Json& satirlar);

// ---- compile statements ---------------------------------------------------------------------

Sonuc<std::string> tirnakli_ad(std::string_view ad);
Sonuc<std::string> debug_derleme_ddl(const DerlemeBirimi& b, bool debug_bilgisi, std::int64_t seviye);
Sonuc<std::optional<std::string>> govde_derle_ddl(const DerlemeBirimi& b);
std::vector<DerlemeBirimi> govde_derlenecek_birimler(const std::vector<DerlemeBirimi>& birimler);
// The query of which of those units' bodies exist, one (owner, name, type) row each; none for no
// unit.
std::optional<std::string> govde_varlik_sorgusu(const std::vector<DerlemeBirimi>& specler);
// The units whose body is compiled after them: govde_derlenecek_birimler, less those without a
// body (a package of declarations only), on which COMPILE BODY fails with ORA-04043.
Sonuc<std::vector<DerlemeBirimi>> govdesi_derlenecekler(const Cagirici& cagirici, std::string_view oturum,
                                                       const std::vector<DerlemeBirimi>& birimler);
// "BEGIN EXECUTE IMMEDIATE '<statement>'; END;"
std::string execute_immediate(std::string_view ddl);

// One error line per statement that failed; fails only when the session cannot be made ready or
// a unit cannot be turned into a statement, and then before any statement ran.
Sonuc<std::vector<std::string>> debug_geri_derle(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc,
                                                 std::string_view baglanti,
                                                 const std::vector<DerlemeBirimi>& birimler);

// ---- the capability probe -------------------------------------------------------------------

inline constexpr std::string_view YETENEK_SQL =
    "SELECT (SELECT count(*) FROM all_objects WHERE owner = 'SYS' AND object_name = 'DBMS_DEBUG' AND object_type = "
    "'PACKAGE') dbg, (SELECT count(*) FROM all_objects WHERE owner = 'SYS' AND object_name = 'DBMS_HPROF' AND "
    "object_type = 'PACKAGE') hprof, (SELECT count(*) FROM session_privs WHERE privilege = 'DEBUG CONNECT SESSION') "
    "dcs, (SELECT count(*) FROM session_privs WHERE privilege = 'DEBUG ANY PROCEDURE') dap, (SELECT count(*) FROM "
    "user_tables WHERE table_name = 'DBMSHP_RUNS') hpt, (SELECT version_full FROM product_component_version WHERE "
    "ROWNUM = 1) surum FROM dual";
DebugYetenek debug_yetenek_kaydi(const Json& satir);
Sonuc<DebugYetenek> debug_yetenek(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc,
                                  std::string_view baglanti);

}  // namespace tessaravondel_lib::debug
