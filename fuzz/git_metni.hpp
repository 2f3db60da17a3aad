#pragma once
// Texts for the git targets: valid UTF-8 made from the fuzz bytes, with the characters that
// matter to files and paths coming often (controls, quotes, separators, line and paragraph
// separators) and any other code point now and then.
#include <cstdint>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>

inline void utf8_ekle(std::string& s, std::uint32_t k) {
  if (k < 0x80) {
    s += static_cast<char>(k);
  } else if (k < 0x800) {
    s += static_cast<char>(0xC0 | (k >> 6));
    s += static_cast<char>(0x80 | (k & 0x3F));
  } else if (k < 0x10000) {
    s += static_cast<char>(0xE0 | (k >> 12));
    s += static_cast<char>(0x80 | ((k >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (k & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (k >> 18));
    s += static_cast<char>(0x80 | ((k >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((k >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (k & 0x3F));
  }
}

inline std::string gecerli_metin(FuzzedDataProvider& fd, std::size_t en_cok = 24) {
  static constexpr std::string_view OZEL = "\n\r\t\"\\/'.:%@ #$_-;*?<>|`";
  std::string s;
  const std::size_t n = fd.ConsumeIntegralInRange<std::size_t>(0, en_cok);
  for (std::size_t i = 0; i < n && fd.remaining_bytes() > 0; ++i) {
    switch (fd.ConsumeIntegralInRange(0, 6)) {
      case 0: s += static_cast<char>(fd.ConsumeIntegralInRange('A', 'Z')); break;
      case 1: s += static_cast<char>(fd.ConsumeIntegralInRange('a', 'z')); break;
      case 2: s += OZEL[fd.ConsumeIntegralInRange<std::size_t>(0, OZEL.size() - 1)]; break;
      case 3: s += static_cast<char>(fd.ConsumeIntegralInRange(0, 0x1F)); break;
      case 4: {
        static constexpr std::uint32_t SECME[] = {0x7F, 0x85, 0x9F, 0xA0, 0xC7, 0x131, 0x2028, 0x2029, 0xFEFF, 0xFFFD, 0x1F600};
        utf8_ekle(s, SECME[fd.ConsumeIntegralInRange<std::size_t>(0, std::size(SECME) - 1)]);
        break;
      }
      default: {
        std::uint32_t k = fd.ConsumeIntegralInRange<std::uint32_t>(0x80, 0x10FFFF);
        if (k >= 0xD800 && k <= 0xDFFF) k -= 0x800;  // no surrogates
        utf8_ekle(s, k);
      }
    }
  }
  return s;
}
