#pragma once
// Names from the database or from a user, written into text that another program reads: a line
// of a script or a comment, a commit message, a folder or file name. An Oracle name holds neither
// a double quote nor NUL, but may hold anything else, line breaks included; written as it is, it
// would put a line of its own into such a text, or a folder into a path.
#include <string>
#include <string_view>

namespace tessaravondel_lib {

// The name for one line of text (a comment, a prompt, a message's subject): every control
// character (C0, DEL, C1) and the line and paragraph separators U+2028 and U+2029 written as an
// escape ("\n", "\r", "\t", else "\xHH" or "\uHHHH"), every other character as it is; bytes that
// are not UTF-8 become U+FFFD. The result never breaks a line.
std::string satir_ici_ad(std::string_view ad);

// The name as one identifier of an SQL statement: bare when the database stores it as written
// without quotes (A-Z first, then A-Z, 0-9, "_", "$" or "#", at most 128 bytes, no reserved word),
// otherwise between double quotes with its text unchanged, line breaks included. A double quote
// inside (no Oracle name has one) is doubled, so the identifier still ends where it should.
std::string sql_tanimlayici(std::string_view ad);

// One folder or file name made from a name. "%HH" of each byte stands for: a control character
// (C0, DEL, C1, U+2028, U+2029), a "/" or "\" (which would make a folder), a "%" that two
// hexadecimal digits follow, a "." or blank at the
// end (which Windows drops), and the first letter of a name Windows keeps for a device (CON, PRN,
// AUX, NUL, COM0-9, LPT0-9, with or without an extension). Any other name stays as it is. The
// result holds no control character, and reading each "%HH" back as its byte gives the name
// exactly, so two names never share a file.
std::string dosya_adi_parcasi(std::string_view ad);

}  // namespace tessaravondel_lib
