// The data import's statement gate on arbitrary text: no crash and linear time; whatever passes
// has, outside its quoted names, nothing but the form's keywords, blanks, punctuation and bind
// numbers (so no second statement, comment or literal can ride along), and a separator or any
// text after an accepted statement makes it fail.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gerekli.hpp"
#include "cekirdek/metin.hpp"
#include "worksheet/veri_kalibi.hpp"

using namespace tessaravondel_lib;

namespace {

bool izinli(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '\t' ||
         c == '\n' || c == '\r' || c == '.' || c == '(' || c == ')' || c == ',' || c == ':';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  const std::string girdi(reinterpret_cast<const char*>(veri), boyut);
  if (!veri::ice_aktarma_kalibi_mi(girdi)) return 0;
  // Outside the quoted names (a doubled quote inside one reads as leaving and entering again),
  // between the white space the gate trims, only the form's own characters.
  bool adda = false;
  for (const char c : metin_kirp(girdi)) {
    if (c == '"') adda = !adda;
    else if (!adda) gerekli(izinli(c), "a character outside the form passed", girdi);
  }
  gerekli(!adda, "an unclosed name passed", girdi);
  gerekli(!veri::ice_aktarma_kalibi_mi(girdi + ";"), "a separator after the statement passed", girdi);
  gerekli(!veri::ice_aktarma_kalibi_mi(girdi + "; DROP TABLE t"), "a second statement passed", girdi);
  gerekli(!veri::ice_aktarma_kalibi_mi(girdi + " -- x"), "a comment after the statement passed", girdi);
  return 0;
}
