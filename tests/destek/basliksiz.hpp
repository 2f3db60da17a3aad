#pragma once
// The framework without a display, for tests: windows are records, events are recorded, work
// posted to the "GUI thread" waits until the test runs it, and the blocking pool is real.
#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cerceve/dosya_gosterici.hpp"
#include "cekirdek/is_havuzu.hpp"
#include "cerceve/cerceve.hpp"

namespace tessaravondel_test {

using namespace tessaravondel_lib;
using cerceve::Json;

struct PencereKaydi {
  cerceve::PencereTanimi tanim;
  bool gorunur = false;
  bool odakli = false;
  bool kucuk = false;
  std::string baslik;
  bool tarayici_kisayollari = true;
  int goster_sayisi = 0;
  int odakla_sayisi = 0;
  int sayfa_yukleme_sayisi = 0;
};

struct KayitliOlay {
  std::optional<std::string> hedef;  // none: to every window
  std::string ad;
  Json yuk;
};

struct Yanit {
  bool basarili;
  Json govde;
};

// One record of windows, events, menu, dialogs and process behind one lock; each role's part is
// kept apart below.
class BasliksizPlatform final : public cerceve::Platform,
                                public cerceve::PencereRolu,
                                public cerceve::MenuRolu,
                                public cerceve::DiyalogRolu,
                                public cerceve::OlayRolu,
                                public cerceve::SurecRolu,
                                public cerceve::DosyaGosterici {
 public:
  explicit BasliksizPlatform(cerceve::UygulamaYapilandirma y);
  ~BasliksizPlatform() override;

  // --- what the test arranges
  std::optional<std::string> veri_dizini_hatasi;  // the path service fails
  std::vector<std::string> komut_satiri_degeri;
  std::function<void(std::string_view etiket, std::function<void(Sonuc<std::string>)>)> goruntu;
  // The blocking pool drops the work it is given (as at shutdown), or cannot start a thread.
  bool isleri_dusur = false;
  bool is_parcacigi_baslatilamaz = false;

  // --- what the test reads
  std::vector<KayitliOlay> olaylar() const;
  std::vector<std::string> olusturulanlar() const;
  std::vector<std::string> yok_edilenler() const;
  std::optional<PencereKaydi> kayit(std::string_view etiket) const;
  std::vector<std::optional<int>> cikis_istekleri() const;
  void olaylari_temizle();
  // The first recorded event that meets the condition, waiting (bounded) for one to come.
  std::optional<KayitliOlay> olay_bekle(const std::function<bool(const KayitliOlay&)>& kosul, std::chrono::milliseconds sure);

  // Runs what other threads posted to the GUI thread; returns how many ran.
  std::size_t bekleyenleri_calistir();
  // Waits (bounded) until something is posted, then runs it.
  bool bekle_ve_calistir(std::chrono::milliseconds sure);

  // The run-event handler and the application the platform hands it.
  void baglan(cerceve::Uygulama app, cerceve::CalismaOlayiIsleyici isleyici);
  void calisma_olayi(cerceve::CalismaOlayi& olay);
  void sayfa_yuklendi(std::string_view etiket, const cerceve::SayfaYuklemeKancasi& kanca);

  // --- events and the GUI thread
  bool ana_is_parcacigindami() const override;
  void ana_is_parcacigina_gonder(std::function<void()> f) override;
  Sonuc<void> olay_gonder(std::optional<std::string_view> hedef, std::string_view ad, const Json& yuk) override;
  // --- windows
  Sonuc<void> pencere_olustur(const cerceve::PencereTanimi& tanim) override;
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
  // --- menu
  Sonuc<cerceve::MenuTutamaci> menu_yap(const std::vector<cerceve::MenuOgeTanimi>& ust_menuler) override;
  Sonuc<void> uygulama_menusu_ayarla(cerceve::MenuTutamaci menu) override;
  std::optional<cerceve::MenuTutamaci> uygulama_menusu() const override;
  Sonuc<std::vector<cerceve::MenuGirdisi>> menu_girdileri(cerceve::MenuTutamaci menu) const override;
  std::optional<cerceve::MenuGirdisi> menu_cocugu(cerceve::MenuTutamaci alt_menu, std::string_view id) const override;
  Sonuc<void> menu_etkin_ayarla(cerceve::MenuTutamaci oge, bool etkin) override;
  Sonuc<void> menu_isaretli_ayarla(cerceve::MenuTutamaci oge, bool isaretli) override;
  Sonuc<void> menu_hizlandirici_ayarla(cerceve::MenuTutamaci oge, std::string_view metin) override;
  std::optional<std::string> menu_hizlandiricisi(cerceve::MenuTutamaci oge) const override;
  Sonuc<bool> menu_etkin_mi(cerceve::MenuTutamaci oge) const override;
  Sonuc<bool> menu_isaretli_mi(cerceve::MenuTutamaci oge) const override;
  Sonuc<std::string> menu_etiketi(cerceve::MenuTutamaci oge) const override;
  Sonuc<void> pencere_menusu_kaldir(std::string_view etiket) override;
  void menu_olayi_isleyici_ayarla(std::function<void(std::string_view id)> isleyici) override;
  // --- dialogs
  void mesaj_kutusu_goster(std::string baslik, std::string metin, cerceve::MesajTuru tur) override;
  std::optional<std::filesystem::path> dosya_ac_diyalogu(const cerceve::DiyalogAyarlari& ayar) override;
  std::optional<std::filesystem::path> dosya_kaydet_diyalogu(const cerceve::DiyalogAyarlari& ayar) override;
  std::optional<std::filesystem::path> klasor_sec_diyalogu(const cerceve::DiyalogAyarlari& ayar) override;
  // --- process
  void engelleyen_is(std::function<void()> f) override;
  Sonuc<std::filesystem::path> uygulama_veri_dizini() const override;
  Sonuc<std::filesystem::path> uygulama_log_dizini() const override;
  Sonuc<void> ac(std::string_view adres_veya_yol) override;
  Sonuc<void> klasorde_goster(const std::filesystem::path& dosya) override;
  std::vector<std::string> komut_satiri() const override;
  void cikis_iste(int kod) override;
  void yeniden_baslat() override;

  std::vector<std::string> acilanlar() const;
  // The files shown in the file manager, in order.
  std::vector<std::filesystem::path> gosterilenler() const;

  // --- menu and dialogs, as the test arranges and reads them
  // A click on an item with an id, as the desktop delivers it.
  void menu_tikla(std::string_view id);
  // Fails every menu build or install from now on, with this text.
  std::optional<std::string> menu_hatasi;
  int menu_yapim_sayisi() const;
  struct Mesaj {
    std::string baslik, metin;
    cerceve::MesajTuru tur;
  };
  std::vector<Mesaj> mesajlar() const;
  struct Diyalog {
    std::string tur;  // "ac", "kaydet", "klasor"
    cerceve::DiyalogAyarlari ayar;
  };
  // The answers the dialogs give, in order; an empty queue answers as a cancelled dialog.
  void diyalog_yaniti_ekle(std::optional<std::filesystem::path> yanit);
  std::vector<Diyalog> diyaloglar() const;
  std::vector<std::string> menusu_kaldirilanlar() const;

  // The window is hidden, as when its page never showed it.
  void gizle(std::string_view etiket);
  // The entry of the installed menu with that id, of any kind, depth first.
  std::optional<cerceve::MenuGirdisi> menu_ogesi(std::string_view id) const;

 private:
  template <class F>
  auto kilitli(F f) const {
    std::lock_guard k(kilit_);
    return f();
  }
  void cikis_istegi(std::optional<int> kod);

  cerceve::UygulamaYapilandirma yapilandirma_;
  const std::thread::id gui_;
  mutable std::mutex kilit_;
  std::condition_variable kuyruk_kosulu_;
  std::condition_variable olay_kosulu_;
  std::map<std::string, PencereKaydi> pencereler_;
  std::vector<std::string> olusturulanlar_, yok_edilenler_, acilanlar_;
  std::vector<std::filesystem::path> gosterilenler_;
  std::vector<KayitliOlay> olaylar_;
  std::vector<std::optional<int>> cikislar_;
  std::deque<std::function<void()>> gui_kuyrugu_;
  std::optional<cerceve::Uygulama> app_;
  cerceve::CalismaOlayiIsleyici isleyici_;

  struct MenuDugumu {
    cerceve::MenuTuru tur;
    std::string id, etiket;
    bool etkin, isaretli;
    std::optional<std::string> hizlandirici;
    std::vector<cerceve::MenuTutamaci> cocuklar;
  };
  std::map<cerceve::MenuTutamaci, MenuDugumu> menu_dugumleri_;
  cerceve::MenuTutamaci son_tutamac_ = 0;
  std::optional<cerceve::MenuTutamaci> uygulama_menusu_;
  int menu_yapim_sayisi_ = 0;
  std::function<void(std::string_view)> menu_isleyici_;
  std::vector<Mesaj> mesajlar_;
  std::deque<std::optional<std::filesystem::path>> diyalog_yanitlari_;
  std::vector<Diyalog> diyaloglar_;
  std::vector<std::string> menusu_kaldirilanlar_;
  std::unique_ptr<IsHavuzu> havuz_ = std::make_unique<IsHavuzu>();
};

// An application built from a builder on the headless platform, as the desktop would build it.
class BasliksizUygulama {
 public:
  BasliksizUygulama(cerceve::KurucuIcerigi icerik, cerceve::Baglam baglam,
                    cerceve::CalismaOlayiIsleyici isleyici = nullptr);
  ~BasliksizUygulama();

  // The loop is ready: the configured windows, then the setup hook.
  Sonuc<void> hazir();

  // A call from the page of window etiket, answered as the bridge would answer it. Work that a
  // command posts back to the GUI thread is run while waiting.
  Yanit cagir(std::string_view etiket, std::string komut, const Json& arguman = Json::object());

  const cerceve::Uygulama& uygulama() const { return app_; }
  BasliksizPlatform& platform() { return *platform_; }
  const cerceve::KurucuIcerigi& icerik() const { return icerik_; }

 private:
  cerceve::KurucuIcerigi icerik_;
  cerceve::Baglam baglam_;
  std::shared_ptr<BasliksizPlatform> platform_;
  cerceve::Uygulama app_;
};

// The headless platform seen through a recorder: every window operation, event and menu state
// change is written down in the order it came, and any of them can be made to fail. Used where
// the order of operations is what a test checks, or where a framework failure must be provoked.
// Dialogs and the process are the headless platform's own, unrecorded.
class KaydedenPlatform final : public cerceve::Platform {
 public:
  explicit KaydedenPlatform(std::shared_ptr<BasliksizPlatform> ic);
  ~KaydedenPlatform() override;

  BasliksizPlatform& ic() { return *ic_; }
  // "goster ayarlar", "ustte-ac ayarlar", "menu-etkin", ... in call order.
  std::vector<std::string> cagrilar() const;
  void cagrilari_temizle();
  // The operation written as cagrilar() writes it fails with this text from now on.
  void hata_ver(std::string cagri, std::string metin);
  void hatayi_kaldir(const std::string& cagri);

 private:
  // Records the call; the injected failure for it, if any.
  std::optional<std::string> kaydet(std::string cagri) const;
  class Pencereler;
  class Menu;
  class Olaylar;
  struct Roller;

  KaydedenPlatform(std::shared_ptr<BasliksizPlatform> ic, std::unique_ptr<Roller> roller);

  std::shared_ptr<BasliksizPlatform> ic_;
  std::unique_ptr<Roller> roller_;
  mutable std::mutex kilit_;
  mutable std::vector<std::string> cagrilar_;
  std::map<std::string, std::string> hatalar_;
};

// An application handle on a KaydedenPlatform over a fresh headless platform, with the states
// of the builder it is given.
struct KaydedenUygulama {
  explicit KaydedenUygulama(cerceve::KurucuIcerigi icerik, cerceve::UygulamaYapilandirma yapilandirma);
  std::shared_ptr<BasliksizPlatform> ic;
  std::shared_ptr<KaydedenPlatform> platform;
  cerceve::Uygulama uygulama;
};

}  // namespace tessaravondel_test
