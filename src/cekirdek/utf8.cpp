#include "cekirdek/utf8.hpp"

#include <unicode/utf8.h>

namespace tessaravondel_lib {

std::optional<std::size_t> utf8_hata_konumu(std::string_view b) {
  for (std::size_t i = 0; i < b.size();) {
    const std::size_t bas = i;
    UChar32 c;
    U8_NEXT(b.data(), i, b.size(), c);
    if (c < 0) return bas;
  }
  return std::nullopt;
}

}  // namespace tessaravondel_lib
