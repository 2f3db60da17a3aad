// The danger check on arbitrary bytes: no crash, a production connection is never more lenient
// than any other, and the helpers it is built on keep their promises (the text outside
// parentheses keeps its number of characters and loses every parenthesis; a word cut from the text as a whole
// token is found in it).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cekirdek/utf8.hpp"
#include "worksheet/tehlike.hpp"

using namespace tessaravondel_lib;

namespace {

void gerekli(bool kosul) {
  if (!kosul) std::abort();
}

bool sozcuk_harfi(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         c == '#' || c >= 0x80;
}

std::size_t karakter_sayisi(std::string_view s) {
  std::size_t n = 0;
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  const std::string_view sql(reinterpret_cast<const char*>(veri), boyut);

  const bool uretimde = tehlike::tehlike_sinifla(sql, true);
  const bool baska = tehlike::tehlike_sinifla(sql, false);
  gerekli(!uretimde || baska);

  // Counted in characters, so only on valid UTF-8 (the statements arrive as JSON text).
  const std::string disi = tehlike::parantez_disi(sql);
  gerekli(disi.find_first_of("()") == std::string::npos);
  if (utf8_gecerli(sql)) {
    gerekli(karakter_sayisi(disi) == karakter_sayisi(sql));
    if (sql.find('(') == std::string_view::npos) {
      std::string bekle(sql);
      for (char& c : bekle)
        if (c == ')') c = ' ';
      gerekli(disi == bekle);
    }
  }

  // The first run of ASCII word characters, bounded by ASCII non-word bytes (or the ends), is a
  // whole token of the text.
  std::size_t b = 0;
  while (b < sql.size() && !sozcuk_harfi(static_cast<unsigned char>(sql[b]))) ++b;
  std::size_t e = b;
  while (e < sql.size() && sozcuk_harfi(static_cast<unsigned char>(sql[e])) && static_cast<unsigned char>(sql[e]) < 0x80) ++e;
  if (e > b && (e == sql.size() || !sozcuk_harfi(static_cast<unsigned char>(sql[e]))))
    gerekli(tehlike::tam_sozcuk_var_mi(sql, sql.substr(b, e - b)));
  return 0;
}
