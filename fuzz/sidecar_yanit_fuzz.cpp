// The sidecar's reply lines on arbitrary bytes. Cut into pieces anywhere, the bytes give the
// same lines as in one piece, none of them holding a line feed; every reply read from a line
// keeps its id, and written out and read back it is the same reply.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "oracle/yanit_satiri.hpp"

using namespace tessaravondel_lib::sidecar;

namespace {

void gerekli(bool kosul) {
  if (!kosul) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  FuzzedDataProvider fd(veri, boyut);
  const std::size_t kesim_tohumu = fd.ConsumeIntegral<std::uint16_t>();
  const std::string akis = fd.ConsumeRemainingBytesAsString();

  std::vector<std::string> tek;
  SatirBolucu bir;
  bir.ekle(akis, [&](std::string_view s) { tek.emplace_back(s); });
  std::vector<std::string> parcali;
  SatirBolucu cok;
  std::size_t kesim = kesim_tohumu;
  for (std::size_t i = 0; i < akis.size();) {
    const std::size_t n = 1 + kesim % 17;
    kesim = kesim * 31 + 7;
    cok.ekle(std::string_view(akis).substr(i, n), [&](std::string_view s) { parcali.emplace_back(s); });
    i += n;
  }
  gerekli(tek == parcali);
  gerekli(bir.kalan() == cok.kalan());
  gerekli(bir.kalan().find('\n') == std::string_view::npos);

  for (const auto& satir : tek) {
    gerekli(satir.find('\n') == std::string::npos);
    const auto y = yanit_satiri_oku(satir);
    if (!y) continue;
    gerekli(y->yanit.is_object());
    const auto id = y->yanit.find("id");
    gerekli(id != y->yanit.end() && id->is_number_unsigned() && id->get<std::uint64_t>() == y->id);
    const auto geri = yanit_satiri_oku(y->yanit.dump());
    gerekli(geri && geri->id == y->id && geri->yanit == y->yanit);
  }
  return 0;
}
