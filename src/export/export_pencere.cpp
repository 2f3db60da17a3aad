#include "export/export_pencere.hpp"

#include "cekirdek/mesajlar.hpp"
#include "export/export.hpp"
#include "kabuk/ek_pencere.hpp"

namespace tessaravondel_lib::export_ {

namespace {
constexpr std::string_view ETIKET = "export";
}  // namespace

Sonuc<void> export_pencere_ac(const cerceve::Uygulama& app, std::string_view baglanti, const Json& onceden) {
  Json istek = Json::object();
  istek["baglanti"] = std::string(baglanti);
  istek["onceden"] = onceden;
  {
    auto& d = app.durum<ExportPencereIstek>();
    std::lock_guard k(d.kilit);
    d.istek = istek;
  }
  if (auto p = app.pencere(ETIKET)) {
    ek_pencere::one_getir(*p);
    (void)app.olay_yay("export-ac", istek);
    return {};
  }
  return ek_pencere::kurucu_baslat(ETIKET, [app] { export_penceresi_olustur(app); });
}

Sonuc<Json> export_pencere_baslangic(const cerceve::Uygulama& app) {
  auto& d = app.durum<ExportPencereIstek>();
  std::lock_guard k(d.kilit);
  return d.istek.value_or(nullptr);
}

void export_penceresi_olustur(cerceve::Uygulama app) {
  cerceve::PencereTanimi t;
  t.etiket = std::string(ETIKET);
  t.adres = "index.html?pencere=" + t.etiket;
  t.baslik = std::string(ceviri("export.pencere", DIL_TURKCE.load(std::memory_order_relaxed)));
  t.genislik = 1060;
  t.yukseklik = 760;
  t.en_az_genislik = 900;
  t.en_az_yukseklik = 620;
  if (!ek_pencere::pencereyi_olustur(app, t)) return;
  if (auto p = app.pencere(ETIKET)) {
    (void)p->goster();
    (void)p->odakla();
  }
}

}  // namespace tessaravondel_lib::export_
