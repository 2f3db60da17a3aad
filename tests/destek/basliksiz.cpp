#include "destek/basliksiz.hpp"

#include <system_error>

#include "cekirdek/yollar.hpp"

namespace tessaravondel_test {

BasliksizPlatform::BasliksizPlatform(cerceve::UygulamaYapilandirma y)
    : cerceve::Platform({this, this, this, this, this}), yapilandirma_(std::move(y)), gui_(std::this_thread::get_id()) {}

BasliksizPlatform::~BasliksizPlatform() {
  // The last handle went away inside a job of our own pool (a test ended while its call's job
  // was finishing): the pool cannot be ended from its own thread, so it is left to the process.
  if (havuz_->icinde_mi()) (void)havuz_.release();
}

std::vector<KayitliOlay> BasliksizPlatform::olaylar() const {
  return kilitli([&] { return olaylar_; });
}
std::vector<std::string> BasliksizPlatform::olusturulanlar() const {
  return kilitli([&] { return olusturulanlar_; });
}
std::vector<std::string> BasliksizPlatform::yok_edilenler() const {
  return kilitli([&] { return yok_edilenler_; });
}
std::vector<std::string> BasliksizPlatform::acilanlar() const {
  return kilitli([&] { return acilanlar_; });
}
std::optional<PencereKaydi> BasliksizPlatform::kayit(std::string_view etiket) const {
  return kilitli([&]() -> std::optional<PencereKaydi> {
    auto it = pencereler_.find(std::string(etiket));
    if (it == pencereler_.end()) return std::nullopt;
    return it->second;
  });
}
std::vector<std::optional<int>> BasliksizPlatform::cikis_istekleri() const {
  return kilitli([&] { return cikislar_; });
}
void BasliksizPlatform::olaylari_temizle() {
  kilitli([&] {
    olaylar_.clear();
    return 0;
  });
}

std::size_t BasliksizPlatform::bekleyenleri_calistir() {
  std::size_t n = 0;
  for (;;) {
    std::function<void()> f;
    {
      std::lock_guard k(kilit_);
      if (gui_kuyrugu_.empty()) return n;
      f = std::move(gui_kuyrugu_.front());
      gui_kuyrugu_.pop_front();
    }
    f();
    ++n;
  }
}

bool BasliksizPlatform::bekle_ve_calistir(std::chrono::milliseconds sure) {
  {
    std::unique_lock k(kilit_);
    if (!kuyruk_kosulu_.wait_for(k, sure, [&] { return !gui_kuyrugu_.empty(); })) return false;
  }
  bekleyenleri_calistir();
  return true;
}

void BasliksizPlatform::baglan(cerceve::Uygulama app, cerceve::CalismaOlayiIsleyici isleyici) {
  // The platform keeps a handle that does not own it, so the two do not keep each other alive.
  app_.emplace(std::shared_ptr<cerceve::Platform>(std::shared_ptr<cerceve::Platform>{}, this),
               std::shared_ptr<const cerceve::DurumKaydi>(std::shared_ptr<const cerceve::DurumKaydi>{}, &app.durumlar()),
               std::make_shared<const cerceve::UygulamaYapilandirma>(app.yapilandirma()));
  isleyici_ = std::move(isleyici);
}

void BasliksizPlatform::calisma_olayi(cerceve::CalismaOlayi& olay) {
  if (isleyici_ && app_) isleyici_(*app_, olay);
}

void BasliksizPlatform::sayfa_yuklendi(std::string_view etiket, const cerceve::SayfaYuklemeKancasi& kanca) {
  struct Gorunum final : cerceve::WebGorunum {
    BasliksizPlatform* p;
    std::string e;
    const std::string& pencere_etiketi() const override { return e; }
    void tarayici_kisayollari_ayarla(bool acik) override {
      std::lock_guard k(p->kilit_);
      if (auto it = p->pencereler_.find(e); it != p->pencereler_.end()) it->second.tarayici_kisayollari = acik;
    }
  } g;
  g.p = this;
  g.e = std::string(etiket);
  {
    std::lock_guard k(kilit_);
    if (auto it = pencereler_.find(g.e); it != pencereler_.end()) ++it->second.sayfa_yukleme_sayisi;
  }
  if (kanca) kanca(g);
}

bool BasliksizPlatform::ana_is_parcacigindami() const { return std::this_thread::get_id() == gui_; }

void BasliksizPlatform::ana_is_parcacigina_gonder(std::function<void()> f) {
  if (ana_is_parcacigindami()) return f();
  {
    std::lock_guard k(kilit_);
    gui_kuyrugu_.push_back(std::move(f));
  }
  kuyruk_kosulu_.notify_all();
}

void BasliksizPlatform::engelleyen_is(std::function<void()> f) {
  if (is_parcacigi_baslatilamaz) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  if (isleri_dusur) return;  // f goes out of scope unrun
  havuz_->gonder(std::move(f));
}

Sonuc<void> BasliksizPlatform::pencere_olustur(const cerceve::PencereTanimi& tanim) {
  std::lock_guard k(kilit_);
  if (pencereler_.contains(tanim.etiket)) return hata("a webview with label `" + tanim.etiket + "` already exists");
  PencereKaydi r;
  r.tanim = tanim;
  r.gorunur = tanim.gorunur;
  r.baslik = tanim.baslik;
  pencereler_.emplace(tanim.etiket, std::move(r));
  olusturulanlar_.push_back(tanim.etiket);
  return {};
}

bool BasliksizPlatform::pencere_var_mi(std::string_view etiket) const {
  return kilitli([&] { return pencereler_.contains(std::string(etiket)); });
}

std::vector<std::string> BasliksizPlatform::pencere_etiketleri() const {
  return kilitli([&] {
    std::vector<std::string> v;
    for (const auto& [e, _] : pencereler_) v.push_back(e);
    return v;
  });
}

namespace {
template <class F>
Sonuc<void> degistir(std::map<std::string, PencereKaydi>& m, std::string_view e, F f) {
  auto it = m.find(std::string(e));
  if (it == m.end()) return hata("pencere yok: " + std::string(e));
  f(it->second);
  return {};
}
}  // namespace

Sonuc<void> BasliksizPlatform::pencere_goster(std::string_view e) {
  std::lock_guard k(kilit_);
  return degistir(pencereler_, e, [](PencereKaydi& r) {
    r.gorunur = true;
    ++r.goster_sayisi;
  });
}
Sonuc<void> BasliksizPlatform::pencere_odakla(std::string_view e) {
  std::lock_guard k(kilit_);
  return degistir(pencereler_, e, [](PencereKaydi& r) {
    r.odakli = true;
    ++r.odakla_sayisi;
  });
}
Sonuc<void> BasliksizPlatform::pencere_simge_durumundan_cikar(std::string_view e) {
  std::lock_guard k(kilit_);
  return degistir(pencereler_, e, [](PencereKaydi& r) { r.kucuk = false; });
}
Sonuc<void> BasliksizPlatform::pencere_baslik_ayarla(std::string_view e, std::string_view b) {
  std::lock_guard k(kilit_);
  return degistir(pencereler_, e, [b](PencereKaydi& r) { r.baslik = b; });
}
Sonuc<void> BasliksizPlatform::pencere_hep_ustte(std::string_view e, bool acik) {
  std::lock_guard k(kilit_);
  return degistir(pencereler_, e, [acik](PencereKaydi& r) { r.tanim.hep_ustte = acik; });
}
Sonuc<void> BasliksizPlatform::pencere_kapat(std::string_view e) { return pencere_yok_et(e); }

Sonuc<void> BasliksizPlatform::pencere_yok_et(std::string_view e) {
  bool son = false;
  {
    std::lock_guard k(kilit_);
    if (!pencereler_.erase(std::string(e))) return hata("pencere yok: " + std::string(e));
    yok_edilenler_.emplace_back(e);
    son = pencereler_.empty();
  }
  // As on the desktop: the destroyed event, and an exit request once no window is left.
  cerceve::CalismaOlayi olay = cerceve::PencereOlayi{std::string(e), cerceve::PencereYokEdildi{}};
  calisma_olayi(olay);
  if (son) cikis_istegi(std::nullopt);
  return {};
}

Sonuc<bool> BasliksizPlatform::pencere_gorunur_mu(std::string_view e) const {
  std::lock_guard k(kilit_);
  auto it = pencereler_.find(std::string(e));
  if (it == pencereler_.end()) return hata("pencere yok: " + std::string(e));
  return it->second.gorunur;
}
Sonuc<bool> BasliksizPlatform::pencere_odakli_mi(std::string_view e) const {
  std::lock_guard k(kilit_);
  auto it = pencereler_.find(std::string(e));
  if (it == pencereler_.end()) return hata("pencere yok: " + std::string(e));
  return it->second.odakli;
}

void BasliksizPlatform::goruntu_al(std::string_view etiket, std::function<void(Sonuc<std::string>)> geri) {
  if (goruntu) return goruntu(etiket, std::move(geri));
  geri(hata("görüntü yok"));
}

Sonuc<void> BasliksizPlatform::olay_gonder(std::optional<std::string_view> hedef, std::string_view ad, const Json& yuk) {
  std::lock_guard k(kilit_);
  if (hedef && !pencereler_.contains(std::string(*hedef))) return hata("pencere yok: " + std::string(*hedef));
  olaylar_.push_back({hedef ? std::optional<std::string>(std::string(*hedef)) : std::nullopt, std::string(ad), yuk});
  olay_kosulu_.notify_all();
  return {};
}

std::optional<KayitliOlay> BasliksizPlatform::olay_bekle(const std::function<bool(const KayitliOlay&)>& kosul,
                                                         std::chrono::milliseconds sure) {
  std::unique_lock k(kilit_);
  std::optional<KayitliOlay> bulunan;
  olay_kosulu_.wait_for(k, sure, [&] {
    for (const auto& o : olaylar_)
      if (kosul(o)) {
        bulunan = o;
        return true;
      }
    return false;
  });
  return bulunan;
}

Sonuc<std::filesystem::path> BasliksizPlatform::uygulama_veri_dizini() const {
  if (veri_dizini_hatasi) return hata(*veri_dizini_hatasi);
  return xdg_veri_dizini(yapilandirma_.tanimlayici);
}
Sonuc<std::filesystem::path> BasliksizPlatform::uygulama_log_dizini() const {
  return xdg_log_dizini(yapilandirma_.tanimlayici);
}

Sonuc<cerceve::MenuTutamaci> BasliksizPlatform::menu_yap(const std::vector<cerceve::MenuOgeTanimi>& ust) {
  std::lock_guard k(kilit_);
  if (menu_hatasi) return hata(*menu_hatasi);
  ++menu_yapim_sayisi_;
  std::function<cerceve::MenuTutamaci(const cerceve::MenuOgeTanimi&)> yap = [&](const cerceve::MenuOgeTanimi& t) {
    const auto tut = ++son_tutamac_;
    MenuDugumu d{t.tur, t.id, t.etiket, t.etkin, t.isaretli, t.hizlandirici, {}};
    for (const auto& c : t.cocuklar) d.cocuklar.push_back(yap(c));
    menu_dugumleri_[tut] = std::move(d);
    return tut;
  };
  const auto kok = ++son_tutamac_;
  MenuDugumu d{cerceve::MenuTuru::AltMenu, "", "", true, false, std::nullopt, {}};
  for (const auto& t : ust) d.cocuklar.push_back(yap(t));
  menu_dugumleri_[kok] = std::move(d);
  return kok;
}

Sonuc<void> BasliksizPlatform::uygulama_menusu_ayarla(cerceve::MenuTutamaci menu) {
  std::lock_guard k(kilit_);
  if (menu_hatasi) return hata(*menu_hatasi);
  if (!menu_dugumleri_.contains(menu)) return hata("menü yok");
  uygulama_menusu_ = menu;
  return {};
}

std::optional<cerceve::MenuTutamaci> BasliksizPlatform::uygulama_menusu() const {
  return kilitli([&] { return uygulama_menusu_; });
}

Sonuc<std::vector<cerceve::MenuGirdisi>> BasliksizPlatform::menu_girdileri(cerceve::MenuTutamaci menu) const {
  std::lock_guard k(kilit_);
  auto it = menu_dugumleri_.find(menu);
  if (it == menu_dugumleri_.end() || it->second.tur != cerceve::MenuTuru::AltMenu) return hata("alt menü değil");
  std::vector<cerceve::MenuGirdisi> v;
  for (auto c : it->second.cocuklar) {
    const auto& d = menu_dugumleri_.at(c);
    v.push_back({d.tur, c, d.id});
  }
  return v;
}

std::optional<cerceve::MenuGirdisi> BasliksizPlatform::menu_cocugu(cerceve::MenuTutamaci alt, std::string_view id) const {
  std::lock_guard k(kilit_);
  auto it = menu_dugumleri_.find(alt);
  if (it == menu_dugumleri_.end()) return std::nullopt;
  for (auto c : it->second.cocuklar) {
    const auto& d = menu_dugumleri_.at(c);
    if (d.id == id) return cerceve::MenuGirdisi{d.tur, c, d.id};
  }
  return std::nullopt;
}

namespace {
template <class M, class F>
auto dugumde(M& m, cerceve::MenuTutamaci t, F f) -> decltype(f(m.begin()->second)) {
  auto it = m.find(t);
  if (it == m.end()) return hata("menü öğesi yok");
  return f(it->second);
}
}  // namespace

Sonuc<void> BasliksizPlatform::menu_etkin_ayarla(cerceve::MenuTutamaci oge, bool etkin) {
  std::lock_guard k(kilit_);
  return dugumde(menu_dugumleri_, oge, [&](MenuDugumu& d) -> Sonuc<void> {
    d.etkin = etkin;
    return {};
  });
}
Sonuc<void> BasliksizPlatform::menu_isaretli_ayarla(cerceve::MenuTutamaci oge, bool isaretli) {
  std::lock_guard k(kilit_);
  return dugumde(menu_dugumleri_, oge, [&](MenuDugumu& d) -> Sonuc<void> {
    d.isaretli = isaretli;
    return {};
  });
}
Sonuc<void> BasliksizPlatform::menu_hizlandirici_ayarla(cerceve::MenuTutamaci oge, std::string_view metin) {
  std::lock_guard k(kilit_);
  return dugumde(menu_dugumleri_, oge, [&](MenuDugumu& d) -> Sonuc<void> {
    if (metin.empty()) d.hizlandirici.reset();
    else d.hizlandirici = std::string(metin);
    return {};
  });
}
std::optional<std::string> BasliksizPlatform::menu_hizlandiricisi(cerceve::MenuTutamaci oge) const {
  std::lock_guard k(kilit_);
  auto it = menu_dugumleri_.find(oge);
  return it == menu_dugumleri_.end() ? std::nullopt : it->second.hizlandirici;
}
Sonuc<bool> BasliksizPlatform::menu_etkin_mi(cerceve::MenuTutamaci oge) const {
  std::lock_guard k(kilit_);
  auto it = menu_dugumleri_.find(oge);
  if (it == menu_dugumleri_.end()) return hata("menü öğesi yok");
  return it->second.etkin;
}
Sonuc<bool> BasliksizPlatform::menu_isaretli_mi(cerceve::MenuTutamaci oge) const {
  std::lock_guard k(kilit_);
  auto it = menu_dugumleri_.find(oge);
  if (it == menu_dugumleri_.end()) return hata("menü öğesi yok");
  return it->second.isaretli;
}
Sonuc<std::string> BasliksizPlatform::menu_etiketi(cerceve::MenuTutamaci oge) const {
  std::lock_guard k(kilit_);
  auto it = menu_dugumleri_.find(oge);
  if (it == menu_dugumleri_.end()) return hata("menü öğesi yok");
  return it->second.etiket;
}
int BasliksizPlatform::menu_yapim_sayisi() const {
  return kilitli([&] { return menu_yapim_sayisi_; });
}

Sonuc<void> BasliksizPlatform::pencere_menusu_kaldir(std::string_view etiket) {
  std::lock_guard k(kilit_);
  if (!pencereler_.contains(std::string(etiket))) return hata("pencere yok: " + std::string(etiket));
  menusu_kaldirilanlar_.emplace_back(etiket);
  return {};
}
std::vector<std::string> BasliksizPlatform::menusu_kaldirilanlar() const {
  return kilitli([&] { return menusu_kaldirilanlar_; });
}

void BasliksizPlatform::menu_olayi_isleyici_ayarla(std::function<void(std::string_view)> isleyici) {
  std::lock_guard k(kilit_);
  menu_isleyici_ = std::move(isleyici);
}
void BasliksizPlatform::menu_tikla(std::string_view id) {
  std::function<void(std::string_view)> f = kilitli([&] { return menu_isleyici_; });
  if (f) f(id);
}

void BasliksizPlatform::mesaj_kutusu_goster(std::string baslik, std::string metin, cerceve::MesajTuru tur) {
  std::lock_guard k(kilit_);
  mesajlar_.push_back({std::move(baslik), std::move(metin), tur});
}
std::vector<BasliksizPlatform::Mesaj> BasliksizPlatform::mesajlar() const {
  return kilitli([&] { return mesajlar_; });
}

void BasliksizPlatform::diyalog_yaniti_ekle(std::optional<std::filesystem::path> yanit) {
  std::lock_guard k(kilit_);
  diyalog_yanitlari_.push_back(std::move(yanit));
}
std::vector<BasliksizPlatform::Diyalog> BasliksizPlatform::diyaloglar() const {
  return kilitli([&] { return diyaloglar_; });
}
namespace {
std::optional<std::filesystem::path> yanitla(std::mutex& m, std::deque<std::optional<std::filesystem::path>>& q,
                                             std::vector<BasliksizPlatform::Diyalog>& kayit, std::string tur,
                                             const cerceve::DiyalogAyarlari& ayar) {
  std::lock_guard k(m);
  kayit.push_back({std::move(tur), ayar});
  if (q.empty()) return std::nullopt;
  auto y = std::move(q.front());
  q.pop_front();
  return y;
}
}  // namespace
std::optional<std::filesystem::path> BasliksizPlatform::dosya_ac_diyalogu(const cerceve::DiyalogAyarlari& a) {
  return yanitla(kilit_, diyalog_yanitlari_, diyaloglar_, "ac", a);
}
std::optional<std::filesystem::path> BasliksizPlatform::dosya_kaydet_diyalogu(const cerceve::DiyalogAyarlari& a) {
  return yanitla(kilit_, diyalog_yanitlari_, diyaloglar_, "kaydet", a);
}
std::optional<std::filesystem::path> BasliksizPlatform::klasor_sec_diyalogu(const cerceve::DiyalogAyarlari& a) {
  return yanitla(kilit_, diyalog_yanitlari_, diyaloglar_, "klasor", a);
}

Sonuc<void> BasliksizPlatform::ac(std::string_view a) {
  std::lock_guard k(kilit_);
  acilanlar_.emplace_back(a);
  return {};
}

Sonuc<void> BasliksizPlatform::klasorde_goster(const std::filesystem::path& dosya) {
  std::lock_guard k(kilit_);
  gosterilenler_.push_back(dosya);
  return {};
}

std::vector<std::filesystem::path> BasliksizPlatform::gosterilenler() const {
  return kilitli([&] { return gosterilenler_; });
}

std::vector<std::string> BasliksizPlatform::komut_satiri() const {
  return kilitli([&] { return komut_satiri_degeri; });
}

void BasliksizPlatform::cikis_istegi(std::optional<int> kod) {
  cerceve::CalismaOlayi olay = cerceve::CikisIstegi{kod};
  calisma_olayi(olay);
  if (!std::get<cerceve::CikisIstegi>(olay).engellendi) {
    std::lock_guard k(kilit_);
    cikislar_.push_back(kod);
  }
}

void BasliksizPlatform::cikis_iste(int kod) { cikis_istegi(kod); }
void BasliksizPlatform::yeniden_baslat() { cikis_istegi(0); }

// ---------------------------------------------------------------------------------------------

BasliksizUygulama::BasliksizUygulama(cerceve::KurucuIcerigi icerik, cerceve::Baglam baglam,
                                     cerceve::CalismaOlayiIsleyici isleyici)
    : icerik_(std::move(icerik)),
      baglam_(std::move(baglam)),
      platform_(std::make_shared<BasliksizPlatform>(baglam_.yapilandirma)),
      app_(platform_, icerik_.durumlar, std::make_shared<const cerceve::UygulamaYapilandirma>(baglam_.yapilandirma)) {
  platform_->baglan(app_, std::move(isleyici));
}

BasliksizUygulama::~BasliksizUygulama() { platform_->baglan(app_, nullptr); }

Sonuc<void> BasliksizUygulama::hazir() {
  for (const auto& t : baglam_.yapilandirma.pencereler)
    if (t.baslangicta_olustur)
      if (auto r = platform_->pencere_olustur(t); !r) return r;
  if (icerik_.kurulum) return icerik_.kurulum(app_);
  return {};
}

Yanit BasliksizUygulama::cagir(std::string_view etiket, std::string komut, const Json& arguman) {
  auto soz = std::make_shared<std::promise<Yanit>>();
  auto gelecek = soz->get_future();
  std::weak_ptr<BasliksizPlatform> p = platform_;
  cerceve::Yanitlayici yanit([soz, p](bool basarili, std::string govde) {
    soz->set_value(Yanit{basarili, Json::parse(govde)});
    if (auto pl = p.lock()) pl->ana_is_parcacigina_gonder([] {});  // wakes the waiting test
  });
  cerceve::komut_cagir(icerik_.komut_isleyici, app_, std::string(etiket), std::move(komut), arguman.dump(),
                       std::move(yanit));
  // The answer of an asynchronous command comes from a worker; the GUI-thread work it posts is
  // run here, as the desktop's event loop would.
  const auto son = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (gelecek.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
    if (std::chrono::steady_clock::now() > son) return Yanit{false, "yanıt gelmedi"};
    platform_->bekle_ve_calistir(std::chrono::seconds(1));
  }
  return gelecek.get();
}

// ---------------------------------------------------------------------------------------------

namespace {
std::string cagri(std::string_view islem, std::string_view etiket) {
  return std::string(islem) + " " + std::string(etiket);
}
}  // namespace

// Each recorded operation: written down, then failed as arranged or passed to the headless role.
#define TSVDL_KAYDET(ad)                        \
  if (auto h = k_.kaydet(ad)) return hata(*h)

class KaydedenPlatform::Pencereler final : public cerceve::PencereRolu {
 public:
  Pencereler(const KaydedenPlatform& k, BasliksizPlatform& ic) : k_(k), ic_(ic) {}
  Sonuc<void> pencere_olustur(const cerceve::PencereTanimi& t) override {
    TSVDL_KAYDET(cagri("olustur", t.etiket));
    return ic_.pencere_olustur(t);
  }
  bool pencere_var_mi(std::string_view e) const override { return ic_.pencere_var_mi(e); }
  std::vector<std::string> pencere_etiketleri() const override { return ic_.pencere_etiketleri(); }
  Sonuc<void> pencere_goster(std::string_view e) override {
    TSVDL_KAYDET(cagri("goster", e));
    return ic_.pencere_goster(e);
  }
  Sonuc<void> pencere_odakla(std::string_view e) override {
    TSVDL_KAYDET(cagri("odakla", e));
    return ic_.pencere_odakla(e);
  }
  Sonuc<void> pencere_simge_durumundan_cikar(std::string_view e) override {
    TSVDL_KAYDET(cagri("simge", e));
    return ic_.pencere_simge_durumundan_cikar(e);
  }
  Sonuc<void> pencere_baslik_ayarla(std::string_view e, std::string_view b) override {
    TSVDL_KAYDET(cagri("baslik", e));
    return ic_.pencere_baslik_ayarla(e, b);
  }
  Sonuc<void> pencere_hep_ustte(std::string_view e, bool acik) override {
    TSVDL_KAYDET(cagri(acik ? "ustte-ac" : "ustte-kapat", e));
    return ic_.pencere_hep_ustte(e, acik);
  }
  Sonuc<void> pencere_kapat(std::string_view e) override {
    TSVDL_KAYDET(cagri("kapat", e));
    return ic_.pencere_kapat(e);
  }
  Sonuc<void> pencere_yok_et(std::string_view e) override {
    TSVDL_KAYDET(cagri("yok-et", e));
    return ic_.pencere_yok_et(e);
  }
  Sonuc<bool> pencere_gorunur_mu(std::string_view e) const override {
    TSVDL_KAYDET(cagri("gorunur-mu", e));
    return ic_.pencere_gorunur_mu(e);
  }
  Sonuc<bool> pencere_odakli_mi(std::string_view e) const override {
    TSVDL_KAYDET(cagri("odakli-mu", e));
    return ic_.pencere_odakli_mi(e);
  }
  void goruntu_al(std::string_view e, std::function<void(Sonuc<std::string>)> geri) override {
    ic_.goruntu_al(e, std::move(geri));
  }

 private:
  const KaydedenPlatform& k_;
  BasliksizPlatform& ic_;
};

class KaydedenPlatform::Menu final : public cerceve::MenuRolu {
 public:
  Menu(const KaydedenPlatform& k, BasliksizPlatform& ic) : k_(k), ic_(ic) {}
  Sonuc<cerceve::MenuTutamaci> menu_yap(const std::vector<cerceve::MenuOgeTanimi>& ust) override {
    TSVDL_KAYDET("menu-yap");
    return ic_.menu_yap(ust);
  }
  Sonuc<void> uygulama_menusu_ayarla(cerceve::MenuTutamaci m) override {
    TSVDL_KAYDET("menu-ayarla");
    return ic_.uygulama_menusu_ayarla(m);
  }
  std::optional<cerceve::MenuTutamaci> uygulama_menusu() const override { return ic_.uygulama_menusu(); }
  Sonuc<std::vector<cerceve::MenuGirdisi>> menu_girdileri(cerceve::MenuTutamaci m) const override {
    TSVDL_KAYDET("menu-girdileri");
    return ic_.menu_girdileri(m);
  }
  std::optional<cerceve::MenuGirdisi> menu_cocugu(cerceve::MenuTutamaci m, std::string_view id) const override {
    return ic_.menu_cocugu(m, id);
  }
  Sonuc<void> menu_etkin_ayarla(cerceve::MenuTutamaci o, bool etkin) override {
    TSVDL_KAYDET("menu-etkin");
    return ic_.menu_etkin_ayarla(o, etkin);
  }
  Sonuc<void> menu_isaretli_ayarla(cerceve::MenuTutamaci o, bool isaretli) override {
    TSVDL_KAYDET("menu-isaretli");
    return ic_.menu_isaretli_ayarla(o, isaretli);
  }
  Sonuc<void> menu_hizlandirici_ayarla(cerceve::MenuTutamaci o, std::string_view metin) override {
    TSVDL_KAYDET("menu-hizlandirici");
    return ic_.menu_hizlandirici_ayarla(o, metin);
  }
  std::optional<std::string> menu_hizlandiricisi(cerceve::MenuTutamaci o) const override {
    return ic_.menu_hizlandiricisi(o);
  }
  Sonuc<bool> menu_etkin_mi(cerceve::MenuTutamaci o) const override { return ic_.menu_etkin_mi(o); }
  Sonuc<bool> menu_isaretli_mi(cerceve::MenuTutamaci o) const override { return ic_.menu_isaretli_mi(o); }
  Sonuc<std::string> menu_etiketi(cerceve::MenuTutamaci o) const override { return ic_.menu_etiketi(o); }
  Sonuc<void> pencere_menusu_kaldir(std::string_view e) override {
    TSVDL_KAYDET(cagri("menu-kaldir", e));
    return ic_.pencere_menusu_kaldir(e);
  }
  void menu_olayi_isleyici_ayarla(std::function<void(std::string_view)> isleyici) override {
    ic_.menu_olayi_isleyici_ayarla(std::move(isleyici));
  }

 private:
  const KaydedenPlatform& k_;
  BasliksizPlatform& ic_;
};

class KaydedenPlatform::Olaylar final : public cerceve::OlayRolu {
 public:
  Olaylar(const KaydedenPlatform& k, BasliksizPlatform& ic) : k_(k), ic_(ic) {}
  bool ana_is_parcacigindami() const override { return ic_.ana_is_parcacigindami(); }
  void ana_is_parcacigina_gonder(std::function<void()> f) override { ic_.ana_is_parcacigina_gonder(std::move(f)); }
  Sonuc<void> olay_gonder(std::optional<std::string_view> hedef, std::string_view ad, const Json& yuk) override {
    TSVDL_KAYDET(cagri("olay", ad));
    return ic_.olay_gonder(hedef, ad, yuk);
  }

 private:
  const KaydedenPlatform& k_;
  BasliksizPlatform& ic_;
};

#undef TSVDL_KAYDET

struct KaydedenPlatform::Roller {
  Roller(const KaydedenPlatform& k, BasliksizPlatform& ic) : pencereler(k, ic), menu(k, ic), olaylar(k, ic) {}
  Pencereler pencereler;
  Menu menu;
  Olaylar olaylar;
};

KaydedenPlatform::KaydedenPlatform(std::shared_ptr<BasliksizPlatform> ic)
    : KaydedenPlatform(ic, std::make_unique<Roller>(*this, *ic)) {}

KaydedenPlatform::KaydedenPlatform(std::shared_ptr<BasliksizPlatform> ic, std::unique_ptr<Roller> r)
    : cerceve::Platform({&r->pencereler, &r->menu, static_cast<cerceve::DiyalogRolu*>(ic.get()), &r->olaylar,
                         static_cast<cerceve::SurecRolu*>(ic.get())}),
      ic_(std::move(ic)),
      roller_(std::move(r)) {}

KaydedenPlatform::~KaydedenPlatform() = default;

std::vector<std::string> KaydedenPlatform::cagrilar() const {
  std::lock_guard k(kilit_);
  return cagrilar_;
}
void KaydedenPlatform::cagrilari_temizle() {
  std::lock_guard k(kilit_);
  cagrilar_.clear();
}
void KaydedenPlatform::hata_ver(std::string cagri, std::string metin) {
  std::lock_guard k(kilit_);
  hatalar_[std::move(cagri)] = std::move(metin);
}
void KaydedenPlatform::hatayi_kaldir(const std::string& cagri) {
  std::lock_guard k(kilit_);
  hatalar_.erase(cagri);
}
std::optional<std::string> KaydedenPlatform::kaydet(std::string cagri) const {
  std::lock_guard k(kilit_);
  cagrilar_.push_back(cagri);
  auto it = hatalar_.find(cagri);
  if (it == hatalar_.end()) return std::nullopt;
  return it->second;
}

void BasliksizPlatform::gizle(std::string_view etiket) {
  std::lock_guard k(kilit_);
  if (auto it = pencereler_.find(std::string(etiket)); it != pencereler_.end()) it->second.gorunur = false;
}

std::optional<cerceve::MenuGirdisi> BasliksizPlatform::menu_ogesi(std::string_view id) const {
  std::function<std::optional<cerceve::MenuGirdisi>(cerceve::MenuTutamaci)> ara =
      [&](cerceve::MenuTutamaci m) -> std::optional<cerceve::MenuGirdisi> {
    auto girdiler = menu_girdileri(m);
    if (!girdiler) return std::nullopt;
    for (const auto& g : *girdiler) {
      if (!g.id.empty() && g.id == id) return g;
      if (g.tur == cerceve::MenuTuru::AltMenu)
        if (auto b = ara(g.tutamac)) return b;
    }
    return std::nullopt;
  };
  const auto kok = uygulama_menusu();
  return kok ? ara(*kok) : std::nullopt;
}

KaydedenUygulama::KaydedenUygulama(cerceve::KurucuIcerigi icerik, cerceve::UygulamaYapilandirma y)
    : ic(std::make_shared<BasliksizPlatform>(y)),
      platform(std::make_shared<KaydedenPlatform>(ic)),
      uygulama(platform, icerik.durumlar, std::make_shared<const cerceve::UygulamaYapilandirma>(std::move(y))) {}

}  // namespace tessaravondel_test
