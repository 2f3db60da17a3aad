#pragma once
// Strict UTF-8 checks shared by the file readers and the sidecar's reply reader, and cutting a
// text by characters.
#include <cstddef>
#include <optional>
#include <string_view>

namespace tessaravondel_lib {

// The byte offset of the first sequence that is not valid UTF-8, or none.
std::optional<std::size_t> utf8_hata_konumu(std::string_view bayt);
inline bool utf8_gecerli(std::string_view bayt) { return !utf8_hata_konumu(bayt); }

// The first n Unicode scalar values of a UTF-8 text; a cut never splits one.
std::string_view kod_noktasi_kes(std::string_view metin, std::size_t n) noexcept;

}  // namespace tessaravondel_lib
