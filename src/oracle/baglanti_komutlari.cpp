#include "oracle/baglanti_komutlari.hpp"

#include <chrono>

#include "cekirdek/mesajlar.hpp"
#include "cekirdek/metin.hpp"
#include "kabuk/gunluk.hpp"
#include "oracle/baglantilar.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"
#include "oracle/sidecar_cagrilari.hpp"

namespace tessaravondel_lib::baglanti_komutlari {

namespace {

Sonuc<BaglantiTanim> tanim_bul(const cerceve::Uygulama& app, std::string_view ad) {
  auto t = baglantilar::baglanti_tanimi_al(app, ad);
  if (!t) return hata(t.error());
  if (!*t) return hata(ceviri_bicimle("baglanti.tanim-yok", {ad}));
  return std::move(**t);
}

sidecar::SidecarDurum& sidecar_durumu(const cerceve::Uygulama& app) { return app.durum<sidecar::SidecarDurum>(); }

}  // namespace

Sonuc<Json> baglanti_ac(const cerceve::Uygulama& app, std::string_view ad, std::optional<Gizli> yeni) {
  const auto bas = std::chrono::steady_clock::now();
  auto tanim = tanim_bul(app, ad);
  if (!tanim) return hata(tanim.error());
  auto okunan = baglantilar::sifre_oku(app, ad);
  if (!okunan) return hata(okunan.error());
  Gizli sifre = std::move(*okunan);
  Json yanit;

  auto& durum = sidecar_durumu(app);
  {
    // Opened in turn with a call reopening the session after a lost link: each opening closes
    // the session of that name first, so one running beside the other would close the session
    // the other has just opened. A call that lost its link before this opening only repeats.
    oturum::AcilisSirasi sira(durum, ad);
    auto b = oturum::baglan_gonder(durum, *tanim, sifre, ad, yeni ? &*yeni : nullptr);
    if (!b) return hata(b.error());
    oturum::yeniden_acildi(durum, ad);
    oturum::eski_oturum_temizle(app, durum, ad, b->eski, b->yanit, true);
    oturum::oturum_kimligi_kaydet(app.durum<oturum::OturumKimlikKaydi>(), std::string(ad), b->yanit,
                                  yeni ? std::move(*yeni) : std::move(sifre));
    yanit = std::move(b->yanit);
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count();
  olcum_yaz(app, "baglanti_ac", ms, ad);
  return yanit;
}

void baglanti_kapat(const cerceve::Uygulama& app, std::string_view ad) {
  oturum::oturum_kimligi_sil(app.durum<oturum::OturumKimlikKaydi>(), ad);
  (void)sidecar::kapat_aile(sidecar_durumu(app), {.ad = std::string(ad), .haric = {"is", "export"}});
}

namespace {

// The driver's refusal repeats the host, service and user it was given, unquoted where it likes
// (a host is followed by its port): each long one in it is quoted short, as any input in an error.
std::string girdileri_kisa_alintila(std::string metin, const BaglantiTanim& t) {
  for (const std::string* g : {&t.host, &t.servis, &t.kullanici}) {
    if (g->size() <= ALINTI_BAYT) continue;
    const std::string kisa = alintila(*g);
    for (auto i = metin.find(*g); i != std::string::npos; i = metin.find(*g, i + kisa.size())) metin.replace(i, g->size(), kisa);
  }
  return metin;
}

}  // namespace

Sonuc<Json> baglanti_test_et(const cerceve::Uygulama& app, BaglantiTanim tanim, std::optional<Gizli> sifre) {
  tanim = baglantilar::varsayilan_kullanici_doldur(std::move(tanim));
  const std::string oturum_adi = tanim.ad + "::test";
  Gizli parola;
  if (sifre && !sifre->bos()) {
    parola = std::move(*sifre);
  } else {
    auto s = baglantilar::sifre_oku(app, tanim.ad);
    if (!s) return hata(s.error());
    parola = std::move(*s);
  }
  auto& durum = sidecar_durumu(app);
  auto b = oturum::baglan_gonder(durum, tanim, parola, oturum_adi, nullptr);
  (void)sidecar::kapat(durum, {.ad = oturum_adi});
  if (!b) return hata(girdileri_kisa_alintila(std::string(b.error()), tanim));
  return std::move(b->yanit);
}

Sonuc<void> baglanti_sifre_degistir(const cerceve::Uygulama& app, std::string_view ad, Gizli eski, Gizli yeni) {
  auto tanim = tanim_bul(app, ad);
  if (!tanim) return hata(tanim.error());
  auto dize = baglantilar::baglanti_dizesi_kur(*tanim);
  if (!dize) return hata(dize.error());
  auto r = sidecar::sifre_degistir(sidecar_durumu(app),
                                   {.kullanici = tanim->kullanici, .baglanti_dizesi = std::move(*dize)}, eski, yeni);
  if (!r) return hata(r.error().ui_metni());
  if (auto w = baglantilar::sifre_yaz(app, ad, yeni); !w) return hata(w.error());
  auto& kayit = app.durum<oturum::OturumKimlikKaydi>();
  if (auto k = oturum::oturum_kimligi_al(kayit, ad)) {
    k->sifre = std::move(yeni);
    kayit.kaydet(std::string(ad), std::move(*k));
  }
  return {};
}

}  // namespace tessaravondel_lib::baglanti_komutlari
