// The native menu: its entries in both languages, the searches and commands over it, click
// routing and the About box, and the two small helpers that live beside them.
#include <gtest/gtest.h>

#include <set>

#include "cekirdek/mesajlar.hpp"
#include "destek/basliksiz.hpp"
#include "uygulama/calistir.hpp"
#include "kabuk/menu.hpp"
#include "kabuk/yapilandirma.hpp"

namespace tessaravondel_test {
namespace {

using cerceve::MenuTuru;
namespace m = tessaravondel_lib::menu;

// The installed menu read back from the framework, the way a user would see it.
struct Dugum {
  MenuTuru tur;
  cerceve::MenuTutamaci tutamac;
  // The id stays empty for submenus, separators and predefined items.
  std::string id, etiket;
  bool etkin = false, isaretli = false;
  std::optional<std::string> hizlandirici{};
  // Filled for submenus only.
  std::vector<Dugum> cocuklar{};
};

// Walks the menu depth first, calling itself for each submenu. A menu that cannot be listed gives
// an empty vector, so a test sees missing entries and not an error.
std::vector<Dugum> agac(const cerceve::Platform& p, cerceve::MenuTutamaci menu) {
  std::vector<Dugum> v;
  auto girdiler = p.menu_girdileri(menu);
  if (!girdiler) return v;
  for (const auto& g : *girdiler) {
    // A label that cannot be read becomes "?", which then shows up in the comparison instead of
    // ending the walk.
    Dugum d{.tur = g.tur, .tutamac = g.tutamac, .id = g.id, .etiket = p.menu_etiketi(g.tutamac).value_or("?")};
    d.etkin = p.menu_etkin_mi(g.tutamac).value_or(false);
    d.isaretli = p.menu_isaretli_mi(g.tutamac).value_or(false);
    d.hizlandirici = p.menu_hizlandiricisi(g.tutamac);
    if (g.tur == MenuTuru::AltMenu) d.cocuklar = agac(p, g.tutamac);
    v.push_back(std::move(d));
  }
  return v;
}

// Puts each entry ahead of its children. The pointers refer into the given tree, so that tree must
// outlive the list and stay unchanged.
void duzlestir(const std::vector<Dugum>& v, std::vector<const Dugum*>& out) {
  for (const auto& d : v) {
    out.push_back(&d);
    duzlestir(d.cocuklar, out);
  }
}

// One letter per entry: S submenu, N item, C check item, P predefined, - separator.
std::string bicim(const std::vector<Dugum>& v) {
  std::string s;
  // The enumerator's value is the index into the five letters, so the order of MenuTuru must match
  // "SNCP-". Reordering the enum would change the shapes without a compile error.
  for (const auto& d : v) s += "SNCP-"[static_cast<int>(d.tur)];
  return s;
}

// Saves the global language on construction and restores it on destruction, so a test that
// switches it does not affect the ones that follow.
class DilKoruyucu {
 public:
  DilKoruyucu() : eski_(DIL_TURKCE.load()) {}
  ~DilKoruyucu() { DIL_TURKCE.store(eski_); }

 private:
  bool eski_;
};

class Menu : public ::testing::Test {
 protected:
  // The language has to be set first because the labels are chosen while the menu is built. It may
  // be called again to replace the installed menu.
  void kur(bool turkce) {
    DIL_TURKCE.store(turkce);
    ASSERT_TRUE(m::menu_kur(app()));
  }
  const cerceve::Uygulama& app() { return u_.uygulama; }
  KaydedenPlatform& platform() { return *u_.platform; }
  BasliksizPlatform& ic() { return *u_.ic; }
  std::vector<Dugum> menu() { return agac(ic(), *ic().uygulama_menusu()); }
  // An unknown id records a test failure and returns handle 0, which keeps the lookup from
  // dereferencing an empty result.
  cerceve::MenuTutamaci tut(std::string_view id) {
    auto g = ic().menu_ogesi(id);
    EXPECT_TRUE(g) << id;
    return g ? g->tutamac : 0;
  }
  bool etkin(std::string_view id) { return *ic().menu_etkin_mi(tut(id)); }
  bool isaretli(std::string_view id) { return *ic().menu_isaretli_mi(tut(id)); }

  // Declared before the application so that it is destroyed after it: the language is restored
  // once the application is gone.
  DilKoruyucu dil_;
  KaydedenUygulama u_{uygulama_kurucusu().al(), uygulama_yapilandirmasi()};
};

TEST_F(Menu, IkiDildeEtiketler) {
  struct Durum {
    bool turkce;
    std::vector<std::string> ust;
    std::string yeni, tablo, cik, geri_al, gorunum_git, pencere_git, palet, hakkinda;
  };
  const Durum durumlar[] = {
      {true,
       {"Dosya", "Düzen", "Görünüm", "Pencere", "Çalıştır", "Veri", "Veritabanı", "Araçlar", "Yardım"},
       "Yeni", "Tablo (TABLE)…", "Tessaravondel'den Çık", "Geri Al", "Git Klasörü", "Git Klasörü", "Hızlı Arama",
       "Tessaravondel Hakkında"},
      {false,
       {"File", "Edit", "View", "Window", "Run", "Data", "Database", "Tools", "Help"},
       "New", "TABLE…", "Quit Tessaravondel", "Undo", "Git Folder", "Git Folder", "Quick Search",
       "About Tessaravondel"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.turkce ? "tr" : "en");
    // The second round installs over the first menu, so it also shows that rebuilding replaces the
    // labels.
    kur(d.turkce);
    const auto v = menu();
    std::vector<std::string> ust;
    for (const auto& s : v) ust.push_back(s.etiket);
    EXPECT_EQ(ust, d.ust);
    const auto& dosya = v.at(0).cocuklar;
    EXPECT_EQ(dosya.front().etiket, d.yeni);
    // Index 2 because the New submenu begins with one item and a separator; the entry after those
    // is the table item.
    EXPECT_EQ(dosya.front().cocuklar.at(2).etiket, d.tablo) << "two levels down: File, New";
    EXPECT_EQ(dosya.back().etiket, d.cik);
    EXPECT_EQ(dosya.back().id, "cik");
    EXPECT_EQ(v.at(1).cocuklar.front().etiket, d.geri_al);
    // The View and Window items share a label but have separate ids, so each is looked up on its
    // own.
    EXPECT_EQ(*ic().menu_etiketi(tut("gorunum-panel-git")), d.gorunum_git);
    EXPECT_EQ(*ic().menu_etiketi(tut("panel-git")), d.pencere_git);
    EXPECT_EQ(*ic().menu_etiketi(tut("palet")), d.palet);
    EXPECT_EQ(*ic().menu_etiketi(tut("hakkinda")), d.hakkinda);
  }
}

TEST_F(Menu, YapiVeBaslangicDurumlari) {
  kur(false);
  const auto v = menu();
  // Where the separators and the predefined editing items stand.
  const std::vector<std::string> bicimler{"SNN-NNNN-N", "PP-PPPP-NNNN-NNN", "CCCCCCCCCC-NN-NN-N", "CCCCCCCCCC-NN-N",
                                          "NNNN-NN-NN",  "NNNN-N-N",         "NN-NNN",             "NN-N",
                                          "NN-NN"};
  ASSERT_EQ(v.size(), bicimler.size());
  // For example "SNN-NNNN-N" reads as the New submenu, two items, a separator, four items, a
  // separator and one last item.
  for (std::size_t i = 0; i < v.size(); ++i) EXPECT_EQ(bicim(v[i].cocuklar), bicimler[i]) << v[i].etiket;
  EXPECT_EQ(bicim(v[0].cocuklar[0].cocuklar), "N-NNNNNNNNNNNNNNNN") << "the New submenu";

  std::vector<const Dugum*> hepsi;
  duzlestir(v, hepsi);
  std::set<std::string> idler;
  int normal = 0, isaret = 0, hizli = 0;
  for (const Dugum* d : hepsi) {
    if (d->tur == MenuTuru::Normal || d->tur == MenuTuru::Isaretli) {
      // Ids must be unique over the whole menu, since the searches take an id alone and a click
      // reports nothing else.
      EXPECT_TRUE(idler.insert(d->id).second) << "duplicate id " << d->id;
      EXPECT_FALSE(d->isaretli) << d->id;
    } else {
      EXPECT_EQ(d->id, "") << "only items carry ids";
    }
    if (d->tur == MenuTuru::Normal) {
      ++normal;
      // The New-object items start disabled and wait for the UI; every other item is enabled.
      const bool yeni_nesne = d->id.starts_with("yeni-") && d->id != "yeni-worksheet";
      // The prefix decides: "yeni-table" must start disabled, while "yeni-worksheet" is the one
      // exception and starts enabled.
      EXPECT_EQ(d->etkin, !yeni_nesne) << d->id;
      if (d->hizlandirici) ++hizli;
    }
    if (d->tur == MenuTuru::Isaretli) {
      ++isaret;
      EXPECT_TRUE(d->etkin) << d->id;
      EXPECT_FALSE(d->hizlandirici) << d->id;
    }
  }
  // 65 normal items and 20 check items. The shapes above give the same totals: 48 normal items
  // directly in the nine menus plus 17 under New, and ten check items in each of View and Window.
  EXPECT_EQ(idler.size(), 85u);
  EXPECT_EQ(normal, 65);
  EXPECT_EQ(isaret, 20);
  EXPECT_EQ(hizli, 21);

  // The View menu's panel items are the Window menu's under "gorunum-", in the same order and
  // with the same labels.
  for (std::size_t i = 0; i < 10; ++i) {
    // Compared position by position, so for each i the View id must be the Window id with the
    // prefix in front, as in "gorunum-panel-git" and "panel-git".
    EXPECT_EQ(v[2].cocuklar[i].id, "gorunum-" + v[3].cocuklar[i].id);
    EXPECT_EQ(v[2].cocuklar[i].etiket, v[3].cocuklar[i].etiket);
  }

  const std::pair<std::string_view, std::optional<std::string>> hizlandiricilar[] = {
      {"yeni-worksheet", "CmdOrCtrl+T"}, {"sekme-geri-ac", "CmdOrCtrl+Shift+T"}, {"degistir", "Ctrl+H"},
      {"bicimlendir", "Shift+Alt+F"},    {"yer-imi", "CmdOrCtrl+F2"},            {"yer-imi-sonraki", "F2"},
      {"yer-imi-onceki", "Shift+F2"},    {"ayarlar", "CmdOrCtrl+,"},             {"plan", "Shift+F10"},
      // Before the page registers its map, the run items show the default profile's keys.
      {"calistir-statement", "F8"},      {"calistir-script", "Shift+F8"},
      {"sekme-digerleri-kapat", std::nullopt}, {"yeni-table", std::nullopt},     {"hakkinda", std::nullopt},
  };
  // An item without a shortcut must give an empty optional, not an empty string.
  for (const auto& [id, h] : hizlandiricilar) EXPECT_EQ(ic().menu_hizlandiricisi(tut(id)), h) << id;
}

TEST_F(Menu, KurulumHatasiAynenDoner) {
  // Building and installing the menu are separate platform steps. Each is made to fail in turn,
  // and its message must come back with nothing added.
  platform().hata_ver("menu-yap", "yapılamadı");
  EXPECT_EQ(m::menu_kur(app()), Sonuc<void>(hata("yapılamadı")));
  platform().hatayi_kaldir("menu-yap");
  platform().hata_ver("menu-ayarla", "kurulamadı");
  EXPECT_EQ(m::menu_kur(app()), Sonuc<void>(hata("kurulamadı")));
  EXPECT_FALSE(ic().uygulama_menusu()) << "nothing installed";
  // With no menu installed, the question whether it is in the given language is answered no.
  EXPECT_FALSE(m::kurulu_menu_dilinde_mi(app(), false));
}

TEST_F(Menu, Aramalar) {
  kur(false);
  const auto kok = *ic().uygulama_menusu();
  // The searches take a list of entries and descend from there, so the root's entries cover the
  // whole menu.
  const auto girdiler = *ic().menu_girdileri(kok);

  auto tablo = m::menu_ogesi_bul(ic(), girdiler, "yeni-table");
  ASSERT_TRUE(tablo);
  EXPECT_EQ(*ic().menu_etiketi(tablo->tutamac), "TABLE…");
  EXPECT_FALSE(m::menu_ogesi_bul(ic(), girdiler, "panel-git")) << "a check item is not a normal item";
  EXPECT_FALSE(m::menu_ogesi_bul(ic(), girdiler, "")) << "separators and predefined items have no id";
  EXPECT_FALSE(m::menu_ogesi_bul(ic(), girdiler, "Kaydet")) << "ids are case-sensitive";

  // The returned bool says that the id was found, not that something changed. The item types
  // differ in what can be set, so a check item gives true and stays enabled.
  EXPECT_EQ(m::menu_maddesi_etkinlestir(ic(), girdiler, "panel-git", false), Sonuc<bool>(true));
  EXPECT_TRUE(etkin("panel-git")) << "matched, but a check item is left alone";
  EXPECT_EQ(m::menu_maddesi_etkinlestir(ic(), girdiler, "yok-boyle", false), Sonuc<bool>(false));
  EXPECT_EQ(m::menu_maddesi_etkinlestir(ic(), girdiler, "yeni-role", true), Sonuc<bool>(true));
  EXPECT_TRUE(etkin("yeni-role"));

  // Marking accepts check items only. "kaydet" exists but is a normal item, so it counts as not
  // found.
  EXPECT_EQ(m::menu_maddesi_isaretle(ic(), girdiler, "kaydet", true), Sonuc<bool>(false));
  EXPECT_EQ(m::menu_maddesi_isaretle(ic(), girdiler, "gorunum-panel-git", true), Sonuc<bool>(true));
  EXPECT_TRUE(isaretli("gorunum-panel-git"));
  // The two panel items keep separate marks: setting the View one does not touch its Window
  // counterpart.
  EXPECT_FALSE(isaretli("panel-git"));
}

TEST_F(Menu, AltMenusuListelenemeyenAtlanir) {
  kur(false);
  // Fetched before the failure is injected, so the searches below hold valid top entries and fail
  // only when they try to list a submenu.
  const auto girdiler = *ic().menu_girdileri(*ic().uygulama_menusu());
  platform().hata_ver("menu-girdileri", "listelenemedi");
  EXPECT_FALSE(m::menu_ogesi_bul(platform(), girdiler, "yeni-table"));
  EXPECT_EQ(m::menu_maddesi_isaretle(platform(), girdiler, "panel-git", true), Sonuc<bool>(false));
  // A direct child is still found through its parent's lookup.
  EXPECT_EQ(m::menu_maddesi_etkinlestir(platform(), girdiler, "kaydet", false), Sonuc<bool>(true));
  // A command whose menu cannot be listed at all changes nothing and succeeds.
  EXPECT_TRUE(m::menu_madde_etkin(app(), "kaydet", true));
  // Still disabled by the direct call above, although the command just asked for it to be enabled.
  // This proves that the command changed nothing.
  EXPECT_FALSE(etkin("kaydet"));
  EXPECT_TRUE(m::native_kisayollari_guncelle(app(), {{"kaydet", ""}}));
  // The empty shortcut would have cleared this one, so the remaining default shows that the item
  // was not reached.
  EXPECT_EQ(ic().menu_hizlandiricisi(tut("kaydet")), "CmdOrCtrl+S");
}

TEST_F(Menu, MenuYokkenKomutlarBirSeyYapmaz) {
  // No menu is installed in this test, so the commands must return success before asking the
  // platform for anything.
  EXPECT_TRUE(m::menu_madde_etkin(app(), "kaydet", false));
  EXPECT_TRUE(m::panel_menu_isaretle(app(), "kaydet", true)) << "no menu: not even the missing-item error";
  EXPECT_TRUE(m::native_kisayollari_guncelle(app(), {{"kaydet", "F3"}}));
  EXPECT_TRUE(platform().cagrilar().empty());
}

TEST_F(Menu, MaddeEtkinlestirme) {
  kur(false);
  ASSERT_TRUE(m::menu_madde_etkin(app(), "yeni-table", true));
  EXPECT_TRUE(etkin("yeni-table"));
  ASSERT_TRUE(m::menu_madde_etkin(app(), "kaydet", false));
  EXPECT_FALSE(etkin("kaydet"));
  // The setup above did enable and disable items, so its calls are cleared before checking that
  // none follow.
  platform().cagrilari_temizle();
  EXPECT_TRUE(m::menu_madde_etkin(app(), "panel-git", false));
  EXPECT_TRUE(m::menu_madde_etkin(app(), "yok-boyle", false));
  EXPECT_TRUE(etkin("panel-git"));
  for (const auto& c : platform().cagrilar()) EXPECT_NE(c, "menu-etkin") << "nothing was set";

  platform().hata_ver("menu-etkin", "ayarlanamadı");
  // An item that is found but cannot be set returns the platform's error, whereas an id that is
  // not found counts as success.
  EXPECT_EQ(m::menu_madde_etkin(app(), "yeni-view", true), Sonuc<void>(hata("ayarlanamadı")));
}

TEST_F(Menu, PanelIsaretleme) {
  kur(false);
  ASSERT_TRUE(m::panel_menu_isaretle(app(), "panel-dba", true));
  EXPECT_TRUE(isaretli("panel-dba"));
  // The command changes just the id it was given; the matching View item needs a call of its own.
  EXPECT_FALSE(isaretli("gorunum-panel-dba"));
  ASSERT_TRUE(m::panel_menu_isaretle(app(), "panel-dba", false));
  EXPECT_FALSE(isaretli("panel-dba"));

  // A normal item and an unknown id give the same error, and the text stays the same although the
  // menu is in English.
  EXPECT_EQ(m::panel_menu_isaretle(app(), "kaydet", true), Sonuc<void>(hata("menude isaretlenebilir madde yok: kaydet")));
  EXPECT_EQ(m::panel_menu_isaretle(app(), "Panel-Git", true),
            Sonuc<void>(hata("menude isaretlenebilir madde yok: Panel-Git")));

  platform().hata_ver("menu-isaretli", "işaretlenemedi");
  // Here the item exists and the platform refuses the change, so the platform's own message is
  // returned instead of the missing-item one.
  EXPECT_EQ(m::panel_menu_isaretle(app(), "panel-git", true), Sonuc<void>(hata("işaretlenemedi")));
}

TEST_F(Menu, KisayolGuncelleme) {
  kur(false);
  // An empty string removes the shortcut; other text replaces it.
  ASSERT_TRUE(m::native_kisayollari_guncelle(app(), {{"kaydet", ""}, {"bul", "CmdOrCtrl+Shift+F"}}));
  EXPECT_EQ(ic().menu_hizlandiricisi(tut("kaydet")), std::nullopt);
  EXPECT_EQ(ic().menu_hizlandiricisi(tut("bul")), "CmdOrCtrl+Shift+F");

  platform().cagrilari_temizle();
  // Check items and unknown ids are skipped without an error, and an empty map is accepted as
  // well.
  EXPECT_TRUE(m::native_kisayollari_guncelle(app(), {{"panel-git", "F4"}, {"yok-boyle", "F4"}}));
  EXPECT_TRUE(m::native_kisayollari_guncelle(app(), {}));
  EXPECT_EQ(ic().menu_hizlandiricisi(tut("panel-git")), std::nullopt);
  for (const auto& c : platform().cagrilar()) EXPECT_NE(c, "menu-hizlandirici");

  // A framework failure on one member is passed over.
  platform().hata_ver("menu-hizlandirici", "olmadı");
  // Both updates fail at the platform, yet the command still succeeds.
  EXPECT_TRUE(m::native_kisayollari_guncelle(app(), {{"dosya-ac", "F6"}, {"kaydet", "F7"}}));
}

TEST_F(Menu, TiklamaYonlendirme) {
  // Connects the handler under test to the application, so a simulated click takes the route
  // through the framework and is not a direct call.
  app().menu_olayi_isleyici_ayarla(m::menu_olayi_isle);
  ASSERT_TRUE(ic().pencere_olustur({.etiket = "main", .adres = "index.html"}));
  // Clears the earlier events first, so the result holds just what this click caused.
  auto tikla = [&](std::string_view id) {
    ic().olaylari_temizle();
    ic().menu_tikla(id);
    return ic().olaylar();
  };

  auto o = tikla("kaydet");
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(o[0].hedef, std::nullopt) << "to every window";
  EXPECT_EQ(o[0].ad, "menu-secim");
  EXPECT_EQ(o[0].yuk, "kaydet");
  o = tikla("kimsenin-bilmedigi");
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(o[0].yuk, "kimsenin-bilmedigi") << "unknown ids still reach the UI";

  // A focused main window or a focused window that only looks like a worksheet's changes nothing.
  ASSERT_TRUE(ic().pencere_olustur({.etiket = "ws-", .adres = "index.html"}));
  ASSERT_TRUE(ic().pencere_odakla("main"));
  // "ws-" has no number after the dash, so it does not count as a worksheet window even with the
  // focus.
  ASSERT_TRUE(ic().pencere_odakla("ws-"));
  o = tikla("kaydet");
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(o[0].ad, "menu-secim");

  ASSERT_TRUE(ic().pencere_olustur({.etiket = "ws-3", .adres = "index.html?pencere=ws-3"}));
  ASSERT_TRUE(ic().pencere_odakla("ws-3"));
  o = tikla("kaydet");
  ASSERT_EQ(o.size(), 1u);
  // Also sent to every window. The label in the payload tells the receivers which worksheet window
  // the click is meant for.
  EXPECT_EQ(o[0].hedef, std::nullopt);
  EXPECT_EQ(o[0].ad, "ws-menu-secim");
  // Compared as text, which pins the member names and their values in one check.
  EXPECT_EQ(o[0].yuk.dump(), R"({"etiket":"ws-3","id":"kaydet"})");

  // A worksheet window whose focus cannot be asked counts as not focused.
  platform().hata_ver("odakli-mu ws-3", "sorulamadı");
  o = tikla("kaydet");
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(o[0].ad, "menu-secim");

  EXPECT_TRUE(tikla("hakkinda").empty()) << "the About box is the back end's own";
  platform().hatayi_kaldir("odakli-mu ws-3");
  EXPECT_TRUE(tikla("hakkinda").empty()) << "also while a worksheet window has the focus";
  // One box for each of the two About clicks, with and without a readable worksheet focus.
  EXPECT_EQ(ic().mesajlar().size(), 2u);
}

TEST_F(Menu, HakkindaKutusu) {
  struct Durum {
    bool turkce;
    std::string baslik, bas;
  };
  for (const auto& d : {Durum{false, "About Tessaravondel", "Name: Tessaravondel\nVersion: 0.18.8\n\n"},
                        Durum{true, "Tessaravondel Hakkında", "Ad: Tessaravondel\nSürüm: 0.18.8\n\n"}}) {
    // Calls the handler directly; the box follows the language at the time of the click, and no
    // menu has to be installed.
    DIL_TURKCE.store(d.turkce);
    m::menu_olayi_isle(app(), "hakkinda");
    // Boxes add up over the loop, so the newest is the last one.
    const auto kutu = ic().mesajlar().back();
    EXPECT_EQ(kutu.baslik, d.baslik);
    EXPECT_EQ(kutu.metin, d.bas + std::string(ceviri("hakkinda.ucuncu-taraf", d.turkce)));
    EXPECT_EQ(kutu.tur, cerceve::MesajTuru::Bilgi);
  }
}

TEST(MenuYardimcilari, KirpKopyala) {
  // A missing value and an all-blank one both give an empty string. Only the ends are trimmed: the
  // two spaces inside "iki  kelime" stay.
  const std::pair<std::optional<std::string_view>, std::string> durumlar[] = {
      {std::nullopt, ""},
      {"", ""},
      {"   \t\n", ""},
      {" kelime\t", "kelime"},
      {"iki  kelime", "iki  kelime"},
      {"\u00A0\u3000ş\u2028", "ş"},            // no-break, ideographic space and line separator are white space
      {"\u200Bx\u200B", "\u200Bx\u200B"},      // a zero-width space is not
  };
  for (const auto& [girdi, beklenen] : durumlar) EXPECT_EQ(m::kirp_kopyala(girdi), beklenen) << girdi.value_or("(yok)");
}

TEST(MenuYardimcilari, JsonSatirTamsayi) {
  // Integers and strings holding a whole integer are accepted, with at most one leading sign and
  // no blanks or trailing text. Everything else gives 0, including fractions, which are not cut
  // down: 4.2 gives 0 and not 4. The 64-bit minimum still fits, while 9223372036854775808 is one
  // above the maximum and gives 0 instead of wrapping round.
  const std::pair<tessaravondel_lib::Json, std::int64_t> durumlar[] = {
      {42, 42},
      {-3, -3},
      {"42", 42},
      {"+42", 42},
      {"-7", -7},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", 0},
      {tessaravondel_lib::Json(std::numeric_limits<std::uint64_t>::max()), 0},
      {"4.2", 0},
      {4.2, 0},
      {"", 0},
      {"-", 0},
      {"+", 0},
      {"+-5", 0},
      {" 5", 0},
      {"5x", 0},
      {true, 0},
      {nullptr, 0},
  };
  for (const auto& [deger, beklenen] : durumlar)
    EXPECT_EQ(m::json_satir_tamsayi({{"SID", deger}}, "SID"), beklenen) << deger.dump();
  // A missing member and a value that is no object give the same 0 as an unusable value, so a
  // caller cannot tell them from a real zero.
  EXPECT_EQ(m::json_satir_tamsayi({{"SID", 1}}, "SERIAL#"), 0) << "missing member";
  EXPECT_EQ(m::json_satir_tamsayi(tessaravondel_lib::Json::array({1}), "SID"), 0) << "not a row object";
}

}  // namespace
}  // namespace tessaravondel_test
