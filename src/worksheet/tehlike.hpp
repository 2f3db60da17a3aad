#pragma once
// The back end's own guard against statements that may destroy data, objects or privileges: it
// decides from a statement's leading words whether it may run without the user's confirmation.
// The UI asks for the confirmation itself; this check catches calls that arrive without it.
#include <string>
#include <string_view>

namespace tessaravondel_lib::tehlike {

// true: the statement may run without confirmation; false: it needs it. `uretim` marks a
// connection tagged as production, where DML and CREATE OR REPLACE need confirmation too.
bool tehlike_sinifla(std::string_view sql, bool uretim);

// The text with every "(" and ")" and every character between them replaced by one space, so it
// keeps its number of characters; a ")" without its "(" only becomes a space.
std::string parantez_disi(std::string_view metin);

// Whether the word occurs in the text as a whole token (a run of letters, digits, "_", "$" and
// "#", non-ASCII ones included), compared exactly.
bool tam_sozcuk_var_mi(std::string_view metin, std::string_view sozcuk);

}  // namespace tessaravondel_lib::tehlike
