#include "dba/tablo_olcu.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <charconv>
#include <cmath>
#include <cstdio>

#include "dba/dba_sorgu.hpp"

namespace tessaravondel_lib::dba {

namespace {

constexpr std::string_view ETIKET = "tablo_olcu";

std::string buyuk_harf(std::string_view s) {
  auto u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
  u.toUpper(icu::Locale::getRoot());
  std::string sonuc;
  u.toUTF8String(sonuc);
  return sonuc;
}

Json sayi_ya_da_null(double d) { return std::isfinite(d) ? Json(d) : Json(nullptr); }

}  // namespace

double olcu_sayisi(const Json& deger) {
  if (deger.is_string()) {
    const auto& s = deger.get_ref<const std::string&>();
    double d = 0;
    const auto [son, hata] = std::from_chars(s.data(), s.data() + s.size(), d);
    if (hata == std::errc() && son == s.data() + s.size() && !s.empty()) return d;
    return 0;
  }
  if (deger.is_number()) return deger.get<double>();
  return 0;
}

Sonuc<Json> tablo_olcu(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                       std::string_view owner, std::string_view tablo) {
  const Json binds = {{"tablo", buyuk_harf(tablo)}, {"owner", owner.empty() ? Json(nullptr) : Json(buyuk_harf(owner))}};
  auto r = dba_sorgula(acici, sidecar, baglanti, ETIKET, TABLO_OLCU_SEGMENT_SQL, binds);
  if (!r) {
    // Most users may not read dba_segments; the statistics still give an order of magnitude.
    std::fprintf(stderr, "[tablo_olcu] dba_segments okunamadı (%s); istatistik tahminine düşülüyor\n", r.error().c_str());
    r = dba_sorgula(acici, sidecar, baglanti, ETIKET, TABLO_OLCU_ISTATISTIK_SQL, binds);
    if (!r) return hata(std::move(r.error()));
  }
  const Json satir = r->is_array() && !r->empty() ? (*r)[0] : Json::object();
  const auto uye = [&](const char* ad) -> const Json& {
    static const Json yok;
    return satir.is_object() && satir.contains(ad) ? satir[ad] : yok;
  };
  return Json{{"mb", sayi_ya_da_null(olcu_sayisi(uye("MB")))}, {"satir", sayi_ya_da_null(olcu_sayisi(uye("SATIR")))}};
}

}  // namespace tessaravondel_lib::dba
