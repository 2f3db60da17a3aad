// The floor of this stack, for the start-up and memory benchmarks (bench/baslangic.mjs): a
// minimal Qt WebEngine window loading one small page from an embedded custom scheme, with the
// same scheme flags, profile kind and Chromium flags as the program. A line on standard input
// opens one more window on the same page, as the program opens its settings window.
#include <QApplication>
#include <QBuffer>
#include <QMainWindow>
#include <QSocketNotifier>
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

void pencere_ac(QWebEngineProfile* profil) {
  auto* w = new QMainWindow;
  auto* v = new QWebEngineView(w);
  v->setPage(new QWebEnginePage(profil, v));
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
