#pragma once
// The connections window: opened with a request that its page fetches once it has loaded, or,
// when it is already open, handed the request as an event and brought to the front.
#include <mutex>
#include <optional>

#include "cekirdek/json.hpp"

#include "cekirdek/sonuc.hpp"
#include "cerceve/cerceve.hpp"

namespace tessaravondel_lib::baglanti_pencere {

// The last request given; never cleared, so a reloaded window gets it again.
struct BaglantiPencereIstek {
  std::mutex kilit;
  std::optional<Json> istek;
};

// Commands of the pages.
Sonuc<void> baglanti_pencere_ac(const cerceve::Uygulama& app, const Json& istek);
Sonuc<Json> baglanti_pencere_baslangic(const cerceve::Uygulama& app);

// Body of the builder thread.
void baglanti_pencere_kur(cerceve::Uygulama app);

}  // namespace tessaravondel_lib::baglanti_pencere
