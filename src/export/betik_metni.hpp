#pragma once
// Names from the database and texts of the user's as they reach what an export writes: the
// scripts SQL*Plus or SQLcl run, the SQL*Loader control files and the names of the files. Inside
// a quoted identifier a name is written as it is (an Oracle name may hold a line break); anywhere
// else it must not be able to begin a line of its own, nor a path of its own.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessaravondel_lib::export_ {

// The text for a place inside one line (a "--" comment, a PROMPT, an "@@" path): the C0 and C1
// control characters, DEL, the Unicode line and paragraph separators and bytes that are not UTF-8
// written as escapes ("\n", "\r", "\t", "\xHH", "\u2028"), a backslash as "\\"; every other
// character as it is. The result never holds a line break.
std::string satir_ici_metin(std::string_view metin);

// Does SQL*Plus read a statement that holds this name inside a quoted identifier as that one
// statement? A line break inside the identifier makes the rest of the name the start of a line,
// and SQL*Plus acts on some lines even in the middle of a statement: a blank line ends it, a line
// of "." or "/" alone ends or runs it, a line that starts with the prefix character "#" runs as a
// command of its own, and a line that ends with ";" runs what came before. A name that would put
// such a line into the script, or that holds NUL or a CR (which the readers do not keep), is not
// safe.
bool sqlplus_adi_guvenli(std::string_view ad);

// The first quoted identifier of a statement text (outside literals and comments) that is not
// safe by sqlplus_adi_guvenli, as it stands inside its quotes.
std::optional<std::string> guvensiz_tirnakli_ad(std::string_view metin);

// A file name of an export made from names and the user's pattern: "/", "\", ":", the double
// quote, control characters, the Unicode line separators and bytes that are not UTF-8 become "_";
// an empty name, "." and ".." become underscores; a name longer than DOSYA_ADI_SINIRI bytes is
// cut at a character, a digest of the whole name put before its extension so that two long names
// stay two files. The same name always gives the same file name.
inline constexpr std::size_t DOSYA_ADI_SINIRI = 200;
std::string dosya_adi_yap(std::string_view ad);

// A text inside the quotes of a SQL*Loader control file: the backslash is that file's escape
// character, so it and the quote that delimits the text are written after a backslash.
std::string sqlldr_tirnak_ici(std::string_view metin, char tirnak);

}  // namespace tessaravondel_lib::export_
