#include "git/izlenen.hpp"

#include <git2.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "cekirdek/metin.hpp"
#include "cekirdek/sqlite.hpp"
#include "cekirdek/utf8.hpp"
#include "git/calisma.hpp"
#include "git/depo.hpp"
#include "git/metinler.hpp"
#include "git/obje_dosyasi.hpp"
#include "git/proje_deposu.hpp"
#include "katalog/indeks.hpp"
#include "kaynak/kaynak_getir.hpp"
#include "kaynak/kaynak_onbellek.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::git {

namespace {

std::atomic<std::uint64_t> HEAD_YURUMESI{0};

// Objects whose files the sync writes together; few enough that their open files stay well
// under the descriptor limit.
constexpr std::size_t SENKRON_YAZIM_BLOGU = 200;
// Source statements of the sync in flight at once.
constexpr unsigned SENKRON_ESZAMANLI = 4;

bool ayni_anahtar(const GitTrackedObject& o, std::string_view owner, std::string_view tip, std::string_view ad) {
  return o.owner == owner && o.tip == tip && o.ad == ad;
}

// Two optional digests differ: absent against present counts, two present ones byte for byte.
bool farkli(const std::optional<std::string>& a, const std::optional<std::string>& b) { return a != b; }

std::vector<GitProje>::iterator proje_bul(std::vector<GitProje>& liste, std::string_view ad) {
  return std::ranges::find_if(liste, [&](const GitProje& p) { return p.ad == ad; });
}

IzlenenAnahtar sorgu_anahtari(const GitTrackedObject& o) { return {metin_buyut(o.owner), o.tip, metin_buyut(o.ad)}; }

std::vector<IzlenenAnahtar> etkin_anahtarlar(const GitProje& p) {
  std::vector<IzlenenAnahtar> v;
  for (const auto& o : p.tracked_objects)
    if (o.etkin) v.push_back(sorgu_anahtari(o));
  return v;
}

Sonuc<DdlZamanlari> ddl_zamanlari(const cerceve::Uygulama& app, const GitProje& p) {
  return degisen_objeleri_bul(app, app.durum<sidecar::SidecarDurum>(), p.baglanti, etkin_anahtarlar(p));
}

// The project with the old format brought up to date, and that its folder holds a repository.
Sonuc<GitProje> depolu_proje(const cerceve::Uygulama& app, std::string_view proje_ad) {
  auto p = git_proje_getir(app, app.durum<Indeks>(), proje_ad);
  if (!p) return hata(p.error());
  if (auto d = git_depo_ac(p->klasor_yolu); !d) return hata(d.error());
  return p;
}

Sonuc<void> obje_yaz(const cerceve::Uygulama& app, const GitProje& p, GitTrackedObject& o) {
  auto metin = taze_kaynak_oku(app, p.baglanti, o.owner, o.tip, o.ad);
  if (!metin) return hata(metin.error());
  return obje_dosyasi_yaz(p.klasor_yolu, o, *metin);
}

Sonuc<bool> hashleri_kaydet(const VeriDizini& dizin, std::string_view proje_ad, std::span<const GitTrackedObject> liste,
                            bool tek) {
  std::lock_guard k(git_projeler_kilidi());
  auto projeler = git_projeleri_oku(dizin);
  if (!projeler) return hata(projeler.error());
  auto it = proje_bul(*projeler, proje_ad);
  if (it == projeler->end()) return false;
  std::map<IzlenenAnahtar, GitTrackedObject*> dizin_;
  for (auto& o : it->tracked_objects) dizin_.insert_or_assign(IzlenenAnahtar{o.owner, o.tip, o.ad}, &o);
  for (const auto& o : liste) {
    if (!tek && !o.etkin) continue;
    const auto s = dizin_.find({o.owner, o.tip, o.ad});
    if (s == dizin_.end()) continue;
    s->second->son_bilinen_db_hash = o.son_bilinen_db_hash;
    s->second->last_ddl_time = o.last_ddl_time;
    s->second->bekleyen_db_hash = o.bekleyen_db_hash;
  }
  if (!tek) it->surum = PROJE_SURUMU;
  if (auto r = git_projeleri_yaz(dizin, *projeler); !r) return hata(r.error());
  return true;
}

}  // namespace

std::string obje_etiketi(std::string_view owner, std::string_view tip, std::string_view ad) {
  return std::string(owner) + "." + std::string(ad) + " (" + std::string(tip) + ")";
}

bool izlenen_obje_indekste_var(sqlite::Baglanti& db, std::string_view owner, std::string_view tip, std::string_view ad) {
  auto d = db.hazirla("SELECT 1 FROM objects WHERE owner = ?1 AND type = ?2 AND name = ?3");
  if (!d) return false;
  if (!d->bagla_metin(1, owner) || !d->bagla_metin(2, tip) || !d->bagla_metin(3, ad)) return false;
  auto a = d->adim();
  return a && *a;
}

Sonuc<void> izlenen_listesine_ekle(std::vector<GitTrackedObject>& liste, std::string_view klasor, std::string_view owner,
                                   std::string_view tip, std::string_view ad) {
  auto yol = obje_dosya_yolu(klasor, owner, tip, ad);
  if (!yol) return hata(yol.error());
  if (std::ranges::any_of(liste, [&](const GitTrackedObject& o) { return ayni_anahtar(o, owner, tip, ad); })) return {};
  GitTrackedObject o;
  o.owner = owner;
  o.tip = tip;
  o.ad = ad;
  o.repo_yolu = yol->string();
  if (!utf8_gecerli(o.repo_yolu)) o.repo_yolu = utf8_onarimli(o.repo_yolu);
  liste.push_back(std::move(o));
  return {};
}

Sonuc<std::vector<katalog::AramaSonucu>> git_izlenen_ara(const VeriDizini& dizin, Indeks& ix,
                                                         const std::optional<std::string>& baglanti,
                                                         std::string_view aranan,
                                                         const std::optional<std::string>& tip_filtre,
                                                         const std::optional<std::string>& owner_filtre) {
  auto r = katalog::agac_ara(dizin, ix, baglanti ? std::optional<std::string_view>(*baglanti) : std::optional<std::string_view>(""),
                             aranan);
  if (!r) return hata(r.error());
  std::erase_if(*r, [&](const katalog::AramaSonucu& s) {
    return (tip_filtre && *tip_filtre != s.tip) || (owner_filtre && *owner_filtre != s.owner);
  });
  return r;
}

Sonuc<std::vector<GitTrackedObject>> git_izlenen_ekle(const VeriDizini& dizin, Indeks& ix, std::string_view proje_ad,
                                                      std::string_view owner, std::string_view tip, std::string_view ad) {
  std::lock_guard k(git_projeler_kilidi());
  auto liste = git_proje_listesi_kilitli(dizin, ix);
  if (!liste) return hata(liste.error());
  auto p = proje_bul(*liste, proje_ad);
  if (p == liste->end()) return hata(std::string(PROJE_BULUNAMADI) + alintila(proje_ad));
  // A key that can be no file of the folder is refused before the catalogue is asked.
  if (auto y = obje_dosya_yolu(p->klasor_yolu, owner, tip, ad); !y) return hata(y.error());
  auto anahtar = katalog::indeks_baglantisi(dizin, ix, p->baglanti);
  if (!anahtar) return hata(anahtar.error());
  bool var = false;
  {
    auto kilit = ix.kilit.al();
    if (!kilit) return hata(kilit.error());
    auto it = ix.baglantilar.find(*anahtar);
    if (it == ix.baglantilar.end() || !it->second) return hata(std::string(INDEKS_KAYIP));
    var = izlenen_obje_indekste_var(it->second->db, owner, tip, ad);
  }
  if (!var) return hata(std::string(OBJE_BULUNAMADI) + obje_etiketi(owner, tip, ad));
  if (auto r = izlenen_listesine_ekle(p->tracked_objects, p->klasor_yolu, owner, tip, ad); !r) return hata(r.error());
  auto cevap = p->tracked_objects;
  if (auto r = git_projeleri_yaz(dizin, *liste); !r) return hata(r.error());
  return cevap;
}

Sonuc<std::vector<GitTrackedObject>> git_izlenen_kaldir(const VeriDizini& dizin, Indeks& ix, std::string_view proje_ad,
                                                        std::string_view owner, std::string_view tip,
                                                        std::string_view ad) {
  std::lock_guard k(git_projeler_kilidi());
  auto liste = git_proje_listesi_kilitli(dizin, ix);
  if (!liste) return hata(liste.error());
  auto p = proje_bul(*liste, proje_ad);
  if (p == liste->end()) return hata(std::string(PROJE_BULUNAMADI) + alintila(proje_ad));
  // The object's file stays: untracking touches neither the working tree nor the repository.
  std::erase_if(p->tracked_objects, [&](const GitTrackedObject& o) { return ayni_anahtar(o, owner, tip, ad); });
  auto cevap = p->tracked_objects;
  if (auto r = git_projeleri_yaz(dizin, *liste); !r) return hata(r.error());
  return cevap;
}

Sonuc<std::vector<GitTrackedObject>> git_izlenen_listesi(const VeriDizini& dizin, Indeks& ix, std::string_view proje_ad) {
  auto p = git_proje_getir(dizin, ix, proje_ad);
  if (!p) return hata(p.error());
  return std::move(p->tracked_objects);
}

Sonuc<bool> izlenen_hashleri_kaydet(const VeriDizini& dizin, std::string_view proje_ad,
                                    std::span<const GitTrackedObject> liste) {
  return hashleri_kaydet(dizin, proje_ad, liste, false);
}

Sonuc<bool> izlenen_hashleri_kaydet_tek(const VeriDizini& dizin, std::string_view proje_ad, const GitTrackedObject& o) {
  return hashleri_kaydet(dizin, proje_ad, std::span<const GitTrackedObject>(&o, 1), true);
}

Sonuc<std::string> taze_kaynak_oku(const cerceve::Uygulama& app, std::string_view baglanti, std::string_view owner,
                                   std::string_view tip, std::string_view ad) {
  auto r = kaynak::kaynak_oku(app, app.durum<sidecar::SidecarDurum>(), app.durum<Indeks>(),
                              {.baglanti = std::string(baglanti),
                               .owner = std::string(owner),
                               .tip = std::string(tip),
                               .obje = std::string(ad),
                               .taze = true});
  if (!r) return hata(std::move(r.error()));
  return std::move(r->icerik);
}

Sonuc<GitTrackedObject> git_izlenen_senkronla_tek(const cerceve::Uygulama& app, std::string_view proje_ad,
                                                  std::string_view owner, std::string_view tip, std::string_view ad) {
  auto p = git_proje_getir(app, app.durum<Indeks>(), proje_ad);
  if (!p) return hata(p.error());
  auto it = std::ranges::find_if(p->tracked_objects, [&](const GitTrackedObject& o) { return ayni_anahtar(o, owner, tip, ad); });
  if (it == p->tracked_objects.end()) return hata(std::string(OBJE_IZLENMIYOR) + obje_etiketi(owner, tip, ad));
  if (auto d = git_depo_ac(p->klasor_yolu); !d) return hata(d.error());
  GitTrackedObject o = *it;
  if (auto r = obje_yaz(app, *p, o); !r) return hata(r.error());
  // A project or object removed meanwhile is no failure of the write that was asked for.
  if (auto r = izlenen_hashleri_kaydet_tek(app, proje_ad, o); !r) return hata(r.error());
  return o;
}

namespace {

// The fresh texts of the listed objects, answered in the list's order, with a few statements in
// flight at once: the connection's session still runs them one after the other, but the next one
// is already waiting when one ends, and the work on an answer overlaps the next statement.
class KaynakAkisi {
 public:
  KaynakAkisi(const cerceve::Uygulama& app, std::string baglanti, std::vector<const GitTrackedObject*> objeler)
      : app_(app), baglanti_(std::move(baglanti)), objeler_(std::move(objeler)), sonuclar_(objeler_.size()) {
    for (unsigned n = 0; n < SENKRON_ESZAMANLI && n < objeler_.size(); ++n) {
      try {
        isciler_.emplace_back([this] { calis(); });
      } catch (const std::system_error&) {
        break;  // fewer workers; with none the caller's thread fetches each text itself
      }
    }
  }
  KaynakAkisi(const KaynakAkisi&) = delete;
  KaynakAkisi& operator=(const KaynakAkisi&) = delete;
  // the workers take no further object and are waited for
  ~KaynakAkisi() {
    dur_ = true;
    isciler_.clear();
  }

  // The i-th object's text; asked for in order, each once.
  Sonuc<std::string> al(std::size_t i) {
    if (isciler_.empty()) return oku(i);
    std::unique_lock k(kilit_);
    hazir_.wait(k, [&] { return sonuclar_[i].has_value(); });
    auto r = std::move(*sonuclar_[i]);
    sonuclar_[i].reset();
    return r;
  }

 private:
  Sonuc<std::string> oku(std::size_t i) {
    const auto& o = *objeler_[i];
    try {
      auto r = kaynak::kaynak_oku(
          app_, app_.durum<sidecar::SidecarDurum>(), app_.durum<Indeks>(),
          {.baglanti = baglanti_, .owner = o.owner, .tip = o.tip, .obje = o.ad, .taze = true, .onbellege_yaz = false});
      if (!r) return hata(std::move(r.error()));
      return std::move(r->icerik);
    } catch (const std::exception& e) {
      return hata(std::string(e.what()));
    }
  }
  void calis() {
    while (!dur_) {
      const std::size_t i = siradaki_.fetch_add(1);
      if (i >= objeler_.size()) return;
      auto r = oku(i);
      {
        std::lock_guard k(kilit_);
        sonuclar_[i] = std::move(r);
      }
      hazir_.notify_all();
    }
  }

  const cerceve::Uygulama& app_;
  const std::string baglanti_;
  const std::vector<const GitTrackedObject*> objeler_;
  std::vector<std::optional<Sonuc<std::string>>> sonuclar_;
  std::mutex kilit_;
  std::condition_variable hazir_;
  std::atomic<std::size_t> siradaki_{0};
  std::atomic<bool> dur_{false};
  std::vector<std::jthread> isciler_;
};

// The fetched texts of a block into the connection's open catalogue, as each fetch would have
// written its own, in one transaction: one commit for the block instead of one per text.
void onbellege_yaz(const cerceve::Uygulama& app, std::string_view baglanti, std::span<const ObjeYazimi> blok) {
  auto& ix = app.durum<Indeks>();
  auto tutucu = ix.kilit.al();
  if (!tutucu) return;
  const auto it = ix.baglantilar.find(katalog::ad_kirp(baglanti));
  if (it == ix.baglantilar.end() || !it->second) return;
  auto& db = it->second->db;
  // Without the transaction each write takes its own; a failed one leaves the earlier text.
  auto islem = sqlite::Islem::baslat(db, sqlite::IslemTuru::hemen);
  for (const auto& y : blok)
    if (y.obje->tip != "INDEX" && y.obje->tip != "SYNONYM")
      (void)kaynak::kaynak_onbellege_yaz(db, y.obje->owner, y.obje->tip, y.obje->ad, y.metin);
  if (islem) (void)islem->onayla();
}

}  // namespace

Sonuc<GitSenkronSonucu> git_proje_senkronla(const cerceve::Uygulama& app, std::string_view proje_ad) {
  auto p = depolu_proje(app, proje_ad);
  if (!p) return hata(p.error());
  auto calisma = p->tracked_objects;
  std::vector<GitTrackedObject*> etkinler;
  for (auto& o : calisma)
    if (o.etkin) etkinler.push_back(&o);
  GitSenkronSonucu s;
  std::optional<std::string> ariza;
  // The texts are written a block at a time: their cache rows in one transaction, their files
  // with the disk syncs taken together instead of two after each file.
  std::vector<ObjeYazimi> bekleyen;
  auto yaz = [&] {
    onbellege_yaz(app, p->baglanti, bekleyen);
    auto y = obje_dosyalari_yaz(p->klasor_yolu, bekleyen);
    s.yazilan += y.yazilan;
    bekleyen.clear();
    // a write failed before the fetch that failed after it: the write's is the first failure
    if (y.hata) ariza = std::move(y.hata);
  };
  {
    // Objects after the first failure may have been read already; none of them is written.
    KaynakAkisi akis(app, p->baglanti, {etkinler.begin(), etkinler.end()});
    for (std::size_t i = 0; i < etkinler.size(); ++i) {
      auto metin = akis.al(i);
      if (!metin) {
        ariza = std::move(metin.error());
        break;
      }
      bekleyen.push_back({etkinler[i], std::move(*metin)});
      if (bekleyen.size() < SENKRON_YAZIM_BLOGU) continue;
      yaz();
      if (ariza) break;
    }
  }
  if (!bekleyen.empty()) yaz();
  // Saved also after a failure: the files written before it hold the database text, and without
  // their digests they would show as changes made in the repository.
  auto kayit = izlenen_hashleri_kaydet(app, proje_ad, calisma);
  if (ariza) return hata(std::move(*ariza));
  if (!kayit) return hata(kayit.error());
  return s;
}

void db_gozlemi_kaydet(GitTrackedObject& o, std::string_view zaman, std::string_view ozet) {
  o.last_ddl_time = std::string(zaman);
  if (o.son_bilinen_db_hash && *o.son_bilinen_db_hash == ozet) o.bekleyen_db_hash.reset();
  else o.bekleyen_db_hash = std::string(ozet);
}

std::uint64_t head_yurume_sayisi() noexcept { return HEAD_YURUMESI.load(); }

namespace {

// The current HEAD commit id as 40 hexadecimal digits; none for an unborn or detached-less HEAD.
std::optional<std::string> head_kimligi(git_repository* depo) {
  git_reference* r = nullptr;
  if (git_repository_head(&r, depo) < 0) return std::nullopt;
  const git_oid* id = git_reference_target(r);
  std::optional<std::string> c;
  if (id) {
    char tampon[GIT_OID_HEXSZ + 1] = {};
    git_oid_tostr(tampon, sizeof tampon, id);
    c = tampon;
  }
  git_reference_free(r);
  return c;
}

// The repository step of one object on the full path: the new G by the table, then F.
void repo_adimi(GitTrackedObject& o, const std::optional<std::string>& h, bool durum_listesinde) {
  auto& g = o.son_bilinen_git_hash;
  const auto& d = o.son_bilinen_db_hash;
  if (!durum_listesinde) {
    if (!g) {
      g = h;
    } else if (!h) {
      if (!d) g.reset();
    } else if (*h != *g) {
      if (!d || *d == *h) g = h;
    }
  }
  if (h && (!g || *h != *g)) o.head_hash_farkli = h;
  else o.head_hash_farkli.reset();
}

struct Anlik {
  std::optional<std::string> g, f;
};

}  // namespace

Sonuc<std::vector<GitIzlenenDurumu>> izlenen_durumlari_hesapla(const cerceve::Uygulama& app, std::string_view proje_ad) {
  auto liste = git_proje_listesi(app, app.durum<Indeks>());
  if (!liste) return hata(liste.error());
  auto pit = proje_bul(*liste, proje_ad);
  if (pit == liste->end()) return hata(std::string(PROJE_BULUNAMADI) + alintila(proje_ad));
  GitProje p = std::move(*pit);
  const auto h0_anlik = p.son_bilinen_head_oid;
  std::vector<Anlik> anlik;
  for (const auto& o : p.tracked_objects) anlik.push_back({o.son_bilinen_git_hash, o.head_hash_farkli});

  // The database side runs beside the repository side: its list queries and the status list
  // and tree walk wait on different things, and neither reads what the other changes.
  const auto anahtarlar = etkin_anahtarlar(p);
  auto db_tarafi = [&app, baglanti = p.baglanti, anahtarlar]() -> Sonuc<DdlZamanlari> {
    return degisen_objeleri_bul(app, app.durum<sidecar::SidecarDurum>(), baglanti, anahtarlar);
  };
  std::future<Sonuc<DdlZamanlari>> db_isi;
  if (!anahtarlar.empty()) {
    try {
      db_isi = std::async(std::launch::async, db_tarafi);
    } catch (const std::system_error&) {
      db_isi = std::async(std::launch::deferred, db_tarafi);  // no thread to be had: run after
    }
  }

  // repository side
  std::vector<std::optional<std::string>> r_ozeti(p.tracked_objects.size());
  {
    auto d = depo_ac_duz(p.klasor_yolu);
    if (!d) return hata(git_hatasi_gosterim(d.error()));
    const auto simdiki = head_kimligi(d->get());
    auto durum = calisma_agaci_durumu(d->get());
    if (!durum) return hata(durum.error());
    const std::size_t n = durum->size();
    if (n == 0 && simdiki && p.son_bilinen_head_oid && *p.son_bilinen_head_oid == *simdiki) {
      // clean and HEAD where it was: the stored digests stand, and no tree is walked
      for (std::size_t i = 0; i < p.tracked_objects.size(); ++i) {
        auto& o = p.tracked_objects[i];
        if (!o.etkin) continue;
        if (o.head_hash_farkli) {
          if (!(o.son_bilinen_git_hash && o.son_bilinen_db_hash && *o.head_hash_farkli != *o.son_bilinen_db_hash)) {
            o.son_bilinen_git_hash = std::move(o.head_hash_farkli);
            o.head_hash_farkli.reset();
            r_ozeti[i] = o.son_bilinen_git_hash;
          } else {
            r_ozeti[i] = o.head_hash_farkli;
          }
        } else {
          r_ozeti[i] = o.son_bilinen_git_hash;
        }
      }
    } else {
      std::set<std::string> yollar, kirli;
      for (const auto& o : p.tracked_objects)
        if (o.etkin) yollar.insert(obje_repo_yolu(o));
      for (const auto& g : *durum) kirli.insert(g.yol);
      HEAD_YURUMESI.fetch_add(1);
      const auto head = head_ozetleri(d->get(), yollar);
      for (std::size_t i = 0; i < p.tracked_objects.size(); ++i) {
        auto& o = p.tracked_objects[i];
        if (!o.etkin) continue;
        const auto yol = obje_repo_yolu(o);
        const auto hit = head.find(yol);
        const std::optional<std::string> h = hit == head.end() ? std::nullopt : std::optional(hit->second);
        repo_adimi(o, h, kirli.contains(yol));
        r_ozeti[i] = h;
      }
      p.son_bilinen_head_oid = n == 0 ? simdiki : std::nullopt;
    }
  }

  // database side
  std::optional<std::string> sorgu_hatasi;
  DdlZamanlari zamanlar;
  if (db_isi.valid()) {
    auto z = db_isi.get();
    if (z) zamanlar = std::move(*z);
    else sorgu_hatasi = std::move(z.error());
  }
  struct Gozlem {
    std::string owner, tip, ad, zaman, ozet;
  };
  std::vector<Gozlem> gozlemler;
  std::vector<GitIzlenenDurumu> satirlar;
  for (std::size_t i = 0; i < p.tracked_objects.size(); ++i) {
    auto& o = p.tracked_objects[i];
    if (!o.etkin) continue;
    std::optional<std::string> hata_metni = sorgu_hatasi;
    if (const auto z = zamanlar.find(sorgu_anahtari(o)); z != zamanlar.end() && o.last_ddl_time != z->second) {
      auto metin = taze_kaynak_oku(app, p.baglanti, o.owner, o.tip, o.ad);
      if (!metin) {
        hata_metni = std::move(metin.error());
      } else {
        const auto s = icerik_ozeti(*metin);
        db_gozlemi_kaydet(o, z->second, s);
        gozlemler.push_back({o.owner, o.tip, o.ad, z->second, s});
      }
    }
    const auto& r = r_ozeti[i];
    const bool repo = r && o.son_bilinen_git_hash && *r != *o.son_bilinen_git_hash;
    const bool db = o.son_bilinen_db_hash && o.bekleyen_db_hash && *o.bekleyen_db_hash != *o.son_bilinen_db_hash;
    satirlar.push_back({o.owner, o.tip, o.ad, obje_repo_yolu(o),
                        repo && db ? "catisma" : db ? "db_degisti" : repo ? "repo_degisti" : "temiz",
                        std::move(hata_metni)});
  }

  // saving: only what this call learnt, merged field by field into what the file holds now
  bool repo_degisti = farkli(p.son_bilinen_head_oid, h0_anlik);
  for (std::size_t i = 0; !repo_degisti && i < p.tracked_objects.size(); ++i)
    repo_degisti = farkli(p.tracked_objects[i].son_bilinen_git_hash, anlik[i].g) ||
                   farkli(p.tracked_objects[i].head_hash_farkli, anlik[i].f);
  if (!repo_degisti && gozlemler.empty()) return satirlar;
  std::lock_guard k(git_projeler_kilidi());
  auto saklanan = git_projeleri_oku(app);
  if (!saklanan) return hata(saklanan.error());
  auto s = proje_bul(*saklanan, proje_ad);
  if (s == saklanan->end()) return satirlar;
  // each key's stored entry: of equal keys the repository fields go to the last and the
  // observations to the first
  std::map<IzlenenAnahtar, GitTrackedObject*> son_ikiz, ilk_ikiz;
  for (auto& so : s->tracked_objects) {
    IzlenenAnahtar a{so.owner, so.tip, so.ad};
    ilk_ikiz.try_emplace(a, &so);
    son_ikiz.insert_or_assign(std::move(a), &so);
  }
  if (repo_degisti) {
    s->son_bilinen_head_oid = p.son_bilinen_head_oid;
    for (const auto& o : p.tracked_objects) {
      const auto ikiz = son_ikiz.find({o.owner, o.tip, o.ad});
      if (ikiz == son_ikiz.end()) continue;
      ikiz->second->son_bilinen_git_hash = o.son_bilinen_git_hash;
      ikiz->second->head_hash_farkli = o.head_hash_farkli;
    }
  }
  for (const auto& g : gozlemler)
    if (const auto it = ilk_ikiz.find({g.owner, g.tip, g.ad}); it != ilk_ikiz.end())
      db_gozlemi_kaydet(*it->second, g.zaman, g.ozet);
  if (auto r = git_projeleri_yaz(app, *saklanan); !r) return hata(r.error());
  return satirlar;
}

std::optional<std::string> calisma_ozeti_oku(std::string_view klasor, const GitTrackedObject& o) {
  auto yol = obje_dosya_yolu(klasor, o.owner, o.tip, o.ad);
  if (!yol) return std::nullopt;
  std::ifstream g(*yol, std::ios::binary);
  if (!g) return std::nullopt;
  std::string bayt((std::istreambuf_iterator<char>(g)), {});
  if (g.bad()) return std::nullopt;
  return icerik_ozeti(utf8_onarimli(bayt));
}

bool elle_duzenlenmis(const std::optional<std::string>& w, const std::optional<std::string>& d,
                      const std::optional<std::string>& h, std::string_view n) {
  return w && *w != n && (!d || *w != *d) && (!h || *w != *h);
}

Sonuc<void> izlenenleri_denetle(const cerceve::Uygulama& app, GitProje& proje, std::vector<IzlenenAnahtar>& degisen) {
  if (etkin_anahtarlar(proje).empty()) return {};
  auto zamanlar = ddl_zamanlari(app, proje);
  if (!zamanlar) return hata(zamanlar.error());
  for (auto& o : proje.tracked_objects) {
    if (!o.etkin) continue;
    const auto z = zamanlar->find(sorgu_anahtari(o));
    if (z == zamanlar->end()) continue;
    const std::string& t = z->second;
    const bool zaman_oynadi = o.last_ddl_time != t;
    if (!zaman_oynadi && !o.bekleyen_db_hash) continue;
    const auto h = head_ozeti_oku(proje.klasor_yolu, o.owner, o.tip, o.ad);
    const auto& g = o.son_bilinen_git_hash;
    const auto& dd = o.son_bilinen_db_hash;
    // the repository holds a version of its own: G and HEAD differ and HEAD is not the database text
    // last written
    const bool repo_kendi = g && h && *g != *h && dd && *dd != *h;
    // An edit of the file not yet committed is a change of the repository side too: writing the
    // database text over it would lose the user's work.
    const auto w = calisma_ozeti_oku(proje.klasor_yolu, o);
    if (!zaman_oynadi && ((repo_kendi && *h != *o.bekleyen_db_hash) ||
                          elle_duzenlenmis(w, dd, h, *o.bekleyen_db_hash)))
      continue;  // a pending conflict without news
    auto metin = taze_kaynak_oku(app, proje.baglanti, o.owner, o.tip, o.ad);
    if (!metin) return hata(metin.error());
    const auto d = icerik_ozeti(*metin);
    o.last_ddl_time = t;
    if (dd && *dd == d) {
      o.bekleyen_db_hash.reset();
      continue;
    }
    if ((repo_kendi && *h != d) || elle_duzenlenmis(w, dd, h, d)) {
      if (o.bekleyen_db_hash == d) continue;
      o.bekleyen_db_hash = d;
      degisen.push_back({o.owner, o.tip, o.ad});
      continue;
    }
    if (auto r = obje_dosyasi_yaz(proje.klasor_yolu, o, *metin); !r) return hata(r.error());
    degisen.push_back({o.owner, o.tip, o.ad});
  }
  return {};
}

Sonuc<std::vector<IzlenenAnahtar>> izlenenleri_denetle(const cerceve::Uygulama& app, GitProje& proje) {
  std::vector<IzlenenAnahtar> degisen;
  if (auto r = izlenenleri_denetle(app, proje, degisen); !r) return hata(r.error());
  return degisen;
}

}  // namespace tessaravondel_lib::git
