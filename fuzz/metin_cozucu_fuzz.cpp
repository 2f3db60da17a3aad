// The text decoders on arbitrary bytes. The UTF-8 check agrees with a plain reading of the
// standard (no overlong forms, no surrogates, nothing above U+10FFFF) and what lies before the
// place it reports is valid. Base64: the encoding has the standard length and alphabet, and
// decoding it gives the input back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/taban64.hpp"
#include "cekirdek/utf8.hpp"

using namespace tessaravondel_lib;

namespace {

void gerekli(bool kosul) {
  if (!kosul) std::abort();
}

// The offset of the first invalid sequence, read straight from the table of well-formed byte
// sequences.
std::optional<std::size_t> duz_utf8_hatasi(std::string_view s) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  for (std::size_t i = 0; i < s.size();) {
    const unsigned c = b(i);
    std::size_t n;
    unsigned alt = 0x80, ust = 0xBF;
    if (c < 0x80) n = 1;
    else if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c == 0xE0) n = 3, alt = 0xA0;
    else if (c == 0xED) n = 3, ust = 0x9F;
    else if (c >= 0xE1 && c <= 0xEF) n = 3;
    else if (c == 0xF0) n = 4, alt = 0x90;
    else if (c == 0xF4) n = 4, ust = 0x8F;
    else if (c >= 0xF1 && c <= 0xF3) n = 4;
    else return i;
    if (i + n > s.size()) return i;
    if (n > 1 && (b(i + 1) < alt || b(i + 1) > ust)) return i;
    for (std::size_t k = 2; k < n; ++k)
      if (b(i + k) < 0x80 || b(i + k) > 0xBF) return i;
    i += n;
  }
  return std::nullopt;
}

int taban64_degeri(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Decodes a text that must be canonical standard base64 with padding; aborts on anything else.
std::string taban64_coz(std::string_view s) {
  gerekli(s.size() % 4 == 0);
  std::string o;
  for (std::size_t i = 0; i < s.size(); i += 4) {
    const bool son = i + 4 == s.size();
    const int d0 = taban64_degeri(s[i]), d1 = taban64_degeri(s[i + 1]);
    gerekli(d0 >= 0 && d1 >= 0);
    const bool dolgu2 = son && s[i + 2] == '=';
    const bool dolgu3 = son && s[i + 3] == '=';
    gerekli(!dolgu2 || dolgu3);
    const int d2 = dolgu2 ? 0 : taban64_degeri(s[i + 2]);
    const int d3 = dolgu3 ? 0 : taban64_degeri(s[i + 3]);
    gerekli(d2 >= 0 && d3 >= 0);
    const unsigned n = (unsigned(d0) << 18) | (unsigned(d1) << 12) | (unsigned(d2) << 6) | unsigned(d3);
    o += static_cast<char>((n >> 16) & 0xFF);
    if (!dolgu2) o += static_cast<char>((n >> 8) & 0xFF);
    if (!dolgu3) o += static_cast<char>(n & 0xFF);
    // Canonical: the bits the padding hides are zero.
    if (dolgu2) gerekli((n & 0xFFFF) == 0);
    else if (dolgu3) gerekli((n & 0xFF) == 0);
  }
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  const std::string_view metin(reinterpret_cast<const char*>(veri), boyut);

  const auto konum = utf8_hata_konumu(metin);
  gerekli(konum == duz_utf8_hatasi(metin));
  if (konum) {
    gerekli(*konum < boyut);
    gerekli(utf8_gecerli(metin.substr(0, *konum)));
  }

  const std::string kod = taban64_kodla(metin);
  gerekli(kod.size() == (boyut + 2) / 3 * 4);
  gerekli(taban64_coz(kod) == metin);
  return 0;
}
