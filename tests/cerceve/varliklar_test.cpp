// The embedded asset table: lookup by exact path, decompression, MIME types.
#include <gtest/gtest.h>

#include <brotli/encode.h>

#include "cerceve/varliklar.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib::cerceve;

std::string sikistir(std::string_view s) {
  std::string o(BrotliEncoderMaxCompressedSize(s.size()) + 16, '\0');
  std::size_t n = o.size();
  EXPECT_TRUE(BrotliEncoderCompress(9, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, s.size(),
                                    reinterpret_cast<const uint8_t*>(s.data()), &n, reinterpret_cast<uint8_t*>(o.data())));
  o.resize(n);
  return o;
}

// The asset whole, or none when it cannot be decompressed into a place of its size.
std::optional<std::string> varlik_ac(const GomuluVarlik& v) {
  std::string s(v.ham_boyut, '\0');
  if (!varlik_ac_icine(v, s)) return std::nullopt;
  return s;
}

TEST(Varliklar, BulVeAc) {
  const std::string html = "<!doctype html><title>x</title>", js = std::string(100000, 'a') + "export{}";
  const std::string h = sikistir(html), j = sikistir(js);
  const auto u = [](const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); };
  const GomuluVarlik girdiler[] = {
      {"/assets/main-abc.js", mime_turu("/assets/main-abc.js"), u(j), j.size(), js.size()},
      {"/index.html", mime_turu("/index.html"), u(h), h.size(), html.size()},
  };
  const VarlikTablosu t(girdiler);
  for (std::string_view yok : {"/", "", "/index.htm", "/index.html/", "/INDEX.HTML", "index.html", "/assets/main-abc.js.map"})
    EXPECT_EQ(t.bul(yok), nullptr) << yok;
  ASSERT_NE(t.bul("/index.html"), nullptr);
  EXPECT_EQ(*varlik_ac(*t.bul("/index.html")), html);
  EXPECT_EQ(*varlik_ac(*t.bul("/assets/main-abc.js")), js);
  EXPECT_EQ(t.bul("/assets/main-abc.js")->mime, "text/javascript;charset=utf-8");

  // Into the caller's place: exactly the asset's size, or nothing is written.
  std::string yer(js.size(), '\0');
  ASSERT_TRUE(varlik_ac_icine(*t.bul("/assets/main-abc.js"), yer));
  EXPECT_EQ(yer, js);
  for (std::size_t boyut : {js.size() - 1, js.size() + 1, std::size_t{0}}) {
    std::string kucuk(boyut, 'x');
    EXPECT_FALSE(varlik_ac_icine(*t.bul("/assets/main-abc.js"), kucuk)) << boyut;
    EXPECT_EQ(kucuk, std::string(boyut, 'x')) << boyut;
  }

  // A truncated or mislabelled entry is an error, never a short page.
  GomuluVarlik bozuk = girdiler[0];
  bozuk.boyut /= 2;
  EXPECT_FALSE(varlik_ac(bozuk));
  bozuk = girdiler[1];
  bozuk.ham_boyut += 1;
  EXPECT_FALSE(varlik_ac(bozuk));
}

TEST(Varliklar, MimeTurleri) {
  const std::pair<std::string_view, std::string_view> durumlar[] = {
      {"/index.html", "text/html;charset=utf-8"},
      {"/assets/editor.worker-1a.js", "text/javascript;charset=utf-8"},
      {"/assets/x.css", "text/css;charset=utf-8"},
      {"/assets/codicon-9f.ttf", "font/ttf"},
      {"/assets/a.woff2", "font/woff2"},
      {"/assets/a.svg", "image/svg+xml"},
      {"/assets/a.wasm", "application/wasm"},
      {"/assets.d/BENIOKU", "application/octet-stream"},
      {"/assets/uzantisiz", "application/octet-stream"},
  };
  for (const auto& [yol, mime] : durumlar) EXPECT_EQ(mime_turu(yol), mime) << yol;
}

}  // namespace
}  // namespace tessaravondel_test
