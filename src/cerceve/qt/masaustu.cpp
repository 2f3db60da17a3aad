#include "cekirdek/mesajlar.hpp"
#include "cerceve/qt/masaustu.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlScheme>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cekirdek/olcum.hpp"
#include "cekirdek/tek_ornek.hpp"
#include "cekirdek/yollar.hpp"
#include "cerceve/betikli_diyalog.hpp"
#include "cerceve/qt/ic.hpp"

namespace tessaravondel_lib::cerceve::qt {

namespace {

int g_argc = 0;
char** g_argv = nullptr;
int g_sinyal_borusu[2] = {-1, -1};

void sinyal_yakala(int) {
  const char c = 1;
  [[maybe_unused]] auto n = ::write(g_sinyal_borusu[1], &c, 1);
}

// Milliseconds since the process began: its start in clock ticks since boot (/proc/self/stat),
// against the boot clock. Ticks are coarse (10 ms), which is fine for a start's steps.
double surecten_beri_ms() {
  static const double baslangic_ms = [] {
    std::ifstream f("/proc/self/stat");
    std::string satir;
    std::getline(f, satir);
    const auto kapanis = satir.rfind(')');
    if (kapanis == std::string::npos) return -1.0;
    std::string alan;
    std::istringstream akis(satir.substr(kapanis + 2));
    // After the name: the state is field 3; the start time is field 22.
    for (int i = 3; i <= 22 && akis >> alan; ++i) {
    }
    return std::stod(alan) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
  }();
  if (baslangic_ms < 0) return 0;
  timespec t{};
  ::clock_gettime(CLOCK_BOOTTIME, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6 - baslangic_ms;
}

// The start's own timeline in the diagnostics log ("baslangic", the time since the process
// began, the step). The log has no folder before the setup hook records it, so the steps up to
// then are kept and written after it.
class BaslangicCizelgesi {
 public:
  void adim(const char* ad) { adimlar_.emplace_back(ad, surecten_beri_ms()); }
  void yaz() {
    for (const auto& [ad, ms] : adimlar_) olcum_yaz("baslangic", ms, ad);
    adimlar_.clear();
  }

 private:
  std::vector<std::pair<const char*, double>> adimlar_;
};

}  // namespace

QtPlatform::QtPlatform(KurucuIcerigi& icerik, const Baglam& baglam, CalismaOlayiIsleyici olay_isleyici)
    : Platform({&pencereler_, &menu_, &diyaloglar_, this, this}),
      icerik_(icerik),
      baglam_(baglam),
      olay_isleyici_(std::move(olay_isleyici)) {}

// ---------------------------------------------------------------------------------------------
// The GUI thread and the events to the pages.

bool QtPlatform::ana_is_parcacigindami() const { return QThread::currentThread() == qApp->thread(); }

void QtPlatform::ana_is_parcacigina_gonder(std::function<void()> f) {
  if (ana_is_parcacigindami()) return f();
  QMetaObject::invokeMethod(qApp, std::move(f), Qt::QueuedConnection);
}

PencereWidget* QtPlatform::bul(std::string_view etiket) const {
  auto it = widgetlar.find(std::string(etiket));
  return it == widgetlar.end() ? nullptr : it->second.data();
}

Sonuc<void> QtPlatform::olay_gonder(std::optional<std::string_view> hedef, std::string_view ad, const Json& yuk) {
  std::string metin;
  try {
    metin = yuk.dump(-1, ' ', false, Json::error_handler_t::replace);
  } catch (const std::exception& e) {
    return hata(e.what());
  }
  std::optional<std::string> h;
  if (hedef) {
    h = std::string(*hedef);
    if (!pencereler_.pencere_var_mi(*h)) return hata(ceviri_bicimle("kopru.pencere-yok", {*h}));
  }
  ana_is_parcacigina_gonder([this, h, ad = std::string(ad), metin = std::move(metin)] {
    for (auto& [etiket, w] : widgetlar) {
      if (!w || !w->kopru || (h && etiket != *h)) continue;
      emit w->kopru->olay(qs(ad), qs(metin));
    }
  });
  return {};
}

void QtPlatform::olay_bildir(CalismaOlayi& olay) {
  if (olay_isleyici_ && app_) olay_isleyici_(*app_, olay);
}

// ---------------------------------------------------------------------------------------------
// The process: the pool, the folders, the opener, the command line and the end.

void QtPlatform::engelleyen_is(std::function<void()> f) { havuz_.gonder(std::move(f)); }

void QtPlatform::sirali_is(SiraliIs&& f, bool arayuzde) {
  if (!arayuzde) return sira_.gonder(std::move(f));
  // Qt copies the functor it queues: the job travels to the GUI thread behind a shared pointer.
  auto is = std::make_shared<SiraliIs>(std::move(f));
  sira_.gonder([this, is]() mutable {
    // The worker holds its place in the order until the GUI thread has run the job, or until
    // the loop has ended and never will.
    auto bitti = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        qApp,
        [this, is, bitti] {
          (*is)();
          std::lock_guard k(sira_kilidi_);
          *bitti = true;
          sira_kosulu_.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock k(sira_kilidi_);
    sira_kosulu_.wait(k, [&] { return *bitti || sira_durdu_; });
  });
}

void QtPlatform::sira_durdur() {
  std::lock_guard k(sira_kilidi_);
  sira_durdu_ = true;
  sira_kosulu_.notify_all();
}

Sonuc<std::filesystem::path> QtPlatform::uygulama_veri_dizini() const {
  return xdg_veri_dizini(baglam_.yapilandirma.tanimlayici);
}
Sonuc<std::filesystem::path> QtPlatform::uygulama_log_dizini() const {
  return xdg_log_dizini(baglam_.yapilandirma.tanimlayici);
}

KayitliAcici::KayitliAcici(QString dosya, QObject* ebeveyn) : QObject(ebeveyn), dosya_(std::move(dosya)) {}

void KayitliAcici::kur_gerekirse(QObject* ebeveyn) {
  const QString dosya = qEnvironmentVariable("TSVDL_TEST_ACICI");
  if (dosya.isEmpty()) return;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), new KayitliAcici(dosya, ebeveyn), "ac");
}

void KayitliAcici::kaldir() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

void KayitliAcici::ac(const QUrl& adres) {
  // Called on whichever thread asked the desktop to open something.
  std::lock_guard k(kilit_);
  std::ofstream(QFile::encodeName(dosya_).toStdString(), std::ios::app) << Json(ss(adres.toLocalFile())).dump() << '\n';
}

Sonuc<void> QtPlatform::ac(std::string_view hedef) {
  const QString metin = qs(hedef);
  QUrl adres(metin, QUrl::StrictMode);
  const QString sema = adres.scheme().toLower();
  if (sema == "http" || sema == "https" || sema == "mailto") {
    // QDesktopServices hands the address to the desktop's handler as one argument: no shell.
    if (!QDesktopServices::openUrl(adres)) return hata(ceviri_bicimle("kopru.acilamadi", {hedef}));
    return {};
  }
  const QFileInfo bilgi(sema == "file" ? adres.toLocalFile() : metin);
  if (!bilgi.isAbsolute() || !bilgi.exists()) return hata(ceviri_bicimle("kopru.acilamadi", {hedef}));
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(bilgi.absoluteFilePath())))
    return hata(ceviri_bicimle("kopru.acilamadi", {hedef}));
  return {};
}

Sonuc<void> QtPlatform::klasorde_goster(const std::filesystem::path& dosya) {
  const QString yol = QString::fromStdString(dosya.string());
  // The desktop's file manager selects the file itself when it offers the freedesktop interface;
  // the message carries the file's address as data, so nothing is parsed by a shell.
  QDBusMessage istek = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                      QStringLiteral("/org/freedesktop/FileManager1"),
                                                      QStringLiteral("org.freedesktop.FileManager1"),
                                                      QStringLiteral("ShowItems"));
  istek << QStringList{QUrl::fromLocalFile(yol).toString()} << QString();
  const QDBusMessage yanit = QDBusConnection::sessionBus().call(istek, QDBus::Block, 5000);
  if (yanit.type() == QDBusMessage::ReplyMessage) return {};
  // Without one: the folder, through the system's opener.
  const QString klasor = QFileInfo(yol).absolutePath();
  if (!QFileInfo(klasor).isDir() || !QDesktopServices::openUrl(QUrl::fromLocalFile(klasor)))
    return hata(ceviri_bicimle("kopru.acilamadi", {klasor.toStdString()}));
  return {};
}

std::vector<std::string> QtPlatform::komut_satiri() const {
  std::vector<std::string> v;
  for (int i = 0; i < g_argc; ++i) v.emplace_back(g_argv[i]);
  return v;
}

void QtPlatform::cikis_iste(int kod) {
  ana_is_parcacigina_gonder([this, kod] { cikis_istegi(kod); });
}

void QtPlatform::yeniden_baslat() {
  ana_is_parcacigina_gonder([this] {
    QStringList arg;
    for (int i = 1; i < g_argc; ++i) arg << QString::fromLocal8Bit(g_argv[i]);
    cikis_istegi(0);
    QProcess::startDetached(QCoreApplication::applicationFilePath(), arg);
  });
}

void QtPlatform::cikis_istegi(std::optional<int> kod) {
  CalismaOlayi olay = CikisIstegi{kod};
  olay_bildir(olay);
  if (std::get<CikisIstegi>(olay).engellendi) {
    // Held back for the main page to decide: it has to be there to decide.
    if (!kod) cikis_yanitini_bekle();
    return;
  }
  cikis_kodu_ = kod.value_or(0);
  qApp->exit(cikis_kodu_);
}

// The desktop's end of session signals the whole process group, the web engine's processes
// with it: the page the request went to may be gone, or go a moment later. A page that is there
// answers a trivial script at once; one that does not within CIKIS_YANIT_SURESI never will, and
// the program ends as if the page had agreed (the stop steps run, code 0).
void QtPlatform::cikis_yanitini_bekle() {
  bekci_.cikis_istendi(SayfaSaati::now());
  PencereWidget* ana = bul("main");
  if (!ana || !ana->sayfa || ana->sayfa_olu) return sayfasiz_cik("sayfa yok");
  if (cikis_bekleniyor_) return;
  cikis_bekleniyor_ = true;
  const unsigned no = ++cikis_yoklamasi_;
  QTimer::singleShot(CIKIS_YANIT_SURESI, qApp, [this, no] {
    if (cikis_bekleniyor_ && no == cikis_yoklamasi_) sayfasiz_cik("yanıt yok");
  });
  ana->sayfa->runJavaScript(QStringLiteral("1"), QWebEngineScript::ApplicationWorld, [this, no](const QVariant& v) {
    if (!cikis_bekleniyor_ || no != cikis_yoklamasi_) return;
    if (!v.isValid()) return sayfasiz_cik("sayfa yok");
    cikis_bekleniyor_ = false;  // the page is there: it decides
  });
}

// The end-to-end tests widen the window in which a second death counts as "at once", so a slow
// machine between two kills does not change what they see.
std::chrono::milliseconds QtPlatform::hizli_cokme_araligi() {
  const QByteArray deger = qgetenv("TSVDL_DENEME_HIZLI_COKME_MS");
  bool tamam = false;
  const long long ms = deger.toLongLong(&tamam);
  if (tamam && ms > 0) return std::chrono::milliseconds(ms);
  return HIZLI_COKME_ARALIGI;
}

void QtPlatform::sayfasiz_cik(const char* neden) {
  if (bitiyor) return;
  cikis_bekleniyor_ = false;
  olcum_yaz("cikis", 0, std::string("ana sayfa yanıt veremedi (") + neden + "): durdurma adımları çalışıyor");
  cikis_istegi(0);
}

void QtPlatform::sayfa_coktu(PencereWidget& w, int durum, int kod) {
  if (bitiyor || w.yok_ediliyor || !w.sayfa) return;
  w.sayfa_olu = true;
  olcum_yaz("sayfa-coktu", 0, w.etiket() + " durum=" + std::to_string(durum) + " kod=" + std::to_string(kod));
  switch (bekci_.coktu(w.etiket(), SayfaSaati::now())) {
    case CokmeKarari::Cik:
      return sayfasiz_cik("sayfa durdu");
    case CokmeKarari::YenidenYukle:
      return sayfayi_yukle(w);
    case CokmeKarari::Sor:
      // Another window's page is left as it is; the main window's question reloads it too.
      if (w.etiket() == "main") cokme_sor();
      return;
  }
}

void QtPlatform::sayfayi_yukle(PencereWidget& w) {
  w.cokmeden_yuklendi = true;
  const QUrl simdiki = w.sayfa->url();
  if (simdiki.scheme() == SEMA && simdiki.host() == KOKEN_HOST)
    w.sayfa->triggerAction(QWebEnginePage::Reload);
  else
    w.sayfa->setUrl(w.adres);
}

void QtPlatform::cokme_sor() {
  if (cokme_sorusu_) return;
  olcum_yaz("sayfa-coktu", 0, "main yeniden yüklendikten hemen sonra yine durdu: kullanıcıya soruluyor");
  const auto cik = [this] { cikis_istegi(0); };
  const auto yeniden_yukle = [this] {
    for (auto& [etiket, w] : widgetlar) {
      if (!w || !w->sayfa_olu) continue;
      bekci_.yeniden_yuklendi(etiket, SayfaSaati::now());
      sayfayi_yukle(*w);
    }
  };
  // The end-to-end tests answer it from their script, as they answer the file dialogs.
  if (const auto betik = betikli_diyalog_dosyasi()) {
    const auto yanit = betikli_diyalog_yaniti(*betik, "cokme", "");
    if (yanit && yanit->string() == "cik") cik();
    else if (yanit && yanit->string() == "yeniden-yukle") yeniden_yukle();
    return;
  }
  auto* kutu = cokme_sorusu_yap(bul("main"), cik, yeniden_yukle);
  cokme_sorusu_ = kutu;
  kutu->open();
}

// ---------------------------------------------------------------------------------------------
// The run.

void komut_satirini_kaydet(int argc, char** argv) {
  g_argc = argc;
  g_argv = argv;
}

Sonuc<int> masaustu_calistir(KurucuIcerigi icerik, Baglam baglam, CalismaOlayiIsleyici olay_isleyici) {
  BaslangicCizelgesi cizelge;
  cizelge.adim("masaustu");
  {
    QWebEngineUrlScheme sema(SEMA);
    sema.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    sema.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalAccessAllowed |
                  QWebEngineUrlScheme::CorsEnabled | QWebEngineUrlScheme::ServiceWorkersAllowed);
    QWebEngineUrlScheme::registerScheme(sema);
  }
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  {
    // Every window shows a page of the program's one origin: one renderer process serves them
    // all, so a further window costs its page, not a process of its own.
    QByteArray bayraklar = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const auto ekle = [&](const char* bayrak) {
      if (!bayraklar.isEmpty()) bayraklar += ' ';
      bayraklar += bayrak;
    };
    if (!bayraklar.contains("--process-per-site")) ekle("--process-per-site");
    // The page allocates fast while it starts (the editor's bundle), and the script engine grows
    // its young generation to the largest size for that burst, then keeps it committed: some
    // 20 MB of the renderer that holds nothing once the editor is up. Young collections of a
    // smaller generation are as cheap, only more often. The collector is made callable from the
    // page: a grid that lets go of a million rows asks for their memory back at once, where the
    // idle page's own collection came a minute later (the renderer runs only the program's own
    // pages). Flags the script engine is given from outside replace these as a whole (Chromium
    // keeps the last --js-flags). The engine splits this variable at blanks unless quoted: the
    // two script-engine flags are one argument only inside quotes, and unquoted the second one
    // was a switch of its own that nothing reads (the page never had its collector).
    if (!bayraklar.contains("--js-flags")) ekle("--js-flags=\"--max-semi-space-size=2 --expose-gc\"");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", bayraklar);
  }
  QApplication qapp(g_argc, g_argv);
  QApplication::setApplicationName(qs(baglam.yapilandirma.program_adi));
  QApplication::setApplicationVersion(qs(baglam.yapilandirma.surum));
  QApplication::setQuitOnLastWindowClosed(false);
  KayitliAcici::kur_gerekirse(&qapp);
  cizelge.adim("qapp");

  auto platform = std::make_shared<QtPlatform>(icerik, baglam, std::move(olay_isleyici));
  const TekOrnekHizmeti* tek_ornek = nullptr;
  for (const auto& h : icerik.hizmetler) {
    if (auto* a = std::get_if<AciciHizmeti>(&h)) platform->baglantilari_disari_ac = a->baglantilari_ac;
    if (auto* t = std::get_if<TekOrnekHizmeti>(&h)) tek_ornek = t;
    if (std::holds_alternative<GuncelleyiciHizmeti>(h)) platform->guncelleyici_var = true;
  }
  platform->uygulama_ayarla(Uygulama(platform, icerik.durumlar,
                                     std::make_shared<const UygulamaYapilandirma>(baglam.yapilandirma)));

  auto yerel = xdg_yerel_dizin(baglam.yapilandirma.tanimlayici);
  if (!yerel) return hata(yerel.error());

  // One instance per user: a second start hands its arguments over and ends with code 0.
  std::unique_ptr<TekOrnek> dinleyen;
  if (tek_ornek) {
    IkinciBaslangic bu;
    bu.argumanlar = platform->komut_satiri();
    std::error_code ec;
    bu.calisma_dizini = std::filesystem::current_path(ec).string();
    auto geri = [p = platform.get(), f = tek_ornek->geri_cagri](IkinciBaslangic b) {
      p->ana_is_parcacigina_gonder([p, f, b = std::move(b)]() mutable {
        if (f) f(p->uygulama(), std::move(b.argumanlar), std::move(b.calisma_dizini));
      });
    };
    auto r = TekOrnek::devret_ya_da_dinle(*yerel, bu, std::move(geri), dinleyen);
    if (r && *r == TekOrnekDurumu::Devredildi) return 0;
    // Another instance holds the data folder: a second one beside it would lose writes.
    if (r && *r == TekOrnekDurumu::CalisanYanitsiz) {
      std::fprintf(stderr, "[tek-ornek] başka bir örnek çalışıyor ama yanıt vermiyor; bu başlangıç sonlanıyor\n");
      return 1;
    }
    if (!r) std::fprintf(stderr, "[tek-ornek] %s\n", r.error().c_str());
  }

  // The web view's storage (localStorage shared by all windows, caches) sits with the local,
  // not the roaming, data, as the desktop's own browser components keep theirs.
  // A named profile takes its first home from the application data location, in the data home
  // beside the data folder, and writes its preferences there before any path of ours is set.
  // For the moment it is made, that location is pointed beside the logs; nothing else runs yet.
  const QByteArray eski_veri_evi = qgetenv("XDG_DATA_HOME");
  const bool veri_evi_vardi = qEnvironmentVariableIsSet("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", QFile::encodeName(QString::fromStdString((*yerel / "webview-taban").string())));
  // The engine starts the processes its renderers are forked from as the first profile is made.
  // They get the C allocator's threshold for giving a block a mapping of its own at its fixed
  // size: left to move, it rises to the size of each large block freed, after which blocks up to
  // that size come from the allocator's heaps, and what a page let go of after a grid of many
  // rows stayed in the renderer as free memory (some 20 MB after 100,000 rows, 40 MB after a
  // million) instead of going back to the system. Only they get it: the sidecar, started later,
  // allocates and frees large blocks all the time, and mapping each of its own made it slow. The
  // older variable, not GLIBC_TUNABLES: the C library copies that one aside at start, and the
  // engine can then no longer write its processes' titles (every renderer stays named as the
  // process it was forked from).
  const bool esik_verilmis =
      qEnvironmentVariableIsSet("MALLOC_MMAP_THRESHOLD_") || qgetenv("GLIBC_TUNABLES").contains("mmap_threshold");
  if (!esik_verilmis) qputenv("MALLOC_MMAP_THRESHOLD_", "131072");
  auto* profil = new QWebEngineProfile(QStringLiteral("tessaravondel"), &qapp);
  if (!esik_verilmis) qunsetenv("MALLOC_MMAP_THRESHOLD_");
  if (veri_evi_vardi)
    qputenv("XDG_DATA_HOME", eski_veri_evi);
  else
    qunsetenv("XDG_DATA_HOME");
  profil->setPersistentStoragePath(QString::fromStdString((*yerel / "webview").string()));
  profil->setCachePath(QString::fromStdString((*yerel / "webview-onbellek").string()));
  profil->installUrlSchemeHandler(SEMA, new VarlikSemasi(platform.get(), profil));
  profil->settings()->setAttribute(QWebEngineSettings::LocalStorageEnabled, true);
  profil->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  profil->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  platform->profil = profil;
  cizelge.adim("profil");

  // SIGTERM, SIGINT and SIGHUP are the desktop's way to ask a program to end: they become an
  // exit request without a code, which the UI may answer (unsaved work, open transactions).
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_sinyal_borusu) == 0) {
    auto* bildirici = new QSocketNotifier(g_sinyal_borusu[0], QSocketNotifier::Read, &qapp);
    QObject::connect(bildirici, &QSocketNotifier::activated, &qapp, [p = platform.get()] {
      char c;
      [[maybe_unused]] auto n = ::read(g_sinyal_borusu[0], &c, 1);
      p->cikis_istegi(std::nullopt);
    });
    struct sigaction sa {};
    sa.sa_handler = sinyal_yakala;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &sa, nullptr);
  }

  // When the loop is ready: the configured windows, then the setup hook.
  Sonuc<void> kurulum_sonucu;
  QTimer::singleShot(0, &qapp, [&] {
    for (const auto& t : baglam.yapilandirma.pencereler) {
      if (!t.baslangicta_olustur) continue;
      if (auto r = platform->pencere_rolu().olustur_gui(t); !r) {
        kurulum_sonucu = hata(r.error());
        qApp->exit(1);
        return;
      }
    }
    cizelge.adim("pencereler");
    if (PencereWidget* ana = platform->bul("main"); ana && ana->sayfa) {
      QObject::connect(ana->sayfa, &QWebEnginePage::loadFinished, ana, [yazildi = false](bool) mutable {
        if (std::exchange(yazildi, true)) return;
        olcum_yaz("baslangic", surecten_beri_ms(), "sayfa-yuklendi");
      });
    }
    if (icerik.kurulum) kurulum_sonucu = icerik.kurulum(platform->uygulama());
    if (!kurulum_sonucu) {
      qApp->exit(1);
      return;
    }
    cizelge.adim("kurulum");
    cizelge.yaz();
  });

  const int kod = qapp.exec();
  platform->guncelleme_durdur = true;
  platform->sira_durdur();
  if (!kurulum_sonucu) panik("Failed to setup app: " + kurulum_sonucu.error());
  {
    CalismaOlayi son = Cikis{};
    platform->olay_bildir(son);
  }
  dinleyen.reset();
  platform->pencere_rolu().hepsini_kapat();
  KayitliAcici::kaldir();
  delete profil;
  return kod;
}

}  // namespace tessaravondel_lib::cerceve::qt
