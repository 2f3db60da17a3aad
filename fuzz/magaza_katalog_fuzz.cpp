// The store's catalogue on arbitrary bytes, as the body of its reply. A catalogue read is
// written (as the UI receives it) and read back to the same list. For every entry: the most
// bytes its file may have covers the size it states and never passes the hard cap; its file
// name leads to a file right inside the downloads folder or to nothing; and the store's access
// value goes only to an address of the store's own origin, by libcurl's own reading of both.
#include <curl/curl.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "cerceve/http_istemcisi.hpp"
#include "eklentiler/magaza.hpp"
#include "gerekli.hpp"

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::eklentiler;
namespace fs = std::filesystem;

namespace {

const MagazaAyarlari& ayarlar() {
  static const MagazaAyarlari a{.sunucu = "https://magaza.example/", .erisim = "erisim", .genel_anahtar = ""};
  return a;
}

// Scheme, host and port (the scheme's own when none is written) of an address, lower-cased, none
// when libcurl does not take it.
std::optional<std::string> parcalar(const std::string& adres) {
  if (adres.find('\0') != std::string::npos) return std::nullopt;
  CURLU* u = curl_url();
  std::optional<std::string> sonuc;
  if (curl_url_set(u, CURLUPART_URL, adres.c_str(), 0) == CURLUE_OK) {
    char *sema = nullptr, *makine = nullptr, *port = nullptr;
    if (curl_url_get(u, CURLUPART_SCHEME, &sema, 0) == CURLUE_OK && curl_url_get(u, CURLUPART_HOST, &makine, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
      sonuc = std::string(sema) + "://" + makine + ":" + port;
    // Names of schemes and hosts are the same in any case.
    if (sonuc)
      for (char& c : *sonuc)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    curl_free(sema);
    curl_free(makine);
    curl_free(port);
  }
  curl_url_cleanup(u);
  return sonuc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  const std::string_view govde(reinterpret_cast<const char*>(veri), boyut);
  const auto liste = katalog_oku(govde);
  if (!liste) return 0;
  const std::string yazi = katalog_yaz(*liste);
  const auto geri = katalog_oku(yazi);
  gerekli(geri.has_value() && katalog_yaz(*geri) == yazi, "written and read back, the same catalogue", govde);

  const fs::path dizin = "/tmp/tsvdl-magaza-fuzz-yok/magaza-indirmeler";
  for (const auto& g : *liste) {
    const std::uint64_t sinir = magaza_boyut_siniri(g);
    gerekli(sinir <= MAGAZA_DOSYA_SINIRI, "never past the hard cap", govde);
    if (g.boyut_mb && std::isfinite(*g.boyut_mb) && *g.boyut_mb >= 0 &&
        *g.boyut_mb * 1048576.0 <= static_cast<double>(MAGAZA_DOSYA_SINIRI))
      gerekli(static_cast<double>(sinir) >= *g.boyut_mb * 1048576.0, "the stated size is always allowed", govde);

    if (const auto hedef = magaza_hedefi(dizin, g))
      gerekli(hedef->parent_path() == dizin && hedef->filename() == g.dosya_adi, "right inside the downloads folder", govde);

    const auto baslik = magaza_basligi_icin(ayarlar(), g.indirme_url);
    if (!baslik.empty()) {
      const auto magaza = parcalar(ayarlar().sunucu);
      const auto dosya = parcalar(g.indirme_url);
      gerekli(magaza && dosya && *magaza == *dosya, "the store header only to the store's origin", govde);
      gerekli(baslik.size() == 1 && baslik[0].first == MAGAZA_BASLIGI, "the store's header and nothing else", govde);
    }
  }
  return 0;
}
