#pragma once
// Files the system writes go to a temporary name in the same folder and are renamed into
// place when complete, so a crash or a full disk never leaves half a file behind.
#include <filesystem>
#include <string_view>

#include "cekirdek/sonuc.hpp"

namespace tessaravondel_lib {

Sonuc<void> dosya_yaz_atomik(const std::filesystem::path& yol, std::string_view icerik);

}  // namespace tessaravondel_lib
