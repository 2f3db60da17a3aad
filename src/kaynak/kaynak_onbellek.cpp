#include "kaynak/kaynak_onbellek.hpp"

#include <utility>

#include "katalog/indeks.hpp"

namespace tessaravondel_lib::kaynak {

namespace {

using katalog::ParametreDegeri;

// The earlier text, nothing when there is none; a failed read is a failure (writing over an
// entry whose text is unknown would leave its words in the index).
Sonuc<std::optional<std::string>> eski_metin(sqlite::Baglanti& db, std::int64_t id) {
  auto d = db.hazirla("SELECT icerik FROM kaynaklar WHERE obj_id = ?1");
  if (!d) return hata(std::move(d.error()));
  if (auto b = d->bagla(1, id); !b) return hata(std::move(b.error()));
  auto a = d->adim();
  if (!a) return hata(std::move(a.error()));
  if (!*a) return std::optional<std::string>{};
  return std::optional<std::string>(std::string(d->metin(0)));
}

Sonuc<void> yaz(sqlite::Baglanti& db, std::int64_t id, std::string_view metin) {
  auto eski = eski_metin(db, id);
  if (!eski) return hata(std::move(eski.error()));
  if (*eski) {
    const ParametreDegeri p[] = {id, **eski};
    auto r = katalog::sqlite_calistir_parametreli(
        db, "INSERT INTO kaynak_fts(kaynak_fts, rowid, icerik) VALUES('delete', ?1, ?2)", p);
    if (!r) return hata(std::move(r.error()));
  }
  const ParametreDegeri p[] = {id, std::string(metin)};
  if (auto r = katalog::sqlite_calistir_parametreli(db, "INSERT OR REPLACE INTO kaynaklar (obj_id, icerik) VALUES (?1, ?2)", p);
      !r)
    return hata(std::move(r.error()));
  if (auto r = katalog::sqlite_calistir_parametreli(db, "INSERT OR REPLACE INTO kaynak_fts (rowid, icerik) VALUES (?1, ?2)", p);
      !r)
    return hata(std::move(r.error()));
  return {};
}

}  // namespace

std::optional<std::int64_t> obje_id_getir(sqlite::Baglanti& db, std::string_view owner, std::string_view tip,
                                          std::string_view obje) {
  auto d = db.hazirla("SELECT id FROM objects WHERE owner = ?1 AND type = ?2 AND name = ?3");
  if (!d || !d->hepsini_bagla(owner, tip, obje)) return std::nullopt;
  auto a = d->adim();
  if (!a || !*a) return std::nullopt;
  return d->tamsayi(0);
}

Sonuc<std::string> kaynak_onbellekten_oku(sqlite::Baglanti& db, std::int64_t id) {
  auto m = eski_metin(db, id);
  if (!m) return hata(std::move(m.error()));
  if (!*m) return hata("no cached source");
  return std::move(**m);
}

bool kaynak_onbellege_yaz(sqlite::Baglanti& db, std::string_view owner, std::string_view tip, std::string_view obje,
                          std::string_view metin) {
  const auto id = obje_id_getir(db, owner, tip, obje);
  if (!id) return false;
  if (db.islemde()) {
    // Inside the caller's transaction: a savepoint undoes only this write.
    if (!db.calistir("SAVEPOINT kaynak_yaz")) return false;
    if (yaz(db, *id, metin)) return db.calistir("RELEASE kaynak_yaz").has_value();
    (void)db.calistir("ROLLBACK TO kaynak_yaz");
    (void)db.calistir("RELEASE kaynak_yaz");
    return false;
  }
  // IMMEDIATE: the write lock is taken before the earlier text is read, so another writer cannot
  // change it between the read and the full-text 'delete' that must name it exactly.
  auto islem = sqlite::Islem::baslat(db, sqlite::IslemTuru::hemen);
  if (!islem) return false;
  if (!yaz(db, *id, metin)) return false;  // the Islem rolls back as it ends
  return islem->onayla().has_value();
}

}  // namespace tessaravondel_lib::kaynak
