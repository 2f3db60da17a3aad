#pragma once
#include <string>
#include <string_view>

namespace tessaravondel_lib {

// Standard alphabet with "=" padding.
std::string taban64_kodla(std::string_view veri);

}  // namespace tessaravondel_lib
