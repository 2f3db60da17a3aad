// Lines of another process's output held only up to a bound: what the reader is handed, and
// what a line that never ends costs it.
#include "cekirdek/sinirli_satir.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;

// What the reader saw, in order: a line as "=text", one past the bound as "!<first bytes>|<length>".
std::vector<std::string> bol(const std::vector<std::string>& parcalar, std::size_t en_cok, std::size_t bas) {
  SinirliSatirBolucu b(en_cok, bas);
  std::vector<std::string> v;
  const auto satir = [&](std::string_view s) { v.push_back("=" + std::string(s)); };
  const auto asti = [&](const AsanSatir& a) { v.push_back("!" + std::string(a.bas) + "|" + std::to_string(a.boyut)); };
  for (const auto& p : parcalar) b.ekle(p, satir, asti);
  b.bitir(satir, asti);
  EXPECT_LE(b.en_buyuk_tutulan(), en_cok);
  return v;
}

TEST(SinirliSatir, SatirlarVeSiniriAsanlar) {
  struct Durum {
    const char* ad;
    std::vector<std::string> parcalar;
    std::size_t en_cok, bas;
    std::vector<std::string> beklenen;
  };
  const Durum durumlar[] = {
      {"lines in one piece, CR LF and an empty line", {"ab\r\n\ncd\n"}, 8, 2, {"=ab", "=", "=cd"}},
      {"a line exactly at the bound", {"12345678\n"}, 8, 2, {"=12345678"}},
      {"one byte past it, in one piece", {"123456789\nok\n"}, 8, 3, {"!123|9", "=ok"}},
      {"past it over several pieces", {"1234", "5678", "9abc", "\nok\n"}, 8, 3, {"!123|12", "=ok"}},
      {"held first bytes shorter than a piece", {"12", "3456789xyz\n"}, 8, 5, {"!12345|12"}},
      {"a CR split from its LF", {"ab\r", "\ncd\n"}, 8, 2, {"=ab", "=cd"}},
      {"the last line without LF counts", {"ab\n", "cd"}, 8, 2, {"=ab", "=cd"}},
      {"the last line past the bound without LF", {"ab\n", "123456789"}, 8, 2, {"=ab", "!12|9"}},
      {"nothing kept of a long line", {"123456789\n"}, 8, 0, {"!|9"}},
      {"lines go on after a long one", {"x", std::string(100, 'y'), "\nz\n\n"}, 8, 1, {"!x|101", "=z", "="}},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    EXPECT_EQ(bol(d.parcalar, d.en_cok, d.bas), d.beklenen);
  }
}

// A writer that never ends its line costs the reader the bound, not what it wrote.
TEST(SinirliSatir, BitmeyenSatirSiniriTutar) {
  constexpr std::size_t EN_COK = 1 << 20;
  SinirliSatirBolucu b(EN_COK, 16);
  const std::string parca(64 * 1024, 'x');
  std::uint64_t atilan = 0, boyut = 0;
  int satirlar = 0;
  const auto satir = [&](std::string_view) { ++satirlar; };
  const auto asti = [&](const AsanSatir& a) {
    ++atilan;
    boyut = a.boyut;
  };
  for (int i = 0; i < 1600; ++i) b.ekle(parca, satir, asti);  // 100 MiB
  b.ekle("\nson\n", satir, asti);
  EXPECT_EQ(atilan, 1u);
  EXPECT_EQ(boyut, 1600u * parca.size());
  EXPECT_EQ(satirlar, 1);
  EXPECT_LE(b.en_buyuk_tutulan(), EN_COK);
}

}  // namespace
}  // namespace tessaravondel_test
