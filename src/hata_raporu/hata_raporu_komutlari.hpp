#pragma once
// The commands of error reports and the diagnostics log's commands.
#include <span>

#include "ipc/komut_tablosu.hpp"

namespace tessaravondel_lib {

// This area's rows, sorted by name, each beside its body.
std::span<const ipc::KomutTanimi> hata_raporu_komutlari() noexcept;

}  // namespace tessaravondel_lib
