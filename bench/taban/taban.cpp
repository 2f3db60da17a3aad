// The floor of this stack, for the start-up and memory benchmarks (bench/baslangic.mjs): a
// minimal Qt WebEngine window loading one small page from an embedded custom scheme, with the
// same scheme flags, profile kind and Chromium flags as the program. A line on standard input
// opens one more window on the same page, as the program opens its settings window.
//
// With TSVDL_TABAN_KANAL=1 the page also has a channel to this program as the program's pages
// have theirs (the same transport, the same script injected): its object's `sayfa(no, bas, adet)`
// answers through its `yanit(no, basarili, govdeJson)` signal with that many rows of the fetch
// benchmark's table (bench/izgara_tumunu_getir.mjs) as JSON text, as the back end answers a
// fetch of the next rows. The memory a page keeps after taking in and letting go of that many
// rows through the transport is the floor of what the grid can give back.
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QMainWindow>
#include <QSocketNotifier>
#include <QWebChannel>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <QWebEnginePage>

#include <unistd.h>

namespace {

constexpr char SAYFA[] = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>taban</title></head>
<body><textarea id="alan"></textarea>
<script>performance.mark('tsvdl-editor-hazir');</script>
</body></html>)";

class Sema : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* is) override {
    auto* tampon = new QBuffer(is);
    tampon->setData(QByteArray(SAYFA));
    tampon->open(QIODevice::ReadOnly);
    is->reply("text/html", tampon);
  }
};

// The rows of the fetch benchmark's table, as that benchmark makes them.
QString satirlar_json(int bas, int adet) {
  static const char* const kelimeler[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"};
  QString m = QStringLiteral("{\"satirlar\":[");
  for (int i = bas; i < bas + adet; i++) {
    if (i > bas) m += u',';
    const int ondalik = i % 1000;
    m += QStringLiteral("{\"K0\":%1,\"K1\":\"%2 %3\",\"K2\":%4,\"K3\":\"g%5\",\"K4\":\"2024-03-%6\",")
             .arg(i)
             .arg(QLatin1String(kelimeler[i % 8]))
             .arg(i % 997)
             .arg(static_cast<long long>(i) * 7919 % 100000)
             .arg(i % 13)
             .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
    m += i % 11 == 0 ? QStringLiteral("\"K5\":null,") : QStringLiteral("\"K5\":\"not %1\",").arg(i);
    m += QStringLiteral("\"K6\":%1,\"K7\":\"x%2\",\"K8\":%3,\"K9\":\"son %4\"}")
             .arg(i % 3)
             .arg(static_cast<long long>(i) * 31 % 1000)
             .arg(ondalik % 10 == 0 ? QString::number(ondalik / 10)
                                    : QStringLiteral("%1.%2").arg(ondalik / 10).arg(ondalik % 10))
             .arg(i % 50);
  }
  m += QStringLiteral("],\"bitti\":false}");
  return m;
}

class Kanal : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
 public slots:
  void sayfa(double no, int bas, int adet) { emit yanit(no, true, satirlar_json(bas, adet)); }
 signals:
  void yanit(double no, bool basarili, const QString& govdeJson);
};

void kanal_kur(QWebEnginePage* sayfa) {
  auto* kanal = new QWebChannel(sayfa);
  kanal->registerObject(QStringLiteral("taban"), new Kanal(sayfa));
  sayfa->setWebChannel(kanal, QWebEngineScript::MainWorld);
  QFile kanal_betigi(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  if (!kanal_betigi.open(QIODevice::ReadOnly)) return;
  QWebEngineScript betik;
  betik.setInjectionPoint(QWebEngineScript::DocumentCreation);
  betik.setWorldId(QWebEngineScript::MainWorld);
  betik.setSourceCode(QString::fromUtf8(kanal_betigi.readAll()) +
                      QStringLiteral("window.__tabanKanali = new Promise(function (r) {"
                                     "  new QWebChannel(qt.webChannelTransport, function (k) { r(k.objects.taban); });"
                                     "});"));
  sayfa->scripts().insert(betik);
}

void pencere_ac(QWebEngineProfile* profil) {
  auto* w = new QMainWindow;
  auto* v = new QWebEngineView(w);
  v->setPage(new QWebEnginePage(profil, v));
  if (qEnvironmentVariableIntValue("TSVDL_TABAN_KANAL") == 1) kanal_kur(v->page());
  w->setCentralWidget(v);
  w->resize(800, 600);
  v->load(QUrl("tsvdl://app/index.html"));
  w->show();
}

}  // namespace

int main(int argc, char** argv) {
  QWebEngineUrlScheme sema("tsvdl");
  sema.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  sema.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalAccessAllowed |
                QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(sema);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  auto* profil = new QWebEngineProfile(QStringLiteral("taban"), &app);
  profil->installUrlSchemeHandler("tsvdl", new Sema(profil));
  pencere_ac(profil);
  QSocketNotifier girdi(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&girdi, &QSocketNotifier::activated, [&] {
    char c[64];
    if (::read(STDIN_FILENO, c, sizeof c) <= 0) {
      girdi.setEnabled(false);
      return;
    }
    pencere_ac(profil);
  });
  return app.exec();
}

#include "taban.moc"
