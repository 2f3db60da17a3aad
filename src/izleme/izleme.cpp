#include "izleme/izleme.hpp"

#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::izleme {

void izlemeleri_durdur(IzlemeDurum& durum) {
  std::map<std::string, IzlemeGirdisi> alinan;
  {
    std::lock_guard k(durum.kilit);
    alinan.swap(durum.izlemeler);
  }
  for (auto& [ad, girdi] : alinan)
    if (girdi.dur) girdi.dur->store(true);
}

bool baglanti_kopuk_mu(std::string_view metin) {
  return sidecar::kopma_kodu_var_mi(metin) || sidecar::baglanti_yok_metni_mi(metin);
}

}  // namespace tessaravondel_lib::izleme
