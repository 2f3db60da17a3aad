// The tnsnames reader on arbitrary bytes: no crash, and every entry it gives is one a connect
// could use: names upper case, never empty and never IFILE, the descriptor a parenthesised text
// with no white space left in it. The summary of any descriptor is built without a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "oracle/tns.hpp"

using namespace tessaravondel_lib;

namespace {

void gerekli(bool kosul) {
  if (!kosul) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  const std::string_view metin(reinterpret_cast<const char*>(veri), boyut);
  const auto girdiler = tns::tns_girdileri(metin);
  for (const auto& g : girdiler) {
    gerekli(!g.adlar.empty());
    for (const auto& ad : g.adlar) {
      gerekli(!ad.empty() && ad != "IFILE");
      for (const char c : ad) gerekli(!(c >= 'a' && c <= 'z'));
    }
    gerekli(!g.tanim.empty() && g.tanim.front() == '(');
    for (const char c : g.tanim) gerekli(c != ' ' && !(c >= 0x09 && c <= 0x0D) && c != '#');
    // A descriptor is cut from the text: it is never longer than the input.
    gerekli(g.tanim.size() <= boyut);
    const auto ozet = tns::tns_alanlari(g.tanim);
    gerekli(ozet.empty() || ozet.find(':') != std::string::npos);
  }
  (void)tns::tns_alanlari(metin);
  return 0;
}
