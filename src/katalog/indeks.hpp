#pragma once
// The local object catalogue's state: the open catalogue databases, one per connection, all
// behind one lock that is taken for whole operations.
#include <map>
#include <memory>
#include <string>

#include "cekirdek/sqlite.hpp"
#include "katalog/kilit.hpp"

namespace tessaravondel_lib {

// One open catalogue database shared by the commands; used only with Indeks::kilit held.
struct IndeksBaglantisi {
  sqlite::Baglanti db;
};

struct Indeks {
  ZehirliKilit kilit;
  // Keyed by the connection name trimmed of surrounding white space; "" is the synthetic one.
  std::map<std::string, std::shared_ptr<IndeksBaglantisi>> baglantilar;
};

}  // namespace tessaravondel_lib

// ---------------------------------------------------------------------------------------------
// The catalogue file: its name and place, opening and migrating it, the replacement of one
// object name, the statistics and the shared execute helper.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "cerceve/cerceve.hpp"
#include "kabuk/gunluk.hpp"
#include "kabuk/veri_dizini.hpp"

namespace tessaravondel_lib::katalog {

inline constexpr std::string_view INDEKS_YOK = "indeks-yok";
inline constexpr int INDEKS_ACMA_BAYRAKLARI =
    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
inline constexpr std::chrono::milliseconds INDEKS_BEKLEME{5000};
inline constexpr std::int64_t INDEKS_SURUMU = 4;

// The name trimmed of leading and trailing Unicode White_Space.
std::string ad_kirp(std::string_view ad);
// One character to one: letters and numbers of any script and "-" stay, anything else is "_".
std::string dosya_adi_temizle(std::string_view metin);
// "indeks.db" for a blank name, else "indeks-{cleaned trimmed name}.db".
std::string indeks_dosya_adi(std::string_view ad);
// The data folder (created when missing) joined with the file name; the file is not touched.
Sonuc<std::filesystem::path> indeks_yolu(const VeriDizini& dizin, std::string_view ad);

// Opens the file with the catalogue's settings and brings it to the current schema.
Sonuc<sqlite::Baglanti> indeks_ac(const std::filesystem::path& yol);
Sonuc<std::int64_t> indeks_surum_oku(sqlite::Baglanti& db);

// One object row as the refresh reads it; owner and name are the replacement's arguments.
struct ObjeSatiri {
  std::string tip;
  std::string durum;
  std::string ldt;
  std::int64_t obj_id = 0;
};
// Replaces every row of one owner and name, with its cached source, its full-text entries and
// its column-cache row, by the given rows: one transaction, all or nothing.
Sonuc<void> indeks_objeyi_degistir(sqlite::Baglanti& db, std::string_view owner, std::string_view ad,
                                   std::span<const ObjeSatiri> satirlar);

struct IndeksIstatistigi {
  std::int64_t obje = 0;
  std::int64_t kaynakli_paket = 0;
  std::int64_t kaynak_satiri = 0;
};
Sonuc<IndeksIstatistigi> indeks_istatistigi(sqlite::Baglanti& db);
Sonuc<std::int64_t> indeks_obje_sayisi(sqlite::Baglanti& db);

using ParametreDegeri = std::variant<std::int64_t, std::string>;
// One statement, its ?1..?n bound from the values (the counts must agree), stepped once; the
// number of changed rows. A statement that yields a row is refused.
Sonuc<std::int64_t> sqlite_calistir_parametreli(sqlite::Baglanti& db, std::string_view sql,
                                                std::span<const ParametreDegeri> degerler);

// Access to the shared connections.
// Makes sure Indeks holds the catalogue of the name open and returns its key; "indeks-yok" when
// the file does not exist (nothing is created).
Sonuc<std::string> indeks_baglantisi(const VeriDizini& dizin, Indeks& ix, std::optional<std::string_view> ad);
// The shared catalogue of the name, opened on first use, with the Indeks lock held until the
// holder is dropped; "indeks-yok" also when another task dropped it between lookup and lock.
struct KilitliIndeks {
  ZehirliKilit::Tutucu kilit;
  std::shared_ptr<IndeksBaglantisi> ib;
  sqlite::Baglanti& db() const { return ib->db; }
};
Sonuc<KilitliIndeks> indeks_kilitle(const VeriDizini& dizin, Indeks& ix, std::optional<std::string_view> ad);
// {"obje":N,"kaynakliPaket":M} from a private connection, "{"obje":0}" with no file.
Sonuc<std::string> indeks_istatistik(const VeriDizini& dizin, std::optional<std::string_view> ad);
// Puts an existing catalogue into Indeks and answers {"obje":N}; with no name and no objects it
// first builds the synthetic catalogue.
Sonuc<std::string> indeks_hazirla(const VeriDizini& dizin, const Gunluk& gunluk, Indeks& ix, std::optional<std::string_view> ad);

// Removes one entry of a map keyed by connection name.
template <class M>
typename M::mapped_type onbellek_girdisini_sil(M& harita, const std::string& ad) {
  auto it = harita.find(ad);
  if (it == harita.end()) return {};
  auto d = std::move(it->second);
  harita.erase(it);
  return d;
}

}  // namespace tessaravondel_lib::katalog
