#include "cerceve/qt/kanal_metni.hpp"

#include <cstdint>

#include "cekirdek/maskeleme.hpp"

namespace tessaravondel_lib::cerceve::qt {

namespace {

// The code point of the well-formed sequence of `n` bytes at s[i] (utf8_dizisi decides which
// sequences are well-formed).
char32_t kod_noktasi(std::string_view s, std::size_t i, std::size_t n) {
  const auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k])); };
  if (n == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  if (n == 3) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
}

void kacis_yaz(char16_t*& p, char16_t birim) {
  static constexpr char16_t HEX[] = u"0123456789abcdef";
  *p++ = u'\\';
  *p++ = u'u';
  *p++ = HEX[(birim >> 12) & 0xF];
  *p++ = HEX[(birim >> 8) & 0xF];
  *p++ = HEX[(birim >> 4) & 0xF];
  *p++ = HEX[birim & 0xF];
}

}  // namespace

QString kanal_metni(std::string_view json) {
  // First the length (and whether the text is valid UTF-8), then the characters.
  std::size_t uzunluk = 0;
  for (std::size_t i = 0; i < json.size();) {
    if (static_cast<unsigned char>(json[i]) < 0x80) {
      ++i;
      ++uzunluk;
      continue;
    }
    const auto d = utf8_dizisi(json, i);
    if (!d.gecerli) return QString::fromUtf8(json.data(), static_cast<qsizetype>(json.size()));
    uzunluk += d.uzunluk == 4 ? 12 : 6;  // four bytes are the code points past U+FFFF
    i += d.uzunluk;
  }
  QString s(static_cast<qsizetype>(uzunluk), Qt::Uninitialized);
  auto* p = reinterpret_cast<char16_t*>(s.data());
  for (std::size_t i = 0; i < json.size();) {
    const auto c = static_cast<unsigned char>(json[i]);
    if (c < 0x80) {
      *p++ = c;
      ++i;
      continue;
    }
    const std::size_t n = utf8_dizisi(json, i).uzunluk;
    const char32_t deger = kod_noktasi(json, i, n);
    if (deger > 0xFFFF) {
      const char32_t v = deger - 0x10000;
      kacis_yaz(p, static_cast<char16_t>(0xD800 + (v >> 10)));
      kacis_yaz(p, static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      kacis_yaz(p, static_cast<char16_t>(deger));
    }
    i += n;
  }
  return s;
}

}  // namespace tessaravondel_lib::cerceve::qt
