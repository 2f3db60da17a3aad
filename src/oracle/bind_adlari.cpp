#include "oracle/bind_adlari.hpp"

#include <algorithm>

#include "cekirdek/metin.hpp"

namespace tessaravondel_lib {

namespace {

bool ascii_harf(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool rakam(char c) { return c >= '0' && c <= '9'; }
// A byte of a name: ASCII letters, digits, "_", "$", "#", and every byte of a non-ASCII letter
// (the database character set's letters may stand in a name).
bool ad_bayti(char c) {
  return ascii_harf(c) || rakam(c) || c == '_' || c == '$' || c == '#' || static_cast<unsigned char>(c) >= 0x80;
}

// The end of a q'…' literal that starts at i (the "q" or "Q"), or npos when none starts there.
std::size_t q_literal_sonu(std::string_view s, std::size_t i) {
  if (i + 2 >= s.size() || s[i + 1] != '\'') return std::string_view::npos;
  const char ac = s[i + 2];
  // a blank, a tab or a line break cannot delimit the literal
  if (ac == ' ' || ac == '\t' || ac == '\n' || ac == '\r') return std::string_view::npos;
  char kapa = ac;
  if (ac == '[') kapa = ']';
  else if (ac == '(') kapa = ')';
  else if (ac == '{') kapa = '}';
  else if (ac == '<') kapa = '>';
  for (std::size_t j = i + 3; j + 1 < s.size(); ++j)
    if (s[j] == kapa && s[j + 1] == '\'') return j + 2;
  return s.size();
}

}  // namespace

std::vector<std::string> bind_adlari(std::string_view s) {
  std::vector<std::string> adlar;
  const auto ekle = [&](std::string ad) {
    if (std::ranges::find(adlar, ad) == adlar.end()) adlar.push_back(std::move(ad));
  };
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
      const auto j = s.find('\n', i + 2);
      i = j == std::string_view::npos ? s.size() : j + 1;
      continue;
    }
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      const auto j = s.find("*/", i + 2);
      i = j == std::string_view::npos ? s.size() : j + 2;
      continue;
    }
    // A letter run: a word, which may be the prefix of a literal (q'…', N'…', nq'…').
    if (ascii_harf(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80) {
      std::size_t j = i;
      while (j < s.size() && ad_bayti(s[j])) ++j;
      const auto kelime = s.substr(i, j - i);
      if (j < s.size() && s[j] == '\'') {
        if (kelime == "q" || kelime == "Q" || kelime == "nq" || kelime == "NQ" || kelime == "nQ" || kelime == "Nq") {
          const auto son = q_literal_sonu(s, j - 1);
          if (son != std::string_view::npos) {
            i = son;
            continue;
          }
        }
      }
      i = j;
      continue;
    }
    if (c == '\'' || c == '"') {
      // '' inside a literal ends it and opens the next one at once: the scan goes on inside
      const auto j = s.find(c, i + 1);
      i = j == std::string_view::npos ? s.size() : j + 1;
      continue;
    }
    if (c == ':' && i + 1 < s.size()) {
      const char n = s[i + 1];
      if (n == '"') {
        const auto j = s.find('"', i + 2);
        if (j == std::string_view::npos) break;
        ekle(std::string(s.substr(i + 1, j - i)));
        i = j + 1;
        continue;
      }
      if (ascii_harf(n) || rakam(n) || static_cast<unsigned char>(n) >= 0x80) {
        std::size_t j = i + 1;
        while (j < s.size() && ad_bayti(s[j])) ++j;
        const auto ad = s.substr(i + 1, j - i - 1);
        ekle(rakam(n) ? std::string(ad) : metin_buyut(ad));
        i = j;
        continue;
      }
    }
    ++i;
  }
  return adlar;
}

}  // namespace tessaravondel_lib
