#pragma once
// The Qt classes behind the desktop framework. Only cerceve/qt includes this.
#include <QCoreApplication>
#include <QJsonValue>
#include <QMainWindow>
#include <QMessageBox>
#include <QMetaMethod>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "cerceve/dosya_gosterici.hpp"
#include "cekirdek/is_havuzu.hpp"
#include "cerceve/cerceve.hpp"
#include "cerceve/qt/yanit_deposu.hpp"
#include "cerceve/sayfa_bekcisi.hpp"

class QAction;
class QMenu;
class QWebEngineProfile;

namespace tessaravondel_lib::cerceve::qt {

inline constexpr char SEMA[] = "tsvdl";
inline constexpr char KOKEN_HOST[] = "app";

inline QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string ss(const QString& s) { return s.toUtf8().toStdString(); }

class QtPlatform;
class PencereWidget;

// The object each page sees through QWebChannel as "tsvdl".
class Kopru : public QObject {
  Q_OBJECT
  static inline const QJsonValue EKSIK{QJsonValue::Undefined};

  Q_PROPERTY(QString etiket READ etiket CONSTANT)

 public:
  Kopru(QtPlatform* platform, std::string etiket, QWebEnginePage* sayfa, QObject* ebeveyn);
  QString etiket() const { return QString::fromStdString(etiket_); }
  bool kapatma_dinleniyor() const;

 // Every slot takes its arguments as JSON values and has room for more than it uses: the channel
  // reaches only a method whose argument count matches, so a call with too few or too many
  // arguments, or with arguments of the wrong kind, would otherwise be dropped unanswered. Here it
  // is answered with an error. A missing argument is undefined; one the page passed never is.
 public slots:
  // With a fourth argument true, an answer of YanitDeposu::ESIK bytes or more comes as
  // buyukYanit, and the page reads its body from the program's scheme; without it (or with false)
  // every answer comes through the channel. The hint rides on the call itself: a message of its
  // own would cost every call a channel message and its answer.
  void invoke(const QJsonValue& no = EKSIK, const QJsonValue& komut = EKSIK, const QJsonValue& argumanJson = EKSIK,
              const QJsonValue& semadan = EKSIK, const QJsonValue& f2 = EKSIK, const QJsonValue& f3 = EKSIK);
  QString olayYay(const QJsonValue& ad = EKSIK, const QJsonValue& yukJson = EKSIK, const QJsonValue& hedef = EKSIK,
                  const QJsonValue& f1 = EKSIK, const QJsonValue& f2 = EKSIK, const QJsonValue& f3 = EKSIK);
  QString pencereIslem(const QJsonValue& islem = EKSIK, const QJsonValue& arg = EKSIK, const QJsonValue& f1 = EKSIK,
                       const QJsonValue& f2 = EKSIK, const QJsonValue& f3 = EKSIK, const QJsonValue& f4 = EKSIK);
  QString ac(const QJsonValue& adres = EKSIK, const QJsonValue& f1 = EKSIK, const QJsonValue& f2 = EKSIK,
             const QJsonValue& f3 = EKSIK, const QJsonValue& f4 = EKSIK, const QJsonValue& f5 = EKSIK);
  QString cikis(const QJsonValue& kod = EKSIK, const QJsonValue& f1 = EKSIK, const QJsonValue& f2 = EKSIK,
                const QJsonValue& f3 = EKSIK, const QJsonValue& f4 = EKSIK, const QJsonValue& f5 = EKSIK);
  QString yenidenBaslat(const QJsonValue& f1 = EKSIK, const QJsonValue& f2 = EKSIK, const QJsonValue& f3 = EKSIK,
                        const QJsonValue& f4 = EKSIK, const QJsonValue& f5 = EKSIK, const QJsonValue& f6 = EKSIK);
  // The updater: both answer later through guncellemeYaniti with the page's own number; the
  // download reports its progress through guncellemeIlerleme under the same number.
  void guncellemeKontrolEt(const QJsonValue& no = EKSIK, const QJsonValue& f1 = EKSIK, const QJsonValue& f2 = EKSIK,
                           const QJsonValue& f3 = EKSIK, const QJsonValue& f4 = EKSIK, const QJsonValue& f5 = EKSIK);
  void guncellemeKur(const QJsonValue& no = EKSIK, const QJsonValue& surum = EKSIK, const QJsonValue& f1 = EKSIK,
                     const QJsonValue& f2 = EKSIK, const QJsonValue& f3 = EKSIK, const QJsonValue& f4 = EKSIK);
  // "yeniden-yuklendi" once after the window's page was loaded again because the process behind
  // it ended, so the page can say what happened; "" otherwise.
  QString sayfaCokmesi(const QJsonValue& f1 = EKSIK, const QJsonValue& f2 = EKSIK, const QJsonValue& f3 = EKSIK,
                       const QJsonValue& f4 = EKSIK, const QJsonValue& f5 = EKSIK, const QJsonValue& f6 = EKSIK);

 signals:
  // The number is the page's own, given back as it came; an error about the number itself
  // carries the number the page sent, or NaN (null on the page) for what was no number.
  void yanit(double no, bool basarili, const QString& govdeJson);
  // A large answer: the page reads its body once from `yol` on the program's own scheme.
  void buyukYanit(double no, bool basarili, const QString& yol);
  void olay(const QString& ad, const QString& yukJson);
  void kapatmaIstendi();
  void guncellemeYaniti(double no, bool basarili, const QString& govdeJson);
  void guncellemeIlerleme(int no, const QString& olayJson);

 private:
  // Only our own pages, in windows the program made, may reach the back end.
  bool sayfa_bizim_mi() const;
  bool cerceve_yetkili_mi() const;
  // The updater is the main window's alone, and only when the program registered it.
  std::string guncelleyici_engeli() const;

  QtPlatform* platform_;
  std::string etiket_;
  QPointer<QWebEnginePage> sayfa_;
};

class Sayfa : public QWebEnginePage {
  Q_OBJECT
 public:
  Sayfa(QtPlatform* platform, QWebEngineProfile* profil, QObject* ebeveyn);
  bool tarayici_kisayollari = true;

 protected:
  bool acceptNavigationRequest(const QUrl& adres, NavigationType tur, bool ana_cerceve) override;
  QWebEnginePage* createWindow(WebWindowType tur) override;

 private:
  QtPlatform* platform_;
};

// A page that never shows anything: it takes the first address a page tried to open in a new
// window, hands it to the system browser and goes away.
class DisariAcan : public QWebEnginePage {
  Q_OBJECT
 public:
  DisariAcan(QtPlatform* platform, QWebEngineProfile* profil, QObject* ebeveyn);

 protected:
  bool acceptNavigationRequest(const QUrl& adres, NavigationType tur, bool ana_cerceve) override;

 private:
  QtPlatform* platform_;
};

// The desktop's opener of local files, for the end-to-end tests only: with the environment
// variable TSVDL_TEST_ACICI naming a file, "file" addresses the program hands to the desktop come
// here instead, and each path is appended to that file as one JSON line; nothing is started. The
// offscreen platform the tests run on has no desktop services of its own. Test equipment, like
// the scripted dialogs: without the variable nothing changes.
class KayitliAcici : public QObject {
  Q_OBJECT
 public:
  KayitliAcici(QString dosya, QObject* ebeveyn);
  // Registers one for the process when the variable is set; the handler stays until exit.
  static void kur_gerekirse(QObject* ebeveyn);
  static void kaldir();

 public slots:
  void ac(const QUrl& adres);

 private:
  QString dosya_;
  std::mutex kilit_;
};

class VarlikSemasi : public QWebEngineUrlSchemeHandler {
  Q_OBJECT
 public:
  explicit VarlikSemasi(QtPlatform* platform, QObject* ebeveyn);
  void requestStarted(QWebEngineUrlRequestJob* is) override;

 private:
  QtPlatform* platform_;
};

class PencereWidget : public QMainWindow {
  Q_OBJECT
 public:
  PencereWidget(QtPlatform* platform, std::string etiket);
  const std::string& etiket() const { return etiket_; }
  QWebEngineView* gorunum = nullptr;
  Sayfa* sayfa = nullptr;
  Kopru* kopru = nullptr;
  bool yok_ediliyor = false;
  bool dosya_birakma = true;
  bool menusuz = false;  // a window whose menu was removed never gets the application menu again
  QUrl adres;            // the program's own page of this window
  bool sayfa_olu = false;          // the process behind the page ended and no load has finished since
  bool cokmeden_yuklendi = false;  // loaded again after such an end; the page has not asked yet

 protected:
  void closeEvent(QCloseEvent* olay) override;
  bool eventFilter(QObject* nesne, QEvent* olay) override;

 private:
  QtPlatform* platform_;
  std::string etiket_;
};

// ---------------------------------------------------------------------------------------------
// The roles of the desktop platform. Each lives in its own file; the shared state (the windows,
// the application handle, the GUI thread) is the QtPlatform's.

class QtPencereler final : public PencereRolu {
 public:
  explicit QtPencereler(QtPlatform& p) : p_(p) {}
  Sonuc<void> pencere_olustur(const PencereTanimi& tanim) override;
  bool pencere_var_mi(std::string_view etiket) const override;
  std::vector<std::string> pencere_etiketleri() const override;
  Sonuc<void> pencere_goster(std::string_view etiket) override;
  Sonuc<void> pencere_odakla(std::string_view etiket) override;
  Sonuc<void> pencere_simge_durumundan_cikar(std::string_view etiket) override;
  Sonuc<void> pencere_baslik_ayarla(std::string_view etiket, std::string_view baslik) override;
  Sonuc<void> pencere_hep_ustte(std::string_view etiket, bool acik) override;
  Sonuc<void> pencere_kapat(std::string_view etiket) override;
  Sonuc<void> pencere_yok_et(std::string_view etiket) override;
  Sonuc<bool> pencere_gorunur_mu(std::string_view etiket) const override;
  Sonuc<bool> pencere_odakli_mi(std::string_view etiket) const override;
  void goruntu_al(std::string_view etiket, std::function<void(Sonuc<std::string>)> geri) override;

  // GUI thread only.
  Sonuc<void> olustur_gui(const PencereTanimi& tanim);
  void gitti(const std::string& etiket);
  // After the loop has ended: the windows go without run events of their own.
  void hepsini_kapat();

 private:
  Sonuc<void> islem(std::string_view etiket, std::function<void(PencereWidget&)> f);
  QtPlatform& p_;
};

class QtMenu final : public MenuRolu {
 public:
  explicit QtMenu(QtPlatform& p) : p_(p) {}
  Sonuc<MenuTutamaci> menu_yap(const std::vector<MenuOgeTanimi>& ust_menuler) override;
  Sonuc<void> uygulama_menusu_ayarla(MenuTutamaci menu) override;
  std::optional<MenuTutamaci> uygulama_menusu() const override;
  Sonuc<std::vector<MenuGirdisi>> menu_girdileri(MenuTutamaci menu) const override;
  std::optional<MenuGirdisi> menu_cocugu(MenuTutamaci alt_menu, std::string_view id) const override;
  Sonuc<void> menu_etkin_ayarla(MenuTutamaci oge, bool etkin) override;
  Sonuc<void> menu_isaretli_ayarla(MenuTutamaci oge, bool isaretli) override;
  Sonuc<void> menu_hizlandirici_ayarla(MenuTutamaci oge, std::string_view metin) override;
  std::optional<std::string> menu_hizlandiricisi(MenuTutamaci oge) const override;
  Sonuc<bool> menu_etkin_mi(MenuTutamaci oge) const override;
  Sonuc<bool> menu_isaretli_mi(MenuTutamaci oge) const override;
  Sonuc<std::string> menu_etiketi(MenuTutamaci oge) const override;
  Sonuc<void> pencere_menusu_kaldir(std::string_view etiket) override;
  void menu_olayi_isleyici_ayarla(std::function<void(std::string_view id)> isleyici) override;

  // A new window gets the application menu (GUI thread).
  void pencereye_koy(PencereWidget& w);

 private:
  struct Kayit {
    MenuTuru tur;
    std::string id;
    QPointer<QAction> eylem;  // items and the submenus' own actions
    QPointer<QMenu> menu;     // submenus
    std::vector<MenuTutamaci> cocuklar;
  };
  MenuTutamaci kaydet(Kayit k);
  MenuTutamaci oge_yap(const MenuOgeTanimi& d, QMenu* ebeveyn);
  void birak(MenuTutamaci t);
  template <class T>
  Sonuc<T> eylemde(MenuTutamaci oge, std::function<Sonuc<T>(QAction&)> f) const;

  QtPlatform& p_;
  std::map<MenuTutamaci, Kayit> menuler_;  // GUI thread only
  MenuTutamaci son_menu_ = 0;
  std::optional<MenuTutamaci> uygulama_menusu_;
  std::function<void(std::string_view)> isleyici_;
};

class QtDiyaloglar final : public DiyalogRolu {
 public:
  explicit QtDiyaloglar(QtPlatform& p) : p_(p) {}
  void mesaj_kutusu_goster(std::string baslik, std::string metin, MesajTuru tur) override;
  std::optional<std::filesystem::path> dosya_ac_diyalogu(const DiyalogAyarlari& ayar) override;
  std::optional<std::filesystem::path> dosya_kaydet_diyalogu(const DiyalogAyarlari& ayar) override;
  std::optional<std::filesystem::path> klasor_sec_diyalogu(const DiyalogAyarlari& ayar) override;

 private:
  std::optional<std::filesystem::path> diyalog(std::function<QString()> f);
  QtPlatform& p_;
};

// The platform itself: the GUI thread, the events to the pages and the process; the windows,
// the menu and the dialogs are its roles above.
class QtPlatform final : public Platform, public OlayRolu, public SurecRolu, public DosyaGosterici {
 public:
  QtPlatform(KurucuIcerigi& icerik, const Baglam& baglam, CalismaOlayiIsleyici olay_isleyici);

  void uygulama_ayarla(Uygulama app) { app_ = std::make_unique<Uygulama>(std::move(app)); }
  const Uygulama& uygulama() const { return *app_; }
  const KurucuIcerigi& icerik() const { return icerik_; }
  const Baglam& baglam() const { return baglam_; }
  QtPencereler& pencere_rolu() { return pencereler_; }
  QtMenu& menu_rolu() { return menu_; }

  QWebEngineProfile* profil = nullptr;
  bool baglantilari_disari_ac = true;
  bool guncelleyici_var = false;                // the builder registered the updater service
  std::atomic<bool> guncelleme_suruyor{false};  // one download at a time
  std::atomic<bool> guncelleme_durdur{false};   // the loop has ended: a download stops
  // Large replies until their page reads them; an answer that comes after the windows have gone
  // still has somewhere to go.
  std::shared_ptr<YanitDeposu> buyuk_yanitlar = std::make_shared<YanitDeposu>();

  // --- events and the GUI thread
  bool ana_is_parcacigindami() const override;
  void ana_is_parcacigina_gonder(std::function<void()> f) override;
  Sonuc<void> olay_gonder(std::optional<std::string_view> hedef, std::string_view ad, const Json& yuk) override;

  // --- process
  void engelleyen_is(std::function<void()> f) override;
  void sirali_is(SiraliIs&& f, bool arayuzde) override;
  // The loop has ended: a serial job waiting for the GUI thread stops waiting.
  void sira_durdur();
  Sonuc<std::filesystem::path> uygulama_veri_dizini() const override;
  Sonuc<std::filesystem::path> uygulama_log_dizini() const override;
  Sonuc<void> ac(std::string_view adres_veya_yol) override;
  Sonuc<void> klasorde_goster(const std::filesystem::path& dosya) override;
  std::vector<std::string> komut_satiri() const override;
  void cikis_iste(int kod) override;
  void yeniden_baslat() override;

  // Runs f on the GUI thread and gives its result; from another thread the wait is bounded, so
  // a worker is never stuck on a loop that has stopped.
  template <class T>
  Sonuc<T> guide(std::function<Sonuc<T>()> f) const {
    if (ana_is_parcacigindami()) return f();
    auto soz = std::make_shared<std::promise<Sonuc<T>>>();
    auto gelecek = soz->get_future();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [soz, f = std::move(f)] { soz->set_value(f()); }, Qt::QueuedConnection);
    if (gelecek.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
      return hata("pencere işlemi yanıt vermedi");
    return gelecek.get();
  }

  // An exit request, with or without a code; the run-event handler may hold it back.
  void cikis_istegi(std::optional<int> kod);
  void olay_bildir(CalismaOlayi& olay);

  // The process behind a window's page ended (GUI thread).
  void sayfa_coktu(PencereWidget& w, int durum, int kod);

  // The windows by label: the widgets on the GUI thread, their labels readable from any thread.
  PencereWidget* bul(std::string_view etiket) const;
  std::map<std::string, QPointer<PencereWidget>> widgetlar;  // GUI thread only
  mutable std::mutex etiket_kilidi;
  std::set<std::string> etiketler;
  bool bitiyor = false;

 private:
  KurucuIcerigi& icerik_;
  const Baglam& baglam_;
  CalismaOlayiIsleyici olay_isleyici_;
  std::unique_ptr<Uygulama> app_;
  QtPencereler pencereler_{*this};
  QtMenu menu_{*this};
  QtDiyaloglar diyaloglar_{*this};
  IsHavuzu havuz_;
  // Declared after the pool and before nothing that a serial job uses: it goes first.
  std::mutex sira_kilidi_;
  std::condition_variable sira_kosulu_;
  bool sira_durdu_ = false;
  SiraliKuyruk sira_;
  int cikis_kodu_ = 0;

  // An exit request held back for the main page: the page must show within a while that it is
  // there to answer, or the program ends without it.
  void cikis_yanitini_bekle();
  void sayfasiz_cik(const char* neden);
  void sayfayi_yukle(PencereWidget& w);
  void cokme_sor();
  SayfaBekcisi bekci_{hizli_cokme_araligi()};
  static std::chrono::milliseconds hizli_cokme_araligi();
  bool cikis_bekleniyor_ = false;
  unsigned cikis_yoklamasi_ = 0;
  QPointer<QMessageBox> cokme_sorusu_;
};

// The question shown when the main window's page died again right after being reloaded: quit,
// or load it once more. Not shown yet; it deletes itself when closed.
QMessageBox* cokme_sorusu_yap(QWidget* ebeveyn, std::function<void()> cik, std::function<void()> yeniden_yukle);

}  // namespace tessaravondel_lib::cerceve::qt
