#include "katalog/indeks.hpp"

#include <system_error>

#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "katalog/sentetik.hpp"
#include "kabuk/gunluk.hpp"
#include "kabuk/veri_dizini.hpp"

namespace tessaravondel_lib::katalog {

namespace {

// Decodes one code point at i (advancing i); an ill-formed sequence gives a negative value.
UChar32 sonraki(std::string_view s, std::size_t& i) {
  UChar32 c = 0;
  const auto n = static_cast<std::int32_t>(s.size());
  auto j = static_cast<std::int32_t>(i);
  U8_NEXT(s.data(), j, n, c);
  i = static_cast<std::size_t>(j);
  return c;
}

bool bosluk_mu(UChar32 c) { return c >= 0 && u_isUWhiteSpace(c); }

bool korunur_mu(UChar32 c) {
  if (c < 0) return false;
  if (c == '-') return true;
  if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
  const auto t = u_charType(c);
  return t == U_DECIMAL_DIGIT_NUMBER || t == U_LETTER_NUMBER || t == U_OTHER_NUMBER;
}

// Each script ends by setting its own version, so schema and version commit together.
constexpr std::string_view GOC_1[] = {
    "CREATE TABLE objects (\n"
    "  id INTEGER PRIMARY KEY,\n"
    "  owner TEXT NOT NULL,\n"
    "  name TEXT NOT NULL,\n"
    "  type TEXT NOT NULL,\n"
    "  status TEXT NOT NULL DEFAULT 'VALID',\n"
    "  last_ddl_time TEXT,\n"
    "  UNIQUE(owner, name, type)\n"
    ");",
    "CREATE INDEX ix_objects_name  ON objects(name);",
    "CREATE INDEX ix_objects_owner_type ON objects(owner, type);",
    // The default unicode61 tokenizer splits at "_", so CUSTOMER_ORDER_API is found by the
    // word-start prefixes customer, order and api.
    "-- unicode61 (default): '_' separates words, name searches match word starts\n"
    "CREATE VIRTUAL TABLE ad_fts USING fts5(name, owner, content='objects', content_rowid='id');",
    "CREATE TABLE kaynaklar (\n"
    "  obj_id INTEGER PRIMARY KEY REFERENCES objects(id),\n"
    "  icerik TEXT NOT NULL\n"
    ");",
    "CREATE VIRTUAL TABLE kaynak_fts USING fts5(icerik, content='kaynaklar', content_rowid='obj_id');",
    "PRAGMA user_version = 1;",
};
constexpr std::string_view GOC_2[] = {
    "ALTER TABLE objects ADD COLUMN obj_id INTEGER;",
    "CREATE INDEX ix_objects_obj_id ON objects(obj_id);",
    "PRAGMA user_version = 2;",
};
constexpr std::string_view GOC_3[] = {
    "CREATE TABLE synonyms (\n"
    "  owner TEXT NOT NULL,\n"
    "  name TEXT NOT NULL,\n"
    "  hedef_owner TEXT NOT NULL,\n"
    "  hedef_ad TEXT NOT NULL\n"
    ");",
    "CREATE INDEX ix_synonyms_name ON synonyms(name);",
    "PRAGMA user_version = 3;",
};
constexpr std::string_view GOC_4[] = {
    "CREATE TABLE kolon_cache (\n"
    "  owner TEXT NOT NULL,\n"
    "  tablo TEXT NOT NULL,\n"
    "  ddl_zamani TEXT NOT NULL DEFAULT '',\n"
    "  veri TEXT NOT NULL,\n"
    "  PRIMARY KEY (owner, tablo)\n"
    ");",
    "PRAGMA user_version = 4;",
};
constexpr std::span<const std::string_view> GOCLER[] = {GOC_1, GOC_2, GOC_3, GOC_4};

// Inside the caller's transaction.
Sonuc<void> goc_calistir(sqlite::Baglanti& db, std::span<const std::string_view> betik) {
  for (auto deyim : betik)
    if (auto r = db.calistir(deyim); !r) return r;
  return {};
}

Sonuc<std::int64_t> tek_sayi(sqlite::Baglanti& db, std::string_view sql) {
  auto d = db.hazirla(sql);
  if (!d) return hata(std::move(d.error()));
  auto a = d->adim();
  if (!a) return hata(std::move(a.error()));
  return *a ? d->tamsayi(0) : 0;
}

Sonuc<void> degistir_islemde(sqlite::Baglanti& db, std::string_view owner, std::string_view ad,
                             std::span<const ObjeSatiri> satirlar) {
  struct Eski {
    std::int64_t id;
    std::string ad, owner;
  };
  std::vector<Eski> eskiler;
  {
    auto d = db.hazirla("SELECT id, name, owner FROM objects WHERE owner = ?1 AND name = ?2");
    if (!d) return hata(std::move(d.error()));
    if (auto b = d->hepsini_bagla(owner, ad); !b) return b;
    for (;;) {
      auto a = d->adim();
      if (!a) return hata(std::move(a.error()));
      if (!*a) break;
      eskiler.push_back({d->tamsayi(0), std::string(d->metin(1)), std::string(d->metin(2))});
    }
  }
  for (const auto& e : eskiler) {
    // A source that cannot be read is left to the foreign key: deleting the object then fails.
    std::optional<std::string> kaynak;
    if (auto d = db.hazirla("SELECT icerik FROM kaynaklar WHERE obj_id = ?1"); d && d->bagla(1, e.id)) {
      if (auto a = d->adim(); a && *a) kaynak = std::string(d->metin(0));
    }
    if (kaynak) {
      const ParametreDegeri p[] = {e.id, *kaynak};
      if (auto r = sqlite_calistir_parametreli(
              db, "INSERT INTO kaynak_fts(kaynak_fts, rowid, icerik) VALUES('delete', ?1, ?2)", p);
          !r)
        return hata(std::move(r.error()));
      const ParametreDegeri q[] = {e.id};
      if (auto r = sqlite_calistir_parametreli(db, "DELETE FROM kaynaklar WHERE obj_id = ?1", q); !r)
        return hata(std::move(r.error()));
    }
    const ParametreDegeri p[] = {e.id, e.ad, e.owner};
    if (auto r = sqlite_calistir_parametreli(
            db, "INSERT INTO ad_fts(ad_fts, rowid, name, owner) VALUES('delete', ?1, ?2, ?3)", p);
        !r)
      return hata(std::move(r.error()));
    const ParametreDegeri q[] = {e.id};
    if (auto r = sqlite_calistir_parametreli(db, "DELETE FROM objects WHERE id = ?1", q); !r)
      return hata(std::move(r.error()));
  }
  for (const auto& s : satirlar) {
    const ParametreDegeri p[] = {std::string(owner), std::string(ad), s.tip, s.durum, s.ldt, s.obj_id};
    if (auto r = sqlite_calistir_parametreli(
            db,
            "INSERT INTO objects (owner, name, type, status, last_ddl_time, obj_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
            p);
        !r)
      return hata(std::move(r.error()));
    const ParametreDegeri q[] = {db.son_eklenen_id(), std::string(ad), std::string(owner)};
    if (auto r = sqlite_calistir_parametreli(db, "INSERT INTO ad_fts(rowid, name, owner) VALUES (?1, ?2, ?3)", q); !r)
      return hata(std::move(r.error()));
  }
  const ParametreDegeri p[] = {std::string(owner), std::string(ad)};
  if (auto r = sqlite_calistir_parametreli(db, "DELETE FROM kolon_cache WHERE owner = ?1 AND tablo = ?2", p); !r)
    return hata(std::move(r.error()));
  return {};
}

}  // namespace

std::string ad_kirp(std::string_view ad) {
  std::size_t bas = 0, i = 0;
  std::size_t son = 0;
  bool ilk = true;
  while (i < ad.size()) {
    const std::size_t once = i;
    const UChar32 c = sonraki(ad, i);
    if (!bosluk_mu(c)) {
      if (ilk) bas = once, ilk = false;
      son = i;
    }
  }
  if (ilk) return {};
  return std::string(ad.substr(bas, son - bas));
}

std::string dosya_adi_temizle(std::string_view metin) {
  std::string s;
  s.reserve(metin.size());
  std::size_t i = 0;
  while (i < metin.size()) {
    const std::size_t once = i;
    const UChar32 c = sonraki(metin, i);
    if (korunur_mu(c))
      s.append(metin.substr(once, i - once));
    else
      s.push_back('_');
  }
  return s;
}

std::string indeks_dosya_adi(std::string_view ad) {
  const auto k = ad_kirp(ad);
  if (k.empty()) return "indeks.db";
  return "indeks-" + dosya_adi_temizle(k) + ".db";
}

Sonuc<std::filesystem::path> indeks_yolu(const VeriDizini& dizin, std::string_view ad) {
  auto yol = veri_dizini(dizin);
  if (!yol) return hata(std::move(yol.error()));
  std::error_code ec;
  if (!std::filesystem::exists(*yol, ec)) {
    std::filesystem::create_directories(*yol, ec);
    if (ec) return hata(ec.message());
  }
  return *yol / indeks_dosya_adi(ad);
}

namespace {

// Two openers of a new file switch it at once, and SQLite answers the one that finds the other's
// lock busy at once rather than through the busy wait: that one tries again until the usual wait
// has passed.
Sonuc<void> wal_yap(sqlite::Baglanti& db) {
  const auto son = std::chrono::steady_clock::now() + INDEKS_BEKLEME;
  for (;;) {
    auto d = db.hazirla("PRAGMA journal_mode=WAL");
    if (!d) return hata(std::move(d.error()));
    auto a = d->adim();
    // A file system without the log answers with the mode it keeps, which is used as it is.
    if (a) return {};
    const int kod = sqlite3_errcode(db.tutamac());
    if ((kod != SQLITE_BUSY && kod != SQLITE_LOCKED) || std::chrono::steady_clock::now() >= son)
      return hata(std::move(a.error()));
    sqlite3_sleep(5);
  }
}

}  // namespace

Sonuc<sqlite::Baglanti> indeks_ac(const std::filesystem::path& yol) {
  auto db = sqlite::Baglanti::ac(yol, INDEKS_ACMA_BAYRAKLARI, INDEKS_BEKLEME);
  if (!db) return hata(std::move(db.error()));
  if (auto r = db->calistir("PRAGMA foreign_keys=ON;"); !r) return hata(std::move(r.error()));
  if (auto r = wal_yap(*db); !r) return hata(std::move(r.error()));
  if (auto r = db->calistir("PRAGMA synchronous=NORMAL;"); !r) return hata(std::move(r.error()));
  auto v = indeks_surum_oku(*db);
  if (!v) return hata(std::move(v.error()));
  if (*v >= INDEKS_SURUMU) return db;
  // A new file is often opened by the tree and by the first sync at once: both would see the old
  // version and run the same step, and the second would fail on the tables the first made. The
  // write lock is taken before the version is read again, so the later opener waits for the
  // earlier one's steps and then finds them done. A failed step rolls every step back.
  auto is = sqlite::Islem::baslat(*db, sqlite::IslemTuru::hemen);
  if (!is) return hata(std::move(is.error()));
  for (std::int64_t adim = 1; adim <= INDEKS_SURUMU; ++adim) {
    v = indeks_surum_oku(*db);
    if (!v) return hata(std::move(v.error()));
    // Step 1 also runs on a negative version; later steps run while the version is below them.
    if (adim == 1 ? *v <= 0 : *v < adim)
      if (auto r = goc_calistir(*db, GOCLER[adim - 1]); !r) return hata(std::move(r.error()));
  }
  if (auto r = is->onayla(); !r) return hata(std::move(r.error()));
  return db;
}

Sonuc<std::int64_t> indeks_surum_oku(sqlite::Baglanti& db) { return tek_sayi(db, "PRAGMA user_version"); }

Sonuc<void> indeks_objeyi_degistir(sqlite::Baglanti& db, std::string_view owner, std::string_view ad,
                                   std::span<const ObjeSatiri> satirlar) {
  if (auto r = db.calistir("BEGIN DEFERRED"); !r) return r;
  if (auto r = degistir_islemde(db, owner, ad, satirlar); !r) {
    if (db.islemde()) (void)db.calistir("ROLLBACK");
    return r;
  }
  if (auto r = db.calistir("COMMIT"); !r) {
    if (db.islemde()) (void)db.calistir("ROLLBACK");
    return r;
  }
  return {};
}

Sonuc<IndeksIstatistigi> indeks_istatistigi(sqlite::Baglanti& db) {
  IndeksIstatistigi s;
  auto o = tek_sayi(db, "SELECT count(*) FROM objects");
  if (!o) return hata(std::move(o.error()));
  s.obje = *o;
  auto k = tek_sayi(db, "SELECT count(*) FROM kaynaklar");
  if (!k) return hata(std::move(k.error()));
  s.kaynakli_paket = *k;
  auto l = tek_sayi(db,
                    "SELECT coalesce(sum(length(icerik) - length(replace(icerik, char(10), '')) + 1), 0) FROM kaynaklar");
  if (!l) return hata(std::move(l.error()));
  s.kaynak_satiri = *l;
  return s;
}

Sonuc<std::int64_t> indeks_obje_sayisi(sqlite::Baglanti& db) { return tek_sayi(db, "SELECT count(*) FROM objects"); }

Sonuc<std::int64_t> sqlite_calistir_parametreli(sqlite::Baglanti& db, std::string_view sql,
                                                std::span<const ParametreDegeri> degerler) {
  auto d = db.hazirla(sql);
  if (!d) return hata(std::move(d.error()));
  const int beklenen = sqlite3_bind_parameter_count(d->tutamac());
  if (beklenen != static_cast<int>(degerler.size()))
    return hata(fmt::format("the statement has {} parameters, {} values were given", beklenen, degerler.size()));
  int sira = 0;
  for (const auto& v : degerler) {
    ++sira;
    auto b = std::visit([&](const auto& x) { return d->bagla(sira, x); }, v);
    if (!b) return hata(std::move(b.error()));
  }
  auto a = d->adim();
  if (!a) return hata(std::move(a.error()));
  if (*a) return hata(std::string("the statement returned rows"));
  // SQLite keeps the count of the last writing statement; a reading one changed nothing.
  if (sqlite3_stmt_readonly(d->tutamac())) return 0;
  return db.degisen_satir_sayisi();
}

Sonuc<std::string> indeks_baglantisi(const VeriDizini& dizin, Indeks& ix, std::optional<std::string_view> ad) {
  std::string anahtar = ad ? ad_kirp(*ad) : std::string();
  auto kilit = ix.kilit.al();
  if (!kilit) return hata(std::move(kilit.error()));
  if (ix.baglantilar.contains(anahtar)) return anahtar;
  auto yol = indeks_yolu(dizin, anahtar);
  if (!yol) return hata(std::move(yol.error()));
  std::error_code ec;
  if (!std::filesystem::exists(*yol, ec)) return hata(std::string(INDEKS_YOK));
  auto db = indeks_ac(*yol);
  if (!db) return hata(std::move(db.error()));
  ix.baglantilar.emplace(anahtar, std::make_shared<IndeksBaglantisi>(IndeksBaglantisi{std::move(*db)}));
  return anahtar;
}

Sonuc<KilitliIndeks> indeks_kilitle(const VeriDizini& dizin, Indeks& ix, std::optional<std::string_view> ad) {
  auto anahtar = indeks_baglantisi(dizin, ix, ad);
  if (!anahtar) return hata(std::move(anahtar.error()));
  auto kilit = ix.kilit.al();
  if (!kilit) return hata(std::move(kilit.error()));
  auto it = ix.baglantilar.find(*anahtar);
  if (it == ix.baglantilar.end()) return hata(std::string(INDEKS_YOK));
  return KilitliIndeks{std::move(*kilit), it->second};
}

Sonuc<std::string> indeks_istatistik(const VeriDizini& dizin, std::optional<std::string_view> ad) {
  const std::string k = ad ? ad_kirp(*ad) : std::string();
  auto yol = indeks_yolu(dizin, k);
  if (!yol) return hata(std::move(yol.error()));
  std::error_code ec;
  if (!std::filesystem::exists(*yol, ec)) return std::string(R"({"obje":0})");
  auto db = indeks_ac(*yol);
  if (!db) return hata(std::move(db.error()));
  auto s = indeks_istatistigi(*db);
  if (!s) return hata(std::move(s.error()));
  return fmt::format(R"({{"obje":{},"kaynakliPaket":{}}})", s->obje, s->kaynakli_paket);
}

Sonuc<std::string> indeks_hazirla(const VeriDizini& dizin, const Gunluk& gunluk, Indeks& ix, std::optional<std::string_view> ad) {
  const std::string k = ad ? ad_kirp(*ad) : std::string();
  auto yol = indeks_yolu(dizin, k);
  if (!yol) return hata(std::move(yol.error()));
  std::error_code ec;
  std::int64_t c = 0;
  if (std::filesystem::exists(*yol, ec)) {
    auto db = indeks_ac(*yol);
    if (!db) return hata(std::move(db.error()));
    auto n = indeks_obje_sayisi(*db);
    if (!n) return hata(std::move(n.error()));
    c = *n;
  }
  if (k.empty() && c == 0) {
    const auto bas = std::chrono::steady_clock::now();
    auto db = indeks_ac(*yol);
    if (!db) return hata(std::move(db.error()));
    if (auto r = sentetik_evren_uret(*db, 2026, 200000, 20000); !r) return hata(std::move(r.error()));
    olcum_yaz(gunluk, "sentetik_uret",
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count(),
              "indeks_hazirla");
  }
  auto kilit = ix.kilit.al();
  if (!kilit) return hata(std::move(kilit.error()));
  if (!ix.baglantilar.contains(k) && std::filesystem::exists(*yol, ec)) {
    auto db = indeks_ac(*yol);
    if (!db) return hata(std::move(db.error()));
    ix.baglantilar.emplace(k, std::make_shared<IndeksBaglantisi>(IndeksBaglantisi{std::move(*db)}));
  }
  std::int64_t n = 0;
  if (auto it = ix.baglantilar.find(k); it != ix.baglantilar.end()) {
    auto s = indeks_obje_sayisi(it->second->db);
    if (!s) return hata(std::move(s.error()));
    n = *s;
  }
  return fmt::format(R"({{"obje":{}}})", n);
}

}  // namespace tessaravondel_lib::katalog
