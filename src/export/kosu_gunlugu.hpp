#pragma once
// The run log `_kosu.json` of a run folder: what the run was asked (its settings and their
// digest), when it started and whether it completed, which jobs finished or failed and which
// files it wrote. A resumed run continues it; the run list and the resume offer read it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"
#include "export/ayarlar.hpp"

namespace tessaravondel_lib::export_ {

inline constexpr const char* GUNLUK_ADI = "_kosu.json";

struct GunlukHata {
  std::string is;
  std::string hata;
  bool operator==(const GunlukHata&) const = default;
};

struct KosuGunlugu {
  std::string ayarOzeti;
  std::string baglanti;
  std::string baslangic;
  std::optional<std::string> bitis;
  std::uint64_t toplam = 0;
  std::vector<std::string> biten;
  std::vector<GunlukHata> hatalar;
  std::vector<std::string> dosyalar;
  Json ayarlar;
  bool operator==(const KosuGunlugu&) const = default;
};

constexpr auto kayit_tanimi(std::type_identity<GunlukHata>) {
  using H = GunlukHata;
  // Both members are required: an entry without its text is no record of a failed job.
  return kayit<H>("GunlukHata", alan("is", &H::is), alan("hata", &H::hata));
}

constexpr auto kayit_tanimi(std::type_identity<KosuGunlugu>) {
  using G = KosuGunlugu;
  return kayit<G>("Gunluk", alan("ayarOzeti", &G::ayarOzeti).varsayilan(), alan("baglanti", &G::baglanti).varsayilan(),
                  alan("baslangic", &G::baslangic).varsayilan(), alan("bitis", &G::bitis),
                  alan("toplam", &G::toplam).varsayilan(), alan("biten", &G::biten).varsayilan(),
                  alan("hatalar", &G::hatalar).varsayilan(), alan("dosyalar", &G::dosyalar).varsayilan(),
                  alan("ayarlar", &G::ayarlar).varsayilan());
}

// The digest that names the same export across runs: FNV-1a-64 of the settings' compact JSON,
// with where the output goes, the worker count, the fetch size and the end action left out.
std::string ayar_ozeti_hesapla(const ExportAyarlari& ayarlar);

// The log text as the file holds it: indented, `ayarlar` with its keys in ascending order.
std::string kosu_gunlugu_metni(const KosuGunlugu& g);
// Nothing when the file is missing, not a regular file (a link, a FIFO), larger than
// GUNLUK_SINIRI, not UTF-8, or not exactly one log object (a member of the wrong type, one named
// twice, text after the object, an array in place of the object or of one of its failed jobs, a
// failed job without its key or its text).
inline constexpr std::uint64_t GUNLUK_SINIRI = 256u << 20;
std::optional<KosuGunlugu> kosu_gunlugu_oku(const std::filesystem::path& dizin);
// Written under "_kosu.json.part" and renamed over the log.
Sonuc<void> kosu_gunlugu_yaz(const std::filesystem::path& dizin, const KosuGunlugu& g);

}  // namespace tessaravondel_lib::export_
