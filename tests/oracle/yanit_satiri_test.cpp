// The sidecar's reply lines: how a pipe's pieces become lines and which lines are replies.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cekirdek/sinirli_satir.hpp"
#include "oracle/yanit_satiri.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib::sidecar;

// The lines the reader hands over; what is left without a line end goes to `kalan`.
std::vector<std::string> bol(const std::vector<std::string>& parcalar, std::string* kalan = nullptr) {
  tessaravondel_lib::SinirliSatirBolucu b(1 << 20);
  std::vector<std::string> satirlar;
  const auto hic = [](const tessaravondel_lib::AsanSatir&) { ADD_FAILURE() << "no line is past the bound"; };
  for (const auto& p : parcalar) b.ekle(p, [&](std::string_view s) { satirlar.emplace_back(s); }, hic);
  std::string son;
  b.bitir([&](std::string_view s) { son = s; }, hic);
  if (kalan) *kalan = son;
  return satirlar;
}

TEST(YanitSatiri, ParcalarSatirlaraBolunur) {
  std::string kalan;
  // A CR LF split between two pieces, an empty line, a lone CR inside a line, an open tail.
  EXPECT_EQ(bol({"{\"id\":1}\r", "\n\nab\rc\n{\"id\"", ":2}\r\nyar"}, &kalan),
            (std::vector<std::string>{"{\"id\":1}", "", "ab\rc", "{\"id\":2}"}));
  EXPECT_EQ(kalan, "yar");
  EXPECT_EQ(bol({"tek parca\n"}), std::vector<std::string>{"tek parca"});
  // A line held over several pieces, then pieces that end it and hold more than one line.
  EXPECT_EQ(bol({"ab", "cd", "e\nf", "g\nh\n", "\n"}), (std::vector<std::string>{"abcde", "fg", "h", ""}));
}

TEST(YanitSatiri, YanitOlanSatirlar) {
  const auto y = yanit_satiri_oku(R"({"id":18446744073709551615,"sonuc":{"a":[1,"ç"]}})");
  ASSERT_TRUE(y);
  EXPECT_EQ(y->id, 18446744073709551615u);
  EXPECT_EQ(y->yanit["sonuc"]["a"][1], "ç");
  EXPECT_EQ(y->yanit["id"], y->id);

  for (const std::string satir : {
           std::string("not json"),
           std::string("[1,2]"),
           std::string(R"({"sonuc":1})"),
           std::string(R"({"id":-1})"),
           std::string(R"({"id":1.5})"),
           std::string(R"({"id":"1"})"),
           std::string(R"({"id":1,"hata":"x)") + "\xff" + "\"}",
           std::string(R"({"id":1} trailing)"),
           std::string(""),
       })
    EXPECT_FALSE(yanit_satiri_oku(satir)) << satir;
}

// A result line in the sidecar's own form is recognised from its first bytes, and its result
// handed on as the text it came as; any other line is read whole, as before.
TEST(YanitSatiri, SonucMetniOlduguGibi) {
  struct Durum {
    std::string satir;
    std::optional<std::uint64_t> id;
    std::optional<std::string> metin;
  } durumlar[] = {
      {R"({"id":7,"sonuc":{"satirlar":[{"N":1,"AD":"ç"}],"bitti":false}})", 7, R"({"satirlar":[{"N":1,"AD":"ç"}],"bitti":false})"},
      {R"({"id":0,"sonuc":null})", 0, "null"},
      {R"({"id":18446744073709551615,"sonuc":[]})", 18446744073709551615u, "[]"},
      {R"({"id":7,"hata":"ORA-00942","tur":"diger"})", std::nullopt, std::nullopt},
      {R"({"id": 7,"sonuc":1})", std::nullopt, std::nullopt},
      {R"({"id":07,"sonuc":1})", std::nullopt, std::nullopt},
      {R"({"id":-7,"sonuc":1})", std::nullopt, std::nullopt},
      {R"({"id":18446744073709551616,"sonuc":1})", std::nullopt, std::nullopt},
      {R"({"id":7,"sonucX":1})", std::nullopt, std::nullopt},
      // the form's start, but not a whole line of it: read whole, which drops it
      {R"({"id":7,"sonuc":1)", 7, std::nullopt},
      {R"({"id":7,"sonuc":})", 7, std::nullopt},
      {std::string(R"({"id":7,"sonuc":")") + "\xff" + "\"}", 7, std::nullopt},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.satir);
    EXPECT_EQ(sonuc_satiri_kimligi(d.satir), d.id);
    const auto m = sonuc_metni(d.satir);
    EXPECT_EQ(m ? std::optional<std::string>(*m) : std::nullopt, d.metin);
  }
}

}  // namespace
}  // namespace tessaravondel_test
