#pragma once
// What a completed run does with the files its jobs wrote: the load order of the loadable SQL
// files, the single-file script that merges them, the load script `_yukle.sql` that calls them,
// the ZIP archive of the run folder, and the removal of exactly the files a run wrote.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/sonuc.hpp"
#include "export/ayarlar.hpp"
#include "export/isler.hpp"
#include "export/kosu.hpp"
#include "export/kosu_gunlugu.hpp"

namespace tessaravondel_lib::export_ {

inline constexpr const char* YUKLEME_BETIGI = "_yukle.sql";

// The loadable files of one job, relative to the run folder with "/", sorted, never empty.
struct YuklemeGrubu {
  std::uint32_t no = 0;
  std::vector<std::string> dosyalar;
  bool operator==(const YuklemeGrubu&) const = default;
};

// The first path of `yollar` (with "\" read as "/") that is `ad` or one of its numbered parts.
std::optional<std::string> numarali_dosya_bul(const std::vector<std::string>& yollar, std::string_view ad);
// The first name, with the number of its group, that is neither `ad` nor one of its parts.
std::optional<std::pair<std::uint32_t, std::string>> baska_dosya_bul(
    const std::vector<std::pair<std::uint32_t, std::vector<std::string>>>& gruplar, std::string_view ad);

// The load order is by folder number, except that the data comes before the triggers, the jobs
// and the foreign keys: child rows would otherwise meet their keys before their parents, and
// triggers would fire on the loaded rows.
std::uint32_t yukleme_sirasi(std::uint32_t no);

// The groups of the jobs whose files the run's file list holds, in load order. A job that wrote
// "X (2).sql" beside an earlier "X.sql" loads its own file: of the names the list holds for a
// job, the one written last.
std::vector<YuklemeGrubu> yukleme_gruplari_olustur(const std::vector<KosuIsi>& isler, const ExportAyarlari& ayarlar,
                                                   const std::vector<std::string>& dosyalar);

// The single-file stage: the groups merged into "{folder}.sql" (or "{folder}_NNN.sql" parts at
// `bolmeMb`), the merged files deleted and the file list edited. The final names, none when
// nothing was written; a failure adds the note "tek dosya: …" and changes nothing.
std::optional<std::vector<std::string>> tek_dosya_yaz(const std::filesystem::path& dizin, const ExportAyarlari& ayarlar,
                                                      const std::vector<YuklemeGrubu>& gruplar,
                                                      std::vector<std::string>& dosyalar, Kosu& kosu);

// The text of `_yukle.sql`: the single file's parts when there are several, else the groups.
std::string yukleme_betigi_metni(const std::vector<YuklemeGrubu>& gruplar, const std::vector<std::string>& tek_parcalar);
// Written in one piece; nothing is written when the single file is the only part. Whether it
// was written, or the failure's text.
Sonuc<bool> yukleme_betigi_yaz(const std::filesystem::path& dizin, const std::vector<YuklemeGrubu>& gruplar,
                               const std::optional<std::vector<std::string>>& tek_parcalar);

// One file of a folder to archive.
struct ZipGirdisi {
  std::string ad;  // relative to the root, "/" between components
  std::filesystem::path yol;
};
// Every file below `klasor` (".part" files left out), appended to `liste`. Links are never
// followed: a link to a folder could loop or bring another folder's files.
Sonuc<void> klasor_dosyalari_topla(const std::filesystem::path& kok, const std::filesystem::path& klasor,
                                   std::vector<ZipGirdisi>& liste);

// A run archive being written: stored entries only, every size and offset in 32 bits.
struct ZipYazici {
  struct Kapat {
    void operator()(std::FILE* f) const noexcept;
  };
  std::unique_ptr<std::FILE, Kapat> dosya;
  std::unique_ptr<char[]> tampon;
  std::vector<std::string> merkez;
  std::uint64_t konum = 0;
};
inline constexpr std::uint64_t ZIP_EN_FAZLA_GIRDI = 65535;
// The message key of the refusal past that many entries.
inline constexpr std::string_view ZIP_GIRDI_SINIRI = "export.zip-girdi-siniri";
Sonuc<ZipYazici> zip_yazici_ac(const std::filesystem::path& yol);
// One stored entry from a file, read twice in 8 KiB pieces (the CRC first, then the data), so a
// large file is never held whole. `boyut_olcer` stands in for the file's size where a test
// needs a size no disk here holds.
Sonuc<void> zip_dosya_ekle(ZipYazici& z, std::string_view ad, const std::filesystem::path& yol,
                           const std::function<std::uint64_t(std::uint64_t)>& boyut_olcer = {});
// One stored entry from bytes in memory.
Sonuc<void> zip_veri_ekle(ZipYazici& z, std::string_view ad, std::string_view veri);
Sonuc<void> zip_arsivi_bitir(ZipYazici z);

// The folder packed into `arsiv`: written as "{arsiv}.part" and renamed; a failed archive is
// deleted. Entries by name in byte order.
Sonuc<void> klasoru_arsivle(const std::filesystem::path& dizin, const std::filesystem::path& arsiv);

// Deletes what a run wrote into its folder and nothing else: the log's files (below the folder;
// a link is removed, never followed), the log and its temporary file, the load script, the
// single file and its parts, the ".part" leftovers of all of these and of `planli` (the planned
// paths, relative), and then the numbered type folders and the folder itself when they are
// empty. The first failure's text.
Sonuc<void> kosu_dosyalarini_sil(const std::filesystem::path& dizin, const KosuGunlugu& gunluk,
                                 const std::vector<std::string>& planli = {});

}  // namespace tessaravondel_lib::export_
