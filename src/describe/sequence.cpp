#include "describe/sequence.hpp"

#include <chrono>
#include <string>

#include "kabuk/gunluk.hpp"
#include "oracle/baglamli_sorgu.hpp"

namespace tessaravondel_lib::describe {


Sonuc<Json> sequence_gorevi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& durum, std::string_view baglanti,
                            std::string_view owner, std::string_view ad) {
  const auto bas = std::chrono::steady_clock::now();
  auto r = baglamli_sorgu(acici, durum, baglanti, SEQUENCE_SORGUSU, owner, ad);
  if (!r) return hata(std::move(r.error()));
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count();
  olcum_yaz(acici.gunluk(), "sequence_getir", ms, std::string(owner) + "." + std::string(ad));
  if (r->is_array() && !r->empty()) return std::move((*r)[0]);
  return Json(nullptr);
}

}  // namespace tessaravondel_lib::describe
