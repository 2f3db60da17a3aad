#include <QApplication>
#include <QMetaMethod>

#include "cerceve/guncelleyici.hpp"
#include "cerceve/qt/ic.hpp"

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

void Kopru::invoke(int no, const QString& komut, const QString& argumanJson) {
  QPointer<Kopru> ben(this);
  Yanitlayici yanit([ben, no](bool basarili, std::string govde) {
    QMetaObject::invokeMethod(
        qApp,
        [ben, no, basarili, govde = std::move(govde)] {
          if (ben) emit ben->yanit(no, basarili, QString::fromStdString(govde));
        },
        Qt::QueuedConnection);
  });
  if (!sayfa_bizim_mi()) return yanit.hata("erişim reddedildi");
  komut_cagir(platform_->icerik().komut_isleyici, platform_->uygulama(), etiket_, ss(komut), ss(argumanJson),
              std::move(yanit));
}

QString Kopru::olayYay(const QString& ad, const QString& yukJson, const QString& hedef) {
  if (!cerceve_yetkili_mi()) return QStringLiteral("erişim reddedildi");
  Json yuk;
  try {
    yuk = Json::parse(ss(yukJson));
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  }
  auto r = hedef.isEmpty() ? platform_->olay_gonder(std::nullopt, ss(ad), yuk)
                           : platform_->olay_gonder(ss(hedef), ss(ad), yuk);
  return r ? QString() : qs(r.error());
}

QString Kopru::pencereIslem(const QString& islem, const QString& arg) {
  if (!cerceve_yetkili_mi()) return QStringLiteral("erişim reddedildi");
  Sonuc<void> r;
  if (islem == "baslikAyarla") r = platform_->pencere_baslik_ayarla(etiket_, ss(arg));
  else if (islem == "goster") r = platform_->pencere_goster(etiket_);
  else if (islem == "odakla") r = platform_->pencere_odakla(etiket_);
  else if (islem == "kapat") r = platform_->pencere_kapat(etiket_);
  else if (islem == "yokEt") r = platform_->pencere_yok_et(etiket_);
  else if (islem == "gorunurMu" || islem == "odakliMi") {
    auto b = islem == "gorunurMu" ? platform_->pencere_gorunur_mu(etiket_) : platform_->pencere_odakli_mi(etiket_);
    if (!b) return qs(b.error());
    return *b ? QStringLiteral("true") : QStringLiteral("false");
  } else {
    return QStringLiteral("bilinmeyen pencere işlemi: ") + islem;
  }
  return r ? QString() : qs(r.error());
}

QString Kopru::ac(const QString& adres) {
  if (!cerceve_yetkili_mi()) return QStringLiteral("erişim reddedildi");
  auto r = platform_->ac(ss(adres));
  return r ? QString() : qs(r.error());
}

void Kopru::cikis(int kod) {
  if (cerceve_yetkili_mi()) platform_->cikis_iste(kod);
}

void Kopru::yenidenBaslat() {
  if (cerceve_yetkili_mi()) platform_->yeniden_baslat();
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

// Chunks are passed on in bundles of at least this many bytes: the page adds them up all the
// same, and a large package does not flood the channel with one message per network read.
constexpr std::uint64_t ILERLEME_DEMETI = 256u * 1024u;

}  // namespace

std::string Kopru::guncelleyici_engeli() const {
  if (!cerceve_yetkili_mi() || etiket_ != "main") return "erişim reddedildi";
  if (!platform_->guncelleyici_var) return "the updater service is not registered";
  return {};
}

void Kopru::guncellemeKontrolEt(int no) {
  auto yanit = guncelleme_yanitlayicisi(this, no);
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

void Kopru::guncellemeKur(int no, const QString& surum) {
  auto yanit = guncelleme_yanitlayicisi(this, no);
  if (auto engel = guncelleyici_engeli(); !engel.empty()) return yanit->hata(engel);
  QtPlatform* p = platform_;
  if (p->guncelleme_suruyor.exchange(true)) return yanit->hata("an update is already being downloaded");
  QPointer<Kopru> ben(this);
  auto ilerleme_gonder = [ben, no](const Json& olay) {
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
