#pragma once
// The commands of the table description.
#include <span>

#include "ipc/komut_tablosu.hpp"

namespace tessaravondel_lib {

std::span<const ipc::KomutTanimi> describe_komutlari() noexcept;

}  // namespace tessaravondel_lib
