#include <QApplication>
#include <QMetaMethod>

#include <cmath>
#include <limits>
#include <utility>

#include "cekirdek/json.hpp"
#include "cekirdek/mesajlar.hpp"

#include "cerceve/guncelleyici.hpp"
#include "cerceve/qt/ic.hpp"
#include "cerceve/qt/kanal_metni.hpp"

namespace tessaravondel_lib::cerceve::qt {

// ---------------------------------------------------------------------------------------------
// The bridge.

Kopru::Kopru(QtPlatform* platform, std::string etiket, QWebEnginePage* sayfa, QObject* ebeveyn)
    : QObject(ebeveyn), platform_(platform), etiket_(std::move(etiket)), sayfa_(sayfa) {}

bool Kopru::sayfa_bizim_mi() const {
  if (!sayfa_) return false;
  const QUrl adres = sayfa_->url();
  return adres.scheme() == SEMA && adres.host() == KOKEN_HOST;
}

bool Kopru::cerceve_yetkili_mi() const {
  return sayfa_bizim_mi() && pencere_yetkili_mi(platform_->baglam().yapilandirma, etiket_);
}

bool Kopru::kapatma_dinleniyor() const {
  static const QMetaMethod sinyal = QMetaMethod::fromSignal(&Kopru::kapatmaIstendi);
  return isSignalConnected(sinyal);
}

namespace {

using A = const QJsonValue&;

// Refusals follow the language the UI last chose, as every other message does.
QString reddedildi() { return QString::fromStdString(ceviri_bicimle("kopru.erisim-yok", {})); }

// How many arguments the page passed: the missing ones come as undefined.
int verilen(std::initializer_list<const QJsonValue*> argumanlar) {
  int n = 0, i = 0;
  for (const QJsonValue* a : argumanlar) {
    ++i;
    if (!a->isUndefined()) n = i;
  }
  return n;
}

std::optional<QString> sayi_hatasi(std::string_view slot, int beklenen, int gelen) {
  if (beklenen == gelen) return std::nullopt;
  return qs(ceviri_bicimle("kopru.arguman-sayisi", {slot, std::to_string(beklenen), std::to_string(gelen)}));
}

// The page's own number of a call, when it is one a page can wait on.
std::optional<int> tamsayi(const QJsonValue& v) {
  if (!v.isDouble()) return std::nullopt;
  const double d = v.toDouble();
  if (!(d >= std::numeric_limits<std::int32_t>::min() && d <= std::numeric_limits<std::int32_t>::max()) ||
      d != std::trunc(d))
    return std::nullopt;
  return static_cast<int>(d);
}

std::optional<std::string> metin(const QJsonValue& v) {
  if (!v.isString()) return std::nullopt;
  return ss(v.toString());
}

QString hata_govdesi(std::string_view metin) {
  return qs(Json(std::string(metin)).dump(-1, ' ', false, Json::error_handler_t::replace));
}

// The number the page sent, given back with the error about it.
double geri_no(const QJsonValue& no) { return no.isDouble() ? no.toDouble() : std::numeric_limits<double>::quiet_NaN(); }

// Reads a JSON payload from a page with the system's reader: its depth limit keeps a deeply
// nested value from exhausting the stack here or where the value is written again.
Sonuc<Json> sayfa_json(std::string_view metin) { return json_deger_oku(metin); }

}  // namespace

void Kopru::invoke(A no, A komut, A argumanJson, A semadan, A f2, A f3) {
  QPointer<Kopru> ben(this);
  const auto hemen_hata = [&](std::string_view m) {
    QMetaObject::invokeMethod(
        qApp,
        [ben, no = geri_no(no), g = hata_govdesi(m)] {
          if (ben) emit ben->yanit(no, false, g);
        },
        Qt::QueuedConnection);
  };
  // A fourth argument is the page's yes or no to large answers by the scheme; anything else
  // there is one argument too many.
  const int sayi = verilen({&no, &komut, &argumanJson, &semadan, &f2, &f3});
  const bool isaretli = sayi == 4 && semadan.isBool();
  if (auto h = sayi_hatasi("invoke", 3, isaretli ? 3 : sayi)) return hemen_hata(ss(*h));
  const auto n = tamsayi(no);
  if (!n) return hemen_hata(ceviri_bicimle("kopru.cagri-numarasi", {"invoke"}));
  const auto k = metin(komut);
  if (!k) return hemen_hata(ceviri_bicimle("kopru.komut-adi", {}));
  const auto arguman = metin(argumanJson);
  if (!arguman) return hemen_hata(ceviri_bicimle("kopru.arguman-json", {}));

  std::shared_ptr<YanitDeposu> depo;
  if (isaretli && semadan.toBool()) depo = platform_->buyuk_yanitlar;
  Yanitlayici yanit([ben, no = *n, depo](bool basarili, std::string govde) {
    if (depo && govde.size() >= YanitDeposu::ESIK) {
      // Held on the answering thread; the GUI thread only passes the path on.
      QMetaObject::invokeMethod(
          qApp,
          [ben, no, basarili, yol = qs(depo->koy(std::move(govde)))] {
            if (ben) emit ben->buyukYanit(no, basarili, yol);
          },
          Qt::QueuedConnection);
      return;
    }
    // The text is made UTF-16 here on the answering thread: the GUI thread, which every page's
    // messages go through, only emits it.
    QMetaObject::invokeMethod(
        qApp,
        [ben, no, basarili, g = kanal_metni(govde)] {
          if (ben) emit ben->yanit(no, basarili, g);
        },
        Qt::QueuedConnection);
  });
  if (!sayfa_bizim_mi()) return yanit.hata(ceviri_bicimle("kopru.erisim-yok", {}));
  komut_cagir(platform_->icerik().komut_isleyici, platform_->uygulama(), etiket_, *k, *arguman, std::move(yanit));
}

QString Kopru::olayYay(A ad, A yukJson, A hedef, A f1, A f2, A f3) {
  if (!cerceve_yetkili_mi()) return reddedildi();
  if (auto h = sayi_hatasi("olayYay", 3, verilen({&ad, &yukJson, &hedef, &f1, &f2, &f3}))) return *h;
  const auto a = metin(ad), y = metin(yukJson), h = metin(hedef);
  if (!a || !y || !h) return qs(ceviri_bicimle("kopru.olay-metinleri", {}));
  auto yuk = sayfa_json(*y);
  if (!yuk) return qs(yuk.error());
  auto r = h->empty() ? platform_->olay_gonder(std::nullopt, *a, *yuk) : platform_->olay_gonder(*h, *a, *yuk);
  return r ? QString() : qs(r.error());
}

QString Kopru::pencereIslem(A islem_, A arg_, A f1, A f2, A f3, A f4) {
  if (!cerceve_yetkili_mi()) return reddedildi();
  if (auto h = sayi_hatasi("pencereIslem", 2, verilen({&islem_, &arg_, &f1, &f2, &f3, &f4}))) return *h;
  if (!islem_.isString() || !arg_.isString()) return qs(ceviri_bicimle("kopru.pencere-metinleri", {}));
  const QString islem = islem_.toString();
  const std::string arg = ss(arg_.toString());
  Sonuc<void> r;
  if (islem == "baslikAyarla") r = platform_->pencere_baslik_ayarla(etiket_, arg);
  else if (islem == "goster") r = platform_->pencere_goster(etiket_);
  else if (islem == "odakla") r = platform_->pencere_odakla(etiket_);
  else if (islem == "kapat") r = platform_->pencere_kapat(etiket_);
  else if (islem == "yokEt") r = platform_->pencere_yok_et(etiket_);
  else if (islem == "gorunurMu" || islem == "odakliMi") {
    auto b = islem == "gorunurMu" ? platform_->pencere_gorunur_mu(etiket_) : platform_->pencere_odakli_mi(etiket_);
    if (!b) return qs(b.error());
    return *b ? QStringLiteral("true") : QStringLiteral("false");
  } else {
    return qs(ceviri_bicimle("kopru.pencere-islemi", {ss(islem)}));
  }
  return r ? QString() : qs(r.error());
}

QString Kopru::ac(A adres, A f1, A f2, A f3, A f4, A f5) {
  if (!cerceve_yetkili_mi()) return reddedildi();
  if (auto h = sayi_hatasi("ac", 1, verilen({&adres, &f1, &f2, &f3, &f4, &f5}))) return *h;
  const auto a = metin(adres);
  if (!a) return qs(ceviri_bicimle("kopru.adres-metin", {}));
  auto r = platform_->ac(*a);
  return r ? QString() : qs(r.error());
}

QString Kopru::cikis(A kod, A f1, A f2, A f3, A f4, A f5) {
  if (!cerceve_yetkili_mi()) return reddedildi();
  if (auto h = sayi_hatasi("cikis", 1, verilen({&kod, &f1, &f2, &f3, &f4, &f5}))) return *h;
  const auto k = tamsayi(kod);
  if (!k) return qs(ceviri_bicimle("kopru.cikis-kodu", {}));
  platform_->cikis_iste(*k);
  return {};
}

QString Kopru::yenidenBaslat(A f1, A f2, A f3, A f4, A f5, A f6) {
  if (!cerceve_yetkili_mi()) return reddedildi();
  if (auto h = sayi_hatasi("yenidenBaslat", 0, verilen({&f1, &f2, &f3, &f4, &f5, &f6}))) return *h;
  platform_->yeniden_baslat();
  return {};
}

QString Kopru::sayfaCokmesi(A f1, A f2, A f3, A f4, A f5, A f6) {
  if (!sayfa_bizim_mi()) return {};
  if (auto h = sayi_hatasi("sayfaCokmesi", 0, verilen({&f1, &f2, &f3, &f4, &f5, &f6}))) return *h;
  auto* w = qobject_cast<PencereWidget*>(parent());
  if (!w || !std::exchange(w->cokmeden_yuklendi, false)) return {};
  return QStringLiteral("yeniden-yuklendi");
}

namespace {

// The updater's answers reach the page as signals on the GUI thread, exactly once per number,
// in the order they were sent; a page whose bridge has gone gets nothing.
std::shared_ptr<Yanitlayici> guncelleme_yanitlayicisi(Kopru* kopru, int no) {
  QPointer<Kopru> ben(kopru);
  return std::make_shared<Yanitlayici>([ben, no](bool basarili, std::string govde) {
    QMetaObject::invokeMethod(
        qApp,
        [ben, no, basarili, govde = std::move(govde)] {
          if (ben) emit ben->guncellemeYaniti(no, basarili, QString::fromStdString(govde));
        },
        Qt::QueuedConnection);
  });
}

// The number of an updater call, or (after answering the error under whatever the page sent)
// nothing.
std::optional<int> guncelleme_numarasi(Kopru* kopru, std::string_view slot, int beklenen, const QJsonValue& no,
                                       std::initializer_list<const QJsonValue*> argumanlar) {
  std::optional<QString> h = sayi_hatasi(slot, beklenen, verilen(argumanlar));
  const auto n = tamsayi(no);
  if (!h && !n) h = qs(ceviri_bicimle("kopru.cagri-numarasi", {slot}));
  if (!h) return n;
  QPointer<Kopru> ben(kopru);
  QMetaObject::invokeMethod(
      qApp,
      [ben, no = geri_no(no), g = hata_govdesi(ss(*h))] {
        if (ben) emit ben->guncellemeYaniti(no, false, g);
      },
      Qt::QueuedConnection);
  return std::nullopt;
}

// Chunks are passed on in bundles of at least this many bytes: the page adds them up all the
// same, and a large package does not flood the channel with one message per network read.
constexpr std::uint64_t ILERLEME_DEMETI = 256u * 1024u;

}  // namespace

std::string Kopru::guncelleyici_engeli() const {
  if (!cerceve_yetkili_mi() || etiket_ != "main") return ceviri_bicimle("kopru.erisim-yok", {});
  if (!platform_->guncelleyici_var) return "the updater service is not registered";
  return {};
}

void Kopru::guncellemeKontrolEt(A no_, A f1, A f2, A f3, A f4, A f5) {
  const auto no = guncelleme_numarasi(this, "guncellemeKontrolEt", 1, no_, {&no_, &f1, &f2, &f3, &f4, &f5});
  if (!no) return;
  auto yanit = guncelleme_yanitlayicisi(this, *no);
  if (auto engel = guncelleyici_engeli(); !engel.empty()) return yanit->hata(engel);
  const UygulamaYapilandirma& y = platform_->baglam().yapilandirma;
  try {
    platform_->engelleyen_is([yanit, ayar = y.guncelleyici, surum = y.surum] {
      auto r = guncelleme_denetle(ayar, surum);
      if (!r) return yanit->hata(r.error());
      yanit->basari_json(*r ? guncelleme_json(**r) : Json(nullptr));
    });
  } catch (const std::exception& e) {
    yanit->hata(e.what());
  }
}

void Kopru::guncellemeKur(A no_, A surum_, A f1, A f2, A f3, A f4) {
  const auto no = guncelleme_numarasi(this, "guncellemeKur", 2, no_, {&no_, &surum_, &f1, &f2, &f3, &f4});
  if (!no) return;
  auto yanit = guncelleme_yanitlayicisi(this, *no);
  if (!surum_.isString()) return yanit->hata(ceviri_bicimle("kopru.surum-metin", {}));
  const QString surum = surum_.toString();
  if (auto engel = guncelleyici_engeli(); !engel.empty()) return yanit->hata(engel);
  QtPlatform* p = platform_;
  if (p->guncelleme_suruyor.exchange(true)) return yanit->hata("an update is already being downloaded");
  QPointer<Kopru> ben(this);
  auto ilerleme_gonder = [ben, no = *no](const Json& olay) {
    QMetaObject::invokeMethod(
        qApp,
        [ben, no, metin = olay.dump()] {
          if (ben) emit ben->guncellemeIlerleme(no, qs(metin));
        },
        Qt::QueuedConnection);
  };
  const UygulamaYapilandirma& y = p->baglam().yapilandirma;
  try {
    p->engelleyen_is([p, yanit, ilerleme_gonder, ayar = y.guncelleyici, mevcut = y.surum, urun = y.urun_adi,
                      istenen = ss(surum)] {
      struct Serbest {
        QtPlatform* p;
        ~Serbest() { p->guncelleme_suruyor = false; }
      } serbest{p};
      std::uint64_t biriken = 0;
      const auto biriken_gonder = [&] {
        if (biriken > 0) ilerleme_gonder(Json{{"tur", "ilerleme"}, {"parca", biriken}});
        biriken = 0;
      };
      const IndirmeIlerlemesi ilerleme = [&](const IndirmeOlayi& o) {
        if (const auto* b = std::get_if<IndirmeBasladi>(&o)) {
          ilerleme_gonder(Json{{"tur", "basla"}, {"toplam", b->toplam}});
        } else if (const auto* c = std::get_if<ParcaAlindi>(&o)) {
          biriken += c->uzunluk;
          if (biriken >= ILERLEME_DEMETI) biriken_gonder();
        } else {
          biriken_gonder();
          ilerleme_gonder(Json{{"tur", "bitti"}});
        }
      };
      auto dizin = indirme_dizini();
      if (!dizin) return yanit->hata(dizin.error());
      auto r = guncellemeyi_kur(ayar, mevcut, istenen, *dizin, ilerleme, &p->guncelleme_durdur);
      if (!r) return yanit->hata(r.error());
      // Nothing was installed, so the page does not restart; the user learns here where the
      // verified package is and what to do with it.
      p->mesaj_kutusu_goster(urun, r->not_metni, MesajTuru::Bilgi);
      yanit->basari_json(Json{{"yol", r->yol.string()}, {"yenidenBaslat", r->yeniden_baslat}});
    });
  } catch (const std::exception& e) {
    p->guncelleme_suruyor = false;
    yanit->hata(e.what());
  }
}

}  // namespace tessaravondel_lib::cerceve::qt
