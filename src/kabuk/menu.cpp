#include "kabuk/menu.hpp"

#include <charconv>
#include <limits>
#include <mutex>
#include <span>

#include "cekirdek/mesajlar.hpp"
#include "cekirdek/metin.hpp"
#include "kabuk/ek_pencere.hpp"
#include "kabuk/yapilandirma.hpp"

namespace tessaravondel_lib::menu {

namespace {

using cerceve::HazirOge;
using cerceve::MenuGirdisi;
using cerceve::MenuTuru;

// One entry of the table. Labels are message keys, translated when the menu is built, so the
// table itself never changes with the language.
struct MenuSatiri {
  MenuTuru tur;
  std::string_view id{};
  std::string_view anahtar{};
  std::string_view hizlandirici{};
  bool etkin = true;
  HazirOge hazir = HazirOge::GeriAl;
  std::span<const MenuSatiri> cocuklar{};
};

constexpr MenuSatiri oge(std::string_view id, std::string_view anahtar, std::string_view hizlandirici = {}) {
  return {.tur = MenuTuru::Normal, .id = id, .anahtar = anahtar, .hizlandirici = hizlandirici};
}
// The New-object items wait for the UI to enable them once a connection can take them.
constexpr MenuSatiri kapali(std::string_view id, std::string_view anahtar) {
  return {.tur = MenuTuru::Normal, .id = id, .anahtar = anahtar, .etkin = false};
}
constexpr MenuSatiri isaret(std::string_view id, std::string_view anahtar) {
  return {.tur = MenuTuru::Isaretli, .id = id, .anahtar = anahtar};
}
constexpr MenuSatiri hazir(HazirOge h, std::string_view anahtar) {
  return {.tur = MenuTuru::Hazir, .anahtar = anahtar, .hazir = h};
}
constexpr MenuSatiri alt_menu(std::string_view anahtar, std::span<const MenuSatiri> cocuklar) {
  return {.tur = MenuTuru::AltMenu, .anahtar = anahtar, .cocuklar = cocuklar};
}
constexpr MenuSatiri AYIRICI{.tur = MenuTuru::Ayirici};

constexpr MenuSatiri YENI[] = {
    oge("yeni-worksheet", "menu.yeni-worksheet", "CmdOrCtrl+T"),
    AYIRICI,
    kapali("yeni-table", "menu.yeni-table"),
    kapali("yeni-view", "menu.yeni-view"),
    kapali("yeni-mview", "menu.yeni-mview"),
    kapali("yeni-sequence", "menu.yeni-sequence"),
    kapali("yeni-synonym", "menu.yeni-synonym"),
    kapali("yeni-index", "menu.yeni-index"),
    kapali("yeni-type", "menu.yeni-type"),
    kapali("yeni-procedure", "menu.yeni-procedure"),
    kapali("yeni-function", "menu.yeni-function"),
    kapali("yeni-package", "menu.yeni-package"),
    kapali("yeni-trigger", "menu.yeni-trigger"),
    kapali("yeni-dblink", "menu.yeni-dblink"),
    kapali("yeni-job", "menu.yeni-job"),
    kapali("yeni-directory", "menu.yeni-directory"),
    kapali("yeni-user", "menu.yeni-user"),
    kapali("yeni-role", "menu.yeni-role"),
};

constexpr MenuSatiri DOSYA[] = {
    alt_menu("menu.yeni", YENI),
    oge("dosya-ac", "menu.ac", "CmdOrCtrl+O"),
    oge("kaydet", "menu.kaydet", "CmdOrCtrl+S"),
    AYIRICI,
    oge("sekme-kapat", "menu.sekme-kapat", "CmdOrCtrl+W"),
    oge("sekme-digerleri-kapat", "menu.sekme-digerleri"),
    oge("sekme-tumu-kapat", "menu.sekme-tumu"),
    oge("sekme-geri-ac", "menu.sekme-geri-ac", "CmdOrCtrl+Shift+T"),
    AYIRICI,
    oge("cik", "menu.cik"),
};

constexpr MenuSatiri DUZEN[] = {
    hazir(HazirOge::GeriAl, "menu.geri-al"),
    hazir(HazirOge::Yinele, "menu.yinele"),
    AYIRICI,
    hazir(HazirOge::Kes, "menu.kes"),
    hazir(HazirOge::Kopyala, "menu.kopyala"),
    hazir(HazirOge::Yapistir, "menu.yapistir"),
    hazir(HazirOge::TumunuSec, "menu.tumunu-sec"),
    AYIRICI,
    oge("bul", "menu.bul", "CmdOrCtrl+F"),
    oge("degistir", "menu.degistir", "Ctrl+H"),
    oge("satira-git", "menu.satira-git", "CmdOrCtrl+G"),
    oge("bicimlendir", "menu.bicimlendir", "Shift+Alt+F"),
    AYIRICI,
    oge("yer-imi", "menu.yer-imi", "CmdOrCtrl+F2"),
    oge("yer-imi-sonraki", "menu.yer-imi-sonraki", "F2"),
    oge("yer-imi-onceki", "menu.yer-imi-onceki", "Shift+F2"),
};

// The View menu repeats the Window menu's panel items under ids of its own, so that each menu
// can be ticked on its own.
constexpr MenuSatiri GORUNUM[] = {
    isaret("gorunum-panel-baglantilar", "menu.panel-baglantilar"),
    isaret("gorunum-panel-dba", "menu.panel-dba"),
    isaret("gorunum-panel-son", "menu.panel-son"),
    isaret("gorunum-panel-favori", "menu.panel-favori"),
    isaret("gorunum-panel-sorgular", "menu.panel-sorgular"),
    isaret("gorunum-panel-worksheets", "menu.panel-worksheets"),
    isaret("gorunum-panel-yerimleri", "menu.panel-yerimleri"),
    isaret("gorunum-panel-breakpoints", "menu.panel-breakpoints"),
    isaret("gorunum-panel-isler", "menu.panel-isler"),
    isaret("gorunum-panel-git", "menu.panel-git"),
    AYIRICI,
    oge("sekme-bol", "menu.sekme-bol"),
    oge("editor-buyut", "menu.editor-buyut", "CmdOrCtrl+Shift+M"),
    AYIRICI,
    oge("onceki-sekme", "menu.onceki-sekme"),
    oge("sonraki-sekme", "menu.sonraki-sekme"),
    AYIRICI,
    oge("tema-degistir", "menu.tema"),
};

constexpr MenuSatiri PENCERE[] = {
    isaret("panel-baglantilar", "menu.panel-baglantilar"),
    isaret("panel-dba", "menu.panel-dba"),
    isaret("panel-son", "menu.panel-son"),
    isaret("panel-favori", "menu.panel-favori"),
    isaret("panel-sorgular", "menu.panel-sorgular"),
    isaret("panel-worksheets", "menu.panel-worksheets"),
    isaret("panel-yerimleri", "menu.panel-yerimleri"),
    isaret("panel-breakpoints", "menu.panel-breakpoints"),
    isaret("panel-isler", "menu.panel-isler"),
    isaret("panel-git", "menu.panel-git"),
    AYIRICI,
    oge("sol-panel", "menu.obje-paneli", "CmdOrCtrl+B"),
    oge("alt-panel", "menu.alt-panel", "CmdOrCtrl+J"),
    AYIRICI,
    oge("ws-ayir", "menu.ws-ayir"),
};

constexpr MenuSatiri CALISTIR[] = {
    oge("calistir-statement", "menu.calistir-statement", "F8"),
    oge("calistir-script", "menu.calistir-script", "Shift+F8"),
    oge("plan", "menu.plan", "Shift+F10"),
    oge("iptal", "menu.iptal"),
    AYIRICI,
    oge("debug", "menu.debug"),
    oge("tuning", "menu.tuning"),
    AYIRICI,
    oge("commit", "menu.commit"),
    oge("rollback", "menu.rollback"),
};

constexpr MenuSatiri VERI[] = {
    oge("aktar-csv", "menu.aktar-csv"),
    oge("aktar-xlsx", "menu.aktar-xlsx"),
    oge("aktar-json", "menu.aktar-json"),
    oge("aktar-insert", "menu.aktar-insert"),
    AYIRICI,
    oge("aktar-tumu", "menu.aktar-tumu"),
    AYIRICI,
    oge("disa-aktar", "menu.disa-aktar", "CmdOrCtrl+Shift+E"),
};

constexpr MenuSatiri VERITABANI[] = {
    oge("baglantilar", "menu.baglantilar"),
    oge("baglanti-kapat", "menu.baglanti-kapat"),
    AYIRICI,
    oge("dba", "menu.dba"),
    oge("gecmis", "menu.gecmis"),
    oge("palet", "menu.hizli-arama", "CmdOrCtrl+P"),
};

constexpr MenuSatiri ARACLAR[] = {
    oge("git", "menu.git"),
    oge("eklentiler", "menu.eklentiler"),
    AYIRICI,
    oge("ayarlar", "menu.ayarlar", "CmdOrCtrl+,"),
};

constexpr MenuSatiri YARDIM[] = {
    oge("kisayollar", "menu.kisayollar"),
    oge("hata-bildir", "menu.hata-bildir"),
    AYIRICI,
    oge("guncelle-kontrol", "menu.guncelle-kontrol"),
    oge("hakkinda", "menu.hakkinda"),
};

constexpr MenuSatiri MENU_CUBUGU[] = {
    alt_menu("menu.dosya", DOSYA),     alt_menu("menu.duzen", DUZEN),         alt_menu("menu.gorunum", GORUNUM),
    alt_menu("menu.pencere", PENCERE), alt_menu("menu.calistir", CALISTIR),   alt_menu("menu.veri", VERI),
    alt_menu("menu.veritabani", VERITABANI), alt_menu("menu.araclar", ARACLAR), alt_menu("menu.yardim", YARDIM),
};

cerceve::MenuOgeTanimi tanim_yap(const MenuSatiri& s, bool turkce) {
  cerceve::MenuOgeTanimi t;
  t.tur = s.tur;
  t.id = std::string(s.id);
  if (!s.anahtar.empty()) t.etiket = std::string(ceviri(s.anahtar, turkce));
  t.etkin = s.etkin;
  t.isaretli = false;
  if (!s.hizlandirici.empty()) t.hizlandirici = std::string(s.hizlandirici);
  t.hazir = s.hazir;
  for (const auto& c : s.cocuklar) t.cocuklar.push_back(tanim_yap(c, turkce));
  return t;
}

// What menu_kur last installed. The platform is part of the record because handles are only
// unique within one platform.
struct KuruluMenu {
  const cerceve::Platform* platform;
  cerceve::MenuTutamaci tutamac;
  bool turkce;
};
std::mutex kurulu_kilit;
std::optional<KuruluMenu> kurulu;

std::vector<MenuGirdisi> girdiler_ya_da_bos(const cerceve::Platform& p, cerceve::MenuTutamaci m) {
  auto g = p.menu_girdileri(m);
  return g ? std::move(*g) : std::vector<MenuGirdisi>{};
}

}  // namespace

std::vector<cerceve::MenuOgeTanimi> menu_tanimi(bool turkce) {
  std::vector<cerceve::MenuOgeTanimi> v;
  for (const auto& s : MENU_CUBUGU) v.push_back(tanim_yap(s, turkce));
  return v;
}

Sonuc<cerceve::MenuTutamaci> menu_olustur(const cerceve::Uygulama& app) {
  // The flag is read once, so a switch during the build cannot give a menu of two languages.
  return app.platform().menu_yap(menu_tanimi(DIL_TURKCE.load(std::memory_order_relaxed)));
}

Sonuc<void> menu_kur(const cerceve::Uygulama& app) {
  const bool turkce = DIL_TURKCE.load(std::memory_order_relaxed);
  auto menu = app.platform().menu_yap(menu_tanimi(turkce));
  if (!menu) return hata(menu.error());
  if (auto r = app.platform().uygulama_menusu_ayarla(*menu); !r) return r;
  std::lock_guard k(kurulu_kilit);
  kurulu = KuruluMenu{&app.platform(), *menu, turkce};
  return {};
}

bool kurulu_menu_dilinde_mi(const cerceve::Uygulama& app, bool turkce) {
  const auto simdiki = app.platform().uygulama_menusu();
  if (!simdiki) return false;
  std::lock_guard k(kurulu_kilit);
  return kurulu && kurulu->platform == &app.platform() && kurulu->tutamac == *simdiki && kurulu->turkce == turkce;
}

std::optional<MenuGirdisi> menu_ogesi_bul(const cerceve::Platform& p, std::vector<MenuGirdisi> girdiler,
                                          std::string_view id) {
  for (auto& g : girdiler) {
    if (g.tur == MenuTuru::Normal && g.id == id) return std::move(g);
    if (g.tur == MenuTuru::AltMenu) {
      auto cocuklar = p.menu_girdileri(g.tutamac);
      if (!cocuklar) continue;
      if (auto bulunan = menu_ogesi_bul(p, std::move(*cocuklar), id)) return bulunan;
    }
  }
  return std::nullopt;
}

Sonuc<bool> menu_maddesi_etkinlestir(cerceve::Platform& p, std::vector<MenuGirdisi> girdiler, std::string_view id,
                                     bool etkin) {
  for (const auto& g : girdiler) {
    // Items are reached through their parent's lookup below, never at their own position.
    if (g.tur != MenuTuru::AltMenu) continue;
    if (auto cocuk = p.menu_cocugu(g.tutamac, id)) {
      if (cocuk->tur == MenuTuru::Normal)
        if (auto r = p.menu_etkin_ayarla(cocuk->tutamac, etkin); !r) return hata(r.error());
      return true;
    }
    auto r = menu_maddesi_etkinlestir(p, girdiler_ya_da_bos(p, g.tutamac), id, etkin);
    if (!r || *r) return r;
  }
  return false;
}

Sonuc<bool> menu_maddesi_isaretle(cerceve::Platform& p, std::vector<MenuGirdisi> girdiler, std::string_view id,
                                  bool isaretli) {
  bool eslesti = false;
  for (const auto& g : girdiler) {
    if (g.tur == MenuTuru::AltMenu) {
      auto r = menu_maddesi_isaretle(p, girdiler_ya_da_bos(p, g.tutamac), id, isaretli);
      if (!r) return r;
      eslesti = eslesti || *r;
    } else if (g.tur == MenuTuru::Isaretli && g.id == id) {
      if (auto r = p.menu_isaretli_ayarla(g.tutamac, isaretli); !r) return hata(r.error());
      eslesti = true;
    }
  }
  return eslesti;
}

Sonuc<void> menu_madde_etkin(const cerceve::Uygulama& app, std::string_view id, bool etkin) {
  auto& p = app.platform();
  const auto menu = p.uygulama_menusu();
  if (!menu) return {};
  auto r = menu_maddesi_etkinlestir(p, girdiler_ya_da_bos(p, *menu), id, etkin);
  if (!r) return hata(r.error());
  return {};
}

Sonuc<void> panel_menu_isaretle(const cerceve::Uygulama& app, std::string_view id, bool acik) {
  auto& p = app.platform();
  const auto menu = p.uygulama_menusu();
  if (!menu) return {};
  auto r = menu_maddesi_isaretle(p, girdiler_ya_da_bos(p, *menu), id, acik);
  if (!r) return hata(r.error());
  if (!*r) return hata("menude isaretlenebilir madde yok: " + alintila(id));
  return {};
}

Sonuc<void> native_kisayollari_guncelle(const cerceve::Uygulama& app, const std::map<std::string, std::string>& harita) {
  auto& p = app.platform();
  const auto menu = p.uygulama_menusu();
  if (!menu) return {};
  const auto girdiler = p.menu_girdileri(*menu);
  if (!girdiler) return {};
  for (const auto& [id, metin] : harita)
    if (auto oge = menu_ogesi_bul(p, *girdiler, id)) (void)p.menu_hizlandirici_ayarla(oge->tutamac, metin);
  return {};
}

void menu_olayi_isle(const cerceve::Uygulama& app, std::string_view id) {
  if (id == "hakkinda") return hakkinda_goster(app);
  // Save, Run and the like act on the worksheet in front of the user.
  if (auto ws = ek_pencere::odakli_ws_penceresi(app))
    (void)app.olay_yay("ws-menu-secim", Json{{"etiket", *ws}, {"id", std::string(id)}});
  else
    (void)app.olay_yay("menu-secim", std::string(id));
}

std::string hakkinda_metni() {
  const bool tr = DIL_TURKCE.load(std::memory_order_relaxed);
  std::string s;
  s += ceviri("hakkinda.ad", tr);
  s += ": ";
  s += URUN_ADI;
  s += "\n";
  s += ceviri("hakkinda.surum", tr);
  s += ": ";
  s += SURUM;
  s += "\n\n";
  s += ceviri("hakkinda.ucuncu-taraf", tr);
  return s;
}

void hakkinda_goster(const cerceve::Uygulama& app) {
  const bool tr = DIL_TURKCE.load(std::memory_order_relaxed);
  // The box does not block: the menu stays usable while it is open.
  app.platform().mesaj_kutusu_goster(std::string(ceviri("menu.hakkinda", tr)), hakkinda_metni(),
                                     cerceve::MesajTuru::Bilgi);
}

std::string kirp_kopyala(std::optional<std::string_view> metin) {
  if (!metin) return {};
  return std::string(metin_kirp(*metin));
}

std::int64_t json_satir_tamsayi(const Json& satir, std::string_view ad) {
  if (!satir.is_object()) return 0;
  const auto it = satir.find(std::string(ad));
  if (it == satir.end()) return 0;
  if (it->is_number_unsigned()) {
    const auto u = it->get<std::uint64_t>();
    return u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ? static_cast<std::int64_t>(u) : 0;
  }
  if (it->is_number_integer()) return it->get<std::int64_t>();
  if (!it->is_string()) return 0;
  std::string_view s = it->get_ref<const std::string&>();
  // from_chars takes a '-' but not a '+'; one sign at most.
  const bool arti = s.starts_with('+');
  if (arti) s.remove_prefix(1);
  const std::string_view rakamlar = !arti && s.starts_with('-') ? s.substr(1) : s;
  if (rakamlar.empty()) return 0;
  for (char c : rakamlar)
    if (c < '0' || c > '9') return 0;
  std::int64_t v = 0;
  const auto [son, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc{} || son != s.data() + s.size()) return 0;
  return v;
}

}  // namespace tessaravondel_lib::menu
