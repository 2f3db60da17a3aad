#pragma once
// The command handler: the one road from the pages into the back end.
#include "cerceve/cerceve.hpp"

namespace tessaravondel_lib::ipc {

// False when the name is unknown; the framework then rejects the call itself.
bool komut_isleyici(cerceve::Cagri& cagri);

}  // namespace tessaravondel_lib::ipc
