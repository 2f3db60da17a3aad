#pragma once
// A debug run from its start to its end: the set-up that brings two side sessions to the first
// stop (the target thread runs the user's block, the synchronising thread waits for the first
// event), the steps, and the stops of one run or of all.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/sonuc.hpp"
#include "debug/debug.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::debug {

inline constexpr std::string_view GIR_BAYRAKLARI = "SYS.DBMS_DEBUG.BREAK_NEXT_LINE + SYS.DBMS_DEBUG.BREAK_ANY_CALL";
std::string_view adim_bayraklari(std::string_view mod);

// The time-out the debugger waits for the target: 60 when none, else held within 5..60.
std::int64_t etkin_zaman_asimi(std::optional<std::int64_t> sn);
// The block as the target runs it: trimmed, trailing slashes and semicolons gone, one ";".
std::string hazir_blok(std::string_view blok);
inline constexpr std::size_t BLOK_SINIRI = 32000;
// "debug.blok-cok-uzun" when the prepared block passes 32000 bytes.
Sonuc<void> blok_boyu_denetimi(std::string_view blok);
// "debug.blok-bindli" naming the block's bind variables: the target runs the block with EXECUTE
// IMMEDIATE and no USING, which fails every placeholder with ORA-01008.
Sonuc<void> blok_bind_denetimi(std::string_view blok);
std::string sarmal_blok(std::string_view id);
std::string baglan_blogu(std::string_view id, std::int64_t zaman_asimi_sn);

// One step with these break flags, the outcome stored in the run.
Sonuc<DebugHali> debug_adim_at(DebugOturumu& o, std::string_view bayraklar);
Sonuc<DebugHali> debug_devam_et(DebugOturumu& o, std::string_view bayraklar);

// Sets up the run in the two open sessions and brings it to its first stop.
Sonuc<std::shared_ptr<DebugOturumu>> debug_oturumu_kur(CagiriciPtr cagirici, std::string_view dbg,
                                                       std::string_view hedef, const BaslatIstegi& istek,
                                                       const std::vector<DerlemeBirimi>& onaylilar,
                                                       std::vector<DerlemeBirimi>& derlenenler);

// The command's work: the start, a step, the stops.
Sonuc<DebugHali> debug_baslat_gorevi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, DebugDurum& d,
                                     std::string_view baglanti, BaslatIstegi istek);
Sonuc<DebugHali> debug_adim_gorevi(const oturum::OturumAcici& acici, DebugDurum& d, std::string_view baglanti,
                                   std::string_view mod);
void debug_durdur_oturum(DebugOturumu& o);
void debug_durdur(sidecar::SidecarDurum& sc, DebugDurum& d, std::string_view baglanti);
std::uint64_t debug_hepsini_durdur(DebugDurum& d);

// Waits at most that long for the runs' detached threads to end; whether they all did.
bool debug_iplikleri_bekle(std::chrono::milliseconds sure);

}  // namespace tessaravondel_lib::debug
