#include "cerceve/qt/kanal_metni.hpp"

#include <cstdint>

namespace tessaravondel_lib::cerceve::qt {

namespace {

// The code point of the sequence at s[i] and its length, or length 0 when it is not valid
// UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
struct KodNoktasi {
  char32_t deger;
  std::size_t uzunluk;
};

KodNoktasi kod_noktasi(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const auto devam = [&](std::size_t k) { return i + k < s.size() && (b(k) & 0xC0) == 0x80; };
  const unsigned char c = b(0);
  if (c >= 0xC2 && c <= 0xDF && devam(1)) return {static_cast<char32_t>(((c & 0x1F) << 6) | (b(1) & 0x3F)), 2};
  if (c >= 0xE0 && c <= 0xEF && devam(1) && devam(2)) {
    const char32_t d = ((c & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    if (d < 0x800 || (d >= 0xD800 && d <= 0xDFFF)) return {0, 0};
    return {d, 3};
  }
  if (c >= 0xF0 && c <= 0xF4 && devam(1) && devam(2) && devam(3)) {
    const char32_t d = ((c & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    if (d < 0x10000 || d > 0x10FFFF) return {0, 0};
    return {d, 4};
  }
  return {0, 0};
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
    const auto k = kod_noktasi(json, i);
    if (k.uzunluk == 0) return QString::fromUtf8(json.data(), static_cast<qsizetype>(json.size()));
    uzunluk += k.deger > 0xFFFF ? 12 : 6;
    i += k.uzunluk;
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
    const auto k = kod_noktasi(json, i);
    if (k.deger > 0xFFFF) {
      const char32_t v = k.deger - 0x10000;
      kacis_yaz(p, static_cast<char16_t>(0xD800 + (v >> 10)));
      kacis_yaz(p, static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      kacis_yaz(p, static_cast<char16_t>(k.deger));
    }
    i += k.uzunluk;
  }
  return s;
}

}  // namespace tessaravondel_lib::cerceve::qt
