/*
 * Watches the tracked database objects of git projects on a timer, saves the digests that changed
 * and announces them. Each cycle works on a freshly read project, then queues its changed keys in
 * a record kept per project. A short-lived announcer thread waits until that record has been quiet
 * for SESSIZ_SURE and sends one "git-degisiklik" event, which passes through the automatic steps
 * before the app emits it. A second entry point takes a single object, writes its file into each
 * matching project and uses the same queue. The threads share GitArkaPlanDurum, while changes to
 * the stored project list are made under git_projeler_kilidi.
 */
#include "git/git_poll.hpp"

#include <pthread.h>

#include <algorithm>
#include <map>
#include <optional>
#include <system_error>
#include <thread>

#include "cekirdek/olcum.hpp"
#include "git/depo.hpp"
#include "git/izlenen.hpp"
#include "git/obje_dosyasi.hpp"
#include "git/otomatik.hpp"
#include "git/proje_deposu.hpp"
#include "git/uzak.hpp"
#include "katalog/indeks.hpp"
#include "kaynak/kaynak_getir.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::git {

namespace {

constexpr std::string_view POLL_HATASI = "git_ddl_poll_hatasi";
constexpr std::string_view ARKAPLAN_HATASI = "git_arkaplan_hatasi";

// Both parts are joined before url_sifresini_sil runs, so it covers the name as well as the
// message.
void log_yaz(std::string_view etiket, std::string_view kim, std::string_view metin) {
  olcum_yaz(etiket, 0, url_sifresini_sil(std::string(kim) + ": " + std::string(metin)));
}

// Counts the poll threads that have not ended, for whoever waits for them to end.
class CalisanPoll {
 public:
  explicit CalisanPoll(GitArkaPlanDurum& d) : d_(d) {
    std::lock_guard k(d_.calisan_kilidi);
    ++d_.calisan_poll;
  }
  // Runs on each way out of the poll loop, including the early return for a vanished project. The
  // lock is released before the notify, so a woken waiter does not block on it at once.
  ~CalisanPoll() {
    {
      std::lock_guard k(d_.calisan_kilidi);
      --d_.calisan_poll;
    }
    d_.calisan_degisti.notify_all();
  }
  CalisanPoll(const CalisanPoll&) = delete;
  CalisanPoll& operator=(const CalisanPoll&) = delete;

 private:
  GitArkaPlanDurum& d_;
};

// Folds only a-z, so "hr" equals "HR" whatever the locale; bytes outside ASCII must match exactly.
bool ascii_esit(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto k = [](unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; };
    if (k(static_cast<unsigned char>(a[i])) != k(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Owner and name ignore case, but the type must match exactly, and a disabled object matches
// nothing.
bool eslesir(const GitTrackedObject& o, std::string_view owner, std::string_view tip, std::string_view ad) {
  return o.etkin && ascii_esit(o.owner, owner) && o.tip == tip && ascii_esit(o.ad, ad);
}

// git_otomatik_islem reads these member names back, so both places must change together.
Json yuk_olustur(std::string_view proje_ad, const std::vector<IzlenenAnahtar>& anahtarlar) {
  Json objeler = Json::array();
  for (const auto& a : anahtarlar) objeler.push_back(Json{{"owner", a.owner}, {"tip", a.tip}, {"ad", a.ad}});
  Json y = Json::object();
  y["proje_id"] = std::string(proje_ad);
  y["degisen_objeler"] = std::move(objeler);
  y["toplam_sayi"] = anahtarlar.size();
  return y;
}

// Body of the announcer thread. Each new change moves the deadline: with a quiet time of S,
// changes at 0 and S/2 give one event at about 1.5 S, carrying both keys.
void degisiklik_duyurucu(std::shared_ptr<const ArkaPlanSaati> saat, std::shared_ptr<GitBekleyenKayit> kayit,
                         std::string proje_ad, GitOlayYayici yayici) {
  // A thread takes its starter's name on Linux; a poll thread's name would say it polls.
  pthread_setname_np(pthread_self(), "git-duyurucu");
  std::vector<IzlenenAnahtar> alinan;
  for (;;) {
    std::unique_lock k(kayit->kilit);
    const auto kalan = kayit->son_degisiklik + SESSIZ_SURE - saat->simdi();
    if (kalan <= std::chrono::milliseconds::zero()) {
      // Taking the keys and clearing the flag happen under one lock. A change reported earlier is
      // in this batch; a later one sees the flag down and starts a new announcer. Split apart, a
      // key could be left with no thread to send it.
      alinan.swap(kayit->objeler);
      kayit->duyurucu_var = false;
      break;
    }
    // Sleeping without the lock lets degisiklik_bildir add keys and push the deadline back
    // meanwhile.
    k.unlock();
    saat->bekle(kalan);
  }
  if (alinan.empty() || !yayici) return;
  yayici("git-degisiklik", yuk_olustur(proje_ad, alinan));
}

// One cycle's announcement of its changed keys.
void duyur(const cerceve::Uygulama& app, GitArkaPlanDurum& arka, std::string_view proje_ad,
           const std::vector<IzlenenAnahtar>& degisen) {
  const auto yayici = git_olay_yayicisi(app);
  const auto kayit = git_durum_kaydi_bul(arka, proje_ad);
  for (const auto& a : degisen) degisiklik_bildir(arka.saat, kayit, proje_ad, a, yayici);
}

// One cycle on the project as loaded for it.
void poll_turu(const cerceve::Uygulama& app, GitArkaPlanDurum& arka, GitProje& p) {
  // Automatic staging is driven by the same event, so the announcement is needed even when
  // notifications are off.
  const bool duyurulacak = p.bildirim || p.otomatik_stage;
  // Taken before the check updates p.tracked_objects in place; comparing the two shows which
  // entries need saving.
  const auto kopya = p.tracked_objects;
  std::optional<std::string> ariza;
  std::vector<IzlenenAnahtar> degisen;
  // The failure is held back rather than returned, so that whatever was updated before it is still
  // saved below.
  if (auto d = git_depo_ac(p.klasor_yolu); !d) ariza = d.error();
  else if (auto r = izlenenleri_denetle(app, p, degisen); !r) ariza = r.error();
  if (const auto anahtarlar = degisen_izlenenleri_topla(p.tracked_objects, kopya); !anahtarlar.empty())
    if (auto k = poll_alanlarini_kaydet(app, p.ad, p.tracked_objects, anahtarlar); !k)
      log_yaz(POLL_HATASI, p.ad, k.error());
  if (ariza) log_yaz(POLL_HATASI, p.ad, *ariza);
  // The keys found before a failure are announced too: their files and digests are saved, so no
  // later cycle would find them again.
  if (duyurulacak && !degisen.empty()) duyur(app, arka, p.ad, degisen);
}

}  // namespace

// Creates the record on first use. Shared ownership lets an announcer keep it after
// bekleyen_kilidi is released.
std::shared_ptr<GitBekleyenKayit> git_durum_kaydi_bul(GitArkaPlanDurum& durum, std::string_view proje_ad) {
  std::lock_guard k(durum.bekleyen_kilidi);
  auto& r = durum.bekleyenler[std::string(proje_ad)];
  if (!r) r = std::make_shared<GitBekleyenKayit>();
  return r;
}

// Queues a key once, however often it is reported, and restarts the quiet time on each report. At
// most one announcer runs per record: if one is already waiting, it will pick this key up.
void degisiklik_bildir(std::shared_ptr<const ArkaPlanSaati> saat, const std::shared_ptr<GitBekleyenKayit>& kayit,
                       std::string_view proje_ad, IzlenenAnahtar anahtar, GitOlayYayici yayici) {
  {
    std::lock_guard k(kayit->kilit);
    if (std::find(kayit->objeler.begin(), kayit->objeler.end(), anahtar) == kayit->objeler.end())
      kayit->objeler.push_back(std::move(anahtar));
    kayit->nesil.fetch_add(1);
    kayit->son_degisiklik = saat->simdi();
    if (kayit->duyurucu_var) return;
    kayit->duyurucu_var = true;
  }
  try {
    std::thread(degisiklik_duyurucu, saat, kayit, std::string(proje_ad), std::move(yayici)).detach();
  } catch (const std::system_error&) {
    // With no thread started, the flag must come down again, or later changes would wait for an
    // announcer that does not exist. The queued keys stay and go out with the next change.
    std::lock_guard k(kayit->kilit);
    kayit->duyurucu_var = false;
  }
}

void git_otomatik_islem(const cerceve::Uygulama& app, std::string_view ad, Json yuk) {
  if (ad != "git-degisiklik") {
    (void)app.olay_yay(ad, yuk);
    return;
  }
  const std::string p = yuk.is_object() && yuk.contains("proje_id") && yuk["proje_id"].is_string()
                            ? yuk["proje_id"].get<std::string>()
                            : std::string();
  // The project is loaded again because it may have changed during the quiet time; if it is gone,
  // the event is dropped.
  auto proje = git_proje_bul(app, p);
  if (!proje) return;
  std::vector<IzlenenAnahtar> anahtarlar;
  if (yuk.is_object() && yuk.contains("degisen_objeler") && yuk["degisen_objeler"].is_array()) {
    for (const auto& e : yuk["degisen_objeler"]) {
      auto uye = [&](const char* u) {
        return e.is_object() && e.contains(u) && e[u].is_string() ? e[u].get<std::string>() : std::string();
      };
      anahtarlar.push_back({uye("owner"), uye("tip"), uye("ad")});
    }
  }
  const auto sonuc = otomatik_adimlar(app, *proje, anahtarlar, sir_okuyucu(app));
  // With notifications off, the event still goes out if the automatic steps gave a result, marked
  // with "bildirim" false.
  if (!proje->bildirim && !sonuc) return;
  if (!yuk.is_object()) yuk = Json::object();
  yuk["bildirim"] = proje->bildirim;
  yuk["otomatik"] = sonuc ? json_degere(*sonuc) : Json(nullptr);
  (void)app.olay_yay("git-degisiklik", yuk);
}

GitOlayYayici git_olay_yayicisi(const cerceve::Uygulama& app) {
  // Captures app by value because the emitter runs later, on a detached thread.
  return [app](std::string_view ad, Json yuk) { git_otomatik_islem(app, ad, std::move(yuk)); };
}

// Compares by position, so both lists must hold the same objects in the same order; entries past
// the shorter length are ignored.
std::set<IzlenenAnahtar> degisen_izlenenleri_topla(const std::vector<GitTrackedObject>& guncel,
                                                   const std::vector<GitTrackedObject>& kopya) {
  std::set<IzlenenAnahtar> s;
  const std::size_t n = std::min(guncel.size(), kopya.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto& a = guncel[i];
    const auto& b = kopya[i];
    if (a.son_bilinen_db_hash != b.son_bilinen_db_hash || a.last_ddl_time != b.last_ddl_time ||
        a.bekleyen_db_hash != b.bekleyen_db_hash)
      s.insert({a.owner, a.tip, a.ad});
  }
  return s;
}

// Reads the list again under the lock and copies only three fields, so settings edited during the
// cycle survive. A project or object removed meanwhile is skipped without an error.
Sonuc<void> poll_alanlarini_kaydet(const VeriDizini& dizin, std::string_view proje_ad,
                                   const std::vector<GitTrackedObject>& guncel,
                                   const std::set<IzlenenAnahtar>& anahtarlar) {
  std::lock_guard k(git_projeler_kilidi());
  auto liste = git_projeleri_oku(dizin);
  if (!liste) return hata(liste.error());
  auto p = std::ranges::find_if(*liste, [&](const GitProje& x) { return x.ad == proje_ad; });
  if (p == liste->end()) return {};
  // Holds pointers into p->tracked_objects, which must not grow or shrink while the map is in use.
  // For duplicate keys the last entry wins.
  std::map<IzlenenAnahtar, GitTrackedObject*> dizin_;
  for (auto& o : p->tracked_objects) dizin_.insert_or_assign(IzlenenAnahtar{o.owner, o.tip, o.ad}, &o);
  for (const auto& o : guncel) {
    IzlenenAnahtar a{o.owner, o.tip, o.ad};
    if (!anahtarlar.contains(a)) continue;
    const auto s = dizin_.find(a);
    if (s == dizin_.end()) continue;
    s->second->son_bilinen_db_hash = o.son_bilinen_db_hash;
    s->second->last_ddl_time = o.last_ddl_time;
    s->second->bekleyen_db_hash = o.bekleyen_db_hash;
  }
  return git_projeleri_yaz(dizin, *liste);
}

std::string poll_ip_adi(std::string_view proje_ad) {
  std::string ad = std::string(POLL_IP_ONEKI) + std::string(proje_ad);
  if (ad.size() <= 15) return ad;
  // Linux allows 15 bytes in a thread name. The loop steps back while the first dropped byte
  // continues a UTF-8 character: if a two-byte character sits at 14 and 15, the cut moves to 14
  // and drops it whole.
  std::size_t n = 15;
  while (n > 0 && (static_cast<unsigned char>(ad[n]) & 0xC0) == 0x80) --n;
  ad.resize(n);
  return ad;
}

void poll_baslat(const cerceve::Uygulama& app, const GitProje& proje) {
  if (!proje.ddl_poll_araligi_dk || *proje.ddl_poll_araligi_dk == 0) return;
  auto& arka = app.durum<GitArkaPlanDurum>();
  auto dur = std::make_shared<std::atomic<bool>>(false);
  {
    // The flag is registered before the thread starts, and under the lock, so two calls at once
    // cannot start two threads for one project.
    std::lock_guard k(arka.poll_kilidi);
    if (arka.poll_bayraklari.contains(proje.ad)) return;
    arka.poll_bayraklari.emplace(proje.ad, dur);
  }
  try {
    std::thread(ddl_poll_dongusu, app, proje.ad, dur, *proje.ddl_poll_araligi_dk).detach();
  } catch (const std::system_error&) {
    // No thread: the entry stays until the project is stopped, as for a thread that ended.
  }
}

void poll_iplerini_baslat(const cerceve::Uygulama& app) {
  auto liste = git_proje_listesi(app, app.durum<Indeks>());
  if (!liste) return;
  for (const auto& p : *liste) poll_baslat(app, p);
}

// Takes its arguments by value since the thread is detached and outlives the caller's.
void ddl_poll_dongusu(cerceve::Uygulama app, std::string proje_ad, std::shared_ptr<std::atomic<bool>> dur,
                      std::uint32_t aralik_dk) {
  const std::string ip_adi = poll_ip_adi(proje_ad);
  pthread_setname_np(pthread_self(), ip_adi.c_str());
  auto& arka = app.durum<GitArkaPlanDurum>();
  CalisanPoll sayac(arka);
  const auto saat = arka.saat;
  while (!dur->load()) {
    if (auto liste = git_proje_listesi(app, app.durum<Indeks>()); !liste) {
      // An unreadable list may be read again at the next cycle; the thread waits for it with the
      // interval it last knew.
      log_yaz(POLL_HATASI, proje_ad, liste.error());
    } else {
      auto p = std::ranges::find_if(*liste, [&](const GitProje& x) { return x.ad == proje_ad; });
      // Ends the thread once the project is gone or its interval is unset or zero; otherwise a new
      // interval applies from this cycle on.
      if (p == liste->end() || !p->ddl_poll_araligi_dk || *p->ddl_poll_araligi_dk == 0) return;
      aralik_dk = *p->ddl_poll_araligi_dk;
      poll_turu(app, arka, *p);
    }
    // Counted from the end of the cycle, so a slow cycle delays the next one instead of
    // overlapping it.
    const auto bitis = saat->simdi() + arka.dakika * aralik_dk;
    while (!dur->load()) {
      const auto kalan = bitis - saat->simdi();
      if (kalan <= std::chrono::milliseconds::zero()) break;
      // Sleeps at most POLL_ADIMI at a time, so a stop request is noticed without waiting out the
      // whole interval.
      saat->bekle(std::min(kalan, POLL_ADIMI));
    }
  }
}

}  // namespace tessaravondel_lib::git

namespace tessaravondel_lib::git {

void izlenen_obje_guncelle(cerceve::Uygulama app, std::string baglanti, std::string owner, std::string tip,
                           std::string ad) {
  const std::string girdi = owner + "." + ad;
  auto liste = git_proje_listesi(app, app.durum<Indeks>());
  if (!liste) return log_yaz(ARKAPLAN_HATASI, girdi, liste.error());
  std::vector<GitProje> secilen;
  for (auto& p : *liste)
    if (p.baglanti == baglanti && p.otomatik_senkron &&
        std::ranges::any_of(p.tracked_objects, [&](const GitTrackedObject& o) { return eslesir(o, owner, tip, ad); }))
      secilen.push_back(std::move(p));
  // Leaves before the source is read when no project wants this object.
  if (secilen.empty()) return;
  auto kaynak = kaynak::kaynak_oku(app, app.durum<sidecar::SidecarDurum>(), app.durum<Indeks>(),
                                   {.baglanti = baglanti, .owner = owner, .tip = tip, .obje = ad, .taze = false});
  if (!kaynak) return log_yaz(ARKAPLAN_HATASI, girdi, kaynak.error());
  const std::string& metin = kaynak->icerik;
  const std::string n = icerik_ozeti(metin);
  const auto yayici = git_olay_yayicisi(app);
  auto& arka = app.durum<GitArkaPlanDurum>();
  for (auto& p : secilen) {
    if (auto d = git_depo_ac(p.klasor_yolu); !d) {
      log_yaz(ARKAPLAN_HATASI, p.ad, d.error());
      continue;
    }
    bool degisti = false;
    for (auto& t : p.tracked_objects) {
      if (!eslesir(t, owner, tip, ad)) continue;
      const auto h = head_ozeti_oku(p.klasor_yolu, t.owner, t.tip, t.ad);
      const auto& g = t.son_bilinen_git_hash;
      const auto& d = t.son_bilinen_db_hash;
      // True when HEAD moved to content that is neither the last known database text nor the new
      // one. With g and d at A, HEAD at B and new text C, the file is left alone and C is kept as
      // pending. HEAD at C is no conflict.
      const bool repo_kendi = g && h && d && *h != *g && *h != *d && *h != n;
      // An edit of the file not yet committed is kept as a commit of someone else would be.
      if (repo_kendi || elle_duzenlenmis(calisma_ozeti_oku(p.klasor_yolu, t), d, h, n)) {
        // The same pending digest seen again is not announced twice.
        if (t.bekleyen_db_hash != n) degisti = true;
        t.bekleyen_db_hash = n;
        continue;
      }
      if (auto r = obje_dosyasi_yaz(p.klasor_yolu, t, metin); !r) {
        log_yaz(ARKAPLAN_HATASI, p.ad, r.error());
        continue;
      }
      degisti = true;
    }
    {
      // The file work above ran without the lock, so the list is read afresh and only the digest
      // fields of matching objects are carried over.
      std::lock_guard k(git_projeler_kilidi());
      auto saklanan = git_projeleri_oku(app);
      if (!saklanan) return log_yaz(ARKAPLAN_HATASI, girdi, saklanan.error());
      auto s = std::ranges::find_if(*saklanan, [&](const GitProje& x) { return x.ad == p.ad; });
      if (s != saklanan->end()) {
        std::map<IzlenenAnahtar, GitTrackedObject*> dizin_;
        for (auto& o : s->tracked_objects) dizin_.insert_or_assign(IzlenenAnahtar{o.owner, o.tip, o.ad}, &o);
        for (const auto& t : p.tracked_objects) {
          if (!eslesir(t, owner, tip, ad)) continue;
          const auto it = dizin_.find({t.owner, t.tip, t.ad});
          if (it == dizin_.end()) continue;
          it->second->son_bilinen_db_hash = t.son_bilinen_db_hash;
          it->second->last_ddl_time = t.last_ddl_time;
          it->second->bekleyen_db_hash = t.bekleyen_db_hash;
        }
        if (auto w = git_projeleri_yaz(app, *saklanan); !w) return log_yaz(ARKAPLAN_HATASI, girdi, w.error());
      }
    }
    // Comes after the save, because the announcer's event loads the project again.
    if (degisti && (p.bildirim || p.otomatik_stage))
      degisiklik_bildir(arka.saat, git_durum_kaydi_bul(arka, p.ad), p.ad, {owner, tip, ad}, yayici);
  }
}

}  // namespace tessaravondel_lib::git
