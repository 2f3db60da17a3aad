#include <QApplication>
#include <QBuffer>
#include <QThreadPool>
#include <QUrl>
#include <QWebEngineUrlRequestJob>

#include <optional>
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

// Assets from this size on are decompressed away from the GUI thread, which every window shares:
// the editor's bundle takes some 20 ms, and the input and drawing of all windows would wait.
constexpr std::size_t ARKADA_ACILAN = 64 * 1024;

// The asset decompressed into `yer`, a place of exactly its size; none when the entry is damaged.
std::optional<QByteArray> icine_ac(const GomuluVarlik& v, QByteArray yer) {
  if (!varlik_ac_icine(v, {yer.data(), v.ham_boyut})) return std::nullopt;
  return yer;
}

// The asset as the reply, or the request failed when its entry was damaged.
void sonucu_ver(QWebEngineUrlRequestJob* is, std::optional<QByteArray> veri, const QByteArray& mime) {
  if (veri) varligi_ver(is, std::move(*veri), mime);
  else is->fail(QWebEngineUrlRequestJob::RequestFailed);
}

// The same from another thread, on the GUI thread where the job lives: a job the page has
// dropped meanwhile is gone.
void sonra_ver(QPointer<QWebEngineUrlRequestJob> is, std::optional<QByteArray> veri, QByteArray mime) {
  QMetaObject::invokeMethod(
      qApp,
      [is, veri = std::move(veri), mime = std::move(mime)]() mutable {
        if (is) sonucu_ver(is, std::move(veri), mime);
      },
      Qt::QueuedConnection);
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
  QByteArray mime(v->mime.data(), static_cast<qsizetype>(v->mime.size()));
  // The place is taken here, from the GUI thread's heap, where it is freed again, whichever
  // thread decompresses into it. The table and its entries live as long as the program.
  QByteArray yer(static_cast<qsizetype>(v->ham_boyut), Qt::Uninitialized);
  // The end-to-end tests may hold back the assets whose path holds a given text.
  static const auto bekletme = deneme_bekletmesi("TSVDL_DENEME_VARLIK_BEKLET");
  if (bekletme && yol.find(bekletme->ad) != std::string::npos) {
    std::thread([is = QPointer<QWebEngineUrlRequestJob>(is), v, yer = std::move(yer), mime = std::move(mime),
                 fifo = bekletme->fifo]() mutable {
      auto veri = icine_ac(*v, std::move(yer));
      deneme_fifosunu_bekle(fifo);
      sonra_ver(std::move(is), std::move(veri), std::move(mime));
    }).detach();
    return;
  }
  if (v->ham_boyut >= ARKADA_ACILAN) {
    QThreadPool::globalInstance()->start(
        [is = QPointer<QWebEngineUrlRequestJob>(is), v, yer = std::move(yer), mime = std::move(mime)]() mutable {
          sonra_ver(std::move(is), icine_ac(*v, std::move(yer)), std::move(mime));
        });
    return;
  }
  sonucu_ver(is, icine_ac(*v, std::move(yer)), mime);
}

}  // namespace tessaravondel_lib::cerceve::qt
