#include "kabuk/gunluk.hpp"

namespace tessaravondel_lib {

namespace fs = std::filesystem;

Gunluk::Gunluk(const cerceve::Uygulama& app) noexcept : surec_(app.platform().roller().surec) {}

Sonuc<fs::path> Gunluk::klasor() const {
  if (auto d = LOG_DIZINI()) return *d;
  return surec_->uygulama_log_dizini();
}

void olcum_yaz(const Gunluk& gunluk, std::string_view etiket, double sure_ms, std::string_view detay) noexcept {
  try {
    olcum_gunlugu().yaz([&gunluk] { return gunluk.klasor(); }, etiket, sure_ms, detay);
  } catch (...) {
  }
}

Sonuc<Json> olcum_kaydet(const Gunluk& gunluk, std::string_view olay, double sureMs,
                                   std::string_view detay) {
  olcum_yaz(gunluk, olay, sureMs, detay);
  return Json(nullptr);
}

Sonuc<Json> log_oku(const Gunluk& gunluk, std::optional<std::size_t> satirSayisi) {
  const Sonuc<fs::path> klasor = gunluk.klasor();
  if (!klasor) return hata(klasor.error());
  return log_satirlari_oku(*klasor, satirSayisi);
}

}  // namespace tessaravondel_lib
