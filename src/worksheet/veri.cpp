#include "worksheet/veri.hpp"

#include <chrono>

#include "cekirdek/mesajlar.hpp"
#include "kabuk/gunluk.hpp"
#include "oracle/sidecar.hpp"
#include "oracle/sidecar_cagrilari.hpp"
#include "worksheet/worksheet.hpp"

namespace tessaravondel_lib::veri {

Sonuc<Json> veri_ice_aktar(const oturum::OturumAcici& acici, sidecar::SidecarDurum& yan, std::string_view baglanti,
                           std::string_view sql, const Json& satirlar) {
  if (!ice_aktarma_kalibi_mi(sql)) return hata(std::string(ceviri("veri.kapi-red", DIL_TURKCE.load())));
  const auto bas = std::chrono::steady_clock::now();
  const std::string oturum_adi = std::string(baglanti) + "::import";
  if (auto a = worksheet::ws_oturum_ac(acici, yan, baglanti, oturum_adi, true); !a) return hata(std::move(a.error()));

  auto y = sidecar::toplu_ekle(yan, {.ad = oturum_adi, .sql = std::string(sql), .satirlar = satirlar});
  if (!y) return hata(y.error().ui_metni());
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count();
  const std::size_t adet = satirlar.is_array() ? satirlar.size() : 0;
  olcum_yaz(acici.gunluk(), "veri_ice_aktar", ms, oturum_adi + " satir=" + std::to_string(adet));
  return std::move(y->sonuc);
}

}  // namespace tessaravondel_lib::veri
