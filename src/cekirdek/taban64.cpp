/*
 * Converts bytes to base64 text and back. Encoding appends to a string the caller supplies, with
 * taban64_kodla as the form that starts from an empty one; decoding accepts only text the encoder
 * could have produced. Both work through a 24-bit number holding three bytes or four 6-bit digits.
 */
#include "cekirdek/taban64.hpp"

namespace tessaravondel_lib {

void taban64_ekle(std::string& cikti, std::string_view veri) {
  static constexpr char ABECE[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const std::size_t bas = cikti.size();
  // Each started group of three takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8. As the
  // resize may move the buffer, veri must not point into cikti.
  cikti.resize(bas + (veri.size() + 2) / 3 * 4);
  char* o = cikti.data() + bas;  // written in place: a report package is megabytes
  std::size_t i = 0;
  // Without the cast, a negative char would spread its sign bits over the whole number.
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(veri[k]); };
  // Written as i + 2 < size because size - 2 would wrap round for inputs shorter than two bytes.
  for (; i + 2 < veri.size(); i += 3) {
    const unsigned n = (b(i) << 16) | (b(i + 1) << 8) | b(i + 2);
    *o++ = ABECE[(n >> 18) & 63];
    *o++ = ABECE[(n >> 12) & 63];
    *o++ = ABECE[(n >> 6) & 63];
    *o++ = ABECE[n & 63];
  }
  if (const std::size_t kalan = veri.size() - i; kalan > 0) {
    // Missing bytes count as zero: "M" gives 0x4D0000, digits 19 and 16, so "TQ==".
    const unsigned n = (b(i) << 16) | (kalan == 2 ? b(i + 1) << 8 : 0u);
    *o++ = ABECE[(n >> 18) & 63];
    *o++ = ABECE[(n >> 12) & 63];
    *o++ = kalan == 2 ? ABECE[(n >> 6) & 63] : '=';
    *o++ = '=';
  }
}

std::string taban64_kodla(std::string_view veri) {
  std::string s;
  taban64_ekle(s, veri);
  return s;
}

std::optional<std::string> taban64_coz_kati(std::string_view metin) {
  if (metin.size() % 4 != 0) return std::nullopt;
  const auto deger = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::size_t dolgu = 0;
  // A non-empty text has at least four characters here, so the index is in range.
  if (!metin.empty() && metin.back() == '=') dolgu = metin[metin.size() - 2] == '=' ? 2 : 1;
  std::string s;
  s.reserve(metin.size() / 4 * 3);
  for (std::size_t i = 0; i < metin.size(); i += 4) {
    const bool son = i + 4 == metin.size();
    const std::size_t gecerli = son ? 4 - dolgu : 4;
    unsigned n = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      int v = 0;
      if (k < gecerli) {
        v = deger(metin[i + k]);
        // An "=" outside the counted padding ends here too, as in "TQ==TWFu".
        if (v < 0) return std::nullopt;
      }
      n = (n << 6) | static_cast<unsigned>(v);
    }
    s += static_cast<char>((n >> 16) & 0xFF);
    // "TQ==" passes, while "TR==" leaves 0x1000 in the low bits and is refused.
    if (gecerli == 2) {
      if ((n & 0xFFFF) != 0) return std::nullopt;  // bits of a byte that is not there
      continue;
    }
    s += static_cast<char>((n >> 8) & 0xFF);
    if (gecerli == 3) {
      if ((n & 0xFF) != 0) return std::nullopt;
      continue;
    }
    s += static_cast<char>(n & 0xFF);
  }
  return s;
}

}  // namespace tessaravondel_lib
