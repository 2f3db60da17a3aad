#pragma once
// The jobs of a schema export run: one per object and loading stage, in the order they are
// loaded, and the file each of them writes relative to the run folder.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/ayarlar.hpp"

namespace tessaravondel_lib::export_ {

enum class IsTuru : unsigned char { Ddl = 0, Constraint = 1, Index = 2, RefConstraint = 3, Veri = 4 };

struct KosuIsi {
  std::string sema;
  std::string obje;
  std::string tip;
  std::uint32_t no = 0;
  IsTuru tur = IsTuru::Ddl;
  // The file the run fixed for the job (relative to the run folder; unique within the run),
  // empty when the job writes where is_dosya_yolu puts it.
  std::string dosya{};
  bool operator==(const KosuIsi&) const = default;
};

// "Ddl", "Constraint", "Index", "RefConstraint", "Veri".
std::string_view is_turu_adi(IsTuru tur);
// The folder of a number: "01_sequences" … "12_ref_constraints", "13_data" for 13 and any other.
std::string_view klasor_adi(std::uint32_t no);
// The folder number of an object's own DDL, by its planned type.
std::uint32_t ddl_klasor_no(std::string_view tip);

// The planned objects (owner, name, type in planning order) turned into the run's jobs, sorted.
std::vector<KosuIsi> kosu_isleri_olustur(const std::vector<SeciliObje>& planli, const ExportAyarlari& ayarlar);

// The file of one job: "folder/name" in the type-folder layout, "name" otherwise. `bicim` is the
// data format of a Veri job.
std::string is_dosya_yolu(const CiktiAyar& cikti, const KosuIsi& is, std::optional<std::string_view> bicim = {});

// Every file the jobs write (a Veri job one per data format), unique within the run: a job whose
// path an earlier one already took gets "{stem}.{tip}{ext}" (then a number) and a note, so two
// workers never write one file.
struct IsDosyasi {
  std::size_t is = 0;  // index into the job list
  std::string bicim;   // the data format of a Veri job, empty otherwise
  std::string yol;
  bool operator==(const IsDosyasi&) const = default;
};
std::vector<IsDosyasi> is_dosyalari(const ExportAyarlari& ayarlar, const std::vector<KosuIsi>& isler,
                                    std::vector<std::string>& notlar);

// The two comment lines and the blank line that start an exported file, dated `an` in local time,
// in the UI's language.
std::string dosya_basligi_yaz(std::string_view baglanti, const KosuIsi& is, const ExportAyarlari& ayarlar,
                              std::chrono::system_clock::time_point an);
std::string dosya_basligi_yaz(std::string_view baglanti, const KosuIsi& is, const ExportAyarlari& ayarlar);

}  // namespace tessaravondel_lib::export_
