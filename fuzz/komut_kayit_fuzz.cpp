// A command's call text as the command layer reads it: the payload through the system's JSON
// reader, then record arguments through their descriptions — a connection definition (the
// `tanim` of baglanti_kaydet and baglanti_test_et) and a list of history rows, which between
// them hold the member kinds the readers know (texts, u16, i64, f64, optionals, defaults, a list
// of records in object and array form). A record read is written and read back to the same record,
// in both forms; the text reader and the argument reader agree on the member's text; a refusal
// is one bounded, wrapped UTF-8 text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/kayit.hpp"
#include "cekirdek/utf8.hpp"
#include "ipc/argumanlar.hpp"
#include "oracle/baglanti_tanim.hpp"
#include "worksheet/gecmis.hpp"

using namespace tessaravondel_lib;

namespace {

void gerekli(bool kosul, std::string_view ne) {
  if (kosul) return;
  std::fprintf(stderr, "broken: %.*s\n", static_cast<int>(ne.size()), ne.data());
  std::abort();
}

// The wrapped text quotes at most a few hundred bytes of what it found, whatever its size.
constexpr std::size_t HATA_EN_COK = 1024;

template <class R>
void oku(const ipc::Yuk& yuk, const Json* uye, std::string_view komut, std::string_view anahtar) {
  const auto r = ipc::komut_arg_kayit<R>(komut, anahtar, yuk);
  if (!r) {
    const std::string onek = "invalid args `" + std::string(anahtar) + "` for command `" + std::string(komut) + "`: ";
    gerekli(r.error().starts_with(onek), r.error());
    gerekli(r.error().size() <= HATA_EN_COK, "the refusal is bounded");
    gerekli(utf8_gecerli(r.error()), "the refusal is UTF-8");
    return;
  }
  const std::string sikisik = json_metni(*r);
  const auto metinden = json_metinden_oku<R>(sikisik);
  gerekli(metinden.has_value() && json_metni(*metinden) == sikisik, "compact form round trip");
  const auto degerden = json_degerden_oku<R>(json_degere(*r));
  gerekli(degerden.has_value() && json_metni(*degerden) == sikisik, "value form round trip");
  const auto guzelden = json_metinden_oku<R>(json_guzel_metni(*r));
  gerekli(guzelden.has_value() && json_metni(*guzelden) == sikisik, "pretty form round trip");
  // The member written again by the JSON writer and read by the text reader: the same record.
  if (uye) {
    std::string yazi;
    json_deger_yaz(yazi, *uye);
    const auto yine = json_metinden_oku<R>(yazi);
    gerekli(yine.has_value() && json_metni(*yine) == sikisik, "the text reader agrees");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  const std::string_view metin(reinterpret_cast<const char*>(veri), boyut);
  auto deger = json_deger_oku(metin);
  if (!deger) return 0;
  const ipc::Yuk yuk(std::move(*deger));
  const Json& j = std::get<Json>(yuk);
  const auto uye = [&](const char* ad) -> const Json* {
    if (!j.is_object()) return nullptr;
    const auto it = j.find(ad);
    return it == j.end() ? nullptr : &*it;
  };
  oku<BaglantiTanim>(yuk, uye("tanim"), "baglanti_kaydet", "tanim");
  oku<std::vector<gecmis::GecmisKaydi>>(yuk, uye("kayitlar"), "gecmis_listesi", "kayitlar");
  // The raw-bytes payload is refused by the same reader, never read as an empty object.
  const ipc::Yuk ham{std::string(metin)};
  gerekli(!ipc::komut_arg_kayit<BaglantiTanim>("baglanti_kaydet", "tanim", ham), "raw bytes are refused");
  return 0;
}
