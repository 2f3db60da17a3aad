#include "kabuk/gunluk.hpp"

namespace tessaravondel_lib {

namespace fs = std::filesystem;

namespace {

Sonuc<fs::path> uygulamanin_log_klasoru(const cerceve::Uygulama& app) {
  if (auto d = LOG_DIZINI()) return *d;
  return app.uygulama_log_dizini();
}

}  // namespace

void olcum_yaz(const cerceve::Uygulama& app, std::string_view etiket, double sure_ms,
               std::string_view detay) noexcept {
  try {
    olcum_gunlugu().yaz([&app] { return uygulamanin_log_klasoru(app); }, etiket, sure_ms, detay);
  } catch (...) {
  }
}

Sonuc<nlohmann::json> olcum_kaydet(const cerceve::Uygulama& app, std::string_view olay, double sureMs,
                                   std::string_view detay) {
  olcum_yaz(app, olay, sureMs, detay);
  return nlohmann::json(nullptr);
}

Sonuc<nlohmann::json> log_oku(const cerceve::Uygulama& app, std::optional<std::size_t> satirSayisi) {
  const Sonuc<fs::path> klasor = uygulamanin_log_klasoru(app);
  if (!klasor) return hata(klasor.error());
  return log_satirlari_oku(*klasor, satirSayisi);
}

}  // namespace tessaravondel_lib
