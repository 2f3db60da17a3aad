#pragma once
// The commands of the worksheet: runs, history, long jobs, data import.
#include <span>

#include "ipc/komut_tablosu.hpp"

namespace tessaravondel_lib {

// This area's rows, sorted by name, each beside its body.
std::span<const ipc::KomutTanimi> worksheet_komutlari() noexcept;

}  // namespace tessaravondel_lib
