#include "oracle/sidecar_cagrilari.hpp"

namespace tessaravondel_lib::sidecar {

Sonuc<KapatYaniti> kapat(SidecarDurum& durum, const KapatIstegi& istek) {
  auto r = sidecar_cagir(durum, "kapat", json_degere(istek));
  if (!r) return hata(std::move(r.error()));
  // Only a positive integer is a SID; anything else the sidecar sent there means none known.
  return KapatYaniti{json_pozitif_tamsayi(json_uye(*r, "sid"))};
}

Sonuc<void> kapat_aile(SidecarDurum& durum, const KapatAileIstegi& istek) {
  auto r = sidecar_cagir(durum, "kapatAile", json_degere(istek));
  if (!r) return hata(std::move(r.error()));
  return {};
}

Sonuc<CiktiOkuYaniti> cikti_oku(SidecarDurum& durum, const CiktiOkuIstegi& istek) {
  auto r = sidecar_cagir(durum, "ciktiOku", json_degere(istek));
  if (!r) return hata(std::move(r.error()));
  return CiktiOkuYaniti{json_uye(*r, "satirlar")};
}

}  // namespace tessaravondel_lib::sidecar
