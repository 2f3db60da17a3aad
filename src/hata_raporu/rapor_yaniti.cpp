#include "hata_raporu/rapor_yaniti.hpp"

#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "cekirdek/json.hpp"

namespace tessaravondel_lib {

Sonuc<std::int64_t> rapor_yaniti_oku(long durum, std::string_view govde, bool tam) {
  if (durum == 0) return hata(std::string(RAPOR_ULASILAMADI));  // stopped before any head

  Json yanit = Json::object();
  if (tam) {
    if (auto j = json_deger_oku(govde)) yanit = std::move(*j);
  }
  const Json bos;
  const Json& id = yanit.is_object() ? json_uye(yanit, "id") : bos;
  const Json& neden = yanit.is_object() ? json_uye(yanit, "hata") : bos;

  if (durum >= 200 && durum <= 299) {
    if (id.is_number_integer() && !(id.is_number_unsigned() && id.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)))
      return id.is_number_unsigned() ? static_cast<std::int64_t>(id.get<std::uint64_t>()) : id.get<std::int64_t>();
    return hata(std::string(RAPOR_ULASILAMADI));
  }
  if (durum == 413) return hata(std::string(RAPOR_COK_BUYUK));
  if (durum == 429) return hata(std::string(RAPOR_HIZ_SINIRI));
  if (durum >= 400 && durum <= 499)
    return hata(fmt::format("{}\x1f{}", RAPOR_REDDEDILDI, neden.is_string() ? neden.get_ref<const std::string&>() : "?"));
  return hata(std::string(RAPOR_ULASILAMADI));
}

}  // namespace tessaravondel_lib
