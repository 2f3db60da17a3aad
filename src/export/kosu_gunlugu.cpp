#include "export/kosu_gunlugu.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "cekirdek/utf8.hpp"

namespace tessaravondel_lib::export_ {

std::string ayar_ozeti_hesapla(const ExportAyarlari& ayarlar) {
  ExportAyarlari a = ayarlar;
  a.cikti.dizin.clear();
  a.cikti.altKlasor.clear();
  a.cikti.bitince.clear();
  a.cikti.paralel = 0;
  a.cikti.tampon = 0;
  const std::string metin = json_metni(a);
  std::uint64_t h = 14695981039346656037ULL;
  for (unsigned char c : metin) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  char s[17];
  std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(h));
  return s;
}

std::string kosu_gunlugu_metni(const KosuGunlugu& g) { return json_guzel_metni(g); }

std::optional<KosuGunlugu> kosu_gunlugu_oku(const std::filesystem::path& dizin) {
  std::ifstream f(dizin / GUNLUK_ADI, std::ios::binary);
  if (!f) return std::nullopt;
  std::ostringstream ss;
  ss << f.rdbuf();
  if (f.bad()) return std::nullopt;
  const std::string metin = std::move(ss).str();
  if (!utf8_gecerli(metin)) return std::nullopt;
  auto g = json_metinden_oku<KosuGunlugu>(metin);
  if (!g) return std::nullopt;
  return std::move(*g);
}

Sonuc<void> kosu_gunlugu_yaz(const std::filesystem::path& dizin, const KosuGunlugu& g) {
  const auto yol = dizin / GUNLUK_ADI;
  auto gecici = yol;
  gecici += ".part";
  const std::string metin = kosu_gunlugu_metni(g);
  {
    std::FILE* f = std::fopen(gecici.c_str(), "wb");
    if (!f) return hata(gecici.string() + ": " + std::strerror(errno));
    const bool tamam = std::fwrite(metin.data(), 1, metin.size(), f) == metin.size();
    const int e = errno;
    if (std::fclose(f) != 0 || !tamam) return hata(gecici.string() + ": " + std::strerror(tamam ? errno : e));
  }
  std::error_code ec;
  std::filesystem::rename(gecici, yol, ec);
  if (ec) return hata(ec.message());
  return {};
}

}  // namespace tessaravondel_lib::export_
