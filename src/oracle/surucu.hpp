#pragma once
// Two process-wide settings that shape how the sidecar talks to Oracle: the driver mode (handed
// to the sidecar when it starts) and the NLS formats of the sessions opened for queries.
#include <optional>
#include <string_view>
#include <string>
#include <utility>

#include "cekirdek/sonuc.hpp"

namespace tessaravondel_lib {

struct SurucuAyari {
  std::string modu;   // "thick" or "thin"
  std::string dizin;  // the Instant Client folder, possibly empty
};

// The folder reaches the sidecar in its environment and from there the loader's system calls: a
// folder with a NUL, or longer than a path can be, would name another folder or stop the sidecar
// from starting at all ("Argument list too long"); it is refused and the setting kept as it was.
Sonuc<void> surucu_ayarla(std::string_view modu, std::string dizin);
std::optional<SurucuAyari> surucu_ayari();  // none until the first surucu_ayarla

inline constexpr std::string_view VARSAYILAN_TARIH_BICIMI = "YYYY-MM-DD HH24:MI:SS";
inline constexpr std::string_view VARSAYILAN_ZAMAN_BICIMI = "YYYY-MM-DD HH24:MI:SS.FF3";

void nls_ayarla(std::string tarih, std::string zaman);
// The stored formats, or their defaults.
std::pair<std::string, std::string> nls_bicimleri();

}  // namespace tessaravondel_lib
