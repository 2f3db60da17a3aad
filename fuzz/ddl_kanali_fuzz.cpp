// The wizards' statement channel on arbitrary text: no crash and linear time, and the statement
// separators it counts agree with a separate, character-by-character reading of the same rules
// (string literals with doubled apostrophes, q-quoted literals, line and block comments, quoted
// names), as does the masked copy the verb is read from. What either check accepts holds no
// separator that reading sees, but for the one call's semicolon of an accepted block.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gerekli.hpp"
#include "sema/denetim.hpp"

using namespace tessaravondel_lib;

namespace {

struct Okuma {
  std::size_t ayirac = 0;
  std::string maske;
};

// One state per kind of region, one step per byte.
Okuma oku(std::string_view s) {
  enum class Durum { Kod, Metin, Ad, Satir, Blok, Q } d = Durum::Kod;
  Okuma o;
  char q_kapa = 0;
  const auto bos = [&](char c) {
    if (c == '\n') o.maske.push_back('\n');
    else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) o.maske.push_back(' ');
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const char sonraki = i + 1 < s.size() ? s[i + 1] : '\0';
    switch (d) {
      case Durum::Kod:
        if (c == '\'') d = Durum::Metin, bos(c);
        else if (c == '"') d = Durum::Ad, o.maske.push_back(c);
        else if (c == '-' && sonraki == '-') d = Durum::Satir, bos(c), bos(sonraki), ++i;
        else if (c == '/' && sonraki == '*') d = Durum::Blok, bos(c), bos(sonraki), ++i;
        else if ((c == 'q' || c == 'Q') && sonraki == '\'') {
          bos(c), bos(sonraki), ++i;
          d = Durum::Q;
          q_kapa = 0;
          if (i + 1 < s.size()) {
            const char ac = s[++i];
            bos(ac);
            q_kapa = ac == '[' ? ']' : ac == '{' ? '}' : ac == '(' ? ')' : ac == '<' ? '>' : ac;
          }
        } else {
          if (c == ';') ++o.ayirac;
          o.maske.push_back(c);
        }
        break;
      case Durum::Metin:
        bos(c);
        if (c == '\'' && sonraki == '\'') bos(sonraki), ++i;
        else if (c == '\'') d = Durum::Kod;
        break;
      case Durum::Ad:
        o.maske.push_back(c);
        if (c == '"') d = Durum::Kod;
        break;
      case Durum::Satir:
        if (c == '\n') d = Durum::Kod, o.maske.push_back(c);
        else bos(c);
        break;
      case Durum::Blok:
        bos(c);
        if (c == '*' && sonraki == '/') bos(sonraki), ++i, d = Durum::Kod;
        break;
      case Durum::Q:
        bos(c);
        if (c == q_kapa && sonraki == '\'') bos(sonraki), ++i, d = Durum::Kod;
        break;
    }
  }
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  const std::string girdi(reinterpret_cast<const char*>(veri), boyut);
  const auto beklenen = oku(girdi);
  gerekli(sema::ifade_ayiraci_sayisi(girdi) == beklenen.ayirac, "separator count", girdi);
  gerekli(sema::maskeli_kopya(girdi) == beklenen.maske, "masked copy", girdi);
  // The count stops at its bound.
  gerekli(sema::ifade_ayiraci_sayisi(girdi, 1) == (beklenen.ayirac > 0 ? 1u : 0u), "bounded count", girdi);

  if (const auto t = sema::tek_ifade_denetimi(girdi)) {
    // A unit (its text starts with CREATE) keeps its semicolons; any other statement that passes
    // holds none.
    const bool create = t->size() >= 6 && sema::ascii_harfsiz_esit(std::string_view(*t).substr(0, 6), "CREATE");
    gerekli(create || oku(*t).ayirac == 0, "an accepted statement holds a separator", girdi);
    gerekli(girdi.find(*t) != std::string::npos, "the text sent is a part of the text given", girdi);
  }
  if (const auto b = sema::dba_eylem_denetimi(girdi)) {
    // BEGIN, the call and its one semicolon, END;: two separators in all.
    gerekli(oku(*b).ayirac == 2, "an accepted block holds one call", girdi);
    gerekli(girdi.find(*b) != std::string::npos, "the block sent is a part of the text given", girdi);
  }
  return 0;
}
