#pragma once
// The commands of the administration views.
#include <span>

#include "ipc/komut_tablosu.hpp"

namespace tessaravondel_lib {

// This area's rows, sorted by name, each beside its body.
std::span<const ipc::KomutTanimi> dba_komutlari() noexcept;

}  // namespace tessaravondel_lib
