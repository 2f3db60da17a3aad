#pragma once
// The two checks of the wizards' statement channel and the one-line summary of a statement.
// The channel runs exactly one statement of an accepted kind (or one allow-listed DBMS call);
// anything else belongs in a worksheet. Both checks are pure functions of the text (only the
// interface language is read, to word a refusal), so a refused text never reaches the database.
//
// The DBMS call check routes text to the right place; it is not a security boundary: an
// allow-listed call such as DBMS_SCHEDULER.CREATE_JOB runs any PL/SQL it is given, by design.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cekirdek/sonuc.hpp"

namespace tessaravondel_lib::sema {

// One statement: CREATE, ALTER (not SYSTEM, SESSION, DATABASE), DROP, COMMENT, TRUNCATE TABLE, or
// GRANT/REVOKE of object privileges. A CREATE of a PL/SQL unit keeps its semicolons; any other
// statement loses its trailing ones. Returns the text to send, or the translated refusal.
Sonuc<std::string> tek_ifade_denetimi(std::string_view sql);

// BEGIN, one call of an allow-listed DBMS_STATS / DBMS_MVIEW / DBMS_SCHEDULER procedure with its
// parenthesised arguments and semicolon, END;. Returns the block to send, or the translated refusal.
Sonuc<std::string> dba_eylem_denetimi(std::string_view sql);

// A copy in which every string literal, q-quoted literal and comment is blanked (one space per
// character, line feeds kept), so that only the statement's own words remain. A double-quoted
// name stays as it is: an apostrophe, "--" or ";" inside it is part of the name.
std::string maskeli_kopya(std::string_view s);

// The semicolons that end a statement: those outside literals, q-quoted literals, comments and
// quoted names, by the same rules as maskeli_kopya. Stops counting at `sinir`.
std::size_t ifade_ayiraci_sayisi(std::string_view s, std::size_t sinir = SIZE_MAX);

// Equal when upper-casing ASCII letters only.
bool ascii_harfsiz_esit(std::string_view a, std::string_view b);

// The first three words of the masked text, upper-cased and joined by one space.
std::string ifade_ozeti(std::string_view sql);

}  // namespace tessaravondel_lib::sema
