// The Qt layer itself, offscreen: the native menu that the setup hook installs really stands on
// the main window, in the language of menu-dili.txt.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <fstream>

#include "cekirdek/mesajlar.hpp"
#include "cerceve/qt/masaustu.hpp"
#include "destek/gecici_ev.hpp"
#include "uygulama/calistir.hpp"
#include "kabuk/yapilandirma.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;

struct OkunanMenu {
  std::vector<std::string> ustler;
  std::string dosya_son;
  bool yeni_tablo_etkin = true;
};

OkunanMenu ana_pencere_menusu() {
  OkunanMenu m;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* ana = qobject_cast<QMainWindow*>(w);
    if (!ana || !ana->menuBar()) continue;
    for (QAction* a : ana->menuBar()->actions()) {
      m.ustler.push_back(a->text().toStdString());
      if (m.ustler.size() == 1 && a->menu()) {
        const auto alt = a->menu()->actions();
        m.dosya_son = alt.back()->text().toStdString();
        for (QAction* b : alt)
          if (b->menu())
            for (QAction* c : b->menu()->actions())
              if (c->text() == QString::fromUtf8("Tablo (TABLE)…")) m.yeni_tablo_etkin = c->isEnabled();
      }
    }
  }
  return m;
}

TEST(QtKatmani, MenuAnaPenceredeVeDosyadakiDilde) {
  GeciciEv ev;
  std::filesystem::create_directories(ev.yeni_veri());
  std::ofstream(ev.yeni_veri() / "menu-dili.txt") << "tr";
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 1);
  static char ad[] = "tessaravondel";
  static char* argv[] = {ad, nullptr};
  cerceve::qt::komut_satirini_kaydet(1, argv);

  auto ic = uygulama_kurucusu().al();
  OkunanMenu okunan;
  const auto asil = ic.kurulum;
  ic.kurulum = [&](const cerceve::Uygulama& app) -> Sonuc<void> {
    auto r = asil(app);
    if (!r) return r;
    okunan = ana_pencere_menusu();
    app.cikis(0);
    return {};
  };
  static const cerceve::GomuluVarlik yok[] = {{"/index.html", "text/html", reinterpret_cast<const unsigned char*>(""), 0, 0}};
  static const cerceve::VarlikTablosu varliklar(yok);
  auto sonuc = cerceve::qt::masaustu_calistir(std::move(ic), uygulama_baglami_olustur(varliklar), calisma_olayi_isle);
  ASSERT_TRUE(sonuc) << sonuc.error();
  EXPECT_EQ(*sonuc, 0);
  ASSERT_FALSE(okunan.ustler.empty()) << "no native menu on the main window";
  EXPECT_EQ(okunan.ustler.front(), "Dosya");
  EXPECT_EQ(okunan.ustler.size(), 9u);
  EXPECT_EQ(okunan.dosya_son, "Tessaravondel'den Çık");
  EXPECT_FALSE(okunan.yeni_tablo_etkin) << "the New-object items start disabled";
  DIL_TURKCE = false;
}

}  // namespace
}  // namespace tessaravondel_test
