#pragma once
// The commands of compiling: the compile settings, the batch compile, the invalid-objects list and
// the compile of an edited source.
#include <span>

#include "ipc/komut_tablosu.hpp"

namespace tessaravondel_lib {

// This area's rows, sorted by name, each beside its body.
std::span<const ipc::KomutTanimi> derle_komutlari() noexcept;

}  // namespace tessaravondel_lib
