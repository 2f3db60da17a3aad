#include "oracle/baglanti_pencere.hpp"

#include "cekirdek/mesajlar.hpp"
#include "kabuk/ek_pencere.hpp"

namespace tessaravondel_lib::baglanti_pencere {

namespace {
constexpr std::string_view ETIKET = "baglantilar";
}  // namespace

Sonuc<void> baglanti_pencere_ac(const cerceve::Uygulama& app, const Json& istek) {
  {
    auto& d = app.durum<BaglantiPencereIstek>();
    std::lock_guard k(d.kilit);
    d.istek = istek;
  }
  if (auto p = app.pencere(ETIKET)) {
    ek_pencere::one_getir(*p);
    // The bare request: only this window listens, so it needs no label around it.
    (void)app.olay_yay("baglanti-pencere-ac", istek);
    return {};
  }
  return ek_pencere::kurucu_baslat(ETIKET, [app] { baglanti_pencere_kur(app); });
}

Sonuc<Json> baglanti_pencere_baslangic(const cerceve::Uygulama& app) {
  auto& d = app.durum<BaglantiPencereIstek>();
  std::lock_guard k(d.kilit);
  return d.istek.value_or(nullptr);
}

void baglanti_pencere_kur(cerceve::Uygulama app) {
  cerceve::PencereTanimi t;
  t.etiket = std::string(ETIKET);
  t.adres = "index.html?pencere=" + t.etiket;
  t.baslik = std::string(ceviri("baglanti.pencere", DIL_TURKCE.load(std::memory_order_relaxed)));
  t.genislik = 980;
  t.yukseklik = 700;
  t.en_az_genislik = 760;
  t.en_az_yukseklik = 520;
  if (!ek_pencere::pencereyi_olustur(app, t)) return;
  // Shown at once: the user asked for this window and waits for it.
  if (auto p = app.pencere(ETIKET)) {
    (void)p->goster();
    (void)p->odakla();
  }
}

}  // namespace tessaravondel_lib::baglanti_pencere
