#pragma once
// One command through the real command layer of a test application, waited for: what the page
// would receive (success flag and the JSON body).
#include <future>
#include <memory>
#include <string>

#include "cekirdek/json.hpp"

#include "cerceve/cerceve.hpp"
#include "uygulama/komutlar.hpp"

namespace tessaravondel_test {

struct KomutYaniti {
  bool basarili;
  tessaravondel_lib::Json govde;
};

inline KomutYaniti komut_yaniti(const tessaravondel_lib::cerceve::Uygulama& app, std::string ad,
                                const tessaravondel_lib::Json& arg) {
  auto p = std::make_shared<std::promise<KomutYaniti>>();
  auto f = p->get_future();
  tessaravondel_lib::cerceve::komut_cagir(
      tessaravondel_lib::komut_isleyici, app, "main", std::move(ad), arg.dump(),
      tessaravondel_lib::cerceve::Yanitlayici(
          [p](bool b, std::string g) { p->set_value({b, tessaravondel_lib::Json::parse(g)}); }));
  return f.get();
}

}  // namespace tessaravondel_test
