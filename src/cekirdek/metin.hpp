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

// A name as the data dictionary holds it. A name in double quotes is the text inside them, its
// case kept; a plain name (a letter, then letters, digits, "_", "$" or "#": one that can be
// written without quotes) is upper-cased, as the database stores it; any other name can only
// exist quoted and is taken as it is.
std::string sozluk_adi(std::string_view ad);

inline bool bos_metin_mi(std::string_view s) { return metin_kirp(s).empty(); }

// An input quoted in an error text: at most ALINTI_BAYT bytes of it, cut before a character that
// would not fit whole, with "…" where it was cut. A page can send megabytes as a name; the error
// it gets back stays short.
inline constexpr std::size_t ALINTI_BAYT = 200;
std::string alintila(std::string_view metin);

}  // namespace tessaravondel_lib
