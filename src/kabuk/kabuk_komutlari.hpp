#pragma once
// The commands of the shell services: files and their dialogs, extra windows, the menu, the language.
#include <span>

#include "ipc/komut_tablosu.hpp"

namespace tessaravondel_lib {

// This area's rows, sorted by name, each beside its body.
std::span<const ipc::KomutTanimi> kabuk_komutlari() noexcept;

}  // namespace tessaravondel_lib
