#pragma once
// The commands of object sources and DDL: the source fetch, the object's DDL, and the metadata
// readers of the DBA views.
#include <span>

#include "ipc/komut_tablosu.hpp"

namespace tessaravondel_lib {

// This area's rows, sorted by name, each beside its body.
std::span<const ipc::KomutTanimi> kaynak_komutlari() noexcept;

}  // namespace tessaravondel_lib
