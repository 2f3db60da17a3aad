#include "dba/dba_sorgu.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <chrono>

#include "cekirdek/mesajlar.hpp"
#include "kabuk/gunluk.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar_cagrilari.hpp"
#include "oracle/surucu.hpp"

namespace tessaravondel_lib::dba {

namespace {

// Asks the sidecar first: only a session it does not hold is opened, and only a newly opened one
// gets the date formats (an open one may have been set otherwise by the user's own statements).
Sonuc<void> oturumu_hazirla(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                            std::string_view oturum) {
  // Two first queries of one connection would each log a session in and the second would close
  // the first one's: the look-up and the opening are one step per session name.
  oturum::AcilisSirasi sira(sidecar, oturum);
  auto d = sidecar::durum_sor(sidecar);
  if (!d) return hata(d.error().ui_metni());
  if (d->var_mi(oturum)) return {};
  if (auto r = oturum::oturum_hazirla(acici, sidecar, baglanti, oturum, true); !r) return hata(std::move(r.error()));
  auto [tarih, zaman] = nls_bicimleri();
  // A failure leaves the database's own formats; the query still runs.
  (void)sidecar::nls_ayarla(sidecar, {.ad = std::string(oturum), .tarih = std::move(tarih), .zaman = std::move(zaman)});
  return {};
}

std::string harf_donustur(std::string_view ad, bool buyuk) {
  auto u = icu::UnicodeString::fromUTF8(icu::StringPiece(ad.data(), static_cast<int32_t>(ad.size())));
  if (buyuk)
    u.toUpper(icu::Locale::getRoot());
  else
    u.toLower(icu::Locale::getRoot());
  std::string s;
  u.toUTF8String(s);
  return s;
}

}  // namespace

Sonuc<Json> dba_sorgu_calistir(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                               std::string_view baglanti, std::string_view oturum, std::string_view etiket,
                               std::string_view sql, Json degiskenler) {
  if (auto h = oturumu_hazirla(acici, sidecar, baglanti, oturum); !h) return hata(std::move(h.error()));
  const auto bas = std::chrono::steady_clock::now();
  auto r = sidecar::sorgula(sidecar, {.ad = std::string(oturum),
                                      .sql = std::string(sql),
                                      .degiskenler = std::move(degiskenler),
                                      .max_satir = DBA_MAX_SATIR,
                                      .tampon = DBA_TAMPON});
  if (!r) return hata(r.error().ui_metni());
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count();
  olcum_yaz(acici.gunluk(), etiket, ms, baglanti);
  if (!r->sonuc.is_object() || !r->sonuc.contains("satirlar")) return Json(nullptr);
  return r->sonuc["satirlar"];
}

Sonuc<Json> dba_sorgula(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                        std::string_view etiket, std::string_view sql, Json degiskenler) {
  const std::string oturum = std::string(baglanti) + "::dba";
  return dba_sorgu_calistir(acici, sidecar, baglanti, oturum, etiket, sql, std::move(degiskenler));
}

std::string dba_yetki_hatasi(std::string hata, std::string_view anahtar) {
  if (hata.find("ORA-00942") != std::string::npos || hata.find("ORA-01031") != std::string::npos)
    return std::string(ceviri(anahtar, DIL_TURKCE.load(std::memory_order_relaxed)));
  return hata;
}

std::string satir_metin_al(const Json& satir, std::string_view ad) {
  if (!satir.is_object()) return {};
  for (const std::string& aday : {std::string(ad), harf_donustur(ad, true), harf_donustur(ad, false)}) {
    const auto it = satir.find(aday);
    if (it == satir.end()) continue;
    if (it->is_string()) return it->get<std::string>();
    // The sidecar sends an exact NUMBER as a JSON number: its decimal text is the value's text
    // (a blocker's SID, seconds), which a text-only reader would lose.
    if (it->is_number_integer()) return it->dump();
    if (it->is_number_float()) return it->dump();
  }
  return {};
}

}  // namespace tessaravondel_lib::dba
