#pragma once
// The commands of plug-ins and their store.
#include <span>

#include "ipc/komut_tablosu.hpp"

namespace tessaravondel_lib {

// This area's rows, sorted by name, each beside its body.
std::span<const ipc::KomutTanimi> eklentiler_komutlari() noexcept;

}  // namespace tessaravondel_lib
