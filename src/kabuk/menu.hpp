#pragma once
// The native menu bar: its table, building it in the current language, the searches over the
// framework's entries that the menu commands use, the commands themselves, and the handler that
// turns clicks into events for the pages.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"

#include "cekirdek/sonuc.hpp"
#include "cerceve/cerceve.hpp"

namespace tessaravondel_lib::menu {

// The whole menu bar, labels in the given language, every entry in its initial state.
std::vector<cerceve::MenuOgeTanimi> menu_tanimi(bool turkce);

// Has the framework build the menu in the language of DIL_TURKCE; does not install it.
Sonuc<cerceve::MenuTutamaci> menu_olustur(const cerceve::Uygulama& app);

// Builds the menu and installs it as the application's menu, remembering in which language, so
// that a language switch can tell whether the menu on screen still needs rebuilding.
Sonuc<void> menu_kur(const cerceve::Uygulama& app);

// True when the application's current menu is the one menu_kur last installed on this platform
// and it was built in that language.
bool kurulu_menu_dilinde_mi(const cerceve::Uygulama& app, bool turkce);

// The first normal item with that id, depth first; submenus that cannot be listed are skipped.
std::optional<cerceve::MenuGirdisi> menu_ogesi_bul(const cerceve::Platform& p, std::vector<cerceve::MenuGirdisi> girdiler,
                                                   std::string_view id);

// Sets the enabled state of the normal item with that id. True when the id was matched (also
// when it named an entry of another kind, which is left alone).
Sonuc<bool> menu_maddesi_etkinlestir(cerceve::Platform& p, std::vector<cerceve::MenuGirdisi> girdiler,
                                     std::string_view id, bool etkin);

// Sets the checked state of every check item with that id. True when at least one was set.
Sonuc<bool> menu_maddesi_isaretle(cerceve::Platform& p, std::vector<cerceve::MenuGirdisi> girdiler,
                                  std::string_view id, bool isaretli);

// Commands of the pages.
Sonuc<void> menu_madde_etkin(const cerceve::Uygulama& app, std::string_view id, bool etkin);
Sonuc<void> panel_menu_isaretle(const cerceve::Uygulama& app, std::string_view id, bool acik);
// Never fails: unknown ids, check items and texts that do not parse are passed over.
Sonuc<void> native_kisayollari_guncelle(const cerceve::Uygulama& app, const std::map<std::string, std::string>& harita);

// The menu-event handler: the About box here, every other click to the pages.
void menu_olayi_isle(const cerceve::Uygulama& app, std::string_view id);
std::string hakkinda_metni();
void hakkinda_goster(const cerceve::Uygulama& app);

// The text without Unicode white space at either end; empty for none.
std::string kirp_kopyala(std::optional<std::string_view> metin);

// A member of a row object as a signed 64-bit integer: an integer that fits, or a text of an
// optional sign and decimal digits; 0 for anything else.
std::int64_t json_satir_tamsayi(const Json& satir, std::string_view ad);

}  // namespace tessaravondel_lib::menu
