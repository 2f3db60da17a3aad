#pragma once
// One result type for the whole back end: failures travel as values carrying the text that
// finally reaches the user (already translated where it comes from a message key).
#include <expected>
#include <string>

namespace tessaravondel_lib {

template <class T>
using Sonuc = std::expected<T, std::string>;

inline std::unexpected<std::string> hata(std::string metin) { return std::unexpected<std::string>(std::move(metin)); }

}  // namespace tessaravondel_lib
