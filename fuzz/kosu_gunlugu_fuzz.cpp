// A run folder's log (`_kosu.json`) of arbitrary bytes, read as the runs archive reads it:
// - what reads is one log object, its failed jobs objects with their key and text;
// - written out and read back it is the same log, and the written text is the one the writer
//   makes of it (so a resumed run starts from exactly what was read);
// - the digest of the settings it holds, where they read as settings, is a 16-digit hex text;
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
#include "export/kosu_gunlugu.hpp"
#include "gerekli.hpp"

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::export_;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  const std::string_view girdi(reinterpret_cast<const char*>(veri), boyut);
  static const fs::path kok = fs::temp_directory_path() / ("tsvdl-kosu-gunlugu-" + std::to_string(::getpid()));
  const fs::path bir = kok / "bir", iki = kok / "iki";
  std::error_code ec;
  fs::create_directories(bir, ec);
  fs::create_directories(iki, ec);
  {
    std::ofstream f(bir / GUNLUK_ADI, std::ios::binary | std::ios::trunc);
    f.write(girdi.data(), static_cast<std::streamsize>(girdi.size()));
  }
  const auto g = kosu_gunlugu_oku(bir);
  if (!g) return 0;

  const Json j = Json::parse(girdi, nullptr, false);
  gerekli(j.is_object(), "a log is an object", girdi);
  if (const auto h = j.find("hatalar"); h != j.end())
    for (const auto& e : *h)
      gerekli(e.is_object() && e.contains("is") && e["is"].is_string() && e.contains("hata") && e["hata"].is_string(),
              "a failed job has its key and its text", girdi);

  gerekli(static_cast<bool>(kosu_gunlugu_yaz(iki, *g)), "a log that reads is written", girdi);
  const auto geri = kosu_gunlugu_oku(iki);
  gerekli(geri.has_value() && *geri == *g, "written and read back it is the same log", girdi);
  std::ifstream f(iki / GUNLUK_ADI, std::ios::binary);
  std::ostringstream yazilan;
  yazilan << f.rdbuf();
  gerekli(yazilan.str() == kosu_gunlugu_metni(*g), "the file holds the writer's text", girdi);

  if (const auto a = export_ayarlari_coz(g->ayarlar)) {
    const std::string ozet = ayar_ozeti_hesapla(*a);
    gerekli(ozet.size() == 16 && ozet.find_first_not_of("0123456789abcdef") == std::string::npos, "a digest", ozet);
  }
  return 0;
}
