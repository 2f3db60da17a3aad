#include "kabuk/ek_pencere.hpp"
#include "cekirdek/metin.hpp"

#include <cstdio>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "cekirdek/mesajlar.hpp"
#include "kabuk/yapilandirma.hpp"

namespace tessaravondel_lib::ek_pencere {

bool ws_pencere_etiketi_mi(std::string_view etiket) {
  if (!etiket.starts_with("ws-") || etiket.size() == 3) return false;
  for (char c : etiket.substr(3))
    if (c < '0' || c > '9') return false;
  return true;
}

namespace {

Sonuc<void> ayri_is_parcacigi(std::function<void()> f) {
  try {
    std::thread(std::move(f)).detach();
    return {};
  } catch (const std::system_error& e) {
    return hata(e.code().message());
  } catch (const std::exception& e) {
    return hata(e.what());
  }
}

void gercekten_uyu(std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }

std::mutex ayar_kilit;
IsBaslatici baslatici = ayri_is_parcacigi;
Uyuyucu uyuyucu = gercekten_uyu;

Uyuyucu simdiki_uyuyucu() {
  std::lock_guard k(ayar_kilit);
  return uyuyucu;
}

void istegi_sakla(const cerceve::Uygulama& app, const std::string& etiket, const Json& istek) {
  auto& d = app.durum<EkPencereIstekleri>();
  std::lock_guard k(d.kilit);
  d.istekler[etiket] = istek;
}

cerceve::PencereTanimi tanim(std::string etiket, std::string baslik, double en, double boy, double en_az_en,
                             double en_az_boy) {
  cerceve::PencereTanimi t;
  t.adres = "index.html?pencere=" + etiket;
  t.etiket = std::move(etiket);
  t.baslik = std::move(baslik);
  t.genislik = static_cast<int>(en);
  t.yukseklik = static_cast<int>(boy);
  t.en_az_genislik = static_cast<int>(en_az_en);
  t.en_az_yukseklik = static_cast<int>(en_az_boy);
  return t;
}

// After the build: a page that has not shown its window by now gets it shown.
void gorunurlugu_denetle(const cerceve::Uygulama& app, const std::string& etiket, const Uyuyucu& uyu) {
  uyu(GORUNURLUK_BEKLEMESI);
  auto p = app.pencere(etiket);
  if (!p) return;
  auto gorunur = p->gorunur_mu();
  if (!gorunur || *gorunur) return;
  (void)p->goster();
  (void)p->odakla();
}

}  // namespace

IsBaslatici is_baslatici_ayarla(IsBaslatici yeni) {
  std::lock_guard k(ayar_kilit);
  return std::exchange(baslatici, yeni ? std::move(yeni) : IsBaslatici(ayri_is_parcacigi));
}

Uyuyucu uyuyucu_ayarla(Uyuyucu yeni) {
  std::lock_guard k(ayar_kilit);
  return std::exchange(uyuyucu, yeni ? std::move(yeni) : Uyuyucu(gercekten_uyu));
}

Sonuc<void> kurucu_baslat(std::string_view etiket, std::function<void()> is) {
  IsBaslatici b;
  {
    std::lock_guard k(ayar_kilit);
    b = baslatici;
  }
  // An exception escaping a detached thread would end the process; the builder only reports.
  auto r = b([is = std::move(is), etiket = std::string(etiket)] {
    try {
      is();
    } catch (const std::exception& e) {
      std::fputs(fmt::format("[{}] pencere oluşturulamadı: {}\n", etiket, e.what()).c_str(), stderr);
    }
  });
  if (!r) return hata(fmt::format("[{}] pencere iş parçacığı başlatılamadı: {}", etiket, r.error()));
  return {};
}

bool pencereyi_olustur(const cerceve::Uygulama& app, const cerceve::PencereTanimi& t) {
  if (auto r = app.pencere_olustur(t); !r) {
    std::fputs(fmt::format("[{}] pencere oluşturulamadı: {}\n", t.etiket, r.error()).c_str(), stderr);
    std::fflush(stderr);
    return false;
  }
  if (auto p = app.pencere(t.etiket)) (void)p->menuyu_kaldir();
  return true;
}

void one_getir(const cerceve::Pencere& p) {
  (void)p.simge_durumundan_cikar();
  (void)p.goster();
  // On and off again lifts the window over the others without keeping it there.
  (void)p.hep_ustte(true);
  (void)p.hep_ustte(false);
  (void)p.odakla();
}

Sonuc<void> ek_pencere_ac(const cerceve::Uygulama& app, std::string_view etiket, const Json& istek) {
  const EkPencereTanimi* satir = nullptr;
  for (const auto& s : EK_PENCERELER)
    if (s.etiket == etiket) satir = &s;
  if (!satir) return hata("bilinmeyen pencere: " + alintila(etiket));

  istegi_sakla(app, std::string(etiket), istek);
  if (auto p = app.pencere(etiket)) {
    one_getir(*p);
    (void)app.olay_yay("ek-pencere-ac", Json{{"etiket", std::string(etiket)}, {"istek", istek}});
    return {};
  }
  return kurucu_baslat(etiket, [app, s = *satir, uyu = simdiki_uyuyucu()] { ek_pencere_kur(app, s, uyu); });
}

Sonuc<void> ws_pencere_ac(const cerceve::Uygulama& app, std::int64_t ws_id, std::string_view baslik,
                          const Json& istek) {
  if (ws_id <= 0) return hata(fmt::format("geçersiz worksheet: {}", ws_id));
  const std::string etiket = fmt::format("ws-{}", ws_id);
  istegi_sakla(app, etiket, istek);
  if (auto p = app.pencere(etiket)) {
    (void)p->simge_durumundan_cikar();
    (void)p->goster();
    (void)p->odakla();
    return {};
  }
  std::string tam_baslik = fmt::format("{} \u2014 {}", URUN_ADI, baslik);
  return kurucu_baslat(etiket, [app, etiket, tam_baslik = std::move(tam_baslik), uyu = simdiki_uyuyucu()] {
    ws_pencere_kur(app, etiket, tam_baslik, uyu);
  });
}

Sonuc<Json> ek_pencere_baslangic(const cerceve::Uygulama& app, std::string_view pencere_etiketi) {
  auto& d = app.durum<EkPencereIstekleri>();
  std::lock_guard k(d.kilit);
  const auto it = d.istekler.find(std::string(pencere_etiketi));
  return it == d.istekler.end() ? Json(nullptr) : it->second;
}

Sonuc<void> ws_pencereleri_kapat(const cerceve::Uygulama& app) {
  for (const auto& p : app.pencereler())
    if (ws_pencere_etiketi_mi(p.etiket())) (void)p.yok_et();
  return {};
}

Sonuc<void> ana_pencereyi_one_getir(const cerceve::Uygulama& app) {
  if (auto p = app.pencere("main")) one_getir(*p);
  return {};
}

std::optional<std::string> odakli_ws_penceresi(const cerceve::Uygulama& app) {
  for (const auto& p : app.pencereler()) {
    if (!ws_pencere_etiketi_mi(p.etiket())) continue;
    if (auto odakli = p.odakli_mi(); odakli && *odakli) return p.etiket();
  }
  return std::nullopt;
}

void ek_pencere_kur(cerceve::Uygulama app, EkPencereTanimi satir, Uyuyucu uyu) {
  // The title is in the language of this moment and stays so after a switch.
  const bool tr = DIL_TURKCE.load(std::memory_order_relaxed);
  const auto t = tanim(std::string(satir.etiket), std::string(ceviri(satir.baslik_anahtari, tr)), satir.genislik,
                       satir.yukseklik, satir.en_az_genislik, satir.en_az_yukseklik);
  if (!pencereyi_olustur(app, t)) return;
  gorunurlugu_denetle(app, t.etiket, uyu);
}

void ws_pencere_kur(cerceve::Uygulama app, std::string etiket, std::string baslik, Uyuyucu uyu) {
  const auto t = tanim(etiket, std::move(baslik), 1100, 760, 640, 420);
  if (!pencereyi_olustur(app, t)) return;
  gorunurlugu_denetle(app, etiket, uyu);
}

}  // namespace tessaravondel_lib::ek_pencere
