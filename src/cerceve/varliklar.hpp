#pragma once
// The embedded web assets: every file of the UI build, Brotli-compressed, keyed by its path
// from the root ("/index.html", "/assets/..."). Decompressed when served.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cekirdek/sonuc.hpp"

namespace tessaravondel_lib::cerceve {

struct GomuluVarlik {
  std::string_view yol;
  std::string_view mime;
  const unsigned char* veri;
  std::size_t boyut;      // compressed
  std::size_t ham_boyut;  // after decompression
};

class VarlikTablosu {
 public:
  // The entries must be sorted by path (the generator writes them so).
  explicit VarlikTablosu(std::span<const GomuluVarlik> girdiler) : girdiler_(girdiler) {}
  const GomuluVarlik* bul(std::string_view yol) const;
  std::span<const GomuluVarlik> girdiler() const { return girdiler_; }

 private:
  std::span<const GomuluVarlik> girdiler_;
};

// The asset decompressed into the caller's place, which must hold exactly ham_boyut bytes: the
// text is written once, where it is served from.
Sonuc<void> varlik_ac_icine(const GomuluVarlik& v, std::span<char> hedef);

// The MIME type served for a path, by its extension.
std::string_view mime_turu(std::string_view yol);

// The table linked into the executable (generated at build time from ui/dist).
const VarlikTablosu& gomulu_varliklar();

}  // namespace tessaravondel_lib::cerceve
