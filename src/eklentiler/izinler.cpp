#include "eklentiler/izinler.hpp"

#include <fstream>
#include <mutex>
#include <sstream>

#include "cekirdek/dosya_yaz.hpp"
#include "cekirdek/mesajlar.hpp"
#include "eklentiler/klasor.hpp"
#include "eklentiler/metinler.hpp"

namespace tessaravondel_lib::eklentiler {

namespace fs = std::filesystem;

namespace {

// One read-modify-write at a time within the program.
std::mutex& dosya_kilidi() {
  static std::mutex m;
  return m;
}

Sonuc<Json> oku(const fs::path& dosya) {
  std::ifstream g(dosya, std::ios::binary);
  if (!g) {
    std::error_code e;
    if (!fs::exists(dosya, e)) return Json::object();
    return hata(std::string(metin::IZINLER_BOZUK) + os_hatasi(std::error_code(errno, std::system_category())));
  }
  std::ostringstream s;
  s << g.rdbuf();
  auto j = json_deger_oku(s.str());
  if (!j) return hata(std::string(metin::IZINLER_BOZUK) + j.error());
  if (!j->is_object()) return hata(std::string(metin::IZINLER_BOZUK) + "not an object");
  return j;
}

bool eslesir(const Json& girdi, std::string_view baglanti, bool sysdba) {
  if (!girdi.is_object()) return false;
  const auto& b = json_uye(girdi, "baglanti");
  const auto& s = json_uye(girdi, "sysdba");
  return b.is_string() && b.get_ref<const std::string&>() == baglanti && s.is_boolean() && s.get<bool>() == sysdba;
}

Sonuc<void> yaz(const fs::path& dosya, const Json& j) {
  std::string metin;
  json_deger_yaz(metin, j);
  return dosya_yaz_atomik(dosya, metin);
}

}  // namespace

fs::path izin_dosyasi(const fs::path& veri_dizini) { return veri_dizini / "eklenti-izinleri.json"; }

Sonuc<bool> izin_var_mi(const fs::path& dosya, std::string_view id, std::string_view baglanti, bool sysdba) {
  // The id is a key of the file: only a plain one, as every plug-in's is.
  if (!duz_kimlik_mi(id)) return hata(ceviri_bicimle("eklenti.gecersiz-kimlik", {}));
  std::lock_guard k(dosya_kilidi());
  auto j = oku(dosya);
  if (!j) return hata(j.error());
  const auto& liste = json_uye(*j, id);
  if (!liste.is_array()) return false;
  for (const auto& g : liste)
    if (eslesir(g, baglanti, sysdba)) return true;
  return false;
}

Sonuc<void> izin_kaydet(const fs::path& dosya, std::string_view id, std::string_view baglanti, bool sysdba) {
  if (!duz_kimlik_mi(id)) return hata(ceviri_bicimle("eklenti.gecersiz-kimlik", {}));
  std::lock_guard k(dosya_kilidi());
  auto j = oku(dosya);
  if (!j) return hata(j.error());
  Json& liste = (*j)[std::string(id)];
  if (!liste.is_array()) liste = Json::array();
  for (const auto& g : liste)
    if (eslesir(g, baglanti, sysdba)) return {};
  liste.push_back(Json{{"baglanti", std::string(baglanti)}, {"sysdba", sysdba}});
  return yaz(dosya, *j);
}

Sonuc<void> izinleri_unut(const fs::path& dosya, std::string_view id) {
  if (!duz_kimlik_mi(id)) return hata(ceviri_bicimle("eklenti.gecersiz-kimlik", {}));
  std::lock_guard k(dosya_kilidi());
  auto j = oku(dosya);
  if (!j) return hata(j.error());
  if (!j->contains(std::string(id))) return {};
  j->erase(std::string(id));
  return yaz(dosya, *j);
}

Sonuc<BaglantiTanim> baglanti_tanimi_bul(const baglantilar::BaglantiDeposu& depo, std::string_view ad) {
  auto liste = baglantilar::baglanti_listesi(depo);
  if (!liste) return hata(liste.error());
  for (auto& t : *liste)
    if (t.ad == ad) return std::move(t);
  return hata(ceviri_bicimle("baglanti.tanim-yok", {ad}));
}

}  // namespace tessaravondel_lib::eklentiler
