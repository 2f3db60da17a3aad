#include "izleme/izleme.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessaravondel_lib::izleme {

void IzlemeSayaclari::son_hata_yaz(std::optional<std::string> metin) {
  std::lock_guard k(kilit_);
  son_hata_ = std::move(metin);
}

std::optional<std::string> IzlemeSayaclari::son_hata() const {
  std::lock_guard k(kilit_);
  return son_hata_;
}

void IzlemeSayaclari::bitti_isaretle() {
  {
    std::lock_guard k(kilit_);
    bitti_ = true;
  }
  bitti_sinyali_.notify_all();
}

bool IzlemeSayaclari::bitti_bekle(std::chrono::milliseconds sure) const {
  std::unique_lock k(kilit_);
  return bitti_sinyali_.wait_for(k, sure, [&] { return bitti_; });
}

std::uint64_t sure_us(double ms) noexcept {
  const double us = ms * 1000.0;
  if (std::isnan(us)) return std::numeric_limits<std::uint64_t>::max();
  if (us <= 0) return 0;
  // 2^64 is exactly representable; anything from it on does not fit
  if (us >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(us);
}

double ornek_butcesi_ms(std::uint64_t aralik_ms) noexcept {
  return std::clamp(static_cast<double>(aralik_ms) * 0.02, 100.0, 1000.0);
}

Json izleme_durum_json(const IzlemeSayaclari& s, std::string_view baglanti) {
  const auto aralik = s.aralikMs.load(std::memory_order_relaxed);
  const auto ornek = s.ornek.load(std::memory_order_relaxed);
  const auto toplam = s.toplamSureUs.load(std::memory_order_relaxed);
  Json j = Json::object();
  j["aralikSn"] = static_cast<double>(aralik) / 1000.0;
  j["backoff"] = s.backoff.load(std::memory_order_relaxed);
  j["baglanti"] = std::string(baglanti);
  j["baslangic"] = s.baslangic;
  j["butceMs"] = ornek_butcesi_ms(aralik);
  j["hata"] = s.hata.load(std::memory_order_relaxed);
  // recording only while its samples reach the store
  j["kaydediyor"] = !s.yazamiyor.load(std::memory_order_relaxed);
  j["kopuk"] = s.kopuk.load(std::memory_order_relaxed);
  j["metrikHata"] = s.metrikHata.load(std::memory_order_relaxed);
  j["metrikHer"] = s.metrikHer.load(std::memory_order_relaxed);
  j["metrikSureMs"] = static_cast<double>(s.metrikSureUs.load(std::memory_order_relaxed)) / 1000.0;
  j["ornek"] = ornek;
  j["ortalamaSureMs"] = ornek == 0 ? 0.0 : static_cast<double>(toplam) / 1000.0 / static_cast<double>(ornek);
  j["saklamaGun"] = s.saklamaGun;
  j["satir"] = s.satir.load(std::memory_order_relaxed);
  if (auto h = s.son_hata())
    j["sonHata"] = std::move(*h);
  else
    j["sonHata"] = nullptr;
  j["sonSureMs"] = static_cast<double>(s.sonSureUs.load(std::memory_order_relaxed)) / 1000.0;
  j["temelAralikSn"] = static_cast<double>(s.temelAralikMs) / 1000.0;
  j["yazmaHata"] = s.yazmaHata.load(std::memory_order_relaxed);
  return j;
}

Sonuc<KayitAcma> izleme_kaydi_ac(IzlemeDurum& durum, std::string_view baglanti) {
  std::lock_guard k(durum.kilit);
  const auto it = durum.izleyiciler.find(std::string(baglanti));
  if (it == durum.izleyiciler.end()) {
    durum.izleyiciler.emplace(std::string(baglanti), std::nullopt);
    return KayitAcma{};
  }
  if (!it->second) return hata(std::string(baglanti) + " için izleme zaten başlatılıyor, birazdan tekrar dene");
  return KayitAcma{izleme_durum_json(*it->second->sayaclar, baglanti)};
}

void izleme_kaydi_sil(IzlemeDurum& durum, std::string_view baglanti) {
  std::lock_guard k(durum.kilit);
  const auto it = durum.izleyiciler.find(std::string(baglanti));
  if (it != durum.izleyiciler.end() && !it->second) durum.izleyiciler.erase(it);
}

std::optional<Json> izleme_kaydet(IzlemeDurum& durum, std::string_view baglanti, const Izleyici& yeni) {
  std::lock_guard k(durum.kilit);
  const auto it = durum.izleyiciler.find(std::string(baglanti));
  if (it != durum.izleyiciler.end() && !it->second) {
    it->second = yeni;
    return izleme_durum_json(*yeni.sayaclar, baglanti);
  }
  yeni.dur->store(true);
  if (it == durum.izleyiciler.end()) return std::nullopt;
  return izleme_durum_json(*it->second->sayaclar, baglanti);
}

std::optional<Izleyici> izleme_kaydini_cikar(IzlemeDurum& durum, std::string_view baglanti) {
  std::lock_guard k(durum.kilit);
  const auto it = durum.izleyiciler.find(std::string(baglanti));
  if (it == durum.izleyiciler.end()) return std::nullopt;
  auto alinan = std::move(it->second);
  durum.izleyiciler.erase(it);
  return alinan;
}

void izleme_kendi_kaydini_sil(IzlemeDurum& durum, std::string_view baglanti,
                              const std::shared_ptr<std::atomic<bool>>& dur) {
  std::lock_guard k(durum.kilit);
  const auto it = durum.izleyiciler.find(std::string(baglanti));
  if (it != durum.izleyiciler.end() && it->second && it->second->dur == dur) durum.izleyiciler.erase(it);
}

void izlemeleri_durdur(IzlemeDurum& durum) {
  std::map<std::string, std::optional<Izleyici>> alinan;
  {
    std::lock_guard k(durum.kilit);
    alinan.swap(durum.izleyiciler);
  }
  for (auto& [ad, girdi] : alinan)
    if (girdi) girdi->dur->store(true);
}

std::string iplik_adi(std::string_view baglanti) {
  std::string ad = "izleme-";
  ad += baglanti;
  if (ad.size() <= 15) return ad;
  std::size_t son = 15;
  // back to the first byte of a character: continuation bytes are 10xxxxxx
  while (son > 0 && (static_cast<unsigned char>(ad[son]) & 0xC0) == 0x80) --son;
  ad.resize(son);
  return ad;
}

}  // namespace tessaravondel_lib::izleme
