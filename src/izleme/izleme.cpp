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

bool baglanti_kopuk_mu(const Hata& h) {
  if (h.tur == HataTuru::BaglantiYok || sidecar::baglanti_yok_metni_mi(h.metin)) return true;
  // A session ended by the idle-time limit of the user's profile is the DBA's rule at work, not a
  // broken link: it is reported as the server's error, as in worksheets.
  static constexpr std::string_view BOSTA_SURESI[] = {"ORA-02396"};
  return sidecar::baglanti_koptu(h, BOSTA_SURESI);
}

bool baglanti_kopuk_mu(std::string_view metin) {
  return baglanti_kopuk_mu(Hata{.tur = HataTuru::Diger, .metin = std::string(metin), .ofset = {}});
}

}  // namespace tessaravondel_lib::izleme
