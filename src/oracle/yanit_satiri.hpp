#pragma once
// The sidecar's replies arrive as JSON lines on a pipe: the pieces of reading them that do not
// need the pipe, so that what a line becomes can be checked on any bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/json.hpp"

namespace tessaravondel_lib::sidecar {

// Collects what a pipe gives and hands over every whole line (LF, with a CR before it dropped);
// a line still open stays for the next piece.
class SatirBolucu {
 public:
  template <class F>
  void ekle(std::string_view parca, F&& satir_geldi) {
    birikim_.append(parca);
    std::size_t bas = 0;
    for (std::size_t nl; (nl = birikim_.find('\n', bas)) != std::string::npos; bas = nl + 1) {
      std::string_view satir(birikim_.data() + bas, nl - bas);
      if (!satir.empty() && satir.back() == '\r') satir.remove_suffix(1);
      satir_geldi(satir);
    }
    birikim_.erase(0, bas);
  }
  // The line not yet ended.
  std::string_view kalan() const { return birikim_; }

 private:
  std::string birikim_;
};

struct YanitSatiri {
  std::uint64_t id;
  Json yanit;  // the whole object, id included
};

// A reply line: a JSON object with an unsigned "id", in valid UTF-8. Anything else is none (the
// stream goes on past it).
std::optional<YanitSatiri> yanit_satiri_oku(std::string_view satir);

}  // namespace tessaravondel_lib::sidecar
