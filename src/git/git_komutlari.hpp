#pragma once
// The commands of the git projects.
#include <span>

#include "ipc/komut_tablosu.hpp"

namespace tessaravondel_lib {

// This area's rows, sorted by name, each beside its body.
std::span<const ipc::KomutTanimi> git_komutlari() noexcept;

}  // namespace tessaravondel_lib
