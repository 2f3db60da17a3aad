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

std::string_view kod_noktasi_kes(std::string_view m, std::size_t n) noexcept {
  if (m.size() <= n) return m;  // never more scalar values than bytes
  std::size_t sayi = 0;
  for (std::size_t i = 0; i < m.size(); ++i) {
    if ((static_cast<unsigned char>(m[i]) & 0xC0) == 0x80) continue;  // continuation byte
    if (sayi == n) return m.substr(0, i);
    ++sayi;
  }
  return m;
}

}  // namespace tessaravondel_lib
