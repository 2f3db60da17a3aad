#pragma once
// Text helpers shared by the modules.
#include <string>
#include <string_view>

namespace tessaravondel_lib {

// The text without leading and trailing Unicode white space (White_Space property); invalid
// UTF-8 bytes count as text.
std::string_view metin_kirp(std::string_view s);

// Full Unicode upper-casing (the root locale), as the database upper-cases names.
std::string metin_buyut(std::string_view s);

inline bool bos_metin_mi(std::string_view s) { return metin_kirp(s).empty(); }

// An input quoted in an error text: at most ALINTI_BAYT bytes of it, cut before a character that
// would not fit whole, with "…" where it was cut. A page can send megabytes as a name; the error
// it gets back stays short.
inline constexpr std::size_t ALINTI_BAYT = 200;
std::string alintila(std::string_view metin);

}  // namespace tessaravondel_lib
