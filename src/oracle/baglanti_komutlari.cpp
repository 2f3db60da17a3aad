#include "oracle/baglanti_komutlari.hpp"

#include <sodium.h>

#include <chrono>

#include "cekirdek/mesajlar.hpp"
#include "kabuk/gunluk.hpp"
#include "oracle/baglantilar.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::baglanti_komutlari {

namespace {

// Passwords pass through these functions on their way to the sidecar; the copies made here are
// overwritten before their memory is given back.
struct Gizli {
  std::string s;
  explicit Gizli(std::string v) : s(std::move(v)) {}
  ~Gizli() {
    if (!s.empty()) sodium_memzero(s.data(), s.size());
  }
  Gizli(const Gizli&) = delete;
  Gizli& operator=(const Gizli&) = delete;
};

Sonuc<BaglantiTanim> tanim_bul(const cerceve::Uygulama& app, std::string_view ad) {
  auto t = baglantilar::baglanti_tanimi_al(app, ad);
  if (!t) return hata(t.error());
  if (!*t) return hata(ceviri_bicimle("baglanti.tanim-yok", {ad}));
  return std::move(**t);
}

sidecar::SidecarDurum& sidecar_durumu(const cerceve::Uygulama& app) { return app.durum<sidecar::SidecarDurum>(); }

}  // namespace

Sonuc<nlohmann::json> baglanti_ac(const cerceve::Uygulama& app, std::string_view ad,
                                  std::optional<std::string> yeni_sifre) {
  const auto bas = std::chrono::steady_clock::now();
  auto tanim = tanim_bul(app, ad);
  if (!tanim) return hata(tanim.error());
  auto okunan = baglantilar::sifre_oku(app, ad);
  if (!okunan) return hata(okunan.error());
  Gizli sifre(std::move(*okunan));
  std::optional<Gizli> yeni;
  if (yeni_sifre) yeni.emplace(std::move(*yeni_sifre));

  auto& durum = sidecar_durumu(app);
  std::optional<std::string_view> yeni_gorunum;
  if (yeni) yeni_gorunum = yeni->s;
  auto b = oturum::baglan_gonder(durum, *tanim, sifre.s, ad, yeni_gorunum);
  if (!b) return hata(b.error());
  oturum::eski_oturum_temizle(app, durum, ad, b->eski, b->yanit, true);
  oturum::oturum_kimligi_kaydet(app.durum<oturum::OturumKimlikKaydi>(), std::string(ad), b->yanit,
                                yeni ? yeni->s : sifre.s);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count();
  olcum_yaz(app, "baglanti_ac", ms, ad);
  return std::move(b->yanit);
}

void baglanti_kapat(const cerceve::Uygulama& app, std::string_view ad) {
  oturum::oturum_kimligi_sil(app.durum<oturum::OturumKimlikKaydi>(), ad);
  (void)sidecar::sidecar_cagir(sidecar_durumu(app), "kapatAile",
                               {{"ad", ad}, {"haric", nlohmann::json::array({"is", "export"})}});
}

Sonuc<nlohmann::json> baglanti_test_et(const cerceve::Uygulama& app, BaglantiTanim tanim,
                                       std::optional<std::string> sifre) {
  tanim = baglantilar::varsayilan_kullanici_doldur(std::move(tanim));
  const std::string oturum_adi = tanim.ad + "::test";
  std::optional<Gizli> parola;
  if (sifre && !sifre->empty()) {
    parola.emplace(std::move(*sifre));
  } else {
    auto s = baglantilar::sifre_oku(app, tanim.ad);
    if (!s) return hata(s.error());
    parola.emplace(std::move(*s));
  }
  auto& durum = sidecar_durumu(app);
  auto b = oturum::baglan_gonder(durum, tanim, parola->s, oturum_adi, std::nullopt);
  (void)sidecar::sidecar_cagir(durum, "kapat", {{"ad", oturum_adi}});
  if (!b) return hata(b.error());
  return std::move(b->yanit);
}

Sonuc<void> baglanti_sifre_degistir(const cerceve::Uygulama& app, std::string_view ad, std::string eski_sifre,
                                    std::string yeni_sifre) {
  Gizli eski(std::move(eski_sifre));
  Gizli yeni(std::move(yeni_sifre));
  auto tanim = tanim_bul(app, ad);
  if (!tanim) return hata(tanim.error());
  auto dize = baglantilar::baglanti_dizesi_kur(*tanim);
  if (!dize) return hata(dize.error());
  auto r = sidecar::sidecar_cagir(sidecar_durumu(app), "sifreDegistir",
                                  {{"kullanici", tanim->kullanici},
                                   {"sifre", eski.s},
                                   {"yeniSifre", yeni.s},
                                   {"baglantiDizesi", *dize}});
  if (!r) return hata(r.error());
  if (auto w = baglantilar::sifre_yaz(app, ad, yeni.s); !w) return hata(w.error());
  auto& kayit = app.durum<oturum::OturumKimlikKaydi>();
  if (auto k = oturum::oturum_kimligi_al(kayit, ad)) {
    k->sifre = yeni.s;
    kayit.kaydet(std::string(ad), std::move(*k));
  }
  return {};
}

}  // namespace tessaravondel_lib::baglanti_komutlari
