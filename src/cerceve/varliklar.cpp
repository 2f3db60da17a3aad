#include "cerceve/varliklar.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include <brotli/decode.h>

namespace tessaravondel_lib::cerceve {

const GomuluVarlik* VarlikTablosu::bul(std::string_view yol) const {
  auto it = std::lower_bound(girdiler_.begin(), girdiler_.end(), yol,
                             [](const GomuluVarlik& v, std::string_view y) { return v.yol < y; });
  if (it == girdiler_.end() || it->yol != yol) return nullptr;
  return &*it;
}

Sonuc<void> varlik_ac_icine(const GomuluVarlik& v, std::span<char> hedef) {
  if (hedef.size() != v.ham_boyut) return hata("bozuk gömülü varlık: " + std::string(v.yol));
  std::size_t boyut = hedef.size();
  const auto r = BrotliDecoderDecompress(v.boyut, v.veri, &boyut, reinterpret_cast<uint8_t*>(hedef.data()));
  if (r != BROTLI_DECODER_RESULT_SUCCESS || boyut != v.ham_boyut)
    return hata("bozuk gömülü varlık: " + std::string(v.yol));
  return {};
}

Sonuc<std::string> varlik_ac(const GomuluVarlik& v) {
  std::string cikti(v.ham_boyut, '\0');
  if (auto r = varlik_ac_icine(v, cikti); !r) return hata(std::move(r.error()));
  return cikti;
}

std::string_view mime_turu(std::string_view yol) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 18> turler{{
      {".html", "text/html;charset=utf-8"},
      {".js", "text/javascript;charset=utf-8"},
      {".mjs", "text/javascript;charset=utf-8"},
      {".css", "text/css;charset=utf-8"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".ttf", "font/ttf"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".wasm", "application/wasm"},
      {".txt", "text/plain;charset=utf-8"},
      {".xml", "application/xml"},
  }};
  const auto nokta = yol.rfind('.');
  const auto bolu = yol.rfind('/');
  if (nokta == std::string_view::npos || (bolu != std::string_view::npos && nokta < bolu))
    return "application/octet-stream";
  const auto uzanti = yol.substr(nokta);
  for (const auto& [u, m] : turler)
    if (u == uzanti) return m;
  return "application/octet-stream";
}

}  // namespace tessaravondel_lib::cerceve
