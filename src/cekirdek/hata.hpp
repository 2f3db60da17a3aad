#pragma once
// A failure as a small value: its kind, its text, and where the sidecar gave one, the offset into
// the SQL text (UTF-16 units). It becomes the UI's text (ui_metni) only at the command boundary.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaravondel_lib {

enum class HataTuru : std::uint8_t {
  Diger,
  Kopma,        // the link under the session is lost
  BaglantiYok,  // no open session of that name
  ZamanAsimi,   // a call time-out or a cancel
};

// "kopma", "baglanti-yok", "zaman-asimi"; anything else (or nothing) is Diger.
HataTuru hata_turu_oku(std::string_view ad) noexcept;

struct Hata {
  HataTuru tur = HataTuru::Diger;
  std::string metin;
  std::optional<std::int64_t> ofset;

  // The text the UI parses: the message, then U+001F and the offset when there is one.
  std::string ui_metni() const {
    if (!ofset) return metin;
    return metin + '\x1f' + std::to_string(*ofset);
  }
};

inline HataTuru hata_turu_oku(std::string_view ad) noexcept {
  if (ad == "kopma") return HataTuru::Kopma;
  if (ad == "baglanti-yok") return HataTuru::BaglantiYok;
  if (ad == "zaman-asimi") return HataTuru::ZamanAsimi;
  return HataTuru::Diger;
}

}  // namespace tessaravondel_lib
