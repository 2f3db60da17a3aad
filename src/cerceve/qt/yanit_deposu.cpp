#include "cerceve/qt/yanit_deposu.hpp"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace tessaravondel_lib::cerceve::qt {

namespace {

// 128 bits from the kernel's generator, as hex: what a page could not guess or count to.
std::string jeton() {
  std::array<std::uint8_t, 16> b{};
  std::size_t n = 0;
  while (n < b.size()) {
    const ssize_t r = ::getrandom(b.data() + n, b.size() - n, 0);
    if (r < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("getrandom failed");
    }
    n += static_cast<std::size_t>(r);
  }
  static constexpr char HEX[] = "0123456789abcdef";
  std::string s;
  s.reserve(b.size() * 2);
  for (std::uint8_t x : b) {
    s += HEX[x >> 4];
    s += HEX[x & 0xF];
  }
  return s;
}

}  // namespace

YanitDeposu::YanitDeposu(SaatOku saat) : saat_(std::move(saat)) {}

void YanitDeposu::eskileri_at(Saat::time_point simdi) {
  std::erase_if(girdiler_, [&](const auto& g) { return g.second.son <= simdi; });
}

std::string YanitDeposu::koy(std::string govde) {
  const auto simdi = saat_();
  std::lock_guard k(kilit_);
  eskileri_at(simdi);
  std::string j = jeton();
  while (girdiler_.contains(j)) j = jeton();
  girdiler_.emplace(j, Girdi{std::move(govde), simdi + OMUR});
  return std::string(YOL_ONEKI) + j;
}

std::variant<std::string, YanitDeposu::Ret> YanitDeposu::al(std::string_view yol, std::string_view koken) {
  const auto simdi = saat_();
  std::lock_guard k(kilit_);
  eskileri_at(simdi);
  if (!yol.starts_with(YOL_ONEKI)) return Ret::Yok;
  if (koken != KENDI_KOKENI) return Ret::Yabanci;
  auto it = girdiler_.find(std::string(yol.substr(YOL_ONEKI.size())));
  if (it == girdiler_.end()) return Ret::Yok;
  std::string govde = std::move(it->second.govde);
  girdiler_.erase(it);
  return govde;
}

std::size_t YanitDeposu::bekleyen() const {
  std::lock_guard k(kilit_);
  return girdiler_.size();
}

}  // namespace tessaravondel_lib::cerceve::qt
