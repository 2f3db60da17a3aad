#include "oracle/surucu.hpp"

#include <climits>
#include <mutex>
#include <string>

#include "cekirdek/mesajlar.hpp"

namespace tessaravondel_lib {

namespace {

template <class T>
struct Kilitli {
  std::mutex kilit;
  std::optional<T> deger;
};

Kilitli<SurucuAyari>& surucu() {
  static Kilitli<SurucuAyari> s;
  return s;
}
Kilitli<std::string>& tarih_bicimi() {
  static Kilitli<std::string> s;
  return s;
}
Kilitli<std::string>& zaman_bicimi() {
  static Kilitli<std::string> s;
  return s;
}

}  // namespace

Sonuc<void> surucu_ayarla(std::string_view modu, std::string dizin) {
  if (dizin.find('\0') != std::string::npos) return hata(ceviri_bicimle("surucu.dizin-nul", {}));
  // PATH_MAX counts the closing NUL; it is far below the limit of one environment string.
  constexpr std::size_t EN_UZUN = PATH_MAX - 1;
  if (dizin.size() > EN_UZUN)
    return hata(ceviri_bicimle("surucu.dizin-uzun", {std::to_string(dizin.size()), std::to_string(EN_UZUN)}));
  auto& s = surucu();
  std::lock_guard k(s.kilit);
  s.deger = SurucuAyari{modu == "thick" ? "thick" : "thin", std::move(dizin)};
  return {};
}

std::optional<SurucuAyari> surucu_ayari() {
  auto& s = surucu();
  std::lock_guard k(s.kilit);
  return s.deger;
}

void nls_ayarla(std::string tarih, std::string zaman) {
  {
    auto& t = tarih_bicimi();
    std::lock_guard k(t.kilit);
    t.deger = std::move(tarih);
  }
  auto& z = zaman_bicimi();
  std::lock_guard k(z.kilit);
  z.deger = std::move(zaman);
}

std::pair<std::string, std::string> nls_bicimleri() {
  std::pair<std::string, std::string> p;
  {
    auto& t = tarih_bicimi();
    std::lock_guard k(t.kilit);
    p.first = t.deger.value_or(std::string(VARSAYILAN_TARIH_BICIMI));
  }
  auto& z = zaman_bicimi();
  std::lock_guard k(z.kilit);
  p.second = z.deger.value_or(std::string(VARSAYILAN_ZAMAN_BICIMI));
  return p;
}

}  // namespace tessaravondel_lib
