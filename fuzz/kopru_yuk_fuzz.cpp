// What the bridge does with a page's call and event text, without a window: a call's payload is
// read by komut_cagir and handed to the command handler, which here reads a record argument,
// throws, drops the call or answers twice, as the fuzz bytes choose; an event's payload is read
// with the page reader and written again for the other pages. Every call is answered exactly
// once with a JSON body, a payload that is not an object never reaches the handler, the texts
// the framework makes stay bounded, and an event's value comes back the same from its text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "cekirdek/json.hpp"
#include "cerceve/cerceve.hpp"
#include "ipc/argumanlar.hpp"
#include "oracle/baglanti_tanim.hpp"

using namespace tessaravondel_lib;

namespace {

void gerekli(bool kosul, std::string_view ne) {
  if (kosul) return;
  std::fprintf(stderr, "broken: %.*s\n", static_cast<int>(ne.size()), ne.data());
  std::abort();
}

enum class Davranis : std::uint8_t { Bilinmez, Okur, Atar, Birakir, IkiKez };

struct Yanitlar {
  std::vector<std::pair<bool, std::string>> gelen;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  FuzzedDataProvider fd(veri, boyut);
  const auto davranis = fd.PickValueInArray({Davranis::Bilinmez, Davranis::Okur, Davranis::Atar, Davranis::Birakir,
                                             Davranis::IkiKez});
  const std::string komut = fd.ConsumeRandomLengthString(64);
  const std::string yuk = fd.ConsumeRemainingBytesAsString();

  // The call.
  auto yanitlar = std::make_shared<Yanitlar>();
  bool isleyiciye_geldi = false;
  const cerceve::KomutIsleyici isleyici = [&](cerceve::Cagri& c) {
    isleyiciye_geldi = true;
    gerekli(std::holds_alternative<Json>(c.yuk) && std::get<Json>(c.yuk).is_object(), "the handler gets an object");
    switch (davranis) {
      case Davranis::Bilinmez: return false;
      case Davranis::Okur: {
        const auto t = komut_arg_baglanti_tanim(c.komut, "tanim", c.yuk);
        if (t) c.yanit.basari(baglanti_tanimlari_yaz(std::span(&*t, 1)));
        else c.yanit.hata(t.error());
        return true;
      }
      case Davranis::Atar: throw std::runtime_error(komut);
      case Davranis::Birakir: {
        const cerceve::Yanitlayici giden = std::move(c.yanit);
        return true;
      }
      case Davranis::IkiKez:
        c.yanit.basari("1");
        c.yanit.hata("ikinci");
        return true;
    }
    return true;
  };
  const cerceve::Uygulama app(nullptr, nullptr, nullptr);
  cerceve::komut_cagir(isleyici, app, "main", komut, yuk,
                       cerceve::Yanitlayici([yanitlar](bool b, std::string g) { yanitlar->gelen.emplace_back(b, std::move(g)); }));

  gerekli(yanitlar->gelen.size() == 1, "answered exactly once");
  const auto& [basarili, govde] = yanitlar->gelen.front();
  const auto govde_degeri = json_deger_oku(govde);
  gerekli(govde_degeri.has_value(), "the body is JSON");
  const auto nesne = yuk.empty() ? std::optional<bool>(true)
                                 : [&]() -> std::optional<bool> {
                                     auto d = json_deger_oku(yuk);
                                     if (!d) return std::nullopt;
                                     return d->is_object();
                                   }();
  if (!nesne || !*nesne) {
    gerekli(!isleyiciye_geldi && !basarili, "a payload that is not an object is refused before the handler");
    gerekli(govde.size() <= 1024, "the payload's refusal is bounded");
  }
  if (isleyiciye_geldi && davranis != Davranis::Okur && davranis != Davranis::IkiKez) {
    gerekli(!basarili, "a call the handler did not answer fails");
    gerekli(govde.size() <= 1024 || davranis == Davranis::Atar, "the framework's own texts are bounded");
  }

  // The event: read like olayYay reads it, written like the platform writes it to the pages.
  if (auto olay = json_deger_oku(yuk)) {
    const std::string metin = olay->dump(-1, ' ', false, Json::error_handler_t::replace);
    const auto geri = json_deger_oku(metin);
    gerekli(geri.has_value() && *geri == *olay, "the event's text gives its value back");
  }
  return 0;
}
