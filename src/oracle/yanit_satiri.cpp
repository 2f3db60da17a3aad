#include "oracle/yanit_satiri.hpp"

#include <charconv>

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

namespace {

constexpr std::string_view KIMLIK_ONEKI = R"({"id":)";
constexpr std::string_view SONUC_ONEKI = R"(,"sonuc":)";

// The id and where the result begins, for a line in the result form.
std::optional<std::pair<std::uint64_t, std::size_t>> sonuc_bicimi(std::string_view satir) {
  if (!satir.starts_with(KIMLIK_ONEKI)) return std::nullopt;
  const char* bas = satir.data() + KIMLIK_ONEKI.size();
  const char* son = satir.data() + satir.size();
  if (bas == son || *bas < '0' || *bas > '9' || (*bas == '0' && bas + 1 != son && bas[1] >= '0' && bas[1] <= '9'))
    return std::nullopt;
  std::uint64_t id = 0;
  const auto [p, ec] = std::from_chars(bas, son, id);
  if (ec != std::errc()) return std::nullopt;
  if (!std::string_view(p, static_cast<std::size_t>(son - p)).starts_with(SONUC_ONEKI)) return std::nullopt;
  return std::pair{id, static_cast<std::size_t>(p - satir.data()) + SONUC_ONEKI.size()};
}

}  // namespace

std::optional<std::uint64_t> sonuc_satiri_kimligi(std::string_view satir) {
  auto b = sonuc_bicimi(satir);
  if (!b) return std::nullopt;
  return b->first;
}

std::optional<std::string_view> sonuc_metni(std::string_view satir) {
  auto b = sonuc_bicimi(satir);
  if (!b || !satir.ends_with('}') || b->second + 1 >= satir.size() || !utf8_gecerli(satir)) return std::nullopt;
  return satir.substr(b->second, satir.size() - b->second - 1);
}

}  // namespace tessaravondel_lib::sidecar
