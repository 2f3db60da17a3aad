#pragma once
// Where the desktop keeps per-user data and logs on Linux (XDG base directories).
#include <filesystem>
#include <string_view>

#include "cekirdek/sonuc.hpp"

namespace tessaravondel_lib {

// $XDG_DATA_HOME (else ~/.local/share) joined with the application identifier.
Sonuc<std::filesystem::path> xdg_veri_dizini(std::string_view tanimlayici);
// $XDG_STATE_HOME (else ~/.local/state), the identifier, then "logs". Logs live apart from the
// data so that a folder holding only logs is never taken for old data to move.
Sonuc<std::filesystem::path> xdg_log_dizini(std::string_view tanimlayici);
// $XDG_STATE_HOME (else ~/.local/state) joined with the identifier: the web view's own storage.
Sonuc<std::filesystem::path> xdg_yerel_dizin(std::string_view tanimlayici);

}  // namespace tessaravondel_lib
