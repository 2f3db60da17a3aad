#include "nesne/nesne_komutlari.hpp"

namespace tessaravondel_lib {

// Every command of object sources, DDL, describe and compile now lives in its own area; this
// one holds none until a command of the object area needs a home.
std::span<const ipc::KomutTanimi> nesne_komutlari() noexcept { return {}; }

}  // namespace tessaravondel_lib
