#pragma once
// The export window: opened with a request ({baglanti, onceden}) that its page fetches once it
// has loaded, or, when it is already open, raised and handed the request as "export-ac".
#include "cekirdek/json.hpp"

#include "cekirdek/sonuc.hpp"
#include "cerceve/cerceve.hpp"

namespace tessaravondel_lib::export_ {

Sonuc<void> export_pencere_ac(const cerceve::Uygulama& app, std::string_view baglanti, const Json& onceden);
Sonuc<Json> export_pencere_baslangic(const cerceve::Uygulama& app);

// Body of the builder thread.
void export_penceresi_olustur(cerceve::Uygulama app);

}  // namespace tessaravondel_lib::export_
