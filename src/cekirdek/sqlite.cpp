/*
 * Runs SQL on SQLite through objects that each own or borrow one C handle. Baglanti::ac opens a
 * connection, hazirla turns one text into a Deyim, and that statement is bound, stepped with adim
 * and read column by column while a row stands ready. Islem borrows the connection's handle and
 * brackets such work between BEGIN and COMMIT or ROLLBACK. Moved-from objects hold a null handle:
 * calls that return a Sonuc then fail with an error, while the plain readers give zero or empty
 * values.
 */
#include "cekirdek/sqlite.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "cekirdek/metin.hpp"

namespace tessaravondel_lib::sqlite {

namespace ic {
// Called from the bagla template for an unsigned value above the signed maximum, such as
// 9223372036854775808.
std::string tamsayi_tasti(std::uint64_t sayi) {
  return fmt::format("integer {} does not fit a signed 64-bit SQLite integer", sayi);
}
}  // namespace ic

namespace {

// Copies the message at once, because SQLite may overwrite its text on the next call for the same
// connection. A null handle after an open means SQLite could not allocate one, hence the
// out-of-memory text.
std::string db_hatasi(sqlite3* db) {
  if (!db) return sqlite3_errstr(SQLITE_NOMEM);
  return sqlite3_errmsg(db);
}

// Callers must test for the negative result before passing the length on: SQLite itself reads a
// negative length as "up to the terminating zero", which a string_view need not have.
int uzunluk(std::string_view s) {
  // SQLite takes lengths as int; -1 marks a text too long for it (refused as SQLITE_TOOBIG).
  return s.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? -1 : static_cast<int>(s.size());
}

}  // namespace

// ---- Deyim -----------------------------------------------------------------------------------

Deyim& Deyim::operator=(Deyim&& d) noexcept {
  if (this != &d) {
    // The old statement is finalized before the new one is taken over; finalizing null does
    // nothing.
    sqlite3_finalize(s_);
    s_ = std::exchange(d.s_, nullptr);
  }
  return *this;
}

Deyim::~Deyim() { sqlite3_finalize(s_); }

// Asks the connection behind the statement for the message, so s_ must not be null; the bagla_
// methods check that first. SQLite also refuses a bind on a statement that is in the middle of its
// rows: call sifirla before binding again.
Sonuc<void> Deyim::bag_sonucu(int rc) {
  if (rc == SQLITE_OK) return {};
  return hata(db_hatasi(sqlite3_db_handle(s_)));
}

Sonuc<void> Deyim::bagla_metin(int sira, std::string_view metin) {
  if (!s_) return hata(sqlite3_errstr(SQLITE_MISUSE));
  const int n = uzunluk(metin);
  if (n < 0) return hata(sqlite3_errstr(SQLITE_TOOBIG));
  // An empty view may have no data pointer; SQLite would bind NULL for a null pointer.
  return bag_sonucu(sqlite3_bind_text(s_, sira, metin.empty() ? "" : metin.data(), n, SQLITE_TRANSIENT));
}

Sonuc<void> Deyim::bagla_tamsayi(int sira, std::int64_t sayi) {
  if (!s_) return hata(sqlite3_errstr(SQLITE_MISUSE));
  return bag_sonucu(sqlite3_bind_int64(s_, sira, sayi));
}

Sonuc<void> Deyim::bagla_kayan(int sira, double sayi) {
  if (!s_) return hata(sqlite3_errstr(SQLITE_MISUSE));
  return bag_sonucu(sqlite3_bind_double(s_, sira, sayi));
}

Sonuc<void> Deyim::bagla_null(int sira) {
  if (!s_) return hata(sqlite3_errstr(SQLITE_MISUSE));
  return bag_sonucu(sqlite3_bind_null(s_, sira));
}

Sonuc<bool> Deyim::adim() {
  if (!s_) return hata(sqlite3_errstr(SQLITE_MISUSE));
  const int rc = sqlite3_step(s_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The message is taken before the reset below, which is itself a call on the same connection.
  auto metin = db_hatasi(sqlite3_db_handle(s_));
  // A failed statement is left ready to run again, as after its end.
  sqlite3_reset(s_);
  return hata(std::move(metin));
}

Sonuc<void> Deyim::calistir() {
  for (;;) {
    auto r = adim();
    // No reset is needed here, since adim has already done it on failure.
    if (!r) return hata(std::move(r.error()));
    if (!*r) break;
  }
  sqlite3_reset(s_);
  return {};
}

void Deyim::sifirla() {
  if (s_) sqlite3_reset(s_);
}

int Deyim::sutun_sayisi() const { return s_ ? sqlite3_column_count(s_) : 0; }

// sqlite3_data_count is 0 unless a row stands ready, so the value readers give their defaults
// before the first adim and after the last row, not just for a bad index.
bool Deyim::sutun_var(int i) const { return s_ && i >= 0 && i < sqlite3_data_count(s_); }

std::string_view Deyim::sutun_adi(int i) const {
  // Checked against the column count and not sutun_var: names are known as soon as the statement
  // is prepared, without a row.
  if (!s_ || i < 0 || i >= sqlite3_column_count(s_)) return {};
  const char* ad = sqlite3_column_name(s_, i);
  return ad ? std::string_view(ad) : std::string_view();
}

// Ask for the type before reading the value: a conversion made by metin or another reader can
// leave SQLite's type answer undefined.
SutunTuru Deyim::sutun_turu(int i) const {
  if (!sutun_var(i)) return SutunTuru::null;
  switch (sqlite3_column_type(s_, i)) {
    case SQLITE_INTEGER: return SutunTuru::tamsayi;
    case SQLITE_FLOAT: return SutunTuru::kayan;
    case SQLITE_TEXT: return SutunTuru::metin;
    case SQLITE_BLOB: return SutunTuru::blob;
    default: return SutunTuru::null;
  }
}

std::int64_t Deyim::tamsayi(int i) const { return sutun_var(i) ? sqlite3_column_int64(s_, i) : 0; }

double Deyim::kayan(int i) const { return sutun_var(i) ? sqlite3_column_double(s_, i) : 0.0; }

// NULL and an empty text both come back as an empty view; null_mu tells them apart. The length
// comes from SQLite, so zero bytes inside the text are kept.
std::string_view Deyim::metin(int i) const {
  if (!sutun_var(i)) return {};
  const auto* p = sqlite3_column_text(s_, i);  // before _bytes, as SQLite asks
  const int n = sqlite3_column_bytes(s_, i);
  if (!p) return {};
  return {reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)};
}

std::span<const unsigned char> Deyim::blob(int i) const {
  if (!sutun_var(i)) return {};
  const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(s_, i));
  const int n = sqlite3_column_bytes(s_, i);
  // SQLite returns a null pointer for a blob of zero length as well as for NULL.
  if (!p) return {};
  return {p, static_cast<std::size_t>(n)};
}

// ---- Baglanti --------------------------------------------------------------------------------

Sonuc<Baglanti> Baglanti::ac(const std::filesystem::path& yol, int bayraklar, std::chrono::milliseconds bekleme) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(yol.c_str(), &db, bayraklar, nullptr);
  // The handle exists even when opening failed (it carries the message) and must be closed.
  Baglanti b(db);
  // The message is built while b still owns the handle; b closes it on return.
  if (rc != SQLITE_OK) return hata(fmt::format("{}: {}", db_hatasi(db), yol.string()));
  sqlite3_extended_result_codes(db, 1);
  b.bekleme_ayarla(bekleme);
  return b;
}

Baglanti& Baglanti::operator=(Baglanti&& b) noexcept {
  if (this != &b) {
    sqlite3_close_v2(db_);
    db_ = std::exchange(b.db_, nullptr);
  }
  return *this;
}

Baglanti::~Baglanti() { sqlite3_close_v2(db_); }

std::string Baglanti::hata_metni() const { return db_hatasi(db_); }

Sonuc<void> Baglanti::calistir(std::string_view sql) {
  if (!db_) return hata(sqlite3_errstr(SQLITE_MISUSE));
  // sqlite3_exec wants a terminated text.
  const std::string metin(sql);
  char* hata_c = nullptr;
  // Execution stops at the first statement that fails. Those before it keep their effect unless a
  // transaction around them is rolled back.
  const int rc = sqlite3_exec(db_, metin.c_str(), nullptr, nullptr, &hata_c);
  if (rc == SQLITE_OK) return {};
  std::string m = hata_c ? std::string(hata_c) : hata_metni();
  sqlite3_free(hata_c);
  return hata(std::move(m));
}

Sonuc<Deyim> Baglanti::hazirla(std::string_view sql) {
  if (!db_) return hata(sqlite3_errstr(SQLITE_MISUSE));
  const int n = uzunluk(sql);
  if (n < 0) return hata(sqlite3_errstr(SQLITE_TOOBIG));
  sqlite3_stmt* s = nullptr;
  const char* kalan = nullptr;
  if (sqlite3_prepare_v2(db_, sql.data(), n, &s, &kalan) != SQLITE_OK) return hata(hata_metni());
  // Owned from here on, so the refusals below finalize the statement too.
  Deyim d(s);
  if (!s) return hata("no SQL statement in the text");
  // For "SELECT 1; -- x" this is 9, just past the semicolon; the remaining " -- x" prepares to no
  // statement and is accepted.
  const std::size_t hazir = static_cast<std::size_t>(kalan - sql.data());
  if (hazir < sql.size()) {
    // Only blanks and comments may follow: preparing the rest shows whether it holds a statement.
    sqlite3_stmt* sonraki = nullptr;
    const std::string_view geri = sql.substr(hazir);
    const int rc = sqlite3_prepare_v2(db_, geri.data(), static_cast<int>(geri.size()), &sonraki, nullptr);
    const bool fazla = rc != SQLITE_OK || sonraki != nullptr;
    sqlite3_finalize(sonraki);
    if (fazla) return hata(fmt::format("more than one SQL statement in one prepare: {}", metin_kirp(geri)));
  }
  return d;
}

void Baglanti::bekleme_ayarla(std::chrono::milliseconds sure) {
  if (!db_) return;
  // A negative wait becomes 0, which turns waiting off, and a very long one is cut to what an int
  // holds.
  const auto ms = std::clamp<std::chrono::milliseconds::rep>(sure.count(), 0, std::numeric_limits<int>::max());
  sqlite3_busy_timeout(db_, static_cast<int>(ms));
}

std::int64_t Baglanti::son_eklenen_id() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

std::int64_t Baglanti::degisen_satir_sayisi() const { return db_ ? sqlite3_changes64(db_) : 0; }

int Baglanti::son_hata_kodu() const { return db_ ? sqlite3_extended_errcode(db_) : SQLITE_MISUSE; }

bool Baglanti::islemde() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

// ---- Islem -----------------------------------------------------------------------------------

Sonuc<Islem> Islem::baslat(Baglanti& b, IslemTuru tur) {
  const char* sql = tur == IslemTuru::hemen ? "BEGIN IMMEDIATE" : tur == IslemTuru::ozel ? "BEGIN EXCLUSIVE" : "BEGIN";
  // An Islem exists only once BEGIN has succeeded. Inside an open transaction BEGIN fails, so no
  // object is made that could roll the outer one back.
  if (auto r = b.calistir(sql); !r) return hata(std::move(r.error()));
  return Islem(b.tutamac());
}

Sonuc<void> Islem::onayla() {
  if (!db_) return hata("no transaction is active");
  char* hata_c = nullptr;
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, &hata_c) != SQLITE_OK) {
    // Still open: the end of the object rolls it back.
    std::string m = hata_c ? std::string(hata_c) : db_hatasi(db_);
    sqlite3_free(hata_c);
    return hata(std::move(m));
  }
  // With the handle cleared, the destructor's geri_al has nothing to undo and a second onayla is
  // an error.
  db_ = nullptr;
  return {};
}

void Islem::geri_al() noexcept {
  if (!db_) return;
  // Some failures (a full disk, an I/O error) already rolled the transaction back in SQLite.
  if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  db_ = nullptr;
}

}  // namespace tessaravondel_lib::sqlite
