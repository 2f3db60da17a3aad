#pragma once
// The desktop framework as the system's modules see it: the application handle, windows by
// label, events, paths, opener, process control, the worker pool and the builder. Nothing here
// includes Qt: the desktop implementation lives in cerceve/qt/, the tests use a headless one.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "cekirdek/metin.hpp"
#include "cekirdek/json.hpp"

#include "cekirdek/sirali_is.hpp"
#include "cekirdek/sonuc.hpp"
#include "cerceve/varliklar.hpp"

namespace tessaravondel_lib::cerceve {

using Json = tessaravondel_lib::Json;

// ---------------------------------------------------------------------------------------------
// Configuration of the application context.

struct PencereTanimi {
  std::string etiket;
  std::string adres;  // page path inside the embedded assets, e.g. "index.html?pencere=ayarlar"
  std::string baslik{};
  int genislik = 800;
  int yukseklik = 600;
  std::optional<int> en_az_genislik{};
  std::optional<int> en_az_yukseklik{};
  bool gorunur = true;
  bool baslangicta_olustur = true;
  bool boyutlanabilir = true;
  bool buyutulebilir = true;
  bool kucultulebilir = true;
  bool kapatilabilir = true;
  bool kenarlikli = true;
  bool odak_alir = true;
  bool dosya_birakma = true;
  bool ortala = false;
  bool buyutulmus = false;
  bool tam_ekran = false;
  bool saydam = false;
  bool hep_ustte = false;
};

struct GuncelleyiciAyarlari {
  std::vector<std::string> uc_noktalar;  // with the {{target}} and {{arch}} placeholders
  std::string genel_anahtar;             // minisign public key file, Base64
};

struct UygulamaYapilandirma {
  std::string urun_adi;
  std::string program_adi;
  std::string surum;
  std::string tanimlayici;
  std::vector<PencereTanimi> pencereler;
  GuncelleyiciAyarlari guncelleyici;
  // Windows whose pages may use the framework's own services (events, window, opener,
  // process). A trailing '*' matches any suffix.
  std::vector<std::string> yetkili_pencereler;
};

bool pencere_yetkili_mi(const UygulamaYapilandirma& y, std::string_view etiket);

struct Baglam {
  UygulamaYapilandirma yapilandirma;
  const VarlikTablosu* varliklar = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Run events.

struct DosyalarBirakildi {
  std::vector<std::filesystem::path> yollar;
};
struct PencereYokEdildi {};
struct DigerPencereOlayi {};

struct PencereOlayi {
  std::string etiket;
  std::variant<DosyalarBirakildi, PencereYokEdildi, DigerPencereOlayi> tur;
};

struct CikisIstegi {
  std::optional<int> kod;
  bool engellendi = false;
  void engelle() { engellendi = true; }
};

struct Cikis {};
struct DigerCalismaOlayi {};

using CalismaOlayi = std::variant<PencereOlayi, CikisIstegi, Cikis, DigerCalismaOlayi>;

// ---------------------------------------------------------------------------------------------
// Native menu: the program describes a menu bar, the framework builds and owns the native
// entries and hands out handles to them.

enum class MenuTuru : std::uint8_t { AltMenu, Normal, Isaretli, Hazir, Ayirici };
enum class HazirOge : std::uint8_t { GeriAl, Yinele, Kes, Kopyala, Yapistir, TumunuSec };

struct MenuOgeTanimi {
  MenuTuru tur = MenuTuru::Normal;
  std::string id{};      // empty for submenus, predefined items and separators
  std::string etiket{};  // already in the language of the build
  bool etkin = true;
  bool isaretli = false;
  std::optional<std::string> hizlandirici{};  // "CmdOrCtrl+Shift+T", "F2", ...
  HazirOge hazir = HazirOge::GeriAl;
  std::vector<MenuOgeTanimi> cocuklar{};
};

using MenuTutamaci = std::uint64_t;  // a native entry (menu bar, submenu or item) of the framework

struct MenuGirdisi {
  MenuTuru tur;
  MenuTutamaci tutamac;
  std::string id;
};

// ---------------------------------------------------------------------------------------------
// Dialogs.

enum class MesajTuru : std::uint8_t { Bilgi, Uyari, Hata };

struct DosyaFiltresi {
  std::string ad;                       // shown to the user
  std::vector<std::string> uzantilar;   // without the dot
};

struct DiyalogAyarlari {
  std::vector<DosyaFiltresi> filtreler{};
  std::optional<std::filesystem::path> baslangic_dizini{};
  std::string onerilen_ad{};
};

// ---------------------------------------------------------------------------------------------
// The platform: what an implementation (desktop or headless) provides, in five roles. Every
// window operation names its window by label and fails when that window does not exist (any
// more). An implementation provides each role on its own; Platform puts the five together under
// the names the modules call.

class PencereRolu {
 public:
  virtual ~PencereRolu() = default;
  virtual Sonuc<void> pencere_olustur(const PencereTanimi& tanim) = 0;
  virtual bool pencere_var_mi(std::string_view etiket) const = 0;
  virtual std::vector<std::string> pencere_etiketleri() const = 0;
  virtual Sonuc<void> pencere_goster(std::string_view etiket) = 0;
  virtual Sonuc<void> pencere_odakla(std::string_view etiket) = 0;
  virtual Sonuc<void> pencere_simge_durumundan_cikar(std::string_view etiket) = 0;
  virtual Sonuc<void> pencere_baslik_ayarla(std::string_view etiket, std::string_view baslik) = 0;
  virtual Sonuc<void> pencere_hep_ustte(std::string_view etiket, bool acik) = 0;
  virtual Sonuc<void> pencere_kapat(std::string_view etiket) = 0;  // a close request
  virtual Sonuc<void> pencere_yok_et(std::string_view etiket) = 0;
  virtual Sonuc<bool> pencere_gorunur_mu(std::string_view etiket) const = 0;
  virtual Sonuc<bool> pencere_odakli_mi(std::string_view etiket) const = 0;
  // A PNG picture of what the window's web view shows now; the answer comes on any thread.
  virtual void goruntu_al(std::string_view etiket, std::function<void(Sonuc<std::string> png)> geri) = 0;
};

// Native menu. Building makes a whole menu bar that is not installed yet; installing it
// replaces (and releases) the application's menu and puts it on every window that has no
// menu of its own.
class MenuRolu {
 public:
  virtual ~MenuRolu() = default;
  virtual Sonuc<MenuTutamaci> menu_yap(const std::vector<MenuOgeTanimi>& ust_menuler) = 0;
  virtual Sonuc<void> uygulama_menusu_ayarla(MenuTutamaci menu) = 0;
  virtual std::optional<MenuTutamaci> uygulama_menusu() const = 0;
  // The entries of the menu bar or of one submenu, in menu order.
  virtual Sonuc<std::vector<MenuGirdisi>> menu_girdileri(MenuTutamaci menu) const = 0;
  // The first direct child of a submenu with that id.
  virtual std::optional<MenuGirdisi> menu_cocugu(MenuTutamaci alt_menu, std::string_view id) const = 0;
  virtual Sonuc<void> menu_etkin_ayarla(MenuTutamaci oge, bool etkin) = 0;
  virtual Sonuc<void> menu_isaretli_ayarla(MenuTutamaci oge, bool isaretli) = 0;
  // An empty text, or one that does not parse, leaves the item without an accelerator.
  virtual Sonuc<void> menu_hizlandirici_ayarla(MenuTutamaci oge, std::string_view metin) = 0;
  virtual std::optional<std::string> menu_hizlandiricisi(MenuTutamaci oge) const = 0;
  virtual Sonuc<bool> menu_etkin_mi(MenuTutamaci oge) const = 0;
  virtual Sonuc<bool> menu_isaretli_mi(MenuTutamaci oge) const = 0;
  virtual Sonuc<std::string> menu_etiketi(MenuTutamaci oge) const = 0;
  virtual Sonuc<void> pencere_menusu_kaldir(std::string_view etiket) = 0;
  // Clicks on items with an id go to this handler, on the GUI thread.
  virtual void menu_olayi_isleyici_ayarla(std::function<void(std::string_view id)> isleyici) = 0;
};

// The message box returns at once; the file dialogs wait for the user's choice and are called
// from a worker, never from the GUI thread.
class DiyalogRolu {
 public:
  virtual ~DiyalogRolu() = default;
  virtual void mesaj_kutusu_goster(std::string baslik, std::string metin, MesajTuru tur) = 0;
  virtual std::optional<std::filesystem::path> dosya_ac_diyalogu(const DiyalogAyarlari& ayar) = 0;
  virtual std::optional<std::filesystem::path> dosya_kaydet_diyalogu(const DiyalogAyarlari& ayar) = 0;
  virtual std::optional<std::filesystem::path> klasor_sec_diyalogu(const DiyalogAyarlari& ayar) = 0;
};

// The GUI thread and the events the pages receive.
class OlayRolu {
 public:
  virtual ~OlayRolu() = default;
  virtual bool ana_is_parcacigindami() const = 0;
  // Runs f on the GUI thread: inline when already there, otherwise queued (never waited for).
  virtual void ana_is_parcacigina_gonder(std::function<void()> f) = 0;
  // Events: to every window (hedef empty) or to one window by label.
  virtual Sonuc<void> olay_gonder(std::optional<std::string_view> hedef, std::string_view ad, const Json& yuk) = 0;
};

// The process: its worker pool, its folders, the system's opener, its command line and its end.
class SurecRolu {
 public:
  virtual ~SurecRolu() = default;
  // Blocking work (database calls, files, child processes) goes to the worker pool.
  virtual void engelleyen_is(std::function<void()> f) = 0;
  // The synchronous commands' one serial worker: jobs run one at a time in the order given;
  // a job marked for the GUI thread runs there, and the worker waits for it before the next.
  // Without a loop of its own (headless) a job runs at once, on the caller's thread.
  virtual void sirali_is(SiraliIs&& f, bool arayuzde) {
    (void)arayuzde;
    f.calistir_ve_birak();
  }
  virtual Sonuc<std::filesystem::path> uygulama_veri_dizini() const = 0;  // roaming data
  virtual Sonuc<std::filesystem::path> uygulama_log_dizini() const = 0;   // local logs
  virtual Sonuc<void> ac(std::string_view adres_veya_yol) = 0;            // system handler, never a shell
  // The process's own command line as the system gave it (the program first).
  virtual std::vector<std::string> komut_satiri() const = 0;
  virtual void cikis_iste(int kod) = 0;
  virtual void yeniden_baslat() = 0;
};

struct PlatformRolleri {
  PencereRolu* pencereler = nullptr;
  MenuRolu* menu = nullptr;
  DiyalogRolu* diyaloglar = nullptr;
  OlayRolu* olaylar = nullptr;
  SurecRolu* surec = nullptr;
};

// The five roles as one platform. The roles belong to the implementation, which derives from
// this class and outlives every call made through it.
class Platform {
 public:
  explicit Platform(PlatformRolleri roller) : r_(roller) {}
  virtual ~Platform() = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  const PlatformRolleri& roller() const { return r_; }

  bool ana_is_parcacigindami() const { return r_.olaylar->ana_is_parcacigindami(); }
  void ana_is_parcacigina_gonder(std::function<void()> f) { r_.olaylar->ana_is_parcacigina_gonder(std::move(f)); }
  Sonuc<void> olay_gonder(std::optional<std::string_view> hedef, std::string_view ad, const Json& yuk) {
    return r_.olaylar->olay_gonder(hedef, ad, yuk);
  }

  Sonuc<void> pencere_olustur(const PencereTanimi& t) { return r_.pencereler->pencere_olustur(t); }
  bool pencere_var_mi(std::string_view e) const { return r_.pencereler->pencere_var_mi(e); }
  std::vector<std::string> pencere_etiketleri() const { return r_.pencereler->pencere_etiketleri(); }
  Sonuc<void> pencere_goster(std::string_view e) { return r_.pencereler->pencere_goster(e); }
  Sonuc<void> pencere_odakla(std::string_view e) { return r_.pencereler->pencere_odakla(e); }
  Sonuc<void> pencere_simge_durumundan_cikar(std::string_view e) { return r_.pencereler->pencere_simge_durumundan_cikar(e); }
  Sonuc<void> pencere_baslik_ayarla(std::string_view e, std::string_view b) { return r_.pencereler->pencere_baslik_ayarla(e, b); }
  Sonuc<void> pencere_hep_ustte(std::string_view e, bool acik) { return r_.pencereler->pencere_hep_ustte(e, acik); }
  Sonuc<void> pencere_kapat(std::string_view e) { return r_.pencereler->pencere_kapat(e); }
  Sonuc<void> pencere_yok_et(std::string_view e) { return r_.pencereler->pencere_yok_et(e); }
  Sonuc<bool> pencere_gorunur_mu(std::string_view e) const { return r_.pencereler->pencere_gorunur_mu(e); }
  Sonuc<bool> pencere_odakli_mi(std::string_view e) const { return r_.pencereler->pencere_odakli_mi(e); }
  void goruntu_al(std::string_view e, std::function<void(Sonuc<std::string> png)> geri) {
    r_.pencereler->goruntu_al(e, std::move(geri));
  }

  Sonuc<MenuTutamaci> menu_yap(const std::vector<MenuOgeTanimi>& ust) { return r_.menu->menu_yap(ust); }
  Sonuc<void> uygulama_menusu_ayarla(MenuTutamaci m) { return r_.menu->uygulama_menusu_ayarla(m); }
  std::optional<MenuTutamaci> uygulama_menusu() const { return r_.menu->uygulama_menusu(); }
  Sonuc<std::vector<MenuGirdisi>> menu_girdileri(MenuTutamaci m) const { return r_.menu->menu_girdileri(m); }
  std::optional<MenuGirdisi> menu_cocugu(MenuTutamaci m, std::string_view id) const { return r_.menu->menu_cocugu(m, id); }
  Sonuc<void> menu_etkin_ayarla(MenuTutamaci o, bool etkin) { return r_.menu->menu_etkin_ayarla(o, etkin); }
  Sonuc<void> menu_isaretli_ayarla(MenuTutamaci o, bool isaretli) { return r_.menu->menu_isaretli_ayarla(o, isaretli); }
  Sonuc<void> menu_hizlandirici_ayarla(MenuTutamaci o, std::string_view m) { return r_.menu->menu_hizlandirici_ayarla(o, m); }
  std::optional<std::string> menu_hizlandiricisi(MenuTutamaci o) const { return r_.menu->menu_hizlandiricisi(o); }
  Sonuc<bool> menu_etkin_mi(MenuTutamaci o) const { return r_.menu->menu_etkin_mi(o); }
  Sonuc<bool> menu_isaretli_mi(MenuTutamaci o) const { return r_.menu->menu_isaretli_mi(o); }
  Sonuc<std::string> menu_etiketi(MenuTutamaci o) const { return r_.menu->menu_etiketi(o); }
  Sonuc<void> pencere_menusu_kaldir(std::string_view e) { return r_.menu->pencere_menusu_kaldir(e); }
  void menu_olayi_isleyici_ayarla(std::function<void(std::string_view id)> isleyici) {
    r_.menu->menu_olayi_isleyici_ayarla(std::move(isleyici));
  }

  void mesaj_kutusu_goster(std::string baslik, std::string metin, MesajTuru tur) {
    r_.diyaloglar->mesaj_kutusu_goster(std::move(baslik), std::move(metin), tur);
  }
  std::optional<std::filesystem::path> dosya_ac_diyalogu(const DiyalogAyarlari& a) { return r_.diyaloglar->dosya_ac_diyalogu(a); }
  std::optional<std::filesystem::path> dosya_kaydet_diyalogu(const DiyalogAyarlari& a) {
    return r_.diyaloglar->dosya_kaydet_diyalogu(a);
  }
  std::optional<std::filesystem::path> klasor_sec_diyalogu(const DiyalogAyarlari& a) { return r_.diyaloglar->klasor_sec_diyalogu(a); }

  void engelleyen_is(std::function<void()> f) { r_.surec->engelleyen_is(std::move(f)); }
  void sirali_is(SiraliIs&& f, bool arayuzde) { r_.surec->sirali_is(std::move(f), arayuzde); }
  Sonuc<std::filesystem::path> uygulama_veri_dizini() const { return r_.surec->uygulama_veri_dizini(); }
  Sonuc<std::filesystem::path> uygulama_log_dizini() const { return r_.surec->uygulama_log_dizini(); }
  Sonuc<void> ac(std::string_view adres_veya_yol) { return r_.surec->ac(adres_veya_yol); }
  std::vector<std::string> komut_satiri() const { return r_.surec->komut_satiri(); }
  void cikis_iste(int kod) { r_.surec->cikis_iste(kod); }
  void yeniden_baslat() { r_.surec->yeniden_baslat(); }

 private:
  PlatformRolleri r_;
};

// ---------------------------------------------------------------------------------------------
// Managed states: registered once per type before the application is built, looked up by type.

class DurumKaydi {
 public:
  template <class T>
  bool ekle(std::shared_ptr<T> deger) {
    const std::type_index tur(typeid(T));
    for (const auto& g : girdiler_)
      if (g.tur == tur) return false;
    girdiler_.push_back({tur, std::static_pointer_cast<void>(std::move(deger))});
    return true;
  }
  template <class T>
  T* bul() const {
    const std::type_index tur(typeid(T));
    for (const auto& g : girdiler_)
      if (g.tur == tur) return static_cast<T*>(g.deger.get());
    return nullptr;
  }
  std::vector<std::type_index> sira() const {
    std::vector<std::type_index> s;
    for (const auto& g : girdiler_) s.push_back(g.tur);
    return s;
  }

 private:
  struct Girdi {
    std::type_index tur;
    std::shared_ptr<void> deger;
  };
  std::vector<Girdi> girdiler_;
};

[[noreturn]] void panik(std::string_view mesaj);

// An input quoted in an error text: at most ALINTI_SINIRI bytes of it, cut before a character
// that would not fit, with "…" where it was cut. A page can send megabytes as a name; the error
// it gets back stays short.
inline constexpr std::size_t ALINTI_SINIRI = ALINTI_BAYT;
std::string alinti(std::string_view metin);

class Pencere;
class Uygulama;
using MenuOlayiIsleyici = std::function<void(const Uygulama&, std::string_view id)>;

// The application handle: cheap to copy, valid on every thread.
class Uygulama {
 public:
  Uygulama(std::shared_ptr<Platform> platform, std::shared_ptr<const DurumKaydi> durumlar,
           std::shared_ptr<const UygulamaYapilandirma> yapilandirma)
      : platform_(std::move(platform)), durumlar_(std::move(durumlar)), yapilandirma_(std::move(yapilandirma)) {}

  // A state that was never registered is a programming error: the process ends.
  template <class T>
  T& durum() const {
    T* d = durumlar_->bul<T>();
    if (!d) panik(std::string("state not managed: ") + typeid(T).name());
    return *d;
  }
  template <class T>
  T* durum_varsa() const {
    return durumlar_->bul<T>();
  }

  std::optional<Pencere> pencere(std::string_view etiket) const;
  std::vector<Pencere> pencereler() const;
  Sonuc<void> pencere_olustur(const PencereTanimi& tanim) const { return platform_->pencere_olustur(tanim); }

  Sonuc<void> olay_yay(std::string_view ad, const Json& yuk = nullptr) const {
    return platform_->olay_gonder(std::nullopt, ad, yuk);
  }
  Sonuc<void> olay_gonder(std::string_view etiket, std::string_view ad, const Json& yuk = nullptr) const {
    return platform_->olay_gonder(etiket, ad, yuk);
  }

  Sonuc<std::filesystem::path> uygulama_veri_dizini() const { return platform_->uygulama_veri_dizini(); }
  Sonuc<std::filesystem::path> uygulama_log_dizini() const { return platform_->uygulama_log_dizini(); }
  Sonuc<void> ac(std::string_view adres_veya_yol) const { return platform_->ac(adres_veya_yol); }
  std::vector<std::string> komut_satiri() const { return platform_->komut_satiri(); }
  void menu_olayi_isleyici_ayarla(MenuOlayiIsleyici isleyici) const {
    // The platform keeps the handler for the whole run; it gets a handle that does not own the
    // platform, so the two do not keep each other alive.
    Uygulama sahipsiz(std::shared_ptr<Platform>(std::shared_ptr<Platform>{}, platform_.get()), durumlar_, yapilandirma_);
    platform_->menu_olayi_isleyici_ayarla(
        [sahipsiz, isleyici = std::move(isleyici)](std::string_view id) { isleyici(sahipsiz, id); });
  }
  void cikis(int kod) const { platform_->cikis_iste(kod); }
  void yeniden_baslat() const { platform_->yeniden_baslat(); }

  void ana_is_parcacigina_gonder(std::function<void()> f) const { platform_->ana_is_parcacigina_gonder(std::move(f)); }
  void engelleyen_is(std::function<void()> f) const { platform_->engelleyen_is(std::move(f)); }
  void sirali_is(SiraliIs&& f, bool arayuzde) const { platform_->sirali_is(std::move(f), arayuzde); }

  const UygulamaYapilandirma& yapilandirma() const { return *yapilandirma_; }
  const DurumKaydi& durumlar() const { return *durumlar_; }
  Platform& platform() const { return *platform_; }

 private:
  std::shared_ptr<Platform> platform_;
  std::shared_ptr<const DurumKaydi> durumlar_;
  std::shared_ptr<const UygulamaYapilandirma> yapilandirma_;
};

class Pencere {
 public:
  Pencere(Platform* p, std::string etiket) : p_(p), etiket_(std::move(etiket)) {}
  const std::string& etiket() const { return etiket_; }
  Sonuc<void> goster() const { return p_->pencere_goster(etiket_); }
  Sonuc<void> odakla() const { return p_->pencere_odakla(etiket_); }
  Sonuc<void> simge_durumundan_cikar() const { return p_->pencere_simge_durumundan_cikar(etiket_); }
  Sonuc<void> baslik_ayarla(std::string_view b) const { return p_->pencere_baslik_ayarla(etiket_, b); }
  Sonuc<void> hep_ustte(bool acik) const { return p_->pencere_hep_ustte(etiket_, acik); }
  Sonuc<void> kapat() const { return p_->pencere_kapat(etiket_); }
  Sonuc<void> yok_et() const { return p_->pencere_yok_et(etiket_); }
  Sonuc<bool> gorunur_mu() const { return p_->pencere_gorunur_mu(etiket_); }
  Sonuc<bool> odakli_mi() const { return p_->pencere_odakli_mi(etiket_); }
  Sonuc<void> olay_gonder(std::string_view ad, const Json& yuk = nullptr) const {
    return p_->olay_gonder(etiket_, ad, yuk);
  }
  Sonuc<void> menuyu_kaldir() const { return p_->pencere_menusu_kaldir(etiket_); }

 private:
  Platform* p_;
  std::string etiket_;
};

inline std::optional<Pencere> Uygulama::pencere(std::string_view etiket) const {
  if (!platform_->pencere_var_mi(etiket)) return std::nullopt;
  return Pencere(platform_.get(), std::string(etiket));
}

inline std::vector<Pencere> Uygulama::pencereler() const {
  std::vector<Pencere> v;
  for (auto& e : platform_->pencere_etiketleri()) v.emplace_back(platform_.get(), std::move(e));
  return v;
}

// ---------------------------------------------------------------------------------------------
// Command calls from the pages.

// The answer channel of one call. Whatever happens to the call, its page gets exactly one
// answer: the first answer wins, later ones are dropped, and a call dropped without an answer
// (a task that died, a body that threw past its wrapper) is answered with an error.
class Yanitlayici {
 public:
  using Gonderici = std::function<void(bool basarili, std::string govde_json)>;
  explicit Yanitlayici(Gonderici g);
  Yanitlayici(Yanitlayici&&) noexcept = default;
  Yanitlayici& operator=(Yanitlayici&&) noexcept = default;
  Yanitlayici(const Yanitlayici&) = delete;
  Yanitlayici& operator=(const Yanitlayici&) = delete;
  ~Yanitlayici();

  void basari(std::string govde_json);
  void basari_json(const Json& deger);
  void hata(std::string_view metin);  // the rejection value is the text as a JSON string
  bool yanitlandi() const;

  static constexpr std::string_view YANITSIZ = "komut yanıtsız sonlandı";

 private:
  struct Durum;
  std::shared_ptr<Durum> d_;
};

// One call as the framework hands it to the command handler, which takes it over.
struct Cagri {
  std::string komut;
  // Normally a JSON value (an object of arguments); a raw byte payload is kept apart so the
  // argument readers can refuse it.
  std::variant<Json, std::string> yuk;
  std::string pencere_etiketi;  // the calling window
  Uygulama uygulama;
  Yanitlayici yanit;
};

using KomutIsleyici = std::function<bool(Cagri&)>;  // false: unknown name, the call is untouched

// What every implementation does with a call from a page: reads the JSON payload, hands the
// call to the handler and makes sure it is answered exactly once, also when the name is
// unknown or the handler throws.
void komut_cagir(const KomutIsleyici& isleyici, const Uygulama& app, std::string pencere_etiketi,
                 std::string komut, std::string_view arguman_json, Yanitlayici yanit);

// The calling web view, as the page-load hook sees it.
class WebGorunum {
 public:
  virtual ~WebGorunum() = default;
  virtual const std::string& pencere_etiketi() const = 0;
  // Turns the browser engine's own accelerators (reload, history navigation, zoom and the like)
  // on or off for this view.
  virtual void tarayici_kisayollari_ayarla(bool acik) = 0;
};

using SayfaYuklemeKancasi = std::function<void(WebGorunum&)>;
using KurulumKancasi = std::function<Sonuc<void>(const Uygulama&)>;
using CalismaOlayiIsleyici = std::function<void(const Uygulama&, CalismaOlayi&)>;
using IkinciOrnekGeriCagrisi =
    std::function<void(const Uygulama&, std::vector<std::string> argumanlar, std::string calisma_dizini)>;

// Platform services registered with the builder, in the order given.
struct TekOrnekHizmeti {
  IkinciOrnekGeriCagrisi geri_cagri;
};
struct AciciHizmeti {
  bool baglantilari_ac = true;  // links clicked in the pages open in the system browser
};
struct DiyalogHizmeti {};
struct GuncelleyiciHizmeti {};
struct SurecHizmeti {};
using Hizmet = std::variant<TekOrnekHizmeti, AciciHizmeti, DiyalogHizmeti, GuncelleyiciHizmeti, SurecHizmeti>;
std::string_view hizmet_adi(const Hizmet& h);

// What the builder collected; an implementation builds and runs the application from it.
struct KurucuIcerigi {
  std::vector<Hizmet> hizmetler;
  SayfaYuklemeKancasi sayfa_yukleme;
  KurulumKancasi kurulum;
  std::shared_ptr<DurumKaydi> durumlar = std::make_shared<DurumKaydi>();
  KomutIsleyici komut_isleyici;
};

class Kurucu {
 public:
  template <class H>
  Kurucu& hizmet(H h) {
    ic_.hizmetler.emplace_back(std::in_place_type<H>, std::move(h));
    return *this;
  }
  Kurucu& sayfa_yukleme_kancasi(SayfaYuklemeKancasi k) {
    ic_.sayfa_yukleme = std::move(k);
    return *this;
  }
  Kurucu& kurulum_kancasi(KurulumKancasi k) {
    ic_.kurulum = std::move(k);
    return *this;
  }
  // Each type is managed once; registering it again is a programming error.
  template <class T>
  Kurucu& durum(std::shared_ptr<T> deger) {
    if (!ic_.durumlar->ekle<T>(std::move(deger))) panik(std::string("state managed twice: ") + typeid(T).name());
    return *this;
  }
  Kurucu& komut_isleyici(KomutIsleyici k) {
    ic_.komut_isleyici = std::move(k);
    return *this;
  }
  const KurucuIcerigi& icerik() const { return ic_; }
  KurucuIcerigi al() && { return std::move(ic_); }

 private:
  KurucuIcerigi ic_;
};

// The desktop implementation (cerceve/qt): builds the application from the builder and the
// context, then runs its event loop until the end. Returns the process exit code.
using UygulamaCalistirici = std::function<Sonuc<int>(KurucuIcerigi, Baglam, CalismaOlayiIsleyici)>;

}  // namespace tessaravondel_lib::cerceve
