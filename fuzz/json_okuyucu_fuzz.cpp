// Arbitrary bytes into the text reader, as a free JSON value and as a list of connection
// definitions. Whatever reads must survive the writers: written out and read back it is the same
// value, and the argument reader agrees with the text reader on the same list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cekirdek/json.hpp"
#include "cekirdek/kayit.hpp"
#include "oracle/baglanti_tanim.hpp"

using namespace tessaravondel_lib;

namespace {

void gerekli(bool kosul) {
  if (!kosul) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  const std::string_view metin(reinterpret_cast<const char*>(veri), boyut);

  const auto deger = json_deger_oku(metin);
  if (deger) {
    std::string yazi;
    json_deger_yaz(yazi, *deger);
    const auto geri = json_deger_oku(yazi);
    gerekli(geri.has_value());
    gerekli(*geri == *deger);
    std::string yine;
    json_deger_yaz(yine, *geri);
    gerekli(yine == yazi);

    std::string guzel;
    JsonGuzelYazici y(guzel);
    json_guzel_deger_yaz(y, *deger);
    const auto guzelden = json_deger_oku(guzel);
    gerekli(guzelden.has_value() && *guzelden == *deger);
  } else {
    // Every error names its place.
    gerekli(deger.error().find(" at line ") != std::string::npos);
  }

  const auto liste = baglanti_tanimlari_oku(metin);
  if (liste) {
    const auto sikisik = baglanti_tanimlari_oku(baglanti_tanimlari_yaz(*liste));
    gerekli(sikisik.has_value() && *sikisik == *liste);
    const auto dosya = baglanti_tanimlari_oku(baglanti_tanimlari_guzel_yaz(*liste));
    gerekli(dosya.has_value() && *dosya == *liste);
    // Read from the parsed value the same list comes out (the value may fail to parse where the
    // text reader skipped a member holding a float too large to hold).
    if (deger) {
      const auto degerden = json_degerden_oku<std::vector<BaglantiTanim>>(*deger);
      gerekli(degerden.has_value() && *degerden == *liste);
    }
  }
  return 0;
}
