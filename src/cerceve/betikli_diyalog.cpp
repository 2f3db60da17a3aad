#include "cerceve/betikli_diyalog.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

#include "cekirdek/dosya_yaz.hpp"
#include "cekirdek/json.hpp"

namespace tessaravondel_lib::cerceve {

std::optional<std::filesystem::path> betikli_diyalog_dosyasi() {
  const char* d = std::getenv("TSVDL_TEST_DIYALOGLARI");
  if (d == nullptr || *d == '\0') return std::nullopt;
  return std::filesystem::path(d);
}

std::optional<std::filesystem::path> betikli_diyalog_yaniti(const std::filesystem::path& dosya, std::string_view tur,
                                                           std::string_view onerilen_ad) {
  // Dialogs may be asked from several workers at once: one answer each, in order.
  static std::mutex kilit;
  std::lock_guard<std::mutex> k(kilit);
  {
    Json kayit = Json::object();
    kayit["tur"] = std::string(tur);
    kayit["onerilenAd"] = std::string(onerilen_ad);
    std::ofstream(dosya.string() + ".kayit", std::ios::app) << kayit.dump() << '\n';
  }
  std::ifstream girdi(dosya, std::ios::binary);
  if (!girdi) return std::nullopt;
  const std::string metin((std::istreambuf_iterator<char>(girdi)), std::istreambuf_iterator<char>());
  auto liste = json_deger_oku(metin);
  if (!liste || !liste->is_array() || liste->empty()) return std::nullopt;
  const Json ilk = liste->front();
  liste->erase(liste->begin());
  if (!dosya_yaz_atomik(dosya, liste->dump())) return std::nullopt;
  if (!ilk.is_string()) return std::nullopt;
  return std::filesystem::path(ilk.get<std::string>());
}

}  // namespace tessaravondel_lib::cerceve
