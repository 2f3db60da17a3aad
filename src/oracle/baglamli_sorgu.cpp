#include "oracle/baglamli_sorgu.hpp"

#include "oracle/oturum.hpp"

namespace tessaravondel_lib {

Sonuc<Json> baglamli_sorgu(const oturum::OturumAcici& acici, sidecar::SidecarDurum& durum, std::string_view baglanti,
                           std::string_view sql, std::string_view o, std::string_view n) {
  Json params = {{"ad", baglanti},
                 {"sql", sql},
                 {"degiskenler", {{"o", o}, {"n", n}}},
                 {"maxSatir", BAGLAMLI_MAX_SATIR},
                 {"tampon", BAGLAMLI_TAMPON}};
  auto r = oturum::sidecar_cagir_yeniden_dene(acici, durum, baglanti, "sorgula", std::move(params));
  if (!r) return hata(std::move(r.error()));
  auto s = r->find("satirlar");
  if (s == r->end()) return Json(nullptr);
  return std::move(*s);
}

}  // namespace tessaravondel_lib
