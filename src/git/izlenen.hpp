#pragma once
// The tracked objects of a project: choosing them from the local catalogue, writing their database
// source into the working tree (one or all), and the state of each against the repository — which
// side changed since the two last agreed.
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"
#include "cerceve/cerceve.hpp"
#include "git/izlenen_ddl.hpp"
#include "git/kayit.hpp"
#include "katalog/agac.hpp"
#include "kabuk/veri_dizini.hpp"

namespace tessaravondel_lib {
struct Indeks;
namespace sqlite {
class Baglanti;
}
}  // namespace tessaravondel_lib

namespace tessaravondel_lib::git {

inline constexpr std::string_view OBJE_BULUNAMADI = "obje bulunamadı: ";
inline constexpr std::string_view OBJE_IZLENMIYOR = "obje izlenmiyor: ";

// "HR.EMP_PKG (PACKAGE)": owner and name first, the type in parentheses.
std::string obje_etiketi(std::string_view owner, std::string_view tip, std::string_view ad);

// Whether the catalogue holds the row exactly (no case folding); a failed query counts as absent.
bool izlenen_obje_indekste_var(sqlite::Baglanti& db, std::string_view owner, std::string_view tip, std::string_view ad);
// Appends a new enabled entry unless the key is already tracked; a key that cannot be a file of
// the project folder is refused.
Sonuc<void> izlenen_listesine_ekle(std::vector<GitTrackedObject>& liste, std::string_view klasor, std::string_view owner,
                                   std::string_view tip, std::string_view ad);

// The catalogue's name search, narrowed to the exact type and owner when they are given.
Sonuc<std::vector<katalog::AramaSonucu>> git_izlenen_ara(const VeriDizini& dizin, Indeks& ix,
                                                         const std::optional<std::string>& baglanti,
                                                         std::string_view aranan,
                                                         const std::optional<std::string>& tip_filtre,
                                                         const std::optional<std::string>& owner_filtre);
// The project's whole tracked list after the change; both write the project file even when
// nothing changed.
Sonuc<std::vector<GitTrackedObject>> git_izlenen_ekle(const VeriDizini& dizin, Indeks& ix, std::string_view proje_ad,
                                                      std::string_view owner, std::string_view tip, std::string_view ad);
Sonuc<std::vector<GitTrackedObject>> git_izlenen_kaldir(const VeriDizini& dizin, Indeks& ix, std::string_view proje_ad,
                                                        std::string_view owner, std::string_view tip,
                                                        std::string_view ad);
Sonuc<std::vector<GitTrackedObject>> git_izlenen_listesi(const VeriDizini& dizin, Indeks& ix, std::string_view proje_ad);

// The database digests (son_bilinen_db_hash, last_ddl_time, bekleyen_db_hash) of the given
// entries copied into the stored project under git_projeler_kilidi; false when the project is no
// longer stored. The list form takes enabled entries only and marks the project current.
Sonuc<bool> izlenen_hashleri_kaydet(const VeriDizini& dizin, std::string_view proje_ad,
                                    std::span<const GitTrackedObject> liste);
Sonuc<bool> izlenen_hashleri_kaydet_tek(const VeriDizini& dizin, std::string_view proje_ad, const GitTrackedObject& o);

// The object's current source from the database, the source cache skipped and rewritten.
Sonuc<std::string> taze_kaynak_oku(const cerceve::Uygulama& app, std::string_view baglanti, std::string_view owner,
                                   std::string_view tip, std::string_view ad);

struct GitSenkronSonucu {
  std::uint64_t yazilan = 0;
};
constexpr auto kayit_tanimi(std::type_identity<GitSenkronSonucu>) {
  return kayit<GitSenkronSonucu>("GitSenkronSonucu", alan("yazilan", &GitSenkronSonucu::yazilan));
}

// One object's file written from the database (enabled or not); the entry after the write.
Sonuc<GitTrackedObject> git_izlenen_senkronla_tek(const cerceve::Uygulama& app, std::string_view proje_ad,
                                                  std::string_view owner, std::string_view tip, std::string_view ad);
// Every enabled object's file, one after another. A failure stops the run; the digests of the
// files already written are saved before it is answered, so they do not show as repository
// changes later.
Sonuc<GitSenkronSonucu> git_proje_senkronla(const cerceve::Uygulama& app, std::string_view proje_ad);

struct GitIzlenenDurumu {
  std::string owner;
  std::string tip;
  std::string ad;
  std::string yol;
  std::string durum;  // "temiz", "db_degisti", "repo_degisti", "catisma"
  std::optional<std::string> db_kontrol_hata;
  bool operator==(const GitIzlenenDurumu&) const = default;
};
constexpr auto kayit_tanimi(std::type_identity<GitIzlenenDurumu>) {
  using D = GitIzlenenDurumu;
  return kayit<D>("GitIzlenenDurumu", alan("owner", &D::owner), alan("tip", &D::tip), alan("ad", &D::ad),
                  alan("yol", &D::yol), alan("durum", &D::durum), alan("db_kontrol_hata", &D::db_kontrol_hata));
}

// T := t; P := none when the digest equals D, else the digest.
void db_gozlemi_kaydet(GitTrackedObject& o, std::string_view zaman, std::string_view ozet);

// How often the state check walked HEAD's tree (the quick path never does).
std::uint64_t head_yurume_sayisi() noexcept;

// The rows of every enabled tracked object, the repository digests brought up to date from HEAD
// and what the database showed recorded; git_projeler.json is saved only when any of it changed.
Sonuc<std::vector<GitIzlenenDurumu>> izlenen_durumlari_hesapla(const cerceve::Uygulama& app, std::string_view proje_ad);

// One poll cycle's check of a project record (changed in place): the objects whose DDL time moved
// or whose pending conflict may be settled are fetched; their files are written unless the
// repository holds a change of its own. The changed objects, as stored, in list order.
Sonuc<std::vector<IzlenenAnahtar>> izlenenleri_denetle(const cerceve::Uygulama& app, GitProje& proje);
// The same, the changed objects appended to the list as they are found, so that those found
// before a failure are still known to the caller.
Sonuc<void> izlenenleri_denetle(const cerceve::Uygulama& app, GitProje& proje, std::vector<IzlenenAnahtar>& degisen);

// The digest of the object's file as it is in the working tree; none when it cannot be read.
std::optional<std::string> calisma_ozeti_oku(std::string_view klasor, const GitTrackedObject& o);
// The working-tree file w holds an edit not yet committed: it is neither the database text last
// written (d), nor HEAD's (h), nor the database text now (n).
bool elle_duzenlenmis(const std::optional<std::string>& w, const std::optional<std::string>& d,
                      const std::optional<std::string>& h, std::string_view n);

}  // namespace tessaravondel_lib::git
