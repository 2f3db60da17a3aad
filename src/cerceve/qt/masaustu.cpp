#include "cerceve/qt/masaustu.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QFileDialog>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWheelEvent>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <csignal>
#include <future>
#include <map>
#include <mutex>
#include <set>

#include "cekirdek/is_havuzu.hpp"
#include "cekirdek/tek_ornek.hpp"
#include "cekirdek/yollar.hpp"
#include "cerceve/guncelleyici.hpp"
#include "cerceve/qt/ic.hpp"

namespace tessaravondel_lib::cerceve::qt {

namespace {

constexpr char SEMA[] = "tsvdl";
constexpr char KOKEN_HOST[] = "app";
constexpr auto GUI_BEKLEME = std::chrono::seconds(10);

int g_argc = 0;
char** g_argv = nullptr;
int g_sinyal_borusu[2] = {-1, -1};

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string ss(const QString& s) { return s.toUtf8().toStdString(); }

void sinyal_yakala(int) {
  const char c = 1;
  [[maybe_unused]] auto n = ::write(g_sinyal_borusu[1], &c, 1);
}

QUrl sayfa_adresi(std::string_view adres) {
  // "index.html?pencere=x" → tsvdl://app/index.html?pencere=x
  return QUrl(QStringLiteral("%1://%2/").arg(SEMA, KOKEN_HOST) + qs(adres));
}

}  // namespace

// ---------------------------------------------------------------------------------------------

class QtPlatform final : public Platform {
 public:
  QtPlatform(KurucuIcerigi& icerik, const Baglam& baglam, CalismaOlayiIsleyici olay_isleyici)
      : icerik_(icerik), baglam_(baglam), olay_isleyici_(std::move(olay_isleyici)) {}

  void uygulama_ayarla(Uygulama app) { app_ = std::make_unique<Uygulama>(std::move(app)); }
  const Uygulama& uygulama() const { return *app_; }
  const KurucuIcerigi& icerik() const { return icerik_; }
  const Baglam& baglam() const { return baglam_; }
  QWebEngineProfile* profil = nullptr;
  bool baglantilari_disari_ac = true;
  bool guncelleyici_var = false;                  // the builder registered the updater service
  std::atomic<bool> guncelleme_suruyor{false};    // one download at a time
  std::atomic<bool> guncelleme_durdur{false};     // the loop has ended: a download stops

  // --- threads
  bool ana_is_parcacigindami() const override { return QThread::currentThread() == qApp->thread(); }

  void ana_is_parcacigina_gonder(std::function<void()> f) override {
    if (ana_is_parcacigindami()) return f();
    QMetaObject::invokeMethod(qApp, std::move(f), Qt::QueuedConnection);
  }

  void engelleyen_is(std::function<void()> f) override { havuz_.gonder(std::move(f)); }

  // Runs f on the GUI thread and gives its result; from another thread the wait is bounded, so
  // a worker is never stuck on a loop that has stopped.
  template <class T>
  Sonuc<T> guide(std::function<Sonuc<T>()> f) const {
    if (ana_is_parcacigindami()) return f();
    auto soz = std::make_shared<std::promise<Sonuc<T>>>();
    auto gelecek = soz->get_future();
    QMetaObject::invokeMethod(
        qApp, [soz, f = std::move(f)] { soz->set_value(f()); }, Qt::QueuedConnection);
    if (gelecek.wait_for(GUI_BEKLEME) != std::future_status::ready) return hata("pencere işlemi yanıt vermedi");
    return gelecek.get();
  }

  // --- windows
  PencereWidget* bul(std::string_view etiket) const {
    auto it = widgetlar_.find(std::string(etiket));
    return it == widgetlar_.end() ? nullptr : it->second.data();
  }

  Sonuc<void> pencere_olustur(const PencereTanimi& t) override {
    return guide<void>([this, t]() -> Sonuc<void> { return pencere_olustur_gui(t); });
  }

  Sonuc<void> pencere_olustur_gui(const PencereTanimi& t);
  void pencere_gitti(const std::string& etiket);

  bool pencere_var_mi(std::string_view etiket) const override {
    std::lock_guard k(etiket_kilidi_);
    return etiketler_.contains(std::string(etiket));
  }
  std::vector<std::string> pencere_etiketleri() const override {
    std::lock_guard k(etiket_kilidi_);
    return {etiketler_.begin(), etiketler_.end()};
  }

  Sonuc<void> pencere_islem(std::string_view etiket, std::function<void(PencereWidget&)> f) {
    return guide<void>([this, e = std::string(etiket), f = std::move(f)]() -> Sonuc<void> {
      PencereWidget* w = bul(e);
      if (!w) return hata("pencere yok: " + e);
      f(*w);
      return {};
    });
  }

  Sonuc<void> pencere_goster(std::string_view e) override {
    return pencere_islem(e, [](PencereWidget& w) { w.show(); });
  }
  Sonuc<void> pencere_odakla(std::string_view e) override {
    return pencere_islem(e, [](PencereWidget& w) {
      w.raise();
      w.activateWindow();
      if (w.gorunum) w.gorunum->setFocus();
    });
  }
  Sonuc<void> pencere_simge_durumundan_cikar(std::string_view e) override {
    return pencere_islem(e, [](PencereWidget& w) {
      if (w.isMinimized()) w.setWindowState(w.windowState() & ~Qt::WindowMinimized);
    });
  }
  Sonuc<void> pencere_baslik_ayarla(std::string_view e, std::string_view b) override {
    return pencere_islem(e, [b = qs(b)](PencereWidget& w) { w.setWindowTitle(b); });
  }
  Sonuc<void> pencere_hep_ustte(std::string_view e, bool acik) override {
    return pencere_islem(e, [acik](PencereWidget& w) {
      const bool gorunur = w.isVisible();
      w.setWindowFlag(Qt::WindowStaysOnTopHint, acik);
      if (gorunur) w.show();
    });
  }
  Sonuc<void> pencere_kapat(std::string_view e) override {
    return pencere_islem(e, [](PencereWidget& w) { w.close(); });
  }
  Sonuc<void> pencere_yok_et(std::string_view e) override {
    return pencere_islem(e, [](PencereWidget& w) {
      w.yok_ediliyor = true;
      w.close();
    });
  }
  Sonuc<bool> pencere_gorunur_mu(std::string_view e) const override {
    return guide<bool>([this, e = std::string(e)]() -> Sonuc<bool> {
      PencereWidget* w = bul(e);
      if (!w) return hata("pencere yok: " + e);
      return w->isVisible();
    });
  }
  Sonuc<bool> pencere_odakli_mi(std::string_view e) const override {
    return guide<bool>([this, e = std::string(e)]() -> Sonuc<bool> {
      PencereWidget* w = bul(e);
      if (!w) return hata("pencere yok: " + e);
      return w->isActiveWindow();
    });
  }

  void goruntu_al(std::string_view etiket, std::function<void(Sonuc<std::string>)> geri) override {
    ana_is_parcacigina_gonder([this, e = std::string(etiket), geri = std::move(geri)] {
      PencereWidget* w = bul(e);
      if (!w || !w->gorunum) return geri(hata("pencere yok: " + e));
      const QPixmap resim = w->gorunum->grab();
      QByteArray bayt;
      QBuffer tampon(&bayt);
      tampon.open(QIODevice::WriteOnly);
      if (resim.isNull() || !resim.save(&tampon, "PNG")) return geri(hata("görüntü alınamadı"));
      geri(std::string(bayt.constData(), static_cast<std::size_t>(bayt.size())));
    });
  }

  Sonuc<void> olay_gonder(std::optional<std::string_view> hedef, std::string_view ad, const Json& yuk) override {
    std::string metin;
    try {
      metin = yuk.dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception& e) {
      return hata(e.what());
    }
    std::optional<std::string> h;
    if (hedef) {
      h = std::string(*hedef);
      if (!pencere_var_mi(*h)) return hata("pencere yok: " + *h);
    }
    ana_is_parcacigina_gonder([this, h, ad = std::string(ad), metin = std::move(metin)] {
      for (auto& [etiket, w] : widgetlar_) {
        if (!w || !w->kopru || (h && etiket != *h)) continue;
        emit w->kopru->olay(qs(ad), qs(metin));
      }
    });
    return {};
  }

  // --- native menu (GUI thread only; other threads go through guide)
  struct MenuKaydi {
    MenuTuru tur;
    std::string id;
    QPointer<QAction> eylem;  // items and the submenus' own actions
    QPointer<QMenu> menu;     // submenus
    std::vector<MenuTutamaci> cocuklar;
  };

  static QKeySequence hizlandirici_coz(std::string_view metin) {
    QString m = qs(metin);
    // The menu table speaks of the platform's command key; on Linux that is Ctrl.
    for (const char* ad : {"CmdOrCtrl", "CommandOrControl", "CmdOrControl", "CommandOrCtrl", "Cmd", "Command"})
      m.replace(QString::fromLatin1(ad) + "+", QStringLiteral("Ctrl+"), Qt::CaseInsensitive);
    return QKeySequence::fromString(m, QKeySequence::PortableText);
  }

  MenuTutamaci menu_kaydet(MenuKaydi k) {
    const MenuTutamaci t = ++son_menu_;
    menuler_.emplace(t, std::move(k));
    return t;
  }

  MenuTutamaci menu_ogesi_yap(const MenuOgeTanimi& d, QMenu* ebeveyn) {
    MenuKaydi k{d.tur, d.id, nullptr, nullptr, {}};
    switch (d.tur) {
      case MenuTuru::AltMenu: {
        auto* m = ebeveyn ? ebeveyn->addMenu(qs(d.etiket)) : new QMenu(qs(d.etiket));
        m->setEnabled(d.etkin);
        k.menu = m;
        k.eylem = m->menuAction();
        for (const auto& c : d.cocuklar) k.cocuklar.push_back(menu_ogesi_yap(c, m));
        break;
      }
      case MenuTuru::Ayirici:
        if (ebeveyn) k.eylem = ebeveyn->addSeparator();
        break;
      case MenuTuru::Hazir: {
        auto* e = ebeveyn->addAction(qs(d.etiket));
        const auto islem = std::array{QWebEnginePage::Undo, QWebEnginePage::Redo, QWebEnginePage::Cut,
                                      QWebEnginePage::Copy, QWebEnginePage::Paste, QWebEnginePage::SelectAll}
            [static_cast<std::size_t>(d.hazir)];
        // Editing acts on the page of the window in front; the page's own keys stay with it.
        QObject::connect(e, &QAction::triggered, qApp, [islem] {
          if (auto* w = qobject_cast<PencereWidget*>(QApplication::activeWindow()); w && w->sayfa)
            w->sayfa->triggerAction(islem);
        });
        k.eylem = e;
        break;
      }
      case MenuTuru::Normal:
      case MenuTuru::Isaretli: {
        auto* e = ebeveyn->addAction(qs(d.etiket));
        e->setEnabled(d.etkin);
        if (d.tur == MenuTuru::Isaretli) {
          e->setCheckable(true);
          e->setChecked(d.isaretli);
        } else if (d.hizlandirici) {
          e->setShortcut(hizlandirici_coz(*d.hizlandirici));
        }
        if (!d.id.empty()) {
          QObject::connect(e, &QAction::triggered, qApp, [this, id = d.id] {
            if (menu_isleyici_) menu_isleyici_(id);
          });
        }
        k.eylem = e;
        break;
      }
    }
    return menu_kaydet(std::move(k));
  }

  void menu_birak(MenuTutamaci t) {
    auto it = menuler_.find(t);
    if (it == menuler_.end()) return;
    for (auto c : it->second.cocuklar) menu_birak(c);
    menuler_.erase(it);
  }

  void menuyu_pencereye_koy(PencereWidget& w) {
    if (w.menusuz) return;
    QMenuBar* cubuk = w.menuBar();
    cubuk->clear();
    if (!uygulama_menusu_) return;
    for (auto c : menuler_.at(*uygulama_menusu_).cocuklar) {
      const auto& k = menuler_.at(c);
      if (k.menu) cubuk->addMenu(k.menu);
    }
  }

  Sonuc<MenuTutamaci> menu_yap(const std::vector<MenuOgeTanimi>& ust) override {
    return guide<MenuTutamaci>([this, ust]() -> Sonuc<MenuTutamaci> {
      MenuKaydi kok{MenuTuru::AltMenu, "", nullptr, nullptr, {}};
      for (const auto& d : ust) {
        if (d.tur != MenuTuru::AltMenu) return hata("menü çubuğunda yalnız alt menüler olur");
        kok.cocuklar.push_back(menu_ogesi_yap(d, nullptr));
      }
      return menu_kaydet(std::move(kok));
    });
  }

  Sonuc<void> uygulama_menusu_ayarla(MenuTutamaci menu) override {
    return guide<void>([this, menu]() -> Sonuc<void> {
      if (!menuler_.contains(menu)) return hata("menü yok");
      const auto eski = uygulama_menusu_;
      uygulama_menusu_ = menu;
      for (auto& [e, w] : widgetlar_)
        if (w) menuyu_pencereye_koy(*w);
      if (eski && *eski != menu) {
        std::vector<QPointer<QMenu>> silinecek;
        for (auto c : menuler_.at(*eski).cocuklar) silinecek.push_back(menuler_.at(c).menu);
        menu_birak(*eski);
        for (auto& m : silinecek)
          if (m) m->deleteLater();
      }
      return {};
    });
  }

  std::optional<MenuTutamaci> uygulama_menusu() const override {
    auto r = guide<std::optional<MenuTutamaci>>([this]() -> Sonuc<std::optional<MenuTutamaci>> { return uygulama_menusu_; });
    return r ? *r : std::nullopt;
  }

  Sonuc<std::vector<MenuGirdisi>> menu_girdileri(MenuTutamaci menu) const override {
    return guide<std::vector<MenuGirdisi>>([this, menu]() -> Sonuc<std::vector<MenuGirdisi>> {
      auto it = menuler_.find(menu);
      if (it == menuler_.end() || it->second.tur != MenuTuru::AltMenu) return hata("alt menü değil");
      std::vector<MenuGirdisi> v;
      for (auto c : it->second.cocuklar) v.push_back({menuler_.at(c).tur, c, menuler_.at(c).id});
      return v;
    });
  }

  std::optional<MenuGirdisi> menu_cocugu(MenuTutamaci alt, std::string_view id) const override {
    auto r = guide<std::optional<MenuGirdisi>>([this, alt, id = std::string(id)]() -> Sonuc<std::optional<MenuGirdisi>> {
      auto it = menuler_.find(alt);
      if (it == menuler_.end()) return std::optional<MenuGirdisi>{};
      for (auto c : it->second.cocuklar)
        if (menuler_.at(c).id == id) return std::optional<MenuGirdisi>(MenuGirdisi{menuler_.at(c).tur, c, id});
      return std::optional<MenuGirdisi>{};
    });
    return r ? *r : std::nullopt;
  }

  template <class T>
  Sonuc<T> eylemde(MenuTutamaci oge, std::function<Sonuc<T>(QAction&)> f) const {
    return guide<T>([this, oge, f = std::move(f)]() -> Sonuc<T> {
      auto it = menuler_.find(oge);
      if (it == menuler_.end() || !it->second.eylem) return hata("menü öğesi yok");
      return f(*it->second.eylem);
    });
  }

  Sonuc<void> menu_etkin_ayarla(MenuTutamaci oge, bool etkin) override {
    return eylemde<void>(oge, [etkin](QAction& e) -> Sonuc<void> {
      e.setEnabled(etkin);
      return {};
    });
  }
  Sonuc<void> menu_isaretli_ayarla(MenuTutamaci oge, bool isaretli) override {
    return eylemde<void>(oge, [isaretli](QAction& e) -> Sonuc<void> {
      if (!e.isCheckable()) return hata("işaretlenebilir değil");
      e.setChecked(isaretli);
      return {};
    });
  }
  Sonuc<void> menu_hizlandirici_ayarla(MenuTutamaci oge, std::string_view metin) override {
    return eylemde<void>(oge, [m = std::string(metin)](QAction& e) -> Sonuc<void> {
      e.setShortcut(m.empty() ? QKeySequence() : hizlandirici_coz(m));
      return {};
    });
  }
  std::optional<std::string> menu_hizlandiricisi(MenuTutamaci oge) const override {
    auto r = eylemde<std::string>(oge, [](QAction& e) -> Sonuc<std::string> {
      return ss(e.shortcut().toString(QKeySequence::PortableText));
    });
    if (!r || r->empty()) return std::nullopt;
    return *r;
  }
  Sonuc<bool> menu_etkin_mi(MenuTutamaci oge) const override {
    return eylemde<bool>(oge, [](QAction& e) -> Sonuc<bool> { return e.isEnabled(); });
  }
  Sonuc<bool> menu_isaretli_mi(MenuTutamaci oge) const override {
    return eylemde<bool>(oge, [](QAction& e) -> Sonuc<bool> { return e.isChecked(); });
  }
  Sonuc<std::string> menu_etiketi(MenuTutamaci oge) const override {
    return eylemde<std::string>(oge, [](QAction& e) -> Sonuc<std::string> { return ss(e.text()); });
  }
  Sonuc<void> pencere_menusu_kaldir(std::string_view e) override {
    return pencere_islem(e, [](PencereWidget& w) {
      w.menusuz = true;
      w.menuBar()->clear();
      w.menuBar()->hide();
    });
  }
  void menu_olayi_isleyici_ayarla(std::function<void(std::string_view)> isleyici) override {
    ana_is_parcacigina_gonder([this, isleyici = std::move(isleyici)] { menu_isleyici_ = isleyici; });
  }

  // --- dialogs
  void mesaj_kutusu_goster(std::string baslik, std::string metin, MesajTuru tur) override {
    ana_is_parcacigina_gonder([baslik = std::move(baslik), metin = std::move(metin), tur] {
      const auto simge = tur == MesajTuru::Hata    ? QMessageBox::Critical
                         : tur == MesajTuru::Uyari ? QMessageBox::Warning
                                                   : QMessageBox::Information;
      auto* kutu = new QMessageBox(simge, qs(baslik), qs(metin), QMessageBox::Ok);
      kutu->setAttribute(Qt::WA_DeleteOnClose);
      kutu->open();  // returns at once; the menu stays usable
    });
  }

  static QString filtre_metni(const DiyalogAyarlari& a) {
    QStringList parcalar;
    for (const auto& f : a.filtreler) {
      QStringList desen;
      for (const auto& u : f.uzantilar) desen << (u == "*" ? QStringLiteral("*") : QStringLiteral("*.") + qs(u));
      parcalar << qs(f.ad) + " (" + desen.join(' ') + ")";
    }
    return parcalar.join(";;");
  }

  // A dialog runs its own loop on the GUI thread; the worker that asked waits for the choice for
  // as long as the user takes.
  std::optional<std::filesystem::path> diyalog(std::function<QString()> f) {
    if (ana_is_parcacigindami()) {
      const QString s = f();
      return s.isEmpty() ? std::nullopt : std::optional<std::filesystem::path>(s.toStdString());
    }
    auto soz = std::make_shared<std::promise<QString>>();
    auto gelecek = soz->get_future();
    QMetaObject::invokeMethod(qApp, [soz, f = std::move(f)] { soz->set_value(f()); }, Qt::QueuedConnection);
    const QString s = gelecek.get();
    if (s.isEmpty()) return std::nullopt;
    return std::filesystem::path(s.toStdString());
  }
  static QString baslangic(const DiyalogAyarlari& a) {
    QString d = a.baslangic_dizini ? QString::fromStdString(a.baslangic_dizini->string()) : QString();
    if (!a.onerilen_ad.empty()) d = d.isEmpty() ? qs(a.onerilen_ad) : d + "/" + qs(a.onerilen_ad);
    return d;
  }
  std::optional<std::filesystem::path> dosya_ac_diyalogu(const DiyalogAyarlari& a) override {
    return diyalog([a] { return QFileDialog::getOpenFileName(nullptr, QString(), baslangic(a), filtre_metni(a)); });
  }
  std::optional<std::filesystem::path> dosya_kaydet_diyalogu(const DiyalogAyarlari& a) override {
    return diyalog([a] { return QFileDialog::getSaveFileName(nullptr, QString(), baslangic(a), filtre_metni(a)); });
  }
  std::optional<std::filesystem::path> klasor_sec_diyalogu(const DiyalogAyarlari& a) override {
    return diyalog([a] { return QFileDialog::getExistingDirectory(nullptr, QString(), baslangic(a)); });
  }

  // --- paths, opener, process
  Sonuc<std::filesystem::path> uygulama_veri_dizini() const override {
    return xdg_veri_dizini(baglam_.yapilandirma.tanimlayici);
  }
  Sonuc<std::filesystem::path> uygulama_log_dizini() const override {
    return xdg_log_dizini(baglam_.yapilandirma.tanimlayici);
  }

  Sonuc<void> ac(std::string_view hedef) override {
    const QString metin = qs(hedef);
    QUrl adres(metin, QUrl::StrictMode);
    const QString sema = adres.scheme().toLower();
    if (sema == "http" || sema == "https" || sema == "mailto") {
      // QDesktopServices hands the address to the desktop's handler as one argument: no shell.
      if (!QDesktopServices::openUrl(adres)) return hata("açılamadı: " + std::string(hedef));
      return {};
    }
    const QFileInfo bilgi(sema == "file" ? adres.toLocalFile() : metin);
    if (!bilgi.isAbsolute() || !bilgi.exists()) return hata("açılamadı: " + std::string(hedef));
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(bilgi.absoluteFilePath())))
      return hata("açılamadı: " + std::string(hedef));
    return {};
  }

  std::vector<std::string> komut_satiri() const override {
    std::vector<std::string> v;
    for (int i = 0; i < g_argc; ++i) v.emplace_back(g_argv[i]);
    return v;
  }

  void cikis_iste(int kod) override {
    ana_is_parcacigina_gonder([this, kod] { cikis_istegi(kod); });
  }

  void yeniden_baslat() override {
    ana_is_parcacigina_gonder([this] {
      QStringList arg;
      for (int i = 1; i < g_argc; ++i) arg << QString::fromLocal8Bit(g_argv[i]);
      cikis_istegi(0);
      QProcess::startDetached(QCoreApplication::applicationFilePath(), arg);
    });
  }

  // An exit request, with or without a code; the run-event handler may hold it back.
  void cikis_istegi(std::optional<int> kod) {
    CalismaOlayi olay = CikisIstegi{kod};
    olay_bildir(olay);
    if (std::get<CikisIstegi>(olay).engellendi) return;
    cikis_kodu_ = kod.value_or(0);
    qApp->exit(cikis_kodu_);
  }

  void olay_bildir(CalismaOlayi& olay) {
    if (olay_isleyici_ && app_) olay_isleyici_(*app_, olay);
  }

  // After the loop has ended: the windows go without run events of their own.
  void tum_pencereleri_kapat() {
    bitiyor_ = true;
    auto kalan = std::move(widgetlar_);
    widgetlar_.clear();
    for (auto& [e, w] : kalan)
      if (w) delete w.data();
    std::lock_guard k(etiket_kilidi_);
    etiketler_.clear();
  }
  bool bitiyor() const { return bitiyor_; }

 private:
  KurucuIcerigi& icerik_;
  const Baglam& baglam_;
  CalismaOlayiIsleyici olay_isleyici_;
  std::unique_ptr<Uygulama> app_;
  std::map<std::string, QPointer<PencereWidget>> widgetlar_;  // GUI thread only
  mutable std::mutex etiket_kilidi_;
  std::set<std::string> etiketler_;  // readable from any thread
  IsHavuzu havuz_;
  int cikis_kodu_ = 0;
  bool bitiyor_ = false;
  std::map<MenuTutamaci, MenuKaydi> menuler_;  // GUI thread only
  MenuTutamaci son_menu_ = 0;
  std::optional<MenuTutamaci> uygulama_menusu_;
  std::function<void(std::string_view)> menu_isleyici_;
};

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

void VarlikSemasi::requestStarted(QWebEngineUrlRequestJob* is) {
  const QUrl adres = is->requestUrl();
  const VarlikTablosu* tablo = platform_->baglam().varliklar;
  if (adres.host() != KOKEN_HOST || !tablo || is->requestMethod() != "GET") {
    is->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  std::string yol = ss(adres.path(QUrl::FullyDecoded));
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
  auto* tampon = new QBuffer(is);
  tampon->setData(QByteArray(ham->data(), static_cast<qsizetype>(ham->size())));
  tampon->open(QIODevice::ReadOnly);
  is->reply(QByteArray(v->mime.data(), static_cast<qsizetype>(v->mime.size())), tampon);
}

// ---------------------------------------------------------------------------------------------
// Windows.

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

static const char* const KOPRU_BETIGI =
    "window.__tsvdlKopru = new Promise(function (r) {"
    "  new QWebChannel(qt.webChannelTransport, function (k) { r(k.objects.tsvdl); });"
    "});";

Sonuc<void> QtPlatform::pencere_olustur_gui(const PencereTanimi& t) {
  if (bul(t.etiket)) return hata("a webview with label `" + t.etiket + "` already exists");
  auto* w = new PencereWidget(this, t.etiket);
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
  w->sayfa = new Sayfa(this, profil, w->gorunum);
  w->gorunum->setPage(w->sayfa);
  w->setCentralWidget(w->gorunum);
  w->setAcceptDrops(t.dosya_birakma);
  w->gorunum->installEventFilter(w);

  auto* kanal = new QWebChannel(w->sayfa);
  w->kopru = new Kopru(this, t.etiket, w->sayfa, w);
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
    if (icerik_.sayfa_yukleme) {
      QtWebGorunum g(*w);
      try {
        icerik_.sayfa_yukleme(g);
      } catch (...) {
      }
    }
  });
  const std::string etiket = t.etiket;
  QObject::connect(w, &QObject::destroyed, qApp, [this, etiket] { pencere_gitti(etiket); });

  widgetlar_[t.etiket] = w;
  menuyu_pencereye_koy(*w);
  {
    std::lock_guard k(etiket_kilidi_);
    etiketler_.insert(t.etiket);
  }
  w->gorunum->setUrl(sayfa_adresi(t.adres));
  if (t.gorunur) w->show();
  if (t.buyutulmus) w->showMaximized();
  if (t.tam_ekran) w->showFullScreen();
  return {};
}

void QtPlatform::pencere_gitti(const std::string& etiket) {
  if (bitiyor_) return;
  widgetlar_.erase(etiket);
  {
    std::lock_guard k(etiket_kilidi_);
    etiketler_.erase(etiket);
  }
  CalismaOlayi olay = PencereOlayi{etiket, PencereYokEdildi{}};
  olay_bildir(olay);
  // With no window left the application asks to end, as desktop programs do.
  if (widgetlar_.empty()) cikis_istegi(std::nullopt);
}

// ---------------------------------------------------------------------------------------------

void komut_satirini_kaydet(int argc, char** argv) {
  g_argc = argc;
  g_argv = argv;
}

Sonuc<int> masaustu_calistir(KurucuIcerigi icerik, Baglam baglam, CalismaOlayiIsleyici olay_isleyici) {
  {
    QWebEngineUrlScheme sema(SEMA);
    sema.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    sema.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalAccessAllowed |
                  QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(sema);
  }
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication qapp(g_argc, g_argv);
  QApplication::setApplicationName(qs(baglam.yapilandirma.program_adi));
  QApplication::setApplicationVersion(qs(baglam.yapilandirma.surum));
  QApplication::setQuitOnLastWindowClosed(false);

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
    if (r && *r) return 0;
    if (!r) std::fprintf(stderr, "[tek-ornek] %s\n", r.error().c_str());
  }

  // The web view's storage (localStorage shared by all windows, caches) sits with the local,
  // not the roaming, data, as the desktop's own browser components keep theirs.
  auto* profil = new QWebEngineProfile(QStringLiteral("tessaravondel"), &qapp);
  profil->setPersistentStoragePath(QString::fromStdString((*yerel / "webview").string()));
  profil->setCachePath(QString::fromStdString((*yerel / "webview-onbellek").string()));
  profil->installUrlSchemeHandler(SEMA, new VarlikSemasi(platform.get(), profil));
  profil->settings()->setAttribute(QWebEngineSettings::LocalStorageEnabled, true);
  profil->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  profil->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  platform->profil = profil;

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
      if (auto r = platform->pencere_olustur_gui(t); !r) {
        kurulum_sonucu = hata(r.error());
        qApp->exit(1);
        return;
      }
    }
    if (icerik.kurulum) kurulum_sonucu = icerik.kurulum(platform->uygulama());
    if (!kurulum_sonucu) qApp->exit(1);
  });

  const int kod = qapp.exec();
  platform->guncelleme_durdur = true;
  if (!kurulum_sonucu) panik("Failed to setup app: " + kurulum_sonucu.error());
  {
    CalismaOlayi son = Cikis{};
    platform->olay_bildir(son);
  }
  dinleyen.reset();
  platform->tum_pencereleri_kapat();
  delete profil;
  return kod;
}

}  // namespace tessaravondel_lib::cerceve::qt
