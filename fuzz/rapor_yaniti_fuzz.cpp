// The report service's answer on arbitrary status codes and bodies, against a reading of its own
// (nlohmann's parser for the body, the status classes written out here):
// - a 2xx answer gives a number exactly when its whole body is a JSON object whose "id" is an
//   integer within 64 signed bits, and then that integer; every other 2xx is "could not reach";
// - 413 and 429 give their keys whatever the body; another 4xx gives the refusal's key, U+001F
//   and the body's "hata" text when that is a string, "?" otherwise;
// - no answer (status 0), a body that did not come whole, and any other status are "could not
//   reach";
// - every error is one of the window's keys before its first U+001F, and valid UTF-8 (it crosses
//   to the page as a JSON string).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>
#include <nlohmann/json.hpp>

#include "cekirdek/json.hpp"
#include "cekirdek/utf8.hpp"
#include "gerekli.hpp"
#include "hata_raporu/rapor_yaniti.hpp"

using namespace tessaravondel_lib;

namespace {

bool anahtar_mi(std::string_view m) {
  for (const auto a : {RAPOR_BASLIK_ZORUNLU, RAPOR_COK_BUYUK, RAPOR_HIZ_SINIRI, RAPOR_REDDEDILDI, RAPOR_ULASILAMADI})
    if (m == a) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  FuzzedDataProvider fd(veri, boyut);
  // mostly the codes a server sends, now and then any number at all
  const long durum = fd.ConsumeBool() ? fd.ConsumeIntegralInRange<long>(0, 699) : fd.ConsumeIntegral<long>();
  const bool tam = fd.ConsumeBool();
  const std::string govde = fd.ConsumeRemainingBytesAsString();

  const auto r = rapor_yaniti_oku(durum, govde, tam);

  // The body as another parser reads it; an answer cut short is read as no body.
  const nlohmann::json bagimsiz = tam ? nlohmann::json::parse(govde, nullptr, false) : nlohmann::json(nlohmann::json::value_t::discarded);
  const bool kati = tam && json_deger_oku(govde).has_value();
  // Only where both readers take the text does the other's reading say what the answer holds;
  // the program's reader may refuse more (its depth limit), never take a text that is not JSON.
  if (tam) gerekli(!kati || !bagimsiz.is_discarded(), "the reader took a text that is not JSON", govde);
  const bool okundu = kati && !bagimsiz.is_discarded();

  if (r) {
    gerekli(durum >= 200 && durum <= 299, "a number from an answer that is not 2xx", govde);
    gerekli(okundu && bagimsiz.is_object() && bagimsiz.contains("id"), "a number without an id", govde);
    const auto& id = bagimsiz["id"];
    gerekli(id.is_number_integer(), "a number from an id that is not an integer", govde);
    if (id.is_number_unsigned()) {
      gerekli(id.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX), "an id beyond 64 signed bits", govde);
      gerekli(static_cast<std::uint64_t>(*r) == id.get<std::uint64_t>(), "another number than the id", govde);
    } else {
      gerekli(*r == id.get<std::int64_t>(), "another number than the id", govde);
    }
    return 0;
  }

  const std::string& m = r.error();
  const auto ayrac = m.find('\x1f');
  gerekli(anahtar_mi(std::string_view(m).substr(0, ayrac)), "an error that is no key of the window", m);
  gerekli(utf8_gecerli(m), "an error that is not UTF-8", m);

  if (durum >= 200 && durum <= 299) {
    // A 2xx fails only when the body does not hold a usable id, as the other reader sees it.
    if (okundu && bagimsiz.is_object() && bagimsiz.contains("id")) {
      const auto& id = bagimsiz["id"];
      const bool sigar = id.is_number_integer() &&
                         !(id.is_number_unsigned() && id.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX));
      gerekli(!sigar, "a 2xx with a usable id refused", govde);
    }
    gerekli(m == RAPOR_ULASILAMADI, "a 2xx without a number is not 'could not reach'", m);
  } else if (durum == 413) {
    gerekli(m == RAPOR_COK_BUYUK, "413 is not 'too large'", m);
  } else if (durum == 429) {
    gerekli(m == RAPOR_HIZ_SINIRI, "429 is not 'too many'", m);
  } else if (durum >= 400 && durum <= 499) {
    gerekli(ayrac == RAPOR_REDDEDILDI.size() && m.starts_with(RAPOR_REDDEDILDI), "a 4xx is not a refusal", m);
    const std::string_view neden = std::string_view(m).substr(ayrac + 1);
    if (okundu && bagimsiz.is_object() && bagimsiz.contains("hata") && bagimsiz["hata"].is_string())
      gerekli(neden == bagimsiz["hata"].get_ref<const std::string&>(), "the refusal's reason is not the body's", m);
    else
      gerekli(neden == "?", "a refusal without a reason that is not '?'", m);
  } else {
    gerekli(m == RAPOR_ULASILAMADI, "another status is not 'could not reach'", m);
  }
  return 0;
}
