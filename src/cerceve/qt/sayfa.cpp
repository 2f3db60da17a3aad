#include <QApplication>
#include <QBuffer>
#include <QUrl>
#include <QWebEngineUrlRequestJob>

#include <thread>

#include "cerceve/deneme.hpp"
#include "cerceve/qt/ic.hpp"

namespace tessaravondel_lib::cerceve::qt {

// ---------------------------------------------------------------------------------------------
// Pages: nothing but the program's own scheme is shown; links leave for the system browser.

Sayfa::Sayfa(QtPlatform* platform, QWebEngineProfile* profil, QObject* ebeveyn)
    : QWebEnginePage(profil, ebeveyn), platform_(platform) {}

bool Sayfa::acceptNavigationRequest(const QUrl& adres, NavigationType tur, bool ana_cerceve) {
  if (adres.scheme() == SEMA && adres.host() == KOKEN_HOST) {
    // With the browser's own keys off, history navigation (mouse side buttons, Alt+arrows) is too.
    if (tur == NavigationTypeBackForward && !tarayici_kisayollari) return false;
    return true;
  }
  if (!ana_cerceve && (adres.scheme() == "about" || adres.scheme() == "blob" || adres.scheme() == "data")) return true;
  if (tur == NavigationTypeLinkClicked && platform_->baglantilari_disari_ac) {
    const QString s = adres.scheme().toLower();
    if (s == "http" || s == "https" || s == "mailto") (void)platform_->ac(ss(adres.toString()));
  }
  return false;
}

QWebEnginePage* Sayfa::createWindow(WebWindowType) {
  if (!platform_->baglantilari_disari_ac) return nullptr;
  return new DisariAcan(platform_, profile(), this);
}

DisariAcan::DisariAcan(QtPlatform* platform, QWebEngineProfile* profil, QObject* ebeveyn)
    : QWebEnginePage(profil, ebeveyn), platform_(platform) {}

bool DisariAcan::acceptNavigationRequest(const QUrl& adres, NavigationType, bool) {
  const QString s = adres.scheme().toLower();
  if (s == "http" || s == "https" || s == "mailto") (void)platform_->ac(ss(adres.toString()));
  deleteLater();
  return false;
}

// ---------------------------------------------------------------------------------------------
// The embedded assets.

VarlikSemasi::VarlikSemasi(QtPlatform* platform, QObject* ebeveyn)
    : QWebEngineUrlSchemeHandler(ebeveyn), platform_(platform) {}

namespace {
void varligi_ver(QWebEngineUrlRequestJob* is, QByteArray veri, const QByteArray& mime) {
  auto* tampon = new QBuffer(is);
  tampon->setData(std::move(veri));
  tampon->open(QIODevice::ReadOnly);
  is->reply(mime, tampon);
}
}  // namespace

// The origin the depot checks is the one the bridge trusts: the program's scheme and host.
static_assert(std::string_view(KENDI_KOKENI) == std::string_view("tsvdl://app") && std::string_view(SEMA) == "tsvdl" &&
              std::string_view(KOKEN_HOST) == "app");

void VarlikSemasi::requestStarted(QWebEngineUrlRequestJob* is) {
  const QUrl adres = is->requestUrl();
  const VarlikTablosu* tablo = platform_->baglam().varliklar;
  if (adres.host() != KOKEN_HOST || is->requestMethod() != "GET") {
    is->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  std::string yol = ss(adres.path(QUrl::FullyDecoded));
  if (yol.starts_with(YanitDeposu::YOL_ONEKI)) {
    // A held reply: only for a request from one of our own pages, and only once.
    auto r = platform_->buyuk_yanitlar->al(yol, ss(is->initiator().toString()));
    if (auto* govde = std::get_if<std::string>(&r)) {
      varligi_ver(is, QByteArray(govde->data(), static_cast<qsizetype>(govde->size())),
                  QByteArrayLiteral("application/json"));
    } else {
      is->fail(std::get<YanitDeposu::Ret>(r) == YanitDeposu::Ret::Yabanci ? QWebEngineUrlRequestJob::RequestDenied
                                                                         : QWebEngineUrlRequestJob::UrlNotFound);
    }
    return;
  }
  if (!tablo) {
    is->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  if (yol.empty() || yol == "/") yol = "/index.html";
  const GomuluVarlik* v = tablo->bul(yol);
  if (!v) {
    is->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  auto ham = varlik_ac(*v);
  if (!ham) {
    is->fail(QWebEngineUrlRequestJob::RequestFailed);
    return;
  }
  QByteArray veri(ham->data(), static_cast<qsizetype>(ham->size()));
  QByteArray mime(v->mime.data(), static_cast<qsizetype>(v->mime.size()));
  // The end-to-end tests may hold back the assets whose path holds a given text.
  static const auto bekletme = deneme_bekletmesi("TSVDL_DENEME_VARLIK_BEKLET");
  if (bekletme && yol.find(bekletme->ad) != std::string::npos) {
    std::thread([is = QPointer<QWebEngineUrlRequestJob>(is), veri = std::move(veri), mime = std::move(mime),
                 fifo = bekletme->fifo]() mutable {
      deneme_fifosunu_bekle(fifo);
      QMetaObject::invokeMethod(
          qApp, [is, veri = std::move(veri), mime = std::move(mime)] { if (is) varligi_ver(is, veri, mime); },
          Qt::QueuedConnection);
    }).detach();
    return;
  }
  varligi_ver(is, std::move(veri), mime);
}

}  // namespace tessaravondel_lib::cerceve::qt
