// The export window's settings as arbitrary JSON, read as the commands read them:
// - what reads as settings survives the writers: from its value and from its compact text it
//   reads back the same, and its digest is the digest of what was read back;
// - the jobs of its picked objects write files whose every path is the type folder (in that
//   layout) and one plain file name, none of them written by two jobs;
// - nothing else reads: no crash, no exception out of the reader.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/kayit.hpp"
#include "export/ayarlar.hpp"
#include "export/betik_metni.hpp"
#include "export/isler.hpp"
#include "export/kosu_gunlugu.hpp"
#include "gerekli.hpp"

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::export_;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  const std::string_view girdi(reinterpret_cast<const char*>(veri), boyut);
  const auto deger = json_deger_oku(girdi);
  if (!deger) return 0;
  const auto a = export_ayarlari_coz(*deger);
  if (!a) return 0;

  const auto degerden = export_ayarlari_coz(json_degere(*a));
  gerekli(degerden.has_value() && *degerden == *a, "settings read back from their value", girdi);
  const auto metinden = json_metinden_oku<ExportAyarlari>(json_metni(*a));
  gerekli(metinden.has_value() && *metinden == *a, "settings read back from their text", girdi);
  gerekli(ayar_ozeti_hesapla(*metinden) == ayar_ozeti_hesapla(*a), "one digest", girdi);

  // A few of the picked objects at most: the planning is not what is looked at here.
  std::vector<SeciliObje> secili(a->kapsam.seciliObjeler.begin(),
                                 a->kapsam.seciliObjeler.begin() + std::min<std::size_t>(a->kapsam.seciliObjeler.size(), 8));
  const auto isler = kosu_isleri_olustur(secili, *a);
  std::vector<std::string> notlar;
  std::set<std::string> yollar;
  for (const auto& d : is_dosyalari(*a, isler, notlar)) {
    gerekli(yollar.insert(d.yol).second, "one file per job and format", d.yol);
    const auto n = d.yol.find('/');
    if (a->cikti.duzen == "tip-klasorleri") {
      gerekli(n != std::string::npos && d.yol.substr(0, n) == klasor_adi(isler[d.is].no), "the type folder", d.yol);
    } else {
      gerekli(n == std::string::npos, "no folder", d.yol);
    }
    const std::string ad = n == std::string::npos ? d.yol : d.yol.substr(n + 1);
    gerekli(ad.find('/') == std::string::npos && dosya_adi_yap(ad) == ad, "a plain file name", d.yol);
  }
  return 0;
}
