#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tessaravondel_lib {

// Standard alphabet with "=" padding.
std::string taban64_kodla(std::string_view veri);
// The same, appended to `cikti`.
void taban64_ekle(std::string& cikti, std::string_view veri);

// The strict inverse of taban64_kodla: the standard alphabet only, length a multiple of four,
// "=" only as the padding of the last group and the unused bits of that group zero, so that one
// byte string has exactly one accepted text. Nothing (no blank, no line break) else is taken.
// The lenient decoder for files the user hands over is the file service's.
std::optional<std::string> taban64_coz_kati(std::string_view metin);

}  // namespace tessaravondel_lib
