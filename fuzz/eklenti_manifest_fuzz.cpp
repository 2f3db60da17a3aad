// A plug-in's manifest on arbitrary bytes, read from its file as the program reads it. A
// manifest read is written and read back to the same manifest; a refusal says which of the two
// faults it is, in valid UTF-8. The id it names leads to a folder only when it is plain, and
// then to exactly one folder right inside the plug-ins folder; its model file never leads out of
// that folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "cekirdek/json.hpp"
#include "cekirdek/kayit.hpp"
#include "cekirdek/mesajlar.hpp"
#include "cekirdek/utf8.hpp"
#include "eklentiler/klasor.hpp"
#include "eklentiler/metinler.hpp"
#include "gerekli.hpp"

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::eklentiler;
namespace fs = std::filesystem;

namespace {

// One plug-ins folder for the whole run, with one plug-in folder in it.
struct Klasorler {
  fs::path eklentiler;
  fs::path eklenti;
  Klasorler() {
    // In memory when the system offers it: the file is written anew for every input.
    std::string sablon = fs::is_directory("/dev/shm") ? "/dev/shm/tsvdl-manifest-fuzz-XXXXXX" : "/tmp/tsvdl-manifest-fuzz-XXXXXX";
    if (!::mkdtemp(sablon.data())) std::abort();
    eklentiler = sablon;
    eklenti = eklentiler / "e";
    fs::create_directories(eklenti);
  }
  ~Klasorler() {
    std::error_code e;
    fs::remove_all(eklentiler, e);
  }
};

const Klasorler& klasorler() {
  static const Klasorler k;
  return k;
}

// No component of the path climbs out: the lexical form stays under the base.
bool icinde(const fs::path& taban, const fs::path& yol) {
  const fs::path n = yol.lexically_normal();
  auto t = taban.begin();
  auto y = n.begin();
  for (; t != taban.end(); ++t, ++y)
    if (y == n.end() || *y != *t) return false;
  return y != n.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  const std::string_view metin(reinterpret_cast<const char*>(veri), boyut);
  const Klasorler& k = klasorler();
  if (std::FILE* f = std::fopen((k.eklenti / "eklenti.json").c_str(), "wb")) {
    if (boyut) std::fwrite(veri, 1, boyut, f);
    std::fclose(f);
  } else {
    std::abort();
  }

  const auto m = manifest_oku(k.eklenti);
  if (!m) {
    gerekli(m.error().starts_with(metin::MANIFEST_OKUNAMADI) || m.error().starts_with(metin::MANIFEST_GECERSIZ),
            "a refusal names its fault", metin);
    gerekli(utf8_gecerli(m.error()), "a refusal is UTF-8", metin);
    return 0;
  }
  const std::string yazi = json_metni(*m);
  const auto geri = json_metinden_oku<EklentiManifest>(yazi);
  gerekli(geri.has_value() && json_metni(*geri) == yazi, "written and read back, the same manifest", metin);

  const auto klasor = eklenti_klasoru(k.eklentiler, m->id);
  if (duz_kimlik_mi(m->id)) {
    gerekli(m->id.find_first_of("/\\:") == std::string::npos && !m->id.starts_with('.') && m->id.find("..") == std::string::npos,
            "a plain id has no separator and no dot run", metin);
    gerekli(klasor.has_value(), "a plain id has its folder", metin);
    gerekli(klasor->parent_path() == k.eklentiler && klasor->filename() == m->id, "right inside the plug-ins folder", metin);
  } else {
    gerekli(!klasor && klasor.error() == ceviri_bicimle("eklenti.gecersiz-kimlik", {}), "any other id is refused", metin);
  }
  if (m->llm_sunucu) {
    const auto model = guvenli_alt_yol(k.eklenti, m->llm_sunucu->model_dosyasi);
    if (model) gerekli(icinde(k.eklenti, *model), "the model file stays in the plug-in folder", metin);
  }
  return 0;
}
