// The catalogue's search texts on arbitrary input, each against the engine that reads them:
// - the words hold no white space, and every other character of the text is in one of them;
// - each LIKE word, matched by SQLite with ESCAPE '\', matches its upper-cased word literally
//   (as the whole text and inside one), and the database search pattern does the same for the text;
// - the full-text expression is always valid query syntax for the local catalogue's FTS5 table,
//   and it finds a source that holds the searched text itself;
// - the name and prefix helpers keep to their bounds.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gerekli.hpp"
#include "katalog/arama_metni.hpp"

using namespace tessaravondel_lib::katalog;

namespace {

bool gecerli_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    unsigned k = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (std::size_t j = 1; j < n; ++j) {
      const auto d = static_cast<unsigned char>(s[i + j]);
      if ((d & 0xC0) != 0x80) return false;
      k = k << 6 | (d & 0x3F);
    }
    if ((n == 2 && k < 0x80) || (n == 3 && k < 0x800) || (n == 4 && (k < 0x10000 || k > 0x10FFFF)) ||
        (k >= 0xD800 && k <= 0xDFFF) || k == 0)
      return false;
    i += n;
  }
  return true;
}

struct Db {
  sqlite3* db = nullptr;
  sqlite3_stmt* like = nullptr;
  sqlite3_stmt* ekle = nullptr;
  sqlite3_stmt* ara = nullptr;
  sqlite3_stmt* sil = nullptr;
  Db() {
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) std::abort();
    // The local catalogue's table as the index creates it: the sources kept in a table of their
    // own, the full-text index over them.
    if (sqlite3_exec(db,
                     "CREATE TABLE kaynaklar (obj_id INTEGER PRIMARY KEY, icerik TEXT);"
                     "CREATE VIRTUAL TABLE kaynak_fts USING fts5(icerik, content='kaynaklar', content_rowid='obj_id');",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
      std::abort();
    hazirla("SELECT ?1 LIKE ?2 ESCAPE '\\'", &like);
    hazirla("INSERT INTO kaynak_fts(rowid, icerik) VALUES (1, ?1)", &ekle);
    hazirla("SELECT count(*) FROM kaynak_fts WHERE kaynak_fts MATCH ?1", &ara);
    // Emptied whole each time, so the index never grows from one input to the next.
    hazirla("INSERT INTO kaynak_fts(kaynak_fts) VALUES ('delete-all')", &sil);
  }
  void hazirla(const char* sql, sqlite3_stmt** st) {
    if (sqlite3_prepare_v2(db, sql, -1, st, nullptr) != SQLITE_OK) std::abort();
  }
  static void bagla(sqlite3_stmt* st, int i, std::string_view m) {
    sqlite3_bind_text(st, i, m.data(), static_cast<int>(m.size()), SQLITE_TRANSIENT);
  }
  bool begenir(std::string_view deger, std::string_view desen) {
    sqlite3_reset(like);
    bagla(like, 1, deger);
    bagla(like, 2, desen);
    const int r = sqlite3_step(like);
    return r == SQLITE_ROW && sqlite3_column_int(like, 0) == 1;
  }
  // The hits of the expression over one source; -1 when the engine refuses the expression.
  int bul(std::string_view kaynak, std::string_view ifade) {
    sqlite3_reset(sil);
    sqlite3_step(sil);
    sqlite3_reset(ekle);
    bagla(ekle, 1, kaynak);
    if (sqlite3_step(ekle) != SQLITE_DONE) std::abort();
    sqlite3_reset(ara);
    bagla(ara, 1, ifade);
    if (sqlite3_step(ara) != SQLITE_ROW) return -1;
    return sqlite3_column_int(ara, 0);
  }
};

bool bosluk(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  static Db db;
  const std::string_view m(reinterpret_cast<const char*>(veri), boyut);
  if (m.size() > 4096) return 0;

  // Words: no ASCII white space inside, in order, non-empty, every non-space byte in one.
  const auto w = kelimeler(m);
  std::size_t kelime_baytlari = 0, bosluksuz = 0;
  const char* onceki = m.data();
  for (auto k : w) {
    gerekli(!k.empty(), "an empty word", m);
    gerekli(k.data() >= onceki && k.data() + k.size() <= m.data() + m.size(), "a word outside the text or out of order", m);
    onceki = k.data() + k.size();
    for (char c : k) gerekli(!bosluk(c), "white space inside a word", m);
    kelime_baytlari += k.size();
  }
  for (char c : m) bosluksuz += !bosluk(c);
  gerekli(kelime_baytlari <= bosluksuz, "words hold more than the text", m);
  if (gecerli_utf8(m)) {
    // Other white space (U+0085, U+00A0, U+3000...) is what the remainder is made of.
    std::string geri;
    for (auto k : w) geri += k;
    gerekli(geri.size() <= bosluksuz, "words hold more than the text", m);
  }

  // LIKE words match their own upper-cased words literally, alone and among other text.
  const auto kacisli = arama_kelimesi_kacis(m);
  gerekli(kacisli.size() == w.size(), "one escaped word per word", m);
  if (gecerli_utf8(m)) {
    for (std::size_t i = 0; i < w.size(); ++i) {
      const auto ust = buyuk_harf(w[i]);
      gerekli(db.begenir(ust, kacisli[i]), "an escaped word does not match its word", m);
      gerekli(db.begenir("x" + ust + "y", "%" + kacisli[i] + "%"), "an escaped word does not match inside a text", m);
    }
    // (Many words make LIKE backtrack over many "%": a shorter text shows the same.)
    if (m.size() <= 512)
      gerekli(db.begenir(buyuk_harf(m), kaynak_deseni(m)), "the database pattern does not match the text it came from", m);
  }

  // The expression parses whatever was typed, and a source holding the text is found, unless the
  // text has nothing the tokenizer indexes (the query then has no term, and finds nothing).
  const auto ifade = kaynak_ifadesi(m);
  gerekli(ifade.empty() == w.empty(), "an expression exactly when there are words", m);
  if (!ifade.empty()) {
    const int n = db.bul(m, ifade);
    gerekli(n >= 0, "the engine refuses the expression", ifade);
    if (gecerli_utf8(m) && n == 0) {
      // Nothing found is right only when no word has anything to find: each alone finds nothing
      // in any source either.
      bool terim_var = false;
      for (auto k : w) terim_var = terim_var || db.bul("anything", kaynak_ifadesi(k)) < 0 ||
                                   db.bul(std::string(k), kaynak_ifadesi(k)) > 0;
      gerekli(!terim_var, "a source holding the searched text is not found", m);
    }
  }

  // A normalised name has no quotes at its ends; the first n characters are a prefix.
  const auto ad = ad_normallestir(m);
  gerekli(!ad.starts_with('"') && !ad.ends_with('"'), "a normalised name keeps a quote at an end", m);
  const auto ilk = ilk_karakterler(m, m.size() % 7);
  gerekli(m.substr(0, ilk.size()) == ilk, "the first characters are not a prefix", m);
  return 0;
}
