#include "kabuk/dil.hpp"

#include "cekirdek/mesajlar.hpp"
#include "kabuk/menu.hpp"
#include "kabuk/veri_dizini.hpp"

namespace tessaravondel_lib {

Sonuc<void> dil_ayarla(const cerceve::Uygulama& app, std::string_view dil) {
  const bool turkce = dil == "tr";
  // Decided by the menu actually installed rather than by the flag: after a rebuild that failed
  // the flag already holds the new language while the old menu is still up, and the next call
  // must try again.
  const bool yeniden_kur = !menu::kurulu_menu_dilinde_mi(app, turkce);
  DIL_TURKCE.store(turkce, std::memory_order_relaxed);
  // Remembered for the next start's menu; written on every call, also when nothing changed.
  if (auto veri = veri_dizini(app)) menu_dili_yaz(*veri, turkce ? "tr" : "en");
  if (!yeniden_kur) return {};
  return menu::menu_kur(app);
}

}  // namespace tessaravondel_lib
