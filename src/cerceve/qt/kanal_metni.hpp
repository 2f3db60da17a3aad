#pragma once
// The text of a reply as the web channel carries it to the page.
#include <QString>

#include <string_view>

namespace tessaravondel_lib::cerceve::qt {

// A reply's JSON text with every character past ASCII written as a \u escape (two for one
// past U+FFFF). The page's engine keeps an ASCII message as a one-byte string and parses it on
// its fast road; a single letter outside Latin-1 in a page of rows (ı, ş, ğ) would otherwise make
// the whole message, and the reply text inside it, two-byte strings, each parsed the slow way.
// Outside its strings JSON holds only ASCII, so the value the page reads is the same. A text
// that is not valid UTF-8 is made as before, each bad sequence replaced.
QString kanal_metni(std::string_view json);

}  // namespace tessaravondel_lib::cerceve::qt
