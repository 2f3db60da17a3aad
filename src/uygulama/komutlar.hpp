#pragma once
// Every area's command rows, merged: what the framework's command handler dispatches over.
#include "cerceve/cerceve.hpp"
#include "ipc/komut_tablosu.hpp"

namespace tessaravondel_lib {

// Built at the first call, in the order of the areas; the same set for the program's life.
const ipc::KomutKumesi& uygulama_komutlari();

// The handler given to the framework: false for a name that is unknown or has no body yet.
bool komut_isleyici(cerceve::Cagri& cagri);

}  // namespace tessaravondel_lib
