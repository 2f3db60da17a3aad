#pragma once
// The language switch: every window tells the back end its language as soon as it loads, and
// again before it reloads after the user chose another one.
#include <string_view>

#include "cekirdek/sonuc.hpp"
#include "cerceve/cerceve.hpp"

namespace tessaravondel_lib {

// Sets the language of the back end's messages, remembers it for the next start and rebuilds
// the native menu unless the menu on screen is already in that language. Fails only with the
// framework's text when the menu cannot be built or installed; the language has changed anyway.
Sonuc<void> dil_ayarla(const cerceve::Uygulama& app, std::string_view dil);

}  // namespace tessaravondel_lib
