#include "oracle/yanit_satiri.hpp"

#include "cekirdek/utf8.hpp"

namespace tessaravondel_lib::sidecar {

std::optional<YanitSatiri> yanit_satiri_oku(std::string_view satir) {
  if (!utf8_gecerli(satir)) return std::nullopt;
  Json yanit = Json::parse(satir, nullptr, false);
  if (yanit.is_discarded() || !yanit.is_object()) return std::nullopt;
  const auto it = yanit.find("id");
  if (it == yanit.end() || !it->is_number_unsigned()) return std::nullopt;
  const auto id = it->get<std::uint64_t>();
  return YanitSatiri{id, std::move(yanit)};
}

}  // namespace tessaravondel_lib::sidecar
