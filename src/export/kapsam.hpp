#pragma once
// The scope of a schema export resolved over the connection's local object catalogue: the name
// patterns of the include and exclude filters, the count with its groups and samples, and the
// owners with their object counts. Nothing here talks to the database.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"
#include "cekirdek/sqlite.hpp"
#include "export/ayarlar.hpp"
#include "kabuk/gunluk.hpp"
#include "kabuk/veri_dizini.hpp"

namespace re2 {
class RE2;
}

namespace tessaravondel_lib::export_ {

inline constexpr std::uint64_t ORNEK_SINIRI = 300;

struct SayimGrubu {
  std::string owner;
  std::string tip;  // the scope's type name; empty for a catalogue type the scope has no name for
  std::uint64_t adet = 0;
  std::uint64_t invalid = 0;
  bool operator==(const SayimGrubu&) const = default;
};

struct SayimSonucu {
  std::uint64_t toplam = 0;
  std::uint64_t invalid = 0;
  std::vector<SayimGrubu> gruplar;
  std::vector<SeciliObje> ornekler;
  double sureMs = 0;
};

struct SemaSayisi {
  std::string owner;
  std::uint64_t adet = 0;
  bool operator==(const SemaSayisi&) const = default;
};

constexpr auto kayit_tanimi(std::type_identity<SayimGrubu>) {
  using G = SayimGrubu;
  return kayit<G>("SayimGrubu", alan("owner", &G::owner), alan("tip", &G::tip), alan("adet", &G::adet),
                  alan("invalid", &G::invalid));
}
constexpr auto kayit_tanimi(std::type_identity<SayimSonucu>) {
  using S = SayimSonucu;
  return kayit<S>("SayimSonucu", alan("toplam", &S::toplam), alan("invalid", &S::invalid),
                  alan("gruplar", &S::gruplar), alan("ornekler", &S::ornekler), alan("sureMs", &S::sureMs));
}
constexpr auto kayit_tanimi(std::type_identity<SemaSayisi>) {
  using S = SemaSayisi;
  return kayit<S>("SemaSayisi", alan("owner", &S::owner), alan("adet", &S::adet));
}

// One compiled name pattern: a regular expression searched anywhere in the name, or a LIKE
// pattern over the whole upper-cased name.
struct JokerParca {
  enum class Tur : unsigned char { harfler, herhangi, tek } tur;
  std::u32string harfler;  // upper-cased, for harfler
};
struct AdDeseni {
  std::shared_ptr<const re2::RE2> duzenli;  // set for "re:" patterns
  std::vector<JokerParca> joker;
};

// One piece of a filter (trimmed first). "re:" pieces fail with "re: " and the engine's message.
Sonuc<AdDeseni> ad_deseni_derle(std::string_view parca);
// The comma-separated filter text; blank pieces dropped, the first bad piece fails the whole text.
Sonuc<std::vector<AdDeseni>> ad_desenleri_derle(std::string_view metin);
bool ad_deseni_eslesir(const AdDeseni& desen, std::string_view ad);
// The tokens against the whole text, shortest runs first for "%"; quadratic at worst, never
// exponential.
bool joker_eslesme(const std::vector<JokerParca>& parcalar, std::u32string_view ad);

// "JOB", "SCHEDULE", "PROGRAM" → "JOB"; "DATABASE LINK" → "DB LINK"; the scope's own types
// themselves; anything else (PACKAGE BODY too) the empty text.
std::string kapsam_tip_adi(std::string_view katalog_tipi);

// The catalogue of the connection, opened only when its file exists ("indeks-yok" otherwise;
// never creates one).
Sonuc<sqlite::Baglanti> export_indeks_ac(const VeriDizini& dizin, std::string_view baglanti);

// The objects of the scope: counted in full, the first `sinir` of them kept as samples (every one
// without a limit, which is the run's plan).
Sonuc<SayimSonucu> kapsam_objeleri(sqlite::Baglanti& db, const Kapsam& kapsam, std::optional<std::uint64_t> sinir);
Sonuc<std::vector<SemaSayisi>> sema_sayilari(sqlite::Baglanti& db);

// The works of the two commands; the count writes its "export_sayim" log line through `olcum`.
Sonuc<SayimSonucu> export_sayim(const VeriDizini& dizin, const Gunluk& gunluk, std::string_view baglanti,
                                 const Kapsam& kapsam);
Sonuc<std::vector<SemaSayisi>> export_semalar(const VeriDizini& dizin, std::string_view baglanti);

std::string sayim_sonucu_yaz(const SayimSonucu& s);

}  // namespace tessaravondel_lib::export_
