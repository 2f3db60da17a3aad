#pragma once
// A thin owner of SQLite handles for the local stores (query history, object catalogue,
// monitoring samples): one connection object, prepared statements with positional binds, row
// readers and transactions. Every failure is a value carrying SQLite's own message, because
// those texts are what the commands over the stores hand to the user.
//
// A connection is used by one thread at a time; each store opens its own connections and lets
// SQLite's file locking order the writers, with a busy wait so that short overlaps just queue.
#include <chrono>
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <sqlite3.h>

#include "cekirdek/sonuc.hpp"

namespace tessaravondel_lib::sqlite {

// Read-write, the file created when missing.
inline constexpr int OKUMA_YAZMA_OLUSTUR = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
// How long a statement waits for another connection's lock before failing with "database is
// locked". Short, because the command thread lists and clears stores while it waits.
inline constexpr std::chrono::milliseconds VARSAYILAN_BEKLEME{2000};

enum class SutunTuru : unsigned char { tamsayi, kayan, metin, blob, null };

class Baglanti;

// One prepared statement. Binds are positional from 1 (?1, ?2, ... or plain ?); a text is
// copied into the statement when bound. Texts and blobs read from a row stay valid until the
// next adim, sifirla or the end of the statement.
class Deyim {
 public:
  Deyim() = default;
  Deyim(Deyim&& d) noexcept : s_(std::exchange(d.s_, nullptr)) {}
  Deyim& operator=(Deyim&& d) noexcept;
  Deyim(const Deyim&) = delete;
  Deyim& operator=(const Deyim&) = delete;
  ~Deyim();

  Sonuc<void> bagla_metin(int sira, std::string_view metin);
  Sonuc<void> bagla_tamsayi(int sira, std::int64_t sayi);
  Sonuc<void> bagla_kayan(int sira, double sayi);
  Sonuc<void> bagla_null(int sira);

  // One value by its C++ type: integers (bool as 0/1), floats, anything that is a text,
  // nullptr / std::nullopt, and std::optional of those (none binds NULL).
  template <class T>
  Sonuc<void> bagla(int sira, const T& deger);
  // Binds the values to ?1, ?2, ... in order; stops at the first failure.
  template <class... T>
  Sonuc<void> hepsini_bagla(const T&... degerler);

  // Runs the statement one step: true when a row stands ready, false when it has finished.
  Sonuc<bool> adim();
  // Runs the statement to its end (rows are passed over), then makes it ready to run again
  // with the same binds.
  Sonuc<void> calistir();
  // Ready to run again from the start; the binds stay.
  void sifirla();

  int sutun_sayisi() const;
  std::string_view sutun_adi(int i) const;
  // The storage class of the column in the current row. A column index outside the row reads
  // as NULL.
  SutunTuru sutun_turu(int i) const;
  bool null_mu(int i) const { return sutun_turu(i) == SutunTuru::null; }
  // SQLite's own conversions apply when the column holds another type.
  std::int64_t tamsayi(int i) const;
  double kayan(int i) const;
  std::string_view metin(int i) const;
  std::span<const unsigned char> blob(int i) const;

  sqlite3_stmt* tutamac() const { return s_; }

 private:
  friend class Baglanti;
  explicit Deyim(sqlite3_stmt* s) : s_(s) {}
  bool sutun_var(int i) const;
  Sonuc<void> bag_sonucu(int rc);
  sqlite3_stmt* s_ = nullptr;
};

// One open database connection, closed when the object ends. Statements that outlive it keep
// the handle alive until they end too.
class Baglanti {
 public:
  // The error text is SQLite's message followed by ": " and the path.
  static Sonuc<Baglanti> ac(const std::filesystem::path& yol, int bayraklar = OKUMA_YAZMA_OLUSTUR,
                            std::chrono::milliseconds bekleme = VARSAYILAN_BEKLEME);

  Baglanti(Baglanti&& b) noexcept : db_(std::exchange(b.db_, nullptr)) {}
  Baglanti& operator=(Baglanti&& b) noexcept;
  Baglanti(const Baglanti&) = delete;
  Baglanti& operator=(const Baglanti&) = delete;
  ~Baglanti();

  // One or more statements separated by ";", without binds or rows.
  Sonuc<void> calistir(std::string_view sql);
  // Exactly one statement; text after it other than blanks and comments is refused rather than
  // silently left unrun.
  Sonuc<Deyim> hazirla(std::string_view sql);
  void bekleme_ayarla(std::chrono::milliseconds sure);

  std::int64_t son_eklenen_id() const;
  std::int64_t degisen_satir_sayisi() const;
  // SQLite's extended result code of the last failure (SQLITE_BUSY, SQLITE_CONSTRAINT_NOTNULL...),
  // for callers that react to one kind of failure.
  int son_hata_kodu() const;
  // Inside an explicit transaction?
  bool islemde() const;

  sqlite3* tutamac() const { return db_; }

 private:
  explicit Baglanti(sqlite3* db) : db_(db) {}
  std::string hata_metni() const;
  sqlite3* db_ = nullptr;
};

enum class IslemTuru : unsigned char { ertelenmis, hemen, ozel };  // DEFERRED, IMMEDIATE, EXCLUSIVE

// An explicit transaction, rolled back when it ends without a successful onayla (also after a
// COMMIT that failed, for instance on a lock: nothing half-written stays open). It holds the
// connection's handle, so moving the Baglanti object meanwhile is harmless; the connection
// itself must outlive it.
class Islem {
 public:
  static Sonuc<Islem> baslat(Baglanti& b, IslemTuru tur = IslemTuru::ertelenmis);

  Islem(Islem&& i) noexcept : db_(std::exchange(i.db_, nullptr)) {}
  Islem& operator=(Islem&&) = delete;
  Islem(const Islem&) = delete;
  Islem& operator=(const Islem&) = delete;
  ~Islem() { geri_al(); }

  Sonuc<void> onayla();
  void geri_al() noexcept;

 private:
  explicit Islem(sqlite3* db) : db_(db) {}
  sqlite3* db_;
};

// ---------------------------------------------------------------------------------------------

namespace ic {
template <class T>
struct secimli_mi : std::false_type {};
template <class T>
struct secimli_mi<std::optional<T>> : std::true_type {};
template <class>
inline constexpr bool desteksiz = false;
std::string tamsayi_tasti(std::uint64_t sayi);
}  // namespace ic

template <class T>
Sonuc<void> Deyim::bagla(int sira, const T& deger) {
  if constexpr (std::is_same_v<T, std::nullptr_t> || std::is_same_v<T, std::nullopt_t>) {
    return bagla_null(sira);
  } else if constexpr (ic::secimli_mi<T>::value) {
    if (!deger) return bagla_null(sira);
    return bagla(sira, *deger);
  } else if constexpr (std::integral<T>) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
      // SQLite integers are signed 64-bit: a larger value would come back as another number.
      if (deger > static_cast<T>(std::numeric_limits<std::int64_t>::max()))
        return hata(ic::tamsayi_tasti(static_cast<std::uint64_t>(deger)));
    }
    return bagla_tamsayi(sira, static_cast<std::int64_t>(deger));
  } else if constexpr (std::floating_point<T>) {
    return bagla_kayan(sira, static_cast<double>(deger));
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return bagla_metin(sira, std::string_view(deger));
  } else {
    static_assert(ic::desteksiz<T>, "no SQLite bind for this type");
  }
}

template <class... T>
Sonuc<void> Deyim::hepsini_bagla(const T&... degerler) {
  [[maybe_unused]] int sira = 0;
  Sonuc<void> r;
  ((r = bagla(++sira, degerler), r.has_value()) && ...);
  return r;
}

}  // namespace tessaravondel_lib::sqlite
