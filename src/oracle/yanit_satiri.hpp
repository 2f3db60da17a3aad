#pragma once
// The sidecar's replies arrive as JSON lines on a pipe (split by cekirdek/sinirli_satir.hpp):
// the pieces of reading them that do not need the pipe, so that what a line becomes can be
// checked on any bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/json.hpp"

namespace tessaravondel_lib::sidecar {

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
