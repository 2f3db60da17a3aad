// The sidecar's reply lines: how a pipe's pieces become lines and which lines are replies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oracle/yanit_satiri.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib::sidecar;

std::vector<std::string> bol(const std::vector<std::string>& parcalar, std::string* kalan = nullptr) {
  SatirBolucu b;
  std::vector<std::string> satirlar;
  for (const auto& p : parcalar) b.ekle(p, [&](std::string_view s) { satirlar.emplace_back(s); });
  if (kalan) *kalan = std::string(b.kalan());
  return satirlar;
}

TEST(YanitSatiri, ParcalarSatirlaraBolunur) {
  std::string kalan;
  // A CR LF split between two pieces, an empty line, a lone CR inside a line, an open tail.
  EXPECT_EQ(bol({"{\"id\":1}\r", "\n\nab\rc\n{\"id\"", ":2}\r\nyar"}, &kalan),
            (std::vector<std::string>{"{\"id\":1}", "", "ab\rc", "{\"id\":2}"}));
  EXPECT_EQ(kalan, "yar");
  EXPECT_EQ(bol({"tek parca\n"}), std::vector<std::string>{"tek parca"});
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

}  // namespace
}  // namespace tessaravondel_test
