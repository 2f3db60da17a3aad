#pragma once
// The commands of monitoring.
#include <span>

#include "ipc/komut_tablosu.hpp"

namespace tessaravondel_lib {

// This area's rows, sorted by name, each beside its body.
std::span<const ipc::KomutTanimi> izleme_komutlari() noexcept;

}  // namespace tessaravondel_lib
