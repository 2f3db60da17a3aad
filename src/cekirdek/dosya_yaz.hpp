#pragma once
// Files the system writes go to a temporary name in the same folder and are renamed into
// place when complete, so a crash or a full disk never leaves half a file behind.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "cekirdek/sonuc.hpp"

namespace tessaravondel_lib {

// The file is synced before the rename and the folder after it, so that once this returns the
// new content survives a crash or a power cut.
Sonuc<void> dosya_yaz_atomik(const std::filesystem::path& yol, std::string_view icerik);

// The temporary name beside `yol` that its new content is written under until it is complete
// (".{name}.{pid}.{n}.tmp", which eski_gecicileri_sil knows).
std::filesystem::path gecici_yol(const std::filesystem::path& yol);

// Writes the whole text to the descriptor, again after a signal; false with errno set on failure.
bool hepsini_yaz(int fd, std::string_view icerik);

// Puts a complete temporary file in the place of `yol`: synced, given the permissions of the file
// it replaces, renamed over it, the folder synced. The temporary file is gone either way.
Sonuc<void> yerine_koy(const std::filesystem::path& gecici, const std::filesystem::path& yol);

// A file written piece by piece under the temporary name dosya_yaz_atomik uses, beside its place,
// and renamed into place by tamamla(): until then a file already there stays as it was, and a
// writer dropped before tamamla() removes what it wrote.
class ParcaliYazici {
 public:
  static Sonuc<ParcaliYazici> ac(const std::filesystem::path& yol);
  ParcaliYazici(ParcaliYazici&& o) noexcept;
  ParcaliYazici& operator=(ParcaliYazici&& o) noexcept;
  ParcaliYazici(const ParcaliYazici&) = delete;
  ParcaliYazici& operator=(const ParcaliYazici&) = delete;
  ~ParcaliYazici();

  Sonuc<void> yaz(std::string_view parca);
  // Syncs the file, renames it into place and syncs the folder; the writer is spent either way.
  Sonuc<void> tamamla();
  const std::filesystem::path& yol() const { return yol_; }
  std::uint64_t yazilan() const { return yazilan_; }

 private:
  ParcaliYazici(std::filesystem::path yol, std::filesystem::path gecici, int fd);
  void birak();

  std::filesystem::path yol_;
  std::filesystem::path gecici_;
  int fd_ = -1;
  std::uint64_t yazilan_ = 0;
};

// Syncs a folder's entries (a rename or an unlink in it) to the disk.
Sonuc<void> dizini_esle(const std::filesystem::path& dizin);

// Removes the temporary files dosya_yaz_atomik left in the folder when a process was killed in
// the middle of a write: ".{name}.{pid}.{n}.tmp" of a process that no longer runs. A running
// process's (this one's included) are left alone. The names removed.
std::vector<std::filesystem::path> eski_gecicileri_sil(const std::filesystem::path& dizin);

}  // namespace tessaravondel_lib
