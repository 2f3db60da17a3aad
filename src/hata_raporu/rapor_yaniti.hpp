#pragma once
// The report service's answer as the program reads it: the status code and the body that came
// with it made into the report number or one of the report window's error keys. Kept apart from
// the exchange so that any answer a service (or whatever answers in its place) may give can be
// read on its own.
#include <cstdint>
#include <string_view>

#include "cekirdek/sonuc.hpp"

namespace tessaravondel_lib {

inline constexpr std::string_view RAPOR_BASLIK_ZORUNLU = "hatarapor.hata.baslik-zorunlu";
inline constexpr std::string_view RAPOR_COK_BUYUK = "hatarapor.hata.cok-buyuk";
inline constexpr std::string_view RAPOR_HIZ_SINIRI = "hatarapor.hata.hiz-siniri";
inline constexpr std::string_view RAPOR_REDDEDILDI = "hatarapor.hata.reddedildi";
inline constexpr std::string_view RAPOR_ULASILAMADI = "hatarapor.hata.ulasilamadi";

// The answer of status `durum` (0: none came) with `govde`, which is read only when `tam` (the
// body came whole and no longer than an answer of the service is). A 2xx answer whose body is a
// JSON object with an integer "id" that fits 64 signed bits gives that number; 413 and 429 their
// keys; another 4xx the refusal's key, U+001F and the body's "hata" text ("?" without one);
// anything else, a 2xx without a number included, "could not reach".
Sonuc<std::int64_t> rapor_yaniti_oku(long durum, std::string_view govde, bool tam);

}  // namespace tessaravondel_lib
