#pragma once
// The cached object sources of a catalogue: finding an object's local id, reading its cached
// text, and the one writer that replaces it together with its full-text entry.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/sonuc.hpp"
#include "cekirdek/sqlite.hpp"

namespace tessaravondel_lib::kaynak {

// The local id of the object, or nothing (no row, or any SQLite failure).
std::optional<std::int64_t> obje_id_getir(sqlite::Baglanti& db, std::string_view owner, std::string_view tip,
                                          std::string_view obje);

// The cached text of the id; no row and every SQLite failure are failures.
Sonuc<std::string> kaynak_onbellekten_oku(sqlite::Baglanti& db, std::int64_t id);

// Makes the text the cached source of the object: the earlier text's full-text entry is removed,
// the text upserted and indexed, all in one transaction (a savepoint when the caller already
// holds one). On any failure everything is rolled back, so the source table and its full-text
// index never drift apart. True when the text was written; false when the object is not in the
// catalogue or the write failed. Nothing is ever added to the objects.
bool kaynak_onbellege_yaz(sqlite::Baglanti& db, std::string_view owner, std::string_view tip, std::string_view obje,
                          std::string_view metin);

}  // namespace tessaravondel_lib::kaynak
