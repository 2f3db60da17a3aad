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

#include "cekirdek/sinirli_satir.hpp"
#include "oracle/yanit_satiri.hpp"

using namespace tessaravondel_lib;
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

  // The reader's bound is far above what a fuzz input holds: every line is handed over whole.
  const auto hic = [](const AsanSatir&) { gerekli(false); };
  std::vector<std::string> tek;
  SinirliSatirBolucu bir(std::size_t{1} << 30);
  bir.ekle(akis, [&](std::string_view s) { tek.emplace_back(s); }, hic);
  std::vector<std::string> parcali;
  SinirliSatirBolucu cok(std::size_t{1} << 30);
  std::size_t kesim = kesim_tohumu;
  for (std::size_t i = 0; i < akis.size();) {
    const std::size_t n = 1 + kesim % 17;
    kesim = kesim * 31 + 7;
    cok.ekle(std::string_view(akis).substr(i, n), [&](std::string_view s) { parcali.emplace_back(s); }, hic);
    i += n;
  }
  gerekli(tek == parcali);
  std::vector<std::string> son_bir, son_cok;
  bir.bitir([&](std::string_view s) { son_bir.emplace_back(s); }, hic);
  cok.bitir([&](std::string_view s) { son_cok.emplace_back(s); }, hic);
  gerekli(son_bir == son_cok);
  gerekli(son_bir.empty() || son_bir[0].find('\n') == std::string::npos);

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
