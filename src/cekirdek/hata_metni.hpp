#pragma once
// The one text every failure is answered with.
#include <cstddef>
#include <string>
#include <string_view>

namespace tessaravondel_lib {

// A failure text as it leaves for the page. Whatever path built it (a message of the table, a
// text of git, the driver or the database that repeats what it was given), a run of it that can
// only be an input (a word of more than ALINTI_BAYT bytes, or a text in double quotes that long)
// is quoted as alintila quotes it, and the whole keeps at most HATA_METNI_BAYT bytes. Short
// texts come out as they went in.
inline constexpr std::size_t HATA_METNI_BAYT = 4096;
std::string hata_metnini_kisalt(std::string_view metin);

}  // namespace tessaravondel_lib
