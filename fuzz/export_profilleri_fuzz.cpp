// A profiles file (`export-profilleri.json`) of arbitrary bytes, read and written as the export
// window's profile commands do:
// - what reads is written back and reads as the same list, the file holding the writer's text;
// - writing over a file that does not read as profiles first keeps it aside, byte for byte;
// - a profile's settings that read as export settings read back the same from their value;
// - nothing else reads: no crash, no exception out of the reader.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "export/ayarlar.hpp"
#include "export/profiller.hpp"
#include "gerekli.hpp"

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::export_;
namespace fs = std::filesystem;

namespace {

std::string oku(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  const std::string_view girdi(reinterpret_cast<const char*>(veri), boyut);
  static const fs::path kok = fs::temp_directory_path() / ("tsvdl-export-profilleri-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(kok, ec);
  fs::create_directories(kok / "a", ec);
  fs::create_directories(kok / "b", ec);
  const fs::path yol = kok / "a" / PROFIL_DOSYASI;
  {
    std::ofstream f(yol, std::ios::binary);
    f.write(girdi.data(), static_cast<std::streamsize>(girdi.size()));
  }
  const auto liste = profilleri_oku(yol);
  const bool okundu = static_cast<bool>(json_metinden_oku<std::vector<Profil>>(girdi));
  gerekli(okundu || liste.empty(), "a file that does not read is no profiles", girdi);

  const fs::path yeni = kok / "b" / PROFIL_DOSYASI;
  gerekli(static_cast<bool>(profilleri_yaz(yeni, liste)), "a list is written", girdi);
  gerekli(profilleri_oku(yeni) == liste, "written and read back it is the same list", girdi);
  gerekli(oku(yeni) == profiller_yaz(liste), "the file holds the writer's text", girdi);

  for (const auto& p : liste) {
    if (const auto a = export_ayarlari_coz(p.ayarlar)) {
      const auto geri = export_ayarlari_coz(json_degere(*a));
      gerekli(geri.has_value() && *geri == *a, "a profile's settings read back", girdi);
    }
  }

  // Saving over the file: a file that did not read is kept aside as it was.
  gerekli(static_cast<bool>(profilleri_yaz(yol, liste)), "written over the file", girdi);
  bool kenarda = false;
  for (const auto& e : fs::directory_iterator(kok / "a", ec)) {
    const auto ad = e.path().filename().string();
    if (ad.starts_with(std::string(PROFIL_DOSYASI) + ".bozuk-")) kenarda = oku(e.path()) == girdi;
  }
  gerekli(okundu ? !kenarda : kenarda, "a file that did not read is kept aside", girdi);
  fs::remove_all(kok, ec);
  return 0;
}
