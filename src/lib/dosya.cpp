#include "lib/dosya.hpp"

#include <system_error>

namespace tessaravondel_lib::dosya {

std::vector<std::filesystem::path> acilacak_dosyalar(const std::vector<std::string>& argumanlar,
                                                     const std::filesystem::path& calisma_dizini) {
  std::vector<std::filesystem::path> sonuc;
  for (std::size_t i = 1; i < argumanlar.size(); ++i) {
    const std::string& arg = argumanlar[i];
    if (arg.starts_with("-")) continue;
    // operator/ keeps an absolute argument as it is and appends a relative one.
    std::filesystem::path yol = calisma_dizini / std::filesystem::path(arg);
    std::error_code ec;
    if (std::filesystem::is_regular_file(yol, ec) && !ec) sonuc.push_back(std::move(yol));
  }
  return sonuc;
}

void bekleyen_dosya_ekle(const cerceve::Uygulama& app, std::vector<std::filesystem::path> yollar) {
  if (yollar.empty()) return;
  auto& durum = app.durum<BekleyenDosyalar>();
  {
    std::lock_guard k(durum.kilit);
    for (auto& y : yollar) durum.yollar.push_back(std::move(y));
  }
  (void)app.olay_gonder("main", "bekleyen-dosyalar", nullptr);
}

}  // namespace tessaravondel_lib::dosya
