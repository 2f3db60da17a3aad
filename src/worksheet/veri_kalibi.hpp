#pragma once
// The one statement form the data import accepts, checked on its own: it reads nothing but the
// text, so the gate can be tried on any input without a database.
#include <string_view>

namespace tessaravondel_lib::veri {

// Whether the statement is the dialog's form:
//   INSERT INTO "OWNER"."TABLE" ("C1", "C2", ...) VALUES (:1, :2, ...)
// every identifier double-quoted (a doubled quote inside stands for one), the binds numbered from
// 1 in order and as many as the columns, nothing before or after, no ";" outside a quoted name.
bool ice_aktarma_kalibi_mi(std::string_view sql);

}  // namespace tessaravondel_lib::veri
