#pragma once
// Text helpers shared by the modules.
#include <string>
#include <string_view>

namespace tessaravondel_lib {

// The text without leading and trailing Unicode white space (White_Space property); invalid
// UTF-8 bytes count as text.
std::string_view metin_kirp(std::string_view s);

// Full Unicode upper-casing (the root locale), as the database upper-cases names.
std::string metin_buyut(std::string_view s);

inline bool bos_metin_mi(std::string_view s) { return metin_kirp(s).empty(); }

}  // namespace tessaravondel_lib
