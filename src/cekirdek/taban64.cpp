#include "cekirdek/taban64.hpp"

namespace tessaravondel_lib {

std::string taban64_kodla(std::string_view veri) {
  static constexpr char ABECE[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string s;
  s.reserve((veri.size() + 2) / 3 * 4);
  std::size_t i = 0;
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(veri[k]); };
  for (; i + 2 < veri.size(); i += 3) {
    const unsigned n = (b(i) << 16) | (b(i + 1) << 8) | b(i + 2);
    s += ABECE[(n >> 18) & 63];
    s += ABECE[(n >> 12) & 63];
    s += ABECE[(n >> 6) & 63];
    s += ABECE[n & 63];
  }
  if (const std::size_t kalan = veri.size() - i; kalan > 0) {
    const unsigned n = (b(i) << 16) | (kalan == 2 ? b(i + 1) << 8 : 0u);
    s += ABECE[(n >> 18) & 63];
    s += ABECE[(n >> 12) & 63];
    s += kalan == 2 ? ABECE[(n >> 6) & 63] : '=';
    s += '=';
  }
  return s;
}

}  // namespace tessaravondel_lib
