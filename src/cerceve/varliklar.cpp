#include "cerceve/varliklar.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include <sys/mman.h>

#include <brotli/decode.h>

namespace tessaravondel_lib::cerceve {

const GomuluVarlik* VarlikTablosu::bul(std::string_view yol) const {
  auto it = std::lower_bound(girdiler_.begin(), girdiler_.end(), yol,
                             [](const GomuluVarlik& v, std::string_view y) { return v.yol < y; });
  if (it == girdiler_.end() || it->yol != yol) return nullptr;
  return &*it;
}

namespace {
// The decoder's own tables and window are mapped for it and unmapped after it: a worker thread's
// malloc arena would keep them after the decode, in every thread that ever served an asset.
constexpr std::size_t BASLIK = 16;

void* haritali_al(void*, std::size_t boyut) {
  void* p = mmap(nullptr, boyut + BASLIK, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  *static_cast<std::size_t*>(p) = boyut + BASLIK;
  return static_cast<char*>(p) + BASLIK;
}

void haritali_birak(void*, void* p) {
  if (p == nullptr) return;
  char* bas = static_cast<char*>(p) - BASLIK;
  munmap(bas, *reinterpret_cast<std::size_t*>(bas));
}
}  // namespace

Sonuc<void> varlik_ac_icine(const GomuluVarlik& v, std::span<char> hedef) {
  const auto bozuk = [&] { return hata("bozuk gömülü varlık: " + std::string(v.yol)); };
  if (hedef.size() != v.ham_boyut) return bozuk();
  BrotliDecoderState* durum = BrotliDecoderCreateInstance(haritali_al, haritali_birak, nullptr);
  if (durum == nullptr) return hata("gömülü varlık açılamadı (bellek yok): " + std::string(v.yol));
  std::size_t giren = v.boyut;
  const uint8_t* girdi = v.veri;
  std::size_t kalan = hedef.size();
  auto* cikti = reinterpret_cast<uint8_t*>(hedef.data());
  const auto r = BrotliDecoderDecompressStream(durum, &giren, &girdi, &kalan, &cikti, nullptr);
  BrotliDecoderDestroyInstance(durum);
  // The whole stream, exactly filling the place: a short, long or truncated entry is damaged.
  if (r != BROTLI_DECODER_RESULT_SUCCESS || kalan != 0 || giren != 0) return bozuk();
  return {};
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
