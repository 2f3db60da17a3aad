#pragma once
// The rewriting of one job's DDL text before it is written or previewed: OR REPLACE, length
// semantics, sequence start, leftover storage clauses, the tablespace mapping, the schema prefix,
// the user's own find-and-replace rules and the DROP statement in front. Text only: nothing here reaches the
// database, and a user's rule can only change the text it is given.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/ayarlar.hpp"
#include "export/isler.hpp"

namespace tessaravondel_lib::export_ {

// The rewritten text, ending in one line feed. A user rule that does not compile is skipped and
// reported in `uyarilar` as "rule '<bul>': <message>" in the UI's language.
std::string ddl_kurallari_uygula(std::string_view ddl, const KosuIsi& is, const DdlAyar& ayar,
                                 std::vector<std::string>& uyarilar);

// The tablespace mapping ("SOURCE=TARGET", comma for several) when `tablespace` is "esle": each
// piece cut at its first "=", both sides trimmed, upper-cased and stripped of "'". A piece that
// cannot be used (no "=", an empty side, a double quote or a control character) is left out and,
// with `uyarilar` given, said there in the UI's language.
std::vector<std::pair<std::string, std::string>> tablespace_eslemesi(const DdlAyar& ayar, std::vector<std::string>* uyarilar);

// The DROP statement put before an object's DDL ("" when there is none).
std::string drop_satiri(const KosuIsi& is, const DdlAyar& ayar);

}  // namespace tessaravondel_lib::export_
