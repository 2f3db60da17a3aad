#include "oracle/oturum.hpp"

namespace tessaravondel_lib::oturum {

void OturumKimlikKaydi::kaydet(std::string ad, OturumKimligi k) {
  std::lock_guard kilit(kilit_);
  kayitlar_.insert_or_assign(std::move(ad), std::move(k));
}

std::optional<OturumKimligi> OturumKimlikKaydi::al(std::string_view ad) const {
  std::lock_guard kilit(kilit_);
  auto it = kayitlar_.find(ad);
  if (it == kayitlar_.end()) return std::nullopt;
  return it->second;
}

void OturumKimlikKaydi::sil(std::string_view ad) {
  std::lock_guard kilit(kilit_);
  if (auto it = kayitlar_.find(ad); it != kayitlar_.end()) kayitlar_.erase(it);
}

namespace {

std::string ic_metin(const nlohmann::json& db, const char* buyuk, const char* kucuk) {
  for (const char* ad : {buyuk, kucuk}) {
    auto it = db.find(ad);
    if (it != db.end() && it->is_string()) return it->get<std::string>();
  }
  return {};
}

}  // namespace

std::pair<std::string, std::string> oturum_kimligi_oku(const nlohmann::json& yanit) {
  if (!yanit.is_object()) return {};
  auto it = yanit.find("db");
  if (it == yanit.end() || !it->is_object()) return {};
  return {ic_metin(*it, "DB", "db"), ic_metin(*it, "KUL", "kul")};
}

void oturum_kimligi_kaydet(OturumKimlikKaydi& kayit, std::string ad, const nlohmann::json& yanit, std::string sifre) {
  auto [db, kul] = oturum_kimligi_oku(yanit);
  kayit.kaydet(std::move(ad), {std::move(db), std::move(kul), std::move(sifre)});
}

std::optional<OturumKimligi> oturum_kimligi_al(const OturumKimlikKaydi& kayit, std::string_view ad) {
  return kayit.al(ad);
}

void oturum_kimligi_sil(OturumKimlikKaydi& kayit, std::string_view ad) { kayit.sil(ad); }

}  // namespace tessaravondel_lib::oturum
