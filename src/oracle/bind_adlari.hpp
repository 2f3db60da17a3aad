#pragma once
// The bind placeholders of a SQL statement or PL/SQL block as the database reads them: a colon
// and a name (":x", ":x_1$#"), a colon and digits (":1"), or a colon and a quoted name (":"x"").
// Literals ('…' with '' inside, q'[…]' and its other delimiters, N'…', nq'…'), quoted identifiers
// and comments ("--" to the end of the line, "/* … */") hold none, and ":=" is an assignment.
#include <string>
#include <string_view>
#include <vector>

namespace tessaravondel_lib {

// Each placeholder once, in order of first appearance, in the form the sidecar's bind map takes
// as a key: a plain name upper-cased, a quoted name with its quotes and case, digits as written.
// One pass over the text.
std::vector<std::string> bind_adlari(std::string_view sql);

}  // namespace tessaravondel_lib
