#pragma once
// TNS aliases: finding tnsnames.ora, reading its entries with a small parser of our own, and
// turning an alias into the connect descriptor handed to the sidecar.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"

#include "cekirdek/sonuc.hpp"

namespace tessaravondel_lib::tns {

struct TnsGirdisi {
  std::vector<std::string> adlar;  // upper case
  std::string tanim;               // the descriptor without any whitespace
};

Sonuc<std::filesystem::path> tns_dosyasi_bul(std::optional<std::string_view> yol);
std::vector<TnsGirdisi> tns_girdileri(std::string_view metin);
Sonuc<std::string> tns_takma_ad_coz(std::optional<std::string_view> yol, std::string_view takma_ad);
std::string tns_alanlari(std::string_view tanim);
// The body of tns_takma_adlar: {dosya, girdiler: [{ad, ozet}]}.
Sonuc<Json> tns_takma_adlar(std::optional<std::string_view> yol);

}  // namespace tessaravondel_lib::tns
