#include "sema/ifade.hpp"

#include <chrono>

#include "cekirdek/mesajlar.hpp"
#include "cekirdek/metin.hpp"
#include "kabuk/gunluk.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar_cagrilari.hpp"
#include "oracle/surucu.hpp"
#include "sema/denetim.hpp"

namespace tessaravondel_lib::sema {

namespace {

constexpr std::string_view DIZIN_SQL = "SELECT 1 X FROM all_directories WHERE directory_name = :a";
constexpr std::string_view OBJE_SQL =
    "SELECT 1 X FROM all_objects WHERE owner = :o AND object_name = :a AND object_type = :t";


// Only a session the sidecar does not hold is opened, and only a newly opened one gets the date
// formats: the user may have changed an open one's. Two first runs of one connection would both
// log a session in and the second would close the first one's, so the look-up and the opening are
// one step per session name.
Sonuc<void> ddl_oturumu_hazirla(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                std::string_view baglanti, const std::string& oturum) {
  oturum::AcilisSirasi sira(sidecar, oturum);
  auto d = sidecar::durum_sor(sidecar);
  if (!d) return hata(d.error().ui_metni());
  if (d->var_mi(oturum)) return {};
  if (auto r = oturum::oturum_hazirla(acici, sidecar, baglanti, oturum, true); !r) return hata(std::move(r.error()));
  auto [tarih, zaman] = nls_bicimleri();
  // A failure leaves the database's own formats; the statement still runs.
  (void)sidecar::nls_ayarla(sidecar, {.ad = oturum, .tarih = std::move(tarih), .zaman = std::move(zaman)});
  return {};
}

}  // namespace

Sonuc<std::string> ifade_calistir_kaydet(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                         std::string_view baglanti, std::string_view etiket, std::string_view sql) {
  const std::string oturum = std::string(baglanti) + std::string(DDL_OTURUMU_EKI);
  if (auto h = ddl_oturumu_hazirla(acici, sidecar, baglanti, oturum); !h) return hata(std::move(h.error()));
  const auto bas = std::chrono::steady_clock::now();
  auto r = sidecar::sorgula(
      sidecar, {.ad = oturum, .sql = std::string(sql), .degiskenler = Json::object(), .max_satir = 1, .tampon = 1});
  const auto sure = std::chrono::steady_clock::now() - bas;
  if (!r) return hata(r.error().ui_metni());
  const double ms = std::chrono::duration<double, std::milli>(sure).count();
  const auto ozet = ifade_ozeti(sql);
  olcum_yaz(acici.gunluk(), etiket, ms, std::string(baglanti) + " " + ozet);
  const auto tam_ms = std::chrono::duration_cast<std::chrono::milliseconds>(sure).count();
  return ceviri_bicimle("sema.calisti", {ozet, std::to_string(tam_ms)});
}

Sonuc<bool> nesne_var_mi_gorevi(sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                                const std::optional<std::string>& owner, std::string_view ad, std::string_view tip) {
  const bool dizin = ascii_harfsiz_esit(tip, "DIRECTORY");
  Json binds = dizin ? Json{{"a", ad}} : Json{{"o", owner.value_or("")}, {"a", ad}, {"t", metin_buyut(tip)}};
  auto r = sidecar::sorgula(sidecar, {.ad = std::string(baglanti),
                                      .sql = std::string(dizin ? DIZIN_SQL : OBJE_SQL),
                                      .degiskenler = std::move(binds),
                                      .max_satir = 1});
  if (!r) return hata(r.error().ui_metni());
  const auto& s = r->sonuc;
  return s.is_object() && s.contains("satirlar") && s["satirlar"].is_array() && !s["satirlar"].empty();
}

}  // namespace tessaravondel_lib::sema
