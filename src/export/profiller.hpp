#pragma once
// Saved export profiles: one JSON file in the data folder, read whole and written whole on every
// change, through "export-profilleri.json.part" and a rename so a reader never sees half a file.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/sonuc.hpp"
#include "export/ayarlar.hpp"
#include "kabuk/veri_dizini.hpp"

namespace tessaravondel_lib::export_ {

inline constexpr std::string_view PROFIL_DOSYASI = "export-profilleri.json";
inline constexpr std::string_view PROFIL_ADI_BOS = "profil adı boş";
inline constexpr std::string_view OTOMATIK_PROFIL_SILINEMEZ = "otomatik profil silinemez";
// A profile file larger than this is not read (it counts as unreadable).
inline constexpr std::uintmax_t PROFIL_DOSYASI_SINIRI = 16u << 20;

// The data folder (created when missing) joined with the file name.
Sonuc<std::filesystem::path> profil_dosyasi_yolu(const VeriDizini& dizin);

// A missing or unreadable file, or one that is not a list of profiles, is the empty list.
std::vector<Profil> profilleri_oku(const std::filesystem::path& yol);
// Writes the list indented; a file that exists but does not read as profiles is first kept
// aside as "export-profilleri.json.bozuk-<time>", so one bad entry never costs every profile.
Sonuc<void> profilleri_yaz(const std::filesystem::path& yol, const std::vector<Profil>& liste);

// The commands' works. `simdi` is the local "%Y-%m-%d %H:%M" stamp of a save.
Sonuc<std::vector<Profil>> export_profiller(const VeriDizini& dizin);
Sonuc<std::vector<Profil>> export_profil_kaydet(const VeriDizini& dizin, Profil profil, std::string_view simdi);
Sonuc<std::vector<Profil>> export_profil_sil(const VeriDizini& dizin, std::string_view ad);

// The local time in strftime's form.
std::string yerel_zaman(const char* bicim);

std::string profiller_yaz(const std::vector<Profil>& liste);

}  // namespace tessaravondel_lib::export_
