#include "export/disa_aktar.hpp"

#include <exception>
#include <utility>

#include "cekirdek/dosya_yaz.hpp"
#include "kabuk/dosya.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar_cagrilari.hpp"
#include "worksheet/uzun_is.hpp"

namespace tessaravondel_lib::disa_aktar {

namespace {

using Json = tessaravondel_lib::Json;

// The lock of the state, refused once a holder left it by an exception.
class Tutucu {
 public:
  explicit Tutucu(DisaAktarimDurum& d) : d_(d), l_(d.kilit), istisnalar_(std::uncaught_exceptions()) {}
  Tutucu(const Tutucu&) = delete;
  Tutucu& operator=(const Tutucu&) = delete;
  ~Tutucu() {
    if (l_.owns_lock() && std::uncaught_exceptions() > istisnalar_) d_.zehirli = true;
  }
  bool zehirli() const { return d_.zehirli; }
  void birak() { l_.unlock(); }

 private:
  DisaAktarimDurum& d_;
  std::unique_lock<std::mutex> l_;
  int istisnalar_;
};

bool metin_iceriyor(const Json& liste, std::string_view ad) {
  if (!liste.is_array()) return false;
  for (const auto& e : liste)
    if (e.is_string() && e.get_ref<const std::string&>() == ad) return true;
  return false;
}

}  // namespace

std::string yan_oturum_adi(std::string_view baglanti) { return std::string(baglanti) + "::" + std::string(AKIS_ADI); }

std::optional<std::string> bos_oturum_sec(sidecar::SidecarDurum& sc, std::string_view baglanti,
                                          const std::optional<std::string>& oturum) {
  if (!oturum || !oturum->starts_with(std::string(baglanti) + "::ws")) return std::nullopt;
  auto r = sidecar::cagir(sc, "durum", Json::object());
  if (!r || !r->is_object()) return std::nullopt;
  if (!metin_iceriyor(r->value("baglantilar", Json()), *oturum)) return std::nullopt;
  if (metin_iceriyor(r->value("kosan", Json()), *oturum)) return std::nullopt;
  return oturum;
}

Sonuc<Json> disa_aktar_sorgu_baslat(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc,
                                    DisaAktarimDurum& d, std::string_view baglanti, std::string_view sql,
                                    const std::optional<std::string>& oturum, const std::optional<Json>& degiskenler) {
  if (!uzun_is::sorgu_mu(sql)) return hata(std::string(SORGU_DEGIL_METNI));
  {
    Tutucu t(d);
    if (t.zehirli()) return hata(std::string(ZEHIRLI_METNI));
    if (d.yazici) return hata(std::string(ZATEN_SURUYOR_METNI));
  }
  // Binds are an object of names; anything else the page sent is no bind at all.
  const Json binds = degiskenler && degiskenler->is_object() ? *degiskenler : Json::object();
  if (auto ayni = bos_oturum_sec(sc, baglanti, oturum)) {
    auto r = sidecar::sidecar_cagir(
        sc, "sorgulaAkisli",
        {{"ad", *ayni}, {"sql", sql}, {"degiskenler", binds}, {"ilk", BLOK}, {"tampon", BLOK}, {"akis", AKIS_ADI}});
    if (!r) return r;
    if (r->is_object()) (*r)["ayniOturum"] = true;
    return r;
  }
  const std::string yan = yan_oturum_adi(baglanti);
  if (auto h = oturum::oturum_hazirla(acici, sc, baglanti, yan, true); !h) return hata(std::move(h.error()));
  auto r = sidecar::sidecar_cagir(sc, "sorgulaAkisli",
                                  {{"ad", yan}, {"sql", sql}, {"degiskenler", binds}, {"ilk", BLOK}, {"tampon", BLOK}});
  if (!r) {
    (void)sidecar::cagir(sc, "kapat", {{"ad", yan}});
    return r;
  }
  if (r->is_object()) (*r)["ayniOturum"] = false;
  return r;
}

Sonuc<Json> disa_aktar_sorgu_devam(sidecar::SidecarDurum& sc, std::string_view baglanti,
                                   const std::optional<std::string>& oturum) {
  if (!oturum) return sidecar::sidecar_cagir(sc, "devamOku", {{"ad", yan_oturum_adi(baglanti)}, {"adet", BLOK}});
  return sidecar::sidecar_cagir(sc, "devamOku", {{"ad", *oturum}, {"adet", BLOK}, {"akis", AKIS_ADI}});
}

void disa_aktar_sorgu_kapat(sidecar::SidecarDurum& sc, std::string_view baglanti,
                            const std::optional<std::string>& oturum) {
  if (!oturum)
    (void)sidecar::cagir(sc, "kapat", {{"ad", yan_oturum_adi(baglanti)}});
  else
    (void)sidecar::akis_kapat(sc, {*oturum, std::string(AKIS_ADI)});
}

Sonuc<void> disa_aktar_baslat(DisaAktarimDurum& d, const VeriDizini& dizin, std::string_view yol,
                              std::vector<std::string> kolonlar, std::optional<std::vector<std::string>> tipler) {
  Tutucu t(d);
  if (t.zehirli()) return hata(std::string(ZEHIRLI_METNI));
  if (d.yazici) return hata(std::string(ZATEN_SURUYOR_METNI));
  auto hedef = dosya::aktarma_hedefini_al(dizin, yol);
  if (!hedef) return hata(std::move(hedef.error()));
  std::filesystem::path gecici = gecici_yol(*hedef);
  auto y = xlsx_yazici_ac(gecici, std::move(kolonlar));
  if (!y) return hata(std::move(y.error()));
  xlsx_kolon_tipleri_ayarla(**y, tipler ? std::move(*tipler) : std::vector<std::string>{});
  d.yazici = std::move(*y);
  d.hedef = std::move(*hedef);
  d.gecici = std::move(gecici);
  return {};
}

Sonuc<std::uint64_t> disa_aktar_parca(DisaAktarimDurum& d, std::span<const Json> satirlar) {
  Tutucu t(d);
  if (t.zehirli()) return hata(std::string(ZEHIRLI_METNI));
  if (!d.yazici) return hata(std::string(OTURUM_YOK_METNI));
  auto r = xlsx_satir_yaz(*d.yazici, satirlar);
  if (!r) {
    xlsx_yazici_birak(std::move(d.yazici));
    d.hedef.clear();
    d.gecici.clear();
  }
  return r;
}

Sonuc<XlsxSonucu> disa_aktar_bitir(DisaAktarimDurum& d) {
  Tutucu t(d);
  if (t.zehirli()) return hata(std::string(ZEHIRLI_METNI));
  if (!d.yazici) return hata(std::string(OTURUM_YOK_METNI));
  XlsxYaziciPtr y = std::move(d.yazici);
  const std::filesystem::path hedef = std::move(d.hedef), gecici = std::move(d.gecici);
  t.birak();
  auto s = xlsx_yazici_bitir(std::move(y));  // which leaves the temporary file behind when it fails
  if (!s) {
    std::error_code e;
    std::filesystem::remove(gecici, e);
    return s;
  }
  if (auto r = yerine_koy(gecici, hedef); !r) return hata(std::move(r.error()));
  s->yol = dosya::yol_metni(hedef);
  return s;
}

Sonuc<void> disa_aktar_iptal(DisaAktarimDurum& d) {
  Tutucu t(d);
  if (t.zehirli()) return hata(std::string(ZEHIRLI_METNI));
  if (d.yazici) xlsx_yazici_birak(std::move(d.yazici));
  d.hedef.clear();
  d.gecici.clear();
  return {};
}

}  // namespace tessaravondel_lib::disa_aktar
