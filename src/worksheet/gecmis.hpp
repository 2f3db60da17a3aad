#pragma once
// The query history: one row per statement a worksheet ran, per connection, in `gecmis.db` in
// the data folder. Writing is best effort (a broken history never stops a run); listing and
// clearing report their failure. Nothing is kept in memory: every operation opens the file,
// brings the table up to date and closes it again.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "cekirdek/json.hpp"

#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"
#include "kabuk/veri_dizini.hpp"

namespace tessaravondel_lib::gecmis {

inline constexpr std::string_view GECMIS_DOSYASI = "gecmis.db";
// Rows kept per connection; the oldest beyond go with every insert.
inline constexpr int EN_FAZLA_SATIR = 1000;
// Rows one listing returns.
inline constexpr int LISTE_SINIRI = 200;
// Characters of the error line kept.
inline constexpr std::size_t HATA_SINIRI = 500;

// One history row as the UI receives it.
struct GecmisKaydi {
  std::int64_t id = 0;
  std::string sql_metin;
  double sure_ms = 0.0;
  std::string zaman;  // local time, "YYYY-MM-DD HH:MM:SS"
  std::string durum;  // "basarili", "hata" or "iptal"
  std::optional<std::string> hata;

  bool operator==(const GecmisKaydi&) const = default;
};

constexpr auto kayit_tanimi(std::type_identity<GecmisKaydi>) {
  using G = GecmisKaydi;
  return kayit<G>("GecmisKaydi",
                  alan("id", &G::id),
                  alan("sql_metin", &G::sql_metin),
                  alan("sure_ms", &G::sure_ms),
                  alan("zaman", &G::zaman),
                  alan("durum", &G::durum),
                  alan("hata", &G::hata));
}

// Records a run. Masks passwords in `sql` and `hata`, inserts, and keeps the connection's
// newest rows only. Never fails.
void gecmis_ekle(const VeriDizini& dizin, std::string_view baglanti, std::string_view sql, double sure_ms,
                 std::string_view durum, std::optional<std::string_view> hata) noexcept;

// Records a failed run: "iptal" when the error says the user cancelled (ORA-01013), "hata"
// otherwise, with the error's first line (at most HATA_SINIRI characters). Never fails.
void gecmis_kaydet(const VeriDizini& dizin, std::string_view baglanti, std::string_view sql, double sure_ms,
                   std::string_view hata) noexcept;

// The connection's newest rows (at most LISTE_SINIRI), newest first, whose statement contains
// `aranan` literally (ASCII letters without regard to case); none or empty lists all.
Sonuc<std::vector<GecmisKaydi>> gecmis_kayitlari(const VeriDizini& dizin, std::string_view baglanti,
                                                  std::optional<std::string_view> aranan);
// The same as a JSON value (members in name order, as JSON values keep them).
Sonuc<Json> gecmis_listesi(const VeriDizini& dizin, std::string_view baglanti,
                                     std::optional<std::string_view> aranan);
// The reply text of `gecmis_listesi`: compact, members of each row in the record's order.
Sonuc<std::string> gecmis_listesi_metni(const VeriDizini& dizin, std::string_view baglanti,
                                        std::optional<std::string_view> aranan);

// Removes every row of the connection.
Sonuc<void> gecmis_temizle(const VeriDizini& dizin, std::string_view baglanti);

// ---- the pieces, for the tests and for anyone who stores statements --------------------------

// The text with the password after every IDENTIFIED BY (whole words, any white space between and
// after them), after IDENTIFIED BY VALUES and after REPLACE replaced by '***'. A quoted password
// runs to its closing quote (to the end when none); when a ";" lies inside it, the text after
// the ";" is searched too, so a quote left open in one statement never uncovers a later password.
std::string gecmis_sifre_maskele(std::string_view metin);
// The LIKE pattern that finds `aranan` literally (with ESCAPE '\').
std::string gecmis_arama_deseni(std::string_view aranan);
// What gecmis_kaydet stores of an error text: its first line, cut to HATA_SINIRI characters.
std::string gecmis_hata_satiri(std::string_view hata);

}  // namespace tessaravondel_lib::gecmis
