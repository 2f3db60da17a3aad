#pragma once
// A stopped run's breakpoints, call stack and values, each one block in the debugger session;
// and the conditions of conditional breakpoints, evaluated here from the top frame's values.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/sonuc.hpp"
#include "debug/debug.hpp"

namespace tessaravondel_lib::debug {

// The DBMS_DEBUG namespace of a unit type.
std::int64_t namespace_no(std::string_view tip);
std::string breakpoint_blogu(const Breakpoint& bp);
// The set breakpoint with the number the database gave it, recorded in the run.
Sonuc<Breakpoint> debug_breakpoint_koy(DebugOturumu& o, Breakpoint bp);
Sonuc<void> debug_breakpoint_kaldir(DebugOturumu& o, std::int64_t no);

std::vector<YiginCercevesi> yigin_satirlari_coz(std::string_view metin);
Sonuc<std::vector<YiginCercevesi>> debug_yigin_oku(const DebugOturumu& o);

inline constexpr std::size_t EN_COK_DEGER = 120;
std::string degerler_blogu(const std::vector<std::string>& adlar, std::int64_t cerceve);
Sonuc<std::vector<DebugDegeri>> debug_degerleri_oku(const DebugOturumu& o, const std::vector<std::string>& adlar,
                                                    std::int64_t cerceve);
std::string deger_ata_blogu(std::string_view ad, std::string_view ifade, std::int64_t cerceve);
Sonuc<void> debug_deger_yaz(const DebugOturumu& o, std::string_view ad, std::string_view ifade, std::int64_t cerceve);

// ---- conditions ------------------------------------------------------------------------------

enum class KosulSonucu { Dogru, Yanlis, Belirsiz };
// Upper-cased name to its value text, or none for NULL.
using KosulDegerleri = std::map<std::string, std::optional<std::string>>;

std::vector<std::string> kosul_adlari(std::string_view kosul);
KosulDegerleri kosul_degerleri(const std::vector<DebugDegeri>& degerler);
std::optional<std::string> kosul_terimi_coz(std::string_view terim, const KosulDegerleri& degerler);
KosulSonucu kosul_hesapla(std::string_view kosul, const KosulDegerleri& degerler);
// Reads the names of the condition in the top frame (no call when it names none) and evaluates.
KosulSonucu kosul_degerlendir(const DebugOturumu& o, std::string_view kosul);

}  // namespace tessaravondel_lib::debug
