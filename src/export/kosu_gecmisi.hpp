#pragma once
// The runs kept in an output folder: the run history the export window lists, the deletion of
// one run, and the unfinished run of the same settings it offers to resume.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"
#include "export/ayarlar.hpp"
#include "export/export.hpp"
#include "export/kosu_gunlugu.hpp"

namespace tessaravondel_lib::export_ {

struct KosuKaydi {
  std::string dizin;
  std::string ad;
  std::string baglanti;
  std::string baslangic;
  std::optional<std::string> bitis;
  std::uint64_t toplam = 0;
  std::uint64_t biten = 0;
  std::uint64_t hatali = 0;
  std::uint64_t boyutBayt = 0;
  bool ayarVar = false;
  std::vector<GunlukHata> hatalar;
  bool operator==(const KosuKaydi&) const = default;
};

constexpr auto kayit_tanimi(std::type_identity<KosuKaydi>) {
  using K = KosuKaydi;
  return kayit<K>("KosuKaydi", alan("dizin", &K::dizin), alan("ad", &K::ad), alan("baglanti", &K::baglanti),
                  alan("baslangic", &K::baslangic), alan("bitis", &K::bitis), alan("toplam", &K::toplam),
                  alan("biten", &K::biten), alan("hatali", &K::hatali), alan("boyutBayt", &K::boyutBayt),
                  alan("ayarVar", &K::ayarVar), alan("hatalar", &K::hatalar));
}

struct DevamBilgisi {
  std::string dizin;
  std::uint64_t biten = 0;
  std::uint64_t toplam = 0;
  std::string baslangic;
  std::uint64_t hatali = 0;
  bool operator==(const DevamBilgisi&) const = default;
};

constexpr auto kayit_tanimi(std::type_identity<DevamBilgisi>) {
  using D = DevamBilgisi;
  return kayit<D>("DevamBilgisi", alan("dizin", &D::dizin), alan("biten", &D::biten), alan("toplam", &D::toplam),
                  alan("baslangic", &D::baslangic), alan("hatali", &D::hatali));
}

inline constexpr std::size_t KAYIT_HATA_SINIRI = 50;

// The subfolders of a folder, in listing order; unreadable entries are skipped.
std::vector<std::filesystem::path> alt_klasor_yollari(const std::filesystem::path& klasor);
// The total size of the files below a folder; what cannot be read counts 0.
std::uint64_t klasor_boyutu(const std::filesystem::path& klasor);
// The first unfinished run directly in `klasor` with this digest and connection that finished
// at least one job.
std::optional<std::pair<std::filesystem::path, KosuGunlugu>> devam_kosusu_bul(const std::filesystem::path& klasor,
                                                                            std::string_view ozet,
                                                                            std::string_view baglanti);

// The runs of an output folder (its subfolders, then the folder itself), newest first.
Sonuc<std::vector<KosuKaydi>> export_kosular(std::string_view dizin);
// Deletes the files of a run whose log reads ("kosu-degil" otherwise), unless it is the run
// that is still under way ("kosu-suruyor").
Sonuc<void> export_kosu_sil(ExportDurum& durum, std::string_view dizin);
// The unfinished run of these settings the window offers to resume, or none.
std::optional<DevamBilgisi> export_devam_bilgisi(std::string_view baglanti, const ExportAyarlari& ayarlar);

// Are two paths one folder, compared component by component (a trailing separator aside)?
bool ayni_klasor_mu(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace tessaravondel_lib::export_
