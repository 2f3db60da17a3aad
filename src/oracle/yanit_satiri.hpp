#pragma once
// The sidecar's replies arrive as JSON lines on a pipe: the pieces of reading them that do not
// need the pipe, so that what a line becomes can be checked on any bytes.
#include <cstdint>
#include <optional>
#include <algorithm>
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
    // What is held has no line end: a reply of many megabytes arriving in 8 KB reads is not
    // searched again from its start on every read.
    const std::size_t aranmis = birikim_.size();
    birikim_.append(parca);
    std::size_t bas = 0;
    for (std::size_t nl; (nl = birikim_.find('\n', std::max(bas, aranmis))) != std::string::npos; bas = nl + 1) {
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

// The id of a line in the form the sidecar writes a result, {"id":N,"sonuc":...}, read from its
// first bytes only; none for any other line (an error reply, another writer's spacing).
std::optional<std::uint64_t> sonuc_satiri_kimligi(std::string_view satir);
// The result of such a line as it came, for a caller that passes it on unread: the text between
// "sonuc": and the closing brace, when the line is valid UTF-8 and ends with that brace.
std::optional<std::string_view> sonuc_metni(std::string_view satir);

}  // namespace tessaravondel_lib::sidecar
