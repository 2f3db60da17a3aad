#pragma once
// A picture of what a window's page shows, for error reports.
#include <chrono>
#include <string>
#include <string_view>

#include "cekirdek/sonuc.hpp"
#include "cerceve/cerceve.hpp"

namespace tessaravondel_lib {

inline constexpr std::chrono::seconds EKRAN_GORUNTUSU_SURESI{5};

// The PNG of the window's view in Base64 (standard alphabet, padded); "zaman-asimi" when the
// view gave nothing in time or dropped the request. Blocks: call it on a worker.
Sonuc<std::string> ekran_goruntusu(const cerceve::Uygulama& app, std::string_view pencere_etiketi);

}  // namespace tessaravondel_lib
