#include "ipc/komut.hpp"

#include <chrono>
#include <future>
#include <string_view>

#include "cekirdek/mesajlar.hpp"
#include "cekirdek/taban64.hpp"
#include "lib/veri_dizini.hpp"

namespace tessaravondel_lib::ipc {

namespace {

using cerceve::Cagri;
using cerceve::Json;

std::string arguman_hatasi(std::string_view komut, std::string_view anahtar, std::string_view ic) {
  return "invalid args `" + std::string(anahtar) + "` for command `" + std::string(komut) + "`: " + std::string(ic);
}

std::string json_tur_adi(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return std::string("boolean `") + (j.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "integer `" + j.dump() + "`";
    case Json::value_t::number_float: return "floating point `" + j.dump() + "`";
    case Json::value_t::string: return "string " + j.dump();
    case Json::value_t::array: return "sequence";
    default: return "map";
  }
}

// A required text argument, with the rejection texts the UI knows.
Sonuc<std::string> metin_arguman(const Cagri& c, std::string_view anahtar) {
  if (std::holds_alternative<std::string>(c.yuk))
    return hata(arguman_hatasi(c.komut, anahtar,
                               "command " + c.komut + " expected a value for key " + std::string(anahtar) +
                                   " but the IPC call used a bytes payload"));
  const Json& a = std::get<Json>(c.yuk);
  const auto it = a.is_object() ? a.find(std::string(anahtar)) : a.end();
  if (!a.is_object() || it == a.end())
    return hata(arguman_hatasi(c.komut, anahtar, "command " + c.komut + " missing required key " + std::string(anahtar)));
  if (!it->is_string())
    return hata(arguman_hatasi(c.komut, anahtar, "invalid type: " + json_tur_adi(*it) + ", expected a string"));
  return it->get<std::string>();
}

// Synchronous: keeps the back end's language in step with the UI and remembers it for the
// next start's menu.
void dil_ayarla(Cagri& c) {
  auto dil = metin_arguman(c, "dil");
  if (!dil) return c.yanit.hata(dil.error());
  DIL_TURKCE.store(*dil == "tr", std::memory_order_relaxed);
  if (auto veri = veri_dizini(c.uygulama)) menu_dili_yaz(*veri, *dil == "tr" ? "tr" : "en");
  c.yanit.basari("null");
}

// Asynchronous: a PNG of the calling window's page, waited for at most 5 s on a worker.
void ekran_goruntusu(Cagri& c) {
  auto app = c.uygulama;
  auto etiket = c.pencere_etiketi;
  auto yanit = std::make_shared<cerceve::Yanitlayici>(std::move(c.yanit));
  app.engelleyen_is([app, etiket, yanit] {
    // Only the view's callback holds the promise, so a view that drops the request breaks it
    // at once instead of leaving the worker to wait out the limit.
    auto soz = std::make_shared<std::promise<Sonuc<std::string>>>();
    auto gelecek = soz->get_future();
    app.platform().goruntu_al(etiket, [soz = std::move(soz)](Sonuc<std::string> png) {
      try {
        soz->set_value(std::move(png));
      } catch (const std::future_error&) {
      }
    });
    if (gelecek.wait_for(std::chrono::seconds(5)) != std::future_status::ready) return yanit->hata("zaman-asimi");
    Sonuc<std::string> png;
    try {
      png = gelecek.get();
    } catch (const std::future_error&) {
      return yanit->hata("zaman-asimi");  // the view dropped the request without an answer
    }
    if (!png) return yanit->hata(png.error());
    yanit->basari_json(taban64_kodla(*png));
  });
}

struct Girdi {
  std::string_view ad;
  void (*govde)(Cagri&);
};

constexpr Girdi TABLO[] = {
    {"dil_ayarla", dil_ayarla},
    {"ekran_goruntusu", ekran_goruntusu},
};

}  // namespace

bool komut_isleyici(Cagri& cagri) {
  for (const auto& g : TABLO) {
    if (g.ad == cagri.komut) {
      g.govde(cagri);
      return true;
    }
  }
  return false;
}

}  // namespace tessaravondel_lib::ipc
