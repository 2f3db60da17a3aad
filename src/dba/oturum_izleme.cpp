#include "dba/oturum_izleme.hpp"

#include <charconv>
#include <string>

#include "dba/dba_sorgu.hpp"

namespace tessaravondel_lib::dba {

std::optional<std::int64_t> sid_degeri(const Json& deger) {
  if (deger.is_number_integer()) {
    if (deger.is_number_unsigned() && deger.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
      return std::nullopt;
    return deger.get<std::int64_t>();
  }
  if (!deger.is_string()) return std::nullopt;
  std::string_view s = deger.get_ref<const std::string&>();
  // from_chars takes a minus but not a plus; one leading plus is allowed, a second sign is not
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) return std::nullopt;
  }
  if (s.empty()) return std::nullopt;
  std::int64_t n = 0;
  const auto [son, hata] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (hata != std::errc() || son != s.data() + s.size()) return std::nullopt;
  return n;
}

Sonuc<std::optional<std::int64_t>> oturum_sid_bul(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                                  std::string_view baglanti, std::string_view oturum) {
  auto r =
      dba_sorgula(acici, sidecar, baglanti, "dba_oturum_sid_bul", OTURUM_SID_SQL, Json{{"ad", std::string(oturum)}});
  if (!r) return hata(std::move(r.error()));
  if (!r->is_array() || r->empty() || !(*r)[0].is_object()) return std::optional<std::int64_t>{};
  const auto& satir = (*r)[0];
  const auto it = satir.find("SID");
  if (it == satir.end()) return std::optional<std::int64_t>{};
  return sid_degeri(*it);
}

Sonuc<Json> dba_longops(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                        std::int64_t sid) {
  auto r = dba_sorgula(acici, sidecar, baglanti, "dba_longops_cubuk", LONGOPS_SQL, Json{{"sid", sid}});
  if (!r) return hata(dba_yetki_hatasi(std::move(r.error()), "dba.longops-yetkisiz"));
  return r;
}

Sonuc<Json> dba_bagimlilik(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti,
                           std::string_view owner, std::string_view ad) {
  const auto baglar = [&] { return Json{{"o", std::string(owner)}, {"n", std::string(ad)}}; };
  auto alt = dba_sorgula(acici, sidecar, baglanti, "dba_bagimli_alt", BAGIMLI_ALT_SQL, baglar());
  if (!alt) return hata(dba_yetki_hatasi(std::move(alt.error()), "dba.bagimlilik-yetkisiz"));
  auto ust = dba_sorgula(acici, sidecar, baglanti, "dba_bagimli_ust", BAGIMLI_UST_SQL, baglar());
  if (!ust) return hata(dba_yetki_hatasi(std::move(ust.error()), "dba.bagimlilik-yetkisiz"));
  return Json{{"kullandiklari", std::move(*alt)}, {"kullananlar", std::move(*ust)}};
}

}  // namespace tessaravondel_lib::dba
