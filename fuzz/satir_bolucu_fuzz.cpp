// The bounded reader of another process's output on arbitrary bytes, cut into pieces anywhere
// and with a small bound, against the plain reading of the whole stream: every line (LF ends
// it, a CR before the LF is dropped, a last line without LF counts) comes in order, whole when
// its bytes before the LF are at most the bound, else as its first bytes and that length; the reader never holds
// more than the bound for a line, whatever the pieces.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "cekirdek/sinirli_satir.hpp"
#include "gerekli.hpp"

using namespace tessaravondel_lib;

namespace {

// What the reader reports, one entry per line.
struct Olay {
  bool asti;
  std::string metin;  // the line, or the first bytes of one past the bound
  std::uint64_t boyut;
  bool operator==(const Olay&) const = default;
};

// The stream read whole, with nothing bounded.
std::vector<Olay> beklenen(std::string_view akis, std::size_t en_cok, std::size_t bas) {
  std::vector<Olay> v;
  // The bound counts the bytes before the LF, a CR among them: what the reader has to hold.
  const auto satir_ekle = [&](std::string_view s) {
    if (s.size() > en_cok) return v.push_back({true, std::string(s.substr(0, bas)), s.size()});
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    v.push_back({false, std::string(s), s.size()});
  };
  while (!akis.empty()) {
    const auto lf = akis.find('\n');
    if (lf == std::string_view::npos) {
      satir_ekle(akis);
      break;
    }
    satir_ekle(akis.substr(0, lf));
    akis.remove_prefix(lf + 1);
  }
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  FuzzedDataProvider fd(veri, boyut);
  const std::size_t en_cok = fd.ConsumeIntegralInRange<std::size_t>(0, 300);
  const std::size_t bas_istenen = fd.ConsumeIntegralInRange<std::size_t>(0, 400);
  std::size_t kesim = fd.ConsumeIntegral<std::uint32_t>();
  const std::string akis = fd.ConsumeRemainingBytesAsString();
  const std::size_t bas = bas_istenen < en_cok ? bas_istenen : en_cok;

  std::vector<Olay> gelen;
  SinirliSatirBolucu b(en_cok, bas_istenen);
  const auto satir = [&](std::string_view s) {
    gerekli(s.size() <= en_cok, "a line handed over is within the bound", akis);
    gelen.push_back({false, std::string(s), s.size()});
  };
  const auto asti = [&](const AsanSatir& a) {
    gerekli(a.boyut > en_cok, "only a line past the bound is given up", akis);
    gerekli(a.bas.size() <= bas, "no more than the first bytes asked for are kept", akis);
    gelen.push_back({true, std::string(a.bas), a.boyut});
  };
  for (std::size_t i = 0; i < akis.size();) {
    // Pieces of 1 to 600 bytes: some shorter than the bound, some past it at once.
    const std::size_t n = 1 + kesim % 600;
    kesim = kesim * 1103515245u + 12345u;
    b.ekle(std::string_view(akis).substr(i, n), satir, asti);
    i += n;
    gerekli(b.en_buyuk_tutulan() <= en_cok, "the held line never costs more than the bound", akis);
  }
  b.bitir(satir, asti);
  gerekli(gelen == beklenen(akis, en_cok, bas), "the lines of the whole stream, in order", akis);
  return 0;
}
