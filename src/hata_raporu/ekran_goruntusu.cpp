#include "hata_raporu/ekran_goruntusu.hpp"

#include <future>
#include <memory>

#include "cekirdek/taban64.hpp"

namespace tessaravondel_lib {

Sonuc<std::string> ekran_goruntusu(const cerceve::Uygulama& app, std::string_view pencere_etiketi) {
  // Only the view's callback holds the promise, so a view that drops the request breaks it at
  // once instead of leaving the worker to wait out the limit.
  auto soz = std::make_shared<std::promise<Sonuc<std::string>>>();
  auto gelecek = soz->get_future();
  app.platform().goruntu_al(pencere_etiketi, [soz = std::move(soz)](Sonuc<std::string> png) {
    try {
      soz->set_value(std::move(png));
    } catch (const std::future_error&) {
    }
  });
  if (gelecek.wait_for(EKRAN_GORUNTUSU_SURESI) != std::future_status::ready) return hata("zaman-asimi");
  Sonuc<std::string> png;
  try {
    png = gelecek.get();
  } catch (const std::future_error&) {
    return hata("zaman-asimi");
  }
  if (!png) return hata(png.error());
  return taban64_kodla(*png);
}

}  // namespace tessaravondel_lib
