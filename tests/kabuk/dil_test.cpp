// The language switch: the flag, the remembered choice, and when the native menu is rebuilt.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cekirdek/mesajlar.hpp"
#include "destek/basliksiz.hpp"
#include "destek/gecici_ev.hpp"
#include "uygulama/calistir.hpp"
#include "kabuk/dil.hpp"
#include "kabuk/menu.hpp"
#include "kabuk/yapilandirma.hpp"

namespace tessaravondel_test {
namespace {

namespace fs = std::filesystem;

// The fixture pairs the process-wide DIL_TURKCE flag with a headless application, so each test can
// compare the flag, menu-dili.txt and the installed menu after dil_ayarla. The flag's old value is
// read before the application is built and put back by the destructor. ev_ is declared before
// app_, so it is built first and destroyed last.
class Dil : public ::testing::Test {
 protected:
  ~Dil() override { DIL_TURKCE.store(eski_dil_); }

  BasliksizPlatform& p() { return app_.platform(); }
  const cerceve::Uygulama& app() { return app_.uygulama(); }
  // Starts with the menu installed in this language, as the setup hook leaves it.
  void kurulu_basla(bool turkce) {
    DIL_TURKCE.store(turkce);
    ASSERT_TRUE(menu::menu_kur(app()));
  }
  // No value means the file could not be opened, which keeps a missing file apart from an empty
  // one.
  std::optional<std::string> dosya() {
    std::ifstream f(ev_.yeni_veri() / "menu-dili.txt", std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // Needs an installed menu, because the handle is dereferenced unchecked. The first label,
  // "Dosya" or "File", shows which language the menu was built in.
  std::string ilk_menu() {
    auto girdiler = p().menu_girdileri(*p().uygulama_menusu());
    return *p().menu_etiketi(girdiler->front().tutamac);
  }
  // Looked up again by id at each use, since a rebuild replaces the menu.
  cerceve::MenuTutamaci tut(std::string_view id) { return p().menu_ogesi(id)->tutamac; }

  const bool eski_dil_ = DIL_TURKCE.load();
  GeciciEv ev_;
  BasliksizUygulama app_{uygulama_kurucusu().al(), uygulama_baglami_olustur(cerceve::VarlikTablosu({}))};
};

TEST_F(Dil, AyniDildeMenuYenidenKurulmaz) {
  kurulu_basla(true);
  const auto menu = p().uygulama_menusu();
  const int yapim = p().menu_yapim_sayisi();
  ASSERT_TRUE(dil_ayarla(app(), "tr"));
  EXPECT_TRUE(DIL_TURKCE.load());
  EXPECT_EQ(dosya(), "tr") << "written also when nothing changed";
  EXPECT_EQ(p().menu_yapim_sayisi(), yapim);
  EXPECT_EQ(p().uygulama_menusu(), menu);

  // With the file gone and the language unchanged, only an unconditional write can bring it back.
  fs::remove(ev_.yeni_veri() / "menu-dili.txt");
  ASSERT_TRUE(dil_ayarla(app(), "tr"));
  EXPECT_EQ(dosya(), "tr");
}

TEST_F(Dil, DilDegisinceMenuYenidenKurulur) {
  kurulu_basla(true);
  ASSERT_EQ(ilk_menu(), "Dosya");
  ASSERT_TRUE(dil_ayarla(app(), "en"));
  EXPECT_FALSE(DIL_TURKCE.load());
  EXPECT_EQ(dosya(), "en");
  EXPECT_EQ(ilk_menu(), "File");
  ASSERT_TRUE(dil_ayarla(app(), "tr"));
  EXPECT_EQ(ilk_menu(), "Dosya");
  EXPECT_EQ(*p().menu_etiketi(tut("cik")), "Tessaravondel'den Çık");
}

TEST_F(Dil, TrOlmayanHerDegerIngilizce) {
  // Only the exact text "tr" selects Turkish; "TR" and "tr " do not. Each pass starts from a
  // Turkish menu, so "File" can only come from a rebuild, and the file holds "en" rather than the
  // text passed in.
  for (std::string_view dil : {"TR", "Tr", "de", "", "tr ", "en"}) {
    kurulu_basla(true);
    ASSERT_TRUE(dil_ayarla(app(), dil)) << dil;
    EXPECT_FALSE(DIL_TURKCE.load()) << dil;
    EXPECT_EQ(dosya(), "en") << dil;
    EXPECT_EQ(ilk_menu(), "File") << dil;
  }
}

TEST_F(Dil, MenuYokkenAyniDildeDeKurulur) {
  // kurulu_basla is not called here: with no menu installed, one must be built whatever the flag
  // held before.
  ASSERT_FALSE(p().uygulama_menusu());
  ASSERT_TRUE(dil_ayarla(app(), "en"));
  ASSERT_TRUE(p().uygulama_menusu());
  EXPECT_EQ(ilk_menu(), "File");
}

TEST_F(Dil, YenidenKurulumBaslangicDurumunaDoner) {
  kurulu_basla(false);
  // Moves an enabled state, two check marks and two shortcuts away from their starting values, so
  // the rebuild below has something to reset.
  ASSERT_TRUE(menu::menu_madde_etkin(app(), "yeni-table", true));
  ASSERT_TRUE(menu::panel_menu_isaretle(app(), "panel-git", true));
  ASSERT_TRUE(menu::panel_menu_isaretle(app(), "gorunum-panel-dba", true));
  ASSERT_TRUE(menu::native_kisayollari_guncelle(app(), {{"kaydet", ""}, {"bul", "F3"}}));
  ASSERT_TRUE(*p().menu_etkin_mi(tut("yeni-table")));

  ASSERT_TRUE(dil_ayarla(app(), "tr"));
  EXPECT_FALSE(*p().menu_etkin_mi(tut("yeni-table")));
  EXPECT_FALSE(*p().menu_isaretli_mi(tut("panel-git")));
  EXPECT_FALSE(*p().menu_isaretli_mi(tut("gorunum-panel-dba")));
  EXPECT_EQ(p().menu_hizlandiricisi(tut("kaydet")), "CmdOrCtrl+S");
  EXPECT_EQ(p().menu_hizlandiricisi(tut("bul")), "CmdOrCtrl+F");
}

TEST_F(Dil, BasarisizKurulumSonrakiCagridaYenidenDenenir) {
  kurulu_basla(false);
  const auto eski_menu = p().uygulama_menusu();
  p().menu_hatasi = "menü kurulamadı";
  // The platform's error comes back unchanged, after the flag and the file have been updated.
  EXPECT_EQ(dil_ayarla(app(), "tr"), Sonuc<void>(hata("menü kurulamadı")));
  EXPECT_TRUE(DIL_TURKCE.load()) << "the language changed anyway";
  EXPECT_EQ(dosya(), "tr");
  EXPECT_EQ(p().uygulama_menusu(), eski_menu) << "the old menu stays";
  EXPECT_EQ(ilk_menu(), "File");

  // The same language again: the menu on screen is still English, so it is built now.
  p().menu_hatasi.reset();
  // Comparing the flag with the request is not enough to skip the build: both are Turkish here,
  // while the installed menu is English.
  ASSERT_TRUE(dil_ayarla(app(), "tr"));
  EXPECT_NE(p().uygulama_menusu(), eski_menu);
  EXPECT_EQ(ilk_menu(), "Dosya");
  const int yapim = p().menu_yapim_sayisi();
  ASSERT_TRUE(dil_ayarla(app(), "tr"));
  EXPECT_EQ(p().menu_yapim_sayisi(), yapim) << "and only once";
}

TEST_F(Dil, VeriDiziniYoksaDilYineDegisir) {
  kurulu_basla(false);
  p().veri_dizini_hatasi = "HOME yok";
  ASSERT_TRUE(dil_ayarla(app(), "tr"));
  EXPECT_TRUE(DIL_TURKCE.load());
  // Without a data folder the choice cannot be remembered, yet the call succeeds and the menu
  // still changes.
  EXPECT_EQ(dosya(), std::nullopt);
  EXPECT_EQ(ilk_menu(), "Dosya");
}

}  // namespace
}  // namespace tessaravondel_test
