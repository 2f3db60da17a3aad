#pragma once
// The commands of the wizards' statement channel: one checked DDL statement, one allow-listed
// DBMS call, and the existence test.
#include <span>

#include "ipc/komut_tablosu.hpp"

namespace tessaravondel_lib {

// This area's rows, sorted by name, each beside its body.
std::span<const ipc::KomutTanimi> sema_komutlari() noexcept;

}  // namespace tessaravondel_lib
