// The gate a connection file passes when it is imported: its bytes are read as text by the
// encoding they show (a byte-order mark, else UTF-8 when valid, else Windows-1254) before the
// import reads any record. The text is always UTF-8; valid UTF-8 without a mark comes through
// unchanged; a Windows-1254 file is written back byte for byte; and whatever was read, written
// again in its encoding, reads back as the same text in the same encoding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cekirdek/utf8.hpp"
#include "kabuk/dosya.hpp"

using namespace tessaravondel_lib;

namespace {

void gerekli(bool kosul, std::string_view ne) {
  if (kosul) return;
  std::fprintf(stderr, "broken: %.*s\n", static_cast<int>(ne.size()), ne.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  const std::string_view bayt(reinterpret_cast<const char*>(veri), boyut);
  const auto okunan = dosya::metni_coz(bayt);
  gerekli(okunan.kodlama == dosya::kodlamayi_bul(bayt), "decoded by the encoding found");
  gerekli(utf8_gecerli(okunan.metin), "the text is UTF-8");
  if (okunan.kodlama == dosya::MetinKodlamasi::Utf8) gerekli(okunan.metin == bayt, "UTF-8 comes through unchanged");

  const auto yazilan = dosya::metni_kodla(okunan.metin, okunan.kodlama);
  if (okunan.kodlama == dosya::MetinKodlamasi::Cp1254) {
    gerekli(yazilan.has_value() && *yazilan == bayt, "a Windows-1254 file is written back byte for byte");
  }
  if (yazilan) {
    const auto yine = dosya::metni_coz(*yazilan);
    gerekli(yine.kodlama == okunan.kodlama && yine.metin == okunan.metin, "written again, it reads back the same");
  }
  return 0;
}
