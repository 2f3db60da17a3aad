#pragma once
// Which plug-in may use which saved connection. A request that names a connection hands the
// plug-in that connection's password, so it goes only to a plug-in the user allowed to use that
// connection. A SYSDBA definition needs a consent of its own: when a connection's role changes
// to SYSDBA later, the user is asked again.
//
// "eklenti-izinleri.json" in the data folder: {"<plug-in id>": [{"baglanti": "<name>",
// "sysdba": <bool>}, ...], ...}, written whole and atomically.
#include <filesystem>
#include <string>
#include <string_view>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "oracle/baglantilar.hpp"

namespace tessaravondel_lib::eklentiler {

std::filesystem::path izin_dosyasi(const std::filesystem::path& veri_dizini);

// A missing file allows nothing; an unreadable one is an error rather than a silent "no".
Sonuc<bool> izin_var_mi(const std::filesystem::path& dosya, std::string_view id, std::string_view baglanti, bool sysdba);
Sonuc<void> izin_kaydet(const std::filesystem::path& dosya, std::string_view id, std::string_view baglanti, bool sysdba);
// Every consent of the plug-in, when it is removed.
Sonuc<void> izinleri_unut(const std::filesystem::path& dosya, std::string_view id);

// The saved connection of that exact name; "baglanti.tanim-yok" when there is none.
Sonuc<BaglantiTanim> baglanti_tanimi_bul(const baglantilar::BaglantiDeposu& depo, std::string_view ad);
inline bool sysdba_mi(const BaglantiTanim& t) { return t.rol == "sysdba"; }

}  // namespace tessaravondel_lib::eklentiler
