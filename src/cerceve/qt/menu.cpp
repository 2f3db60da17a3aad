/*
 * Builds a tree of Qt menus from plain definitions and hands callers numeric handles instead of Qt
 * pointers. A tree is made first and shows nowhere until it is set as the application menu, which
 * puts its top-level menus into the bar of each window not marked menusuz. The bars share the same
 * QMenu objects, so one change to an item shows in them all. Reads and writes of a single item
 * look up its handle and act on its QAction; a triggered item reports its id to the one installed
 * handler.
 */
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <array>

#include "cerceve/qt/ic.hpp"

namespace tessaravondel_lib::cerceve::qt {

// The native menu. Its records live on the GUI thread; other threads go through guide.

namespace {

// The plus sign is part of the match, so a name is replaced only as a modifier:
// "CmdOrCtrl+Shift+S" becomes "Ctrl+Shift+S".
QKeySequence hizlandirici_coz(std::string_view metin) {
  QString m = qs(metin);
  // The menu table speaks of the platform's command key; on Linux that is Ctrl.
  for (const char* ad : {"CmdOrCtrl", "CommandOrControl", "CmdOrControl", "CommandOrCtrl", "Cmd", "Command"})
    m.replace(QString::fromLatin1(ad) + "+", QStringLiteral("Ctrl+"), Qt::CaseInsensitive);
  return QKeySequence::fromString(m, QKeySequence::PortableText);
}

}  // namespace

MenuTutamaci QtMenu::kaydet(Kayit k) {
  // Counting up, not reusing freed numbers, makes a stale handle find nothing instead of another
  // item.
  const MenuTutamaci t = ++son_menu_;
  menuler_.emplace(t, std::move(k));
  return t;
}

// Children are recorded before their parent. With the counter at 10, a submenu of two items gives
// them 11 and 12 and takes 13 itself. Only a submenu or a separator may come with a null parent;
// the other kinds add themselves to it unchecked.
MenuTutamaci QtMenu::oge_yap(const MenuOgeTanimi& d, QMenu* ebeveyn) {
  Kayit k{d.tur, d.id, nullptr, nullptr, {}};
  switch (d.tur) {
    case MenuTuru::AltMenu: {
      // A menu made without a parent has no Qt owner; uygulama_menusu_ayarla deletes it when its
      // tree is replaced.
      auto* m = ebeveyn ? ebeveyn->addMenu(qs(d.etiket)) : new QMenu(qs(d.etiket));
      m->setEnabled(d.etkin);
      k.menu = m;
      k.eylem = m->menuAction();
      for (const auto& c : d.cocuklar) k.cocuklar.push_back(oge_yap(c, m));
      break;
    }
    case MenuTuru::Ayirici:
      if (ebeveyn) k.eylem = ebeveyn->addSeparator();
      break;
    case MenuTuru::Hazir: {
      auto* e = ebeveyn->addAction(qs(d.etiket));
      const auto islem = std::array{QWebEnginePage::Undo, QWebEnginePage::Redo, QWebEnginePage::Cut,
                                    QWebEnginePage::Copy, QWebEnginePage::Paste, QWebEnginePage::SelectAll}
          // The enum's value is the index, so this list must keep the enum's order and length.
          [static_cast<std::size_t>(d.hazir)];
      // Editing acts on the page of the window in front; the page's own keys stay with it.
      QObject::connect(e, &QAction::triggered, qApp, [islem] {
        if (auto* w = qobject_cast<PencereWidget*>(QApplication::activeWindow()); w && w->sayfa)
          w->sayfa->triggerAction(islem);
      });
      k.eylem = e;
      break;
    }
    case MenuTuru::Normal:
    case MenuTuru::Isaretli: {
      auto* e = ebeveyn->addAction(qs(d.etiket));
      e->setEnabled(d.etkin);
      if (d.tur == MenuTuru::Isaretli) {
        e->setCheckable(true);
        e->setChecked(d.isaretli);
      } else if (d.hizlandirici) {
        e->setShortcut(hizlandirici_coz(*d.hizlandirici));
      }
      if (!d.id.empty()) {
        // The handler is looked up at each trigger, so one installed after the menu was built
        // still gets the id.
        QObject::connect(e, &QAction::triggered, qApp, [this, id = d.id] {
          if (isleyici_) isleyici_(id);
        });
      }
      k.eylem = e;
      break;
    }
  }
  return kaydet(std::move(k));
}

// Drops the records of the whole subtree, children first, but leaves the Qt objects alone; an
// unknown handle does nothing.
void QtMenu::birak(MenuTutamaci t) {
  auto it = menuler_.find(t);
  if (it == menuler_.end()) return;
  for (auto c : it->second.cocuklar) birak(c);
  menuler_.erase(it);
}

void QtMenu::pencereye_koy(PencereWidget& w) {
  if (w.menusuz) return;
  QMenuBar* cubuk = w.menuBar();
  // Emptying the bar first keeps a repeated call from listing the menus twice.
  cubuk->clear();
  if (!uygulama_menusu_) return;
  for (auto c : menuler_.at(*uygulama_menusu_).cocuklar) {
    const auto& k = menuler_.at(c);
    if (k.menu) cubuk->addMenu(k.menu);
  }
}

Sonuc<MenuTutamaci> QtMenu::menu_yap(const std::vector<MenuOgeTanimi>& ust) {
  return p_.guide<MenuTutamaci>([this, ust]() -> Sonuc<MenuTutamaci> {
    Kayit kok{MenuTuru::AltMenu, "", nullptr, nullptr, {}};
    for (const auto& d : ust) {
      // These entries are built without a parent menu, which an ordinary item needs.
      if (d.tur != MenuTuru::AltMenu) return hata("menü çubuğunda yalnız alt menüler olur");
      kok.cocuklar.push_back(oge_yap(d, nullptr));
    }
    // The root has neither a QMenu nor an action: its children can be listed, but eylemde refuses
    // it.
    return kaydet(std::move(kok));
  });
}

Sonuc<void> QtMenu::uygulama_menusu_ayarla(MenuTutamaci menu) {
  return p_.guide<void>([this, menu]() -> Sonuc<void> {
    if (!menuler_.contains(menu)) return hata("menü yok");
    const auto eski = uygulama_menusu_;
    uygulama_menusu_ = menu;
    for (auto& [e, w] : p_.widgetlar)
      if (w) pencereye_koy(*w);
    // The old tree goes only after the windows show the new one. Setting the same menu again just
    // refills the bars.
    if (eski && *eski != menu) {
      std::vector<QPointer<QMenu>> silinecek;
      // The pointers are collected before birak erases the records that hold them. Deletion waits
      // for the event loop, since this call may come from a trigger of the very menu being
      // replaced.
      for (auto c : menuler_.at(*eski).cocuklar) silinecek.push_back(menuler_.at(c).menu);
      birak(*eski);
      for (auto& m : silinecek)
        if (m) m->deleteLater();
    }
    return {};
  });
}

std::optional<MenuTutamaci> QtMenu::uygulama_menusu() const {
  auto r = p_.guide<std::optional<MenuTutamaci>>([this]() -> Sonuc<std::optional<MenuTutamaci>> { return uygulama_menusu_; });
  return r ? *r : std::nullopt;
}

Sonuc<std::vector<MenuGirdisi>> QtMenu::menu_girdileri(MenuTutamaci menu) const {
  return p_.guide<std::vector<MenuGirdisi>>([this, menu]() -> Sonuc<std::vector<MenuGirdisi>> {
    auto it = menuler_.find(menu);
    if (it == menuler_.end() || it->second.tur != MenuTuru::AltMenu) return hata("alt menü değil");
    std::vector<MenuGirdisi> v;
    for (auto c : it->second.cocuklar) v.push_back({menuler_.at(c).tur, c, menuler_.at(c).id});
    return v;
  });
}

// Looks at direct children only, and the first match wins if an id occurs twice.
std::optional<MenuGirdisi> QtMenu::menu_cocugu(MenuTutamaci alt, std::string_view id) const {
  auto r = p_.guide<std::optional<MenuGirdisi>>([this, alt, id = std::string(id)]() -> Sonuc<std::optional<MenuGirdisi>> {
    auto it = menuler_.find(alt);
    if (it == menuler_.end()) return std::optional<MenuGirdisi>{};
    for (auto c : it->second.cocuklar)
      if (menuler_.at(c).id == id) return std::optional<MenuGirdisi>(MenuGirdisi{menuler_.at(c).tur, c, id});
    return std::optional<MenuGirdisi>{};
  });
  return r ? *r : std::nullopt;
}

template <class T>
Sonuc<T> QtMenu::eylemde(MenuTutamaci oge, std::function<Sonuc<T>(QAction&)> f) const {
  // The action is looked up and used in one step on the GUI thread, so its reference must not be
  // kept after f returns.
  return p_.guide<T>([this, oge, f = std::move(f)]() -> Sonuc<T> {
    auto it = menuler_.find(oge);
    if (it == menuler_.end() || !it->second.eylem) return hata("menü öğesi yok");
    return f(*it->second.eylem);
  });
}

Sonuc<void> QtMenu::menu_etkin_ayarla(MenuTutamaci oge, bool etkin) {
  return eylemde<void>(oge, [etkin](QAction& e) -> Sonuc<void> {
    e.setEnabled(etkin);
    return {};
  });
}
Sonuc<void> QtMenu::menu_isaretli_ayarla(MenuTutamaci oge, bool isaretli) {
  return eylemde<void>(oge, [isaretli](QAction& e) -> Sonuc<void> {
    if (!e.isCheckable()) return hata("işaretlenebilir değil");
    // Setting the mark from code does not emit triggered, so the handler hears only of the user's
    // clicks.
    e.setChecked(isaretli);
    return {};
  });
}
Sonuc<void> QtMenu::menu_hizlandirici_ayarla(MenuTutamaci oge, std::string_view metin) {
  return eylemde<void>(oge, [m = std::string(metin)](QAction& e) -> Sonuc<void> {
    e.setShortcut(m.empty() ? QKeySequence() : hizlandirici_coz(m));
    return {};
  });
}
// Returns Qt's portable form, not the text given: "CmdOrCtrl+S" reads back as "Ctrl+S".
std::optional<std::string> QtMenu::menu_hizlandiricisi(MenuTutamaci oge) const {
  auto r = eylemde<std::string>(oge, [](QAction& e) -> Sonuc<std::string> {
    return ss(e.shortcut().toString(QKeySequence::PortableText));
  });
  if (!r || r->empty()) return std::nullopt;
  return *r;
}
Sonuc<bool> QtMenu::menu_etkin_mi(MenuTutamaci oge) const {
  return eylemde<bool>(oge, [](QAction& e) -> Sonuc<bool> { return e.isEnabled(); });
}
Sonuc<bool> QtMenu::menu_isaretli_mi(MenuTutamaci oge) const {
  return eylemde<bool>(oge, [](QAction& e) -> Sonuc<bool> { return e.isChecked(); });
}
Sonuc<std::string> QtMenu::menu_etiketi(MenuTutamaci oge) const {
  return eylemde<std::string>(oge, [](QAction& e) -> Sonuc<std::string> { return ss(e.text()); });
}
Sonuc<void> QtMenu::pencere_menusu_kaldir(std::string_view etiket) {
  return p_.guide<void>([this, e = std::string(etiket)]() -> Sonuc<void> {
    PencereWidget* w = p_.bul(e);
    if (!w) return hata("pencere yok: " + e);
    // The mark makes pencereye_koy skip this window when the application menu is next set.
    w->menusuz = true;
    w->menuBar()->clear();
    w->menuBar()->hide();
    return {};
  });
}
void QtMenu::menu_olayi_isleyici_ayarla(std::function<void(std::string_view)> isleyici) {
  // From another thread this only queues the change, so the call can return before the new handler
  // is in place.
  p_.ana_is_parcacigina_gonder([this, isleyici = std::move(isleyici)] { isleyici_ = isleyici; });
}

}  // namespace tessaravondel_lib::cerceve::qt
