#include "katalog/senkron.hpp"

#include <atomic>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <initializer_list>
#include <mutex>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "cekirdek/mesajlar.hpp"
#include "kabuk/gunluk.hpp"
#include "kabuk/veri_dizini.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"
#include "oracle/sidecar_cagrilari.hpp"

namespace tessaravondel_lib::katalog {

using Json = tessaravondel_lib::Json;

namespace {

std::mutex suren_kilidi;
std::set<std::string> suren_senkronlar;
// Object refreshes that met a running synchronisation, by its trimmed name. Guarded by suren_kilidi.
struct BekleyenTazeleme {
  std::string baglanti, owner, ad;
  std::vector<ObjeSatiri> satirlar;
};
std::map<std::string, std::vector<BekleyenTazeleme>> bekleyen_tazelemeler;
std::atomic<ObjeTeslimi> teslim_kancasi{nullptr};

sidecar::Cagri<sidecar::SorguYaniti> sor(sidecar::SidecarDurum& sc, const sidecar::SorgulaIstegi& istek) {
  return sidecar::sorgula(sc, istek, sidecar::VARSAYILAN_SURE);
}

std::string uye_metin(const Json& satir, const char* anahtar) {
  auto it = satir.find(anahtar);
  return it == satir.end() ? std::string() : sidecar::json_metin(*it);
}
std::int64_t uye_tamsayi(const Json& satir, const char* anahtar) {
  auto it = satir.find(anahtar);
  return it == satir.end() ? 0 : sidecar::json_tamsayi(*it);
}

// Binds the members to ?ilk+1, ?ilk+2, ... as text: a string as it is (without a copy of its
// own), null or missing as '', anything else in its JSON form.
Sonuc<void> metin_bagla(sqlite::Deyim& d, const Json& satir, std::initializer_list<const char*> anahtarlar,
                        int ilk = 0) {
  int i = ilk;
  for (const char* k : anahtarlar) {
    ++i;
    auto it = satir.find(k);
    Sonuc<void> r = it != satir.end() && it->is_string() ? d.bagla_metin(i, it->get_ref<const std::string&>())
                                                         : d.bagla_metin(i, uye_metin(satir, k));
    if (!r) return r;
  }
  return {};
}

void olay(const oturum::OturumAcici& acici, std::string_view ad, std::uint64_t alinan, std::int64_t toplam,
          bool bitti) {
  Json y{{"alinan", alinan}, {"toplam", toplam}, {"baglanti", ad}};
  if (bitti) y["bitti"] = true;
  (void)acici.olay_yay("senkron", y);
}

Sonuc<std::int64_t> sayim(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, std::string_view ad) {
  const sidecar::SorgulaIstegi p{.ad = std::string(ad), .sql = std::string(SAYIM_SQL), .max_satir = 1};
  auto r = sor(sc, p);
  if (!r && sidecar::baglanti_koptu(r.error(), sidecar::KopmaYeri::YenidenAcma)) {
    // The broken session is still held by the sidecar: let it go, then log on again.
    (void)sidecar::kapat(sc, {.ad = std::string(ad), .kopuk = true});
    auto h = oturum::oturum_hazirla(acici, sc, ad, ad, true);
    if (!h) return hata(std::move(h.error()));
    r = sor(sc, p);
  }
  if (!r) return hata(r.error().ui_metni());
  const auto& s = r->satirlar();
  if (s.empty() || !s[0].is_object()) return 0;
  return uye_tamsayi(s[0], "N");
}

// The secondary indexes of objects, as the catalogue's schema makes them.
struct NesneIndeksi {
  std::string_view ad, kolonlar;
};
constexpr NesneIndeksi NESNE_INDEKSLERI[] = {
    {"ix_objects_name", "name"}, {"ix_objects_owner_type", "owner, type"}, {"ix_objects_obj_id", "obj_id"}};
// 6 parameters a row: 900 in one statement, within every SQLite build's limit of 999.
constexpr std::size_t TOPLU_SATIR = 150;

struct Sayac {
  std::uint64_t alinan = 0;
};

// Everything between BEGIN and COMMIT; the caller rolls back on failure.
Sonuc<void> yaz_islemde(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, sqlite::Baglanti& db,
                        std::string_view ad, std::int64_t toplam, Sayac& sy) {
  for (auto sql : {"DELETE FROM kaynaklar", "DELETE FROM objects"}) {
    auto r = sqlite_calistir_parametreli(db, sql, {});
    if (!r) return hata(std::move(r.error()));
  }
  // The secondary indexes are built once from the whole table instead of kept up to date row by
  // row; they come back before the commit, so a failed sync rolls their removal back too.
  for (const auto& ix : NESNE_INDEKSLERI)
    if (auto r = db.calistir(fmt::format("DROP INDEX IF EXISTS {}", ix.ad)); !r) return r;
  {
    // Rows go in TOPLU_SATIR at a time: one statement step per batch instead of per row.
    auto deyim = [&db](std::size_t n) {
      std::string sql = "INSERT OR REPLACE INTO objects (owner, name, type, status, last_ddl_time, obj_id) VALUES ";
      for (std::size_t i = 0; i < n; ++i) sql += i ? ",(?,?,?,?,?,?)" : "(?,?,?,?,?,?)";
      return db.hazirla(sql);
    };
    auto tam = deyim(TOPLU_SATIR);
    if (!tam) return hata(std::move(tam.error()));
    std::vector<const Json*> bekleyen;
    bekleyen.reserve(TOPLU_SATIR);
    const auto yaz = [&]() -> Sonuc<void> {
      if (bekleyen.empty()) return {};
      std::optional<sqlite::Deyim> kalan;
      if (bekleyen.size() < TOPLU_SATIR) {
        auto k = deyim(bekleyen.size());
        if (!k) return hata(std::move(k.error()));
        kalan.emplace(std::move(*k));
      }
      sqlite::Deyim& d = kalan ? *kalan : *tam;
      d.sifirla();
      int ilk = 0;
      for (const Json* s : bekleyen) {
        if (auto b = metin_bagla(d, *s, {"OWNER", "OBJECT_NAME", "OBJECT_TYPE", "STATUS", "LDT"}, ilk); !b) return b;
        if (auto b = d.bagla(ilk + 6, uye_tamsayi(*s, "OBJECT_ID")); !b) return b;
        ilk += 6;
      }
      bekleyen.clear();
      if (auto a = d.adim(); !a) return hata(std::move(a.error()));
      return {};
    };
    // The next page is asked for as soon as this one's last id is known, so the sidecar reads it
    // while this one is written; the queries and their order stay those of a plain loop.
    // Every page is waited for before this function returns (a future of std::async waits when
    // it is dropped), so the sidecar state outlives the reads.
    auto iste = [&sc, ad = std::string(ad)](std::int64_t son) {
      return std::async(std::launch::async, [&sc, ad, son] {
        return sor(sc, {.ad = ad, .sql = std::string(SAYFA_SQL), .degiskenler = Json{{"son", son}},
                        .max_satir = SAYFA_BOYU, .tampon = 5000});
      });
    };
    auto gelecek = iste(0);
    std::int64_t son = 0;
    for (;;) {
      auto sayfa = gelecek.get();
      if (!sayfa) return hata(sayfa.error().ui_metni());
      const auto& satirlar = sayfa->satirlar();
      if (satirlar.empty()) break;
      std::int64_t sayfa_sonu = son;
      for (const auto& s : satirlar)
        if (s.is_object()) sayfa_sonu = std::max(sayfa_sonu, uye_tamsayi(s, "OBJECT_ID"));
      // A page that moves the keyset no further would be asked for again for ever.
      if (sayfa_sonu <= son) return hata(fmt::format("sync page after object id {} did not advance", son));
      gelecek = iste(sayfa_sonu);
      for (const auto& s : satirlar) {
        if (!s.is_object()) continue;
        bekleyen.push_back(&s);
        if (bekleyen.size() == TOPLU_SATIR)
          if (auto r = yaz(); !r) return r;
      }
      // The page's rows are gone with the next page: its last batch is written now.
      if (auto r = yaz(); !r) return r;
      son = sayfa_sonu;
      sy.alinan += satirlar.size();
      olay(acici, ad, sy.alinan, toplam, false);
    }
  }
  if (auto r = sqlite_calistir_parametreli(db, "DELETE FROM synonyms", {}); !r) return hata(std::move(r.error()));
  auto ekle = db.hazirla("INSERT INTO synonyms (owner, name, hedef_owner, hedef_ad) VALUES (?1, ?2, ?3, ?4)");
  if (!ekle) return hata(std::move(ekle.error()));
  if (sqlite3_bind_parameter_count(ekle->tutamac()) != 4) return hata(std::string("synonym insert needs 4 parameters"));
  auto sin = sor(sc, {.ad = std::string(ad), .sql = std::string(SINONIM_SQL), .max_satir = 300000,
                      .tampon = 5000});
  if (!sin) return hata(sin.error().ui_metni());
  for (const auto& s : sin->satirlar()) {
    if (!s.is_object()) continue;
    ekle->sifirla();
    if (auto b = metin_bagla(*ekle, s, {"OWNER", "SYNONYM_NAME", "TABLE_OWNER", "TABLE_NAME"}); !b) return b;
    if (auto a = ekle->adim(); !a) return hata(std::move(a.error()));
  }
  for (const auto& ix : NESNE_INDEKSLERI)
    if (auto r = db.calistir(fmt::format("CREATE INDEX {} ON objects({})", ix.ad, ix.kolonlar)); !r) return r;
  // Rebuilt inside the transaction: a failed rebuild then takes the new rows back with it instead
  // of leaving the name index out of step with the objects.
  return db.calistir(
      "INSERT INTO ad_fts(ad_fts) VALUES('rebuild');\n"
      "         INSERT INTO kaynak_fts(kaynak_fts) VALUES('rebuild');");
}

// Writes one refresh into the connection's catalogue when this process has it open, and tells the
// pages; with none open nothing is written.
Sonuc<void> tazelemeyi_yaz(Indeks& ix, Palet& pc, const OlayYayici& yay, const std::string& anahtar,
                           const BekleyenTazeleme& t) {
  {
    auto k = ix.kilit.al();
    if (!k) return hata(std::move(k.error()));
    auto it = ix.baglantilar.find(anahtar);
    if (it == ix.baglantilar.end()) return {};
    if (auto r = indeks_objeyi_degistir(it->second->db, t.owner, t.ad, t.satirlar); !r) return r;
  }
  if (auto k = pc.kilit.al()) onbellek_girdisini_sil(pc.girdiler, anahtar);
  yay("indeks-degisti", Json{{"baglanti", t.baglanti}, {"owner", t.owner}, {"ad", t.ad}, {"var", !t.satirlar.empty()}});
  return {};
}

Sonuc<Json> indeks_tam_senkron(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, Indeks& ix, Palet& pc,
                               std::string_view ad, std::chrono::steady_clock::time_point bas,
                               const std::function<void()>& yazildi) {
  auto toplam = sayim(acici, sc, ad);
  if (!toplam) return hata(std::move(toplam.error()));
  const std::string anahtar = ad_kirp(ad);
  auto yol = indeks_yolu(acici.depo().dizin(), anahtar);
  if (!yol) return hata(std::move(yol.error()));
  auto db = indeks_ac(*yol);
  if (!db) return hata(std::move(db.error()));
  if (auto r = db->calistir("BEGIN DEFERRED"); !r) return hata(std::move(r.error()));
  Sayac sy;
  auto r = yaz_islemde(acici, sc, *db, ad, *toplam, sy);
  if (r) r = db->calistir("COMMIT");
  if (!r) {
    // A full disk or a failed write: SQLite's text names neither the file nor the system's reason
    // nor what was kept, and the user is told all three.
    const int kod = db->son_hata_kodu() & 0xFF;
    const int sistem = sqlite3_system_errno(db->tutamac());
    std::string neden = kod == SQLITE_IOERR && sistem != 0 ? std::string(std::strerror(sistem)) : r.error();
    if (db->islemde()) (void)db->calistir("ROLLBACK");
    if (kod == SQLITE_FULL || kod == SQLITE_IOERR)
      return hata(ceviri_bicimle("senkron.yazilamadi", {TamMetin{yol->string()}, TamMetin{neden}}));
    return hata(std::move(r.error()));
  }
  {
    auto k = ix.kilit.al();
    if (!k) return hata(std::move(k.error()));
    auto taze = indeks_ac(*yol);
    if (!taze) return hata(std::move(taze.error()));
    ix.baglantilar[anahtar] = std::make_shared<IndeksBaglantisi>(IndeksBaglantisi{std::move(*taze)});
  }
  {
    auto k = pc.kilit.al();
    if (!k) return hata(std::move(k.error()));
    onbellek_girdisini_sil(pc.girdiler, anahtar);
  }
  yazildi();
  const auto sure = std::chrono::steady_clock::now() - bas;
  olcum_yaz(acici.gunluk(), "senkron_tam", std::chrono::duration<double, std::milli>(sure).count(),
            fmt::format("obje={} baglanti={}", sy.alinan, ad));
  olay(acici, ad, sy.alinan, *toplam, true);
  return Json{{"obje", sy.alinan},
              {"sureMs", std::chrono::duration_cast<std::chrono::milliseconds>(sure).count()}};
}

}  // namespace

SenkronKilidi::~SenkronKilidi() {
  if (!ad_) return;
  std::lock_guard g(suren_kilidi);
  bekleyen_tazelemeler.erase(*ad_);
  suren_senkronlar.erase(*ad_);
}

void SenkronKilidi::bitir(Indeks& ix, Palet& pc, const OlayYayici& yay) {
  if (!ad_) return;
  std::lock_guard g(suren_kilidi);
  if (auto it = bekleyen_tazelemeler.find(*ad_); it != bekleyen_tazelemeler.end()) {
    // A refresh that cannot be written now is as lost as it was before it waited; the others go on.
    for (const auto& t : it->second) (void)tazelemeyi_yaz(ix, pc, yay, *ad_, t);
    bekleyen_tazelemeler.erase(it);
  }
  suren_senkronlar.erase(*ad_);
  ad_.reset();
}

std::optional<SenkronKilidi> senkron_kilidi_al(std::string_view ad) {
  std::string k = ad_kirp(ad);
  std::lock_guard g(suren_kilidi);
  if (!suren_senkronlar.insert(k).second) return std::nullopt;
  return SenkronKilidi(std::move(k));
}

Sonuc<Json> senkron_gorevi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, Indeks& ix, Palet& pc,
                           std::string_view ad) {
  const auto bas = std::chrono::steady_clock::now();
  auto kilit = senkron_kilidi_al(ad);
  if (!kilit) return hata(ceviri_bicimle("senkron.zaten-suruyor", {}));
  const OlayYayici yay = [&acici](std::string_view olay_adi, Json yuk) { (void)acici.olay_yay(olay_adi, yuk); };
  // After the commit and before the closing event, so the tree the page reloads then shows them.
  auto r = indeks_tam_senkron(acici, sc, ix, pc, ad, bas, [&] { kilit->bitir(ix, pc, yay); });
  kilit->bitir(ix, pc, yay);
  if (!r) olay(acici, ad, 0, 0, true);
  return r;
}

std::vector<ObjeSatiri> obje_satirlarini_oku(const Json& satirlar) {
  std::vector<ObjeSatiri> v;
  if (!satirlar.is_array()) return v;
  for (const auto& s : satirlar) {
    if (!s.is_object()) continue;
    v.push_back({uye_metin(s, "OBJECT_TYPE"), uye_metin(s, "STATUS"), uye_metin(s, "LDT"), uye_tamsayi(s, "OBJECT_ID")});
  }
  return v;
}

void obje_teslimi_ayarla(ObjeTeslimi teslim) noexcept { teslim_kancasi.store(teslim); }

void obje_teslim_et(const cerceve::Uygulama& app, std::string baglanti, std::string owner, std::string tip,
                    std::string ad) noexcept {
  const auto teslim = teslim_kancasi.load();
  if (!teslim) return;
  try {
    std::thread(teslim, app, std::move(baglanti), std::move(owner), std::move(tip), std::move(ad)).detach();
  } catch (const std::system_error&) {
    // No thread: the git project catches up at its next poll.
  }
}

Sonuc<std::uint64_t> indeks_obje_tazele_gorevi(const cerceve::Uygulama& app, std::string_view baglanti,
                                               std::string_view owner, std::string_view ad) {
  auto y = sor(app.durum<sidecar::SidecarDurum>(), {.ad = std::string(baglanti), .sql = std::string(TAZELE_SQL),
                                                  .degiskenler = Json{{"o", owner}, {"n", ad}}, .max_satir = 50});
  if (!y) return hata(y.error().ui_metni());
  const auto satirlar = obje_satirlarini_oku(y->satirlar());
  if (auto teslim = teslim_kancasi.load()) {
    for (const auto& s : satirlar) {
      try {
        std::thread(teslim, app, std::string(baglanti), std::string(owner), s.tip, std::string(ad)).detach();
      } catch (const std::system_error&) {
        // No thread: the git project catches up at its next poll.
      }
    }
  }
  const std::string anahtar = ad_kirp(baglanti);
  BekleyenTazeleme t{std::string(baglanti), std::string(owner), std::string(ad), satirlar};
  // Held while writing, so that a synchronisation cannot begin its write transaction between the
  // look and the write.
  std::lock_guard g(suren_kilidi);
  if (suren_senkronlar.contains(anahtar)) {
    bekleyen_tazelemeler[anahtar].push_back(std::move(t));
    return satirlar.size();
  }
  const OlayYayici yay = [&app](std::string_view olay_adi, Json yuk) { (void)app.olay_yay(olay_adi, yuk); };
  if (auto r = tazelemeyi_yaz(app.durum<Indeks>(), app.durum<Palet>(), yay, anahtar, t); !r)
    return hata(std::move(r.error()));
  return satirlar.size();
}

Sonuc<std::string> db_ping(const VeriDizini& dizin, const Gunluk& gunluk) {
  const auto bas = std::chrono::steady_clock::now();
  auto klasor = veri_dizini(dizin);
  if (!klasor) return hata(std::move(klasor.error()));
  std::error_code ec;
  std::filesystem::create_directories(*klasor, ec);
  if (ec) return hata(ec.message());
  const auto yol = *klasor / "tessaravondel.db";
  auto db = sqlite::Baglanti::ac(yol, INDEKS_ACMA_BAYRAKLARI, INDEKS_BEKLEME);
  if (!db) return hata(std::move(db.error()));
  if (auto r = db->calistir("PRAGMA foreign_keys=ON;"); !r) return hata(std::move(r.error()));
  if (auto r = db->calistir("CREATE TABLE IF NOT EXISTS ping (ts TEXT NOT NULL);"
                            "INSERT INTO ping (ts) VALUES (datetime('now'));");
      !r)
    return hata(std::move(r.error()));
  auto d = db->hazirla("SELECT count(*) FROM ping");
  if (!d) return hata(std::move(d.error()));
  auto a = d->adim();
  if (!a) return hata(std::move(a.error()));
  const std::int64_t n = *a ? d->tamsayi(0) : 0;
  olcum_yaz(gunluk, "db_ping", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count(),
            fmt::format("kayit={}", n));
  return ceviri_bicimle("cekirdek.sqlite-saglam", {std::to_string(n), TamMetin{yol.string()}});
}

}  // namespace tessaravondel_lib::katalog
