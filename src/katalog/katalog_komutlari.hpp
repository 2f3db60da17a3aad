#pragma once
// The commands of the object catalogue: the local index, its search, the palette and the tree.
#include <span>

#include "ipc/komut_tablosu.hpp"

namespace tessaravondel_lib {

// This area's rows, sorted by name, each beside its body.
std::span<const ipc::KomutTanimi> katalog_komutlari() noexcept;

}  // namespace tessaravondel_lib
