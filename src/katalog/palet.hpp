#pragma once
// The quick-open palette's search: per connection an in-memory copy of every catalogue object,
// built once and scanned on each keystroke, so that no search after the first touches SQLite.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"
#include "kabuk/gunluk.hpp"
#include "kabuk/veri_dizini.hpp"
#include "katalog/indeks.hpp"
#include "katalog/kilit.hpp"

namespace tessaravondel_lib {

struct PaletGirdisi;  // defined below

// Lock order: Palet before Indeks, never the reverse (a copy is built from the catalogue with
// the Palet lock held; the sync and the object refresh drop an entry after releasing Indeks).
struct Palet {
  ZehirliKilit kilit;
  // Keyed like Indeks: the connection name trimmed of surrounding white space.
  std::map<std::string, std::shared_ptr<PaletGirdisi>> girdiler;
};

// One catalogue object as the copy keeps it.
struct PaletObjesi {
  std::int64_t id = 0;
  std::string owner;
  std::string name;
  std::string type;
  std::string status;
};

// What answers a keystroke without reading every name. The objects in result order within a
// match class (shorter name first, then by bytes, then by stored place) as ranks; each rank's
// byte mask; and, for the first one to three bytes of each name (where 0) and of each of its
// "_"-separated parts after the first (where 1), the ranks that have them, ascending. A search
// walks the one list its word's first bytes name and stops at the 50th match.
struct PaletDizini {
  std::vector<std::uint32_t> sira;   // rank -> object
  std::vector<std::uint64_t> maske;  // rank -> the bytes of its name, one bit per byte class
  // (start, count) in kayitlar per key. Keys made only of a name's usual bytes (letters, digits,
  // "_", "$", "#") have a fixed slot in yogun, so that building the lists at a million names is
  // two passes over an array that stays in cache; any other key is in listeler.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> yogun;
  std::unordered_map<std::uint64_t, std::pair<std::uint32_t, std::uint32_t>> listeler;
  std::vector<std::uint32_t> kayitlar;
};

// The objects of one connection in the order the catalogue returned them; that order decides
// between equally good matches.
struct PaletGirdisi {
  std::vector<PaletObjesi> objeler;
  // Every name once more, back to back, with its (start, length) per object: the scan of each
  // keystroke reads one block of memory instead of one allocation per name.
  std::string adlar;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ad_yerleri;
  PaletDizini dizin;
  // The names laid out and the index built from objeler, once they are all in.
  void hazirla();
  std::string_view ad(std::size_t i) const { return std::string_view(adlar).substr(ad_yerleri[i].first, ad_yerleri[i].second); }
};

struct PaletSonucu {
  std::int64_t id = 0;
  std::string owner;
  std::string tip;
  std::string ad;
  std::string durum;
  std::int32_t skor = 0;
};
constexpr auto kayit_tanimi(std::type_identity<PaletSonucu>) {
  using K = PaletSonucu;
  return kayit<K>("PaletSonucu", alan("id", &K::id), alan("owner", &K::owner), alan("tip", &K::tip),
                  alan("ad", &K::ad), alan("durum", &K::durum), alan("skor", &K::skor));
}

}  // namespace tessaravondel_lib

namespace tessaravondel_lib::katalog {

inline constexpr std::string_view PALET_SQL = "SELECT id, owner, name, type, status FROM objects";
inline constexpr std::size_t PALET_SINIRI = 50;

// The match class of a name against the upper-cased words, on bytes: one word gives 0 (the name
// starts with it), 1 (a "_"-separated part starts with it) or 3 (its bytes occur in order);
// several words give 2 when each starts some part. None: the name does not match.
std::optional<std::int32_t> palet_sinifi(std::string_view ad, std::span<const std::string> kelimeler);

// The best 50 of the copy for the upper-cased words, best first: by class, then shorter name,
// then by bytes, then by stored place. palet_tara reads every object; palet_dizinden answers the
// same from the copy's index.
std::vector<PaletSonucu> palet_tara(const PaletGirdisi& girdi, std::span<const std::string> kelimeler,
                                    std::optional<std::string_view> tip);
std::vector<PaletSonucu> palet_dizinden(const PaletGirdisi& girdi, std::span<const std::string> kelimeler,
                                        std::optional<std::string_view> tip);

// The best 50 objects of the connection for the text, optionally of one type only. The first
// call for a connection builds its copy (logged as "palet_onbellek"), even for a blank text.
Sonuc<std::vector<PaletSonucu>> palet_ara(const VeriDizini& dizin, const Gunluk& gunluk, Indeks& ix, Palet& pc,
                                          std::optional<std::string_view> baglanti, std::string_view aranan,
                                          std::optional<std::string_view> tip);

}  // namespace tessaravondel_lib::katalog
