#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWebChannel>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWheelEvent>

#include "cekirdek/mesajlar.hpp"
#include "cerceve/qt/ic.hpp"

namespace tessaravondel_lib::cerceve::qt {

// ---------------------------------------------------------------------------------------------
// The window operations: each runs on the GUI thread and fails for a window that is gone.

Sonuc<void> QtPencereler::pencere_olustur(const PencereTanimi& t) {
  return p_.guide<void>([this, t]() -> Sonuc<void> { return olustur_gui(t); });
}

bool QtPencereler::pencere_var_mi(std::string_view etiket) const {
  std::lock_guard k(p_.etiket_kilidi);
  return p_.etiketler.contains(std::string(etiket));
}
std::vector<std::string> QtPencereler::pencere_etiketleri() const {
  std::lock_guard k(p_.etiket_kilidi);
  return {p_.etiketler.begin(), p_.etiketler.end()};
}

Sonuc<void> QtPencereler::islem(std::string_view etiket, std::function<void(PencereWidget&)> f) {
  return p_.guide<void>([this, e = std::string(etiket), f = std::move(f)]() -> Sonuc<void> {
    PencereWidget* w = p_.bul(e);
    if (!w) return hata(ceviri_bicimle("kopru.pencere-yok", {e}));
    f(*w);
    return {};
  });
}

Sonuc<void> QtPencereler::pencere_goster(std::string_view e) {
  return islem(e, [](PencereWidget& w) { w.show(); });
}
Sonuc<void> QtPencereler::pencere_odakla(std::string_view e) {
  return islem(e, [](PencereWidget& w) {
    w.raise();
    w.activateWindow();
    if (w.gorunum) w.gorunum->setFocus();
  });
}
Sonuc<void> QtPencereler::pencere_simge_durumundan_cikar(std::string_view e) {
  return islem(e, [](PencereWidget& w) {
    if (w.isMinimized()) w.setWindowState(w.windowState() & ~Qt::WindowMinimized);
  });
}
Sonuc<void> QtPencereler::pencere_baslik_ayarla(std::string_view e, std::string_view b) {
  return islem(e, [b = qs(b)](PencereWidget& w) { w.setWindowTitle(b); });
}
Sonuc<void> QtPencereler::pencere_hep_ustte(std::string_view e, bool acik) {
  return islem(e, [acik](PencereWidget& w) {
    const bool gorunur = w.isVisible();
    w.setWindowFlag(Qt::WindowStaysOnTopHint, acik);
    if (gorunur) w.show();
  });
}
Sonuc<void> QtPencereler::pencere_kapat(std::string_view e) {
  return islem(e, [](PencereWidget& w) { w.close(); });
}
Sonuc<void> QtPencereler::pencere_yok_et(std::string_view e) {
  return islem(e, [](PencereWidget& w) {
    w.yok_ediliyor = true;
    w.close();
  });
}
Sonuc<bool> QtPencereler::pencere_gorunur_mu(std::string_view e) const {
  return p_.guide<bool>([this, e = std::string(e)]() -> Sonuc<bool> {
    PencereWidget* w = p_.bul(e);
    if (!w) return hata(ceviri_bicimle("kopru.pencere-yok", {e}));
    return w->isVisible();
  });
}
Sonuc<bool> QtPencereler::pencere_odakli_mi(std::string_view e) const {
  return p_.guide<bool>([this, e = std::string(e)]() -> Sonuc<bool> {
    PencereWidget* w = p_.bul(e);
    if (!w) return hata(ceviri_bicimle("kopru.pencere-yok", {e}));
    return w->isActiveWindow();
  });
}

void QtPencereler::goruntu_al(std::string_view etiket, std::function<void(Sonuc<std::string>)> geri) {
  p_.ana_is_parcacigina_gonder([this, e = std::string(etiket), geri = std::move(geri)] {
    PencereWidget* w = p_.bul(e);
    if (!w || !w->gorunum) return geri(hata(ceviri_bicimle("kopru.pencere-yok", {e})));
    const QPixmap resim = w->gorunum->grab();
    QByteArray bayt;
    QBuffer tampon(&bayt);
    tampon.open(QIODevice::WriteOnly);
    if (resim.isNull() || !resim.save(&tampon, "PNG")) return geri(hata(ceviri_bicimle("kopru.goruntu-yok", {})));
    geri(std::string(bayt.constData(), static_cast<std::size_t>(bayt.size())));
  });
}

// ---------------------------------------------------------------------------------------------
// The windows themselves.

class QtWebGorunum final : public WebGorunum {
 public:
  explicit QtWebGorunum(PencereWidget& w) : w_(w) {}
  const std::string& pencere_etiketi() const override { return w_.etiket(); }
  void tarayici_kisayollari_ayarla(bool acik) override {
    if (!w_.sayfa) return;
    w_.sayfa->tarayici_kisayollari = acik;
    // The default context menu carries back, forward, reload and view-source: none of that
    // belongs in an application window.
    w_.gorunum->setContextMenuPolicy(acik ? Qt::DefaultContextMenu : Qt::NoContextMenu);
  }

 private:
  PencereWidget& w_;
};

PencereWidget::PencereWidget(QtPlatform* platform, std::string etiket)
    : platform_(platform), etiket_(std::move(etiket)) {}

void PencereWidget::closeEvent(QCloseEvent* olay) {
  // A page that listens for close requests decides itself; the window stays until it says so.
  if (!yok_ediliyor && kopru && kopru->kapatma_dinleniyor()) {
    olay->ignore();
    emit kopru->kapatmaIstendi();
    return;
  }
  olay->accept();
  deleteLater();
}

bool PencereWidget::eventFilter(QObject* nesne, QEvent* olay) {
  switch (olay->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* s = static_cast<QDragMoveEvent*>(olay);
      if (dosya_birakma && s->mimeData()->hasUrls()) {
        s->acceptProposedAction();
        return true;
      }
      break;
    }
    case QEvent::Drop: {
      auto* s = static_cast<QDropEvent*>(olay);
      if (!dosya_birakma || !s->mimeData()->hasUrls()) break;
      DosyalarBirakildi b;
      for (const QUrl& u : s->mimeData()->urls())
        if (u.isLocalFile()) b.yollar.emplace_back(u.toLocalFile().toStdString());
      s->acceptProposedAction();
      CalismaOlayi ro = PencereOlayi{etiket_, std::move(b)};
      platform_->olay_bildir(ro);
      return true;
    }
    case QEvent::Wheel:
      // Ctrl+wheel would zoom the page: one of the browser's own gestures.
      if (sayfa && !sayfa->tarayici_kisayollari && (static_cast<QWheelEvent*>(olay)->modifiers() & Qt::ControlModifier))
        return true;
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
      const auto dugme = static_cast<QMouseEvent*>(olay)->button();
      if (sayfa && !sayfa->tarayici_kisayollari && (dugme == Qt::BackButton || dugme == Qt::ForwardButton)) return true;
      break;
    }
    default:
      break;
  }
  return QMainWindow::eventFilter(nesne, olay);
}

// A reply can reach a document whose callback for it is gone: one sent to the document before a
// reload reaches the new one, whose own numbering starts again. The channel's script would call
// the missing callback and throw out of the transport; such a reply is dropped instead. The
// guard is set before any reply can arrive (the channel's first exchange answers
// asynchronously).
static const char* const KOPRU_BETIGI =
    "window.__tsvdlKopru = new Promise(function (r) {"
    "  var k = new QWebChannel(qt.webChannelTransport, function (c) { r(c.objects.tsvdl); });"
    "  var ilet = k.handleResponse;"
    "  k.handleResponse = function (m) {"
    "    if (m && typeof k.execCallbacks[m.id] === 'function') ilet(m);"
    "  };"
    "});";

Sonuc<void> QtPencereler::olustur_gui(const PencereTanimi& t) {
  if (p_.bul(t.etiket)) return hata("a webview with label `" + t.etiket + "` already exists");
  auto* w = new PencereWidget(&p_, t.etiket);
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->setWindowTitle(qs(t.baslik));
  w->resize(t.genislik, t.yukseklik);
  if (t.en_az_genislik && t.en_az_yukseklik) w->setMinimumSize(*t.en_az_genislik, *t.en_az_yukseklik);
  Qt::WindowFlags bayrak = Qt::Window;
  if (!t.kenarlikli) bayrak |= Qt::FramelessWindowHint;
  if (t.hep_ustte) bayrak |= Qt::WindowStaysOnTopHint;
  bayrak |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
  if (t.kucultulebilir) bayrak |= Qt::WindowMinimizeButtonHint;
  if (t.buyutulebilir) bayrak |= Qt::WindowMaximizeButtonHint;
  if (t.kapatilabilir) bayrak |= Qt::WindowCloseButtonHint;
  w->setWindowFlags(bayrak);
  if (!t.boyutlanabilir) w->setFixedSize(t.genislik, t.yukseklik);
  w->dosya_birakma = t.dosya_birakma;

  w->gorunum = new QWebEngineView(w);
  w->sayfa = new Sayfa(&p_, p_.profil, w->gorunum);
  w->gorunum->setPage(w->sayfa);
  w->setCentralWidget(w->gorunum);
  w->setAcceptDrops(t.dosya_birakma);
  w->gorunum->installEventFilter(w);

  auto* kanal = new QWebChannel(w->sayfa);
  w->kopru = new Kopru(&p_, t.etiket, w->sayfa, w);
  kanal->registerObject(QStringLiteral("tsvdl"), w->kopru);
  w->sayfa->setWebChannel(kanal, QWebEngineScript::MainWorld);

  QFile kanal_betigi(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  if (!kanal_betigi.open(QIODevice::ReadOnly)) return hata("qwebchannel.js bulunamadı");
  QWebEngineScript betik;
  betik.setName(QStringLiteral("tsvdl-kopru"));
  betik.setInjectionPoint(QWebEngineScript::DocumentCreation);
  betik.setWorldId(QWebEngineScript::MainWorld);
  betik.setRunsOnSubFrames(false);
  betik.setSourceCode(QString::fromUtf8(kanal_betigi.readAll()) + QString::fromLatin1(KOPRU_BETIGI));
  w->sayfa->scripts().insert(betik);

  // The page-load hook runs for every document the view loads, reloads included.
  QObject::connect(w->sayfa, &QWebEnginePage::loadStarted, w, [this, w] {
    if (w->gorunum->focusProxy()) w->gorunum->focusProxy()->installEventFilter(w);
    if (p_.icerik().sayfa_yukleme) {
      QtWebGorunum g(*w);
      try {
        p_.icerik().sayfa_yukleme(g);
      } catch (...) {
      }
    }
  });
  // A page whose process ended is loaded again (or the user asked); a load that completes
  // means it is there once more.
  QObject::connect(w->sayfa, &QWebEnginePage::renderProcessTerminated, w,
                   [this, w](QWebEnginePage::RenderProcessTerminationStatus durum, int kod) {
                     p_.sayfa_coktu(*w, static_cast<int>(durum), kod);
                   });
  QObject::connect(w->sayfa, &QWebEnginePage::loadFinished, w, [w](bool tamam) {
    if (tamam) w->sayfa_olu = false;
  });
  const std::string etiket = t.etiket;
  QObject::connect(w, &QObject::destroyed, qApp, [this, etiket] { gitti(etiket); });

  p_.widgetlar[t.etiket] = w;
  p_.menu_rolu().pencereye_koy(*w);
  {
    std::lock_guard k(p_.etiket_kilidi);
    p_.etiketler.insert(t.etiket);
  }
  w->adres = QUrl(QStringLiteral("%1://%2/").arg(SEMA, KOKEN_HOST) + qs(t.adres));
  // Some navigations of the main frame never ask acceptNavigationRequest (about:blank is one):
  // a window that ends up on anything but our own scheme gets its own page back instead of
  // staying blank or showing a foreign document.
  // The clipboard is our own pages' alone: the page's settings allow it while the window shows
  // our scheme, the profile's (every other page) never do.
  const auto pano_izni = [w](const QUrl& adres) {
    const bool bizim = adres.scheme() == SEMA && adres.host() == KOKEN_HOST;
    w->sayfa->settings()->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, bizim);
    w->sayfa->settings()->setAttribute(QWebEngineSettings::JavascriptCanPaste, bizim);
  };
  pano_izni(w->adres);
  QObject::connect(w->sayfa, &QWebEnginePage::urlChanged, w, [w, pano_izni](const QUrl& yeni) {
    pano_izni(yeni);
    if (yeni.isEmpty() || (yeni.scheme() == SEMA && yeni.host() == KOKEN_HOST)) return;
    w->sayfa->setUrl(w->adres);
  });
  w->gorunum->setUrl(w->adres);
  if (t.gorunur) w->show();
  if (t.buyutulmus) w->showMaximized();
  if (t.tam_ekran) w->showFullScreen();
  return {};
}

void QtPencereler::gitti(const std::string& etiket) {
  if (p_.bitiyor) return;
  p_.widgetlar.erase(etiket);
  {
    std::lock_guard k(p_.etiket_kilidi);
    p_.etiketler.erase(etiket);
  }
  CalismaOlayi olay = PencereOlayi{etiket, PencereYokEdildi{}};
  p_.olay_bildir(olay);
  // With no window left the application asks to end, as desktop programs do.
  if (p_.widgetlar.empty()) p_.cikis_istegi(std::nullopt);
}

void QtPencereler::hepsini_kapat() {
  p_.bitiyor = true;
  auto kalan = std::move(p_.widgetlar);
  p_.widgetlar.clear();
  for (auto& [e, w] : kalan)
    if (w) delete w.data();
  std::lock_guard k(p_.etiket_kilidi);
  p_.etiketler.clear();
}

}  // namespace tessaravondel_lib::cerceve::qt
