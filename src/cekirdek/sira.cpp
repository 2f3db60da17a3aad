#include "cekirdek/sira.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace tessaravondel_lib {

std::string kucuk_harf_bicimi(std::string_view metin) {
  // Plain ASCII (most file names) lower-cases the same way without ICU.
  bool ascii = true;
  for (const char c : metin)
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  std::string sonuc;
  if (ascii) {
    sonuc.assign(metin);
    for (char& c : sonuc)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return sonuc;
  }
  auto u = icu::UnicodeString::fromUTF8(icu::StringPiece(metin.data(), static_cast<int32_t>(metin.size())));
  u.toLower(icu::Locale::getRoot());
  u.toUTF8String(sonuc);
  return sonuc;
}

bool kucuk_harf_sirasi(std::string_view a, std::string_view b) {
  // std::string's < compares as unsigned bytes (char_traits<char>::lt), with the shorter first on
  // a common beginning.
  return kucuk_harf_bicimi(a) < kucuk_harf_bicimi(b);
}

void kucuk_harf_sirala(std::vector<std::string>& metinler) {
  std::vector<std::pair<std::string, std::size_t>> anahtar;
  anahtar.reserve(metinler.size());
  for (std::size_t i = 0; i < metinler.size(); ++i) anahtar.emplace_back(kucuk_harf_bicimi(metinler[i]), i);
  std::stable_sort(anahtar.begin(), anahtar.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::string> sirali;
  sirali.reserve(metinler.size());
  for (auto& [_, i] : anahtar) sirali.push_back(std::move(metinler[i]));
  metinler = std::move(sirali);
}

}  // namespace tessaravondel_lib
