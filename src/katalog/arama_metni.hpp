#pragma once
// The text steps the catalogue's searches share: words at Unicode white space, the full Unicode
// upper-case mapping, and the LIKE escaping of the database source search.
#include <string>
#include <string_view>
#include <vector>

namespace tessaravondel_lib::katalog {

// The pieces between runs of Unicode White_Space, empty pieces dropped.
std::vector<std::string_view> kelimeler(std::string_view metin);
// Full Unicode upper-casing (ß becomes SS), independent of the user's locale.
std::string buyuk_harf(std::string_view metin);
// Each word upper-cased, then "\" doubled and "%" and "_" escaped with "\", so that a LIKE with
// ESCAPE '\' matches the typed characters literally.
std::vector<std::string> arama_kelimesi_kacis(std::string_view metin);
// White space trimmed, every '"' at the start and at the end removed, upper-cased: how a name
// typed or picked from code is looked up in the catalogue.
std::string ad_normallestir(std::string_view ad);
// The first n Unicode scalar values of a UTF-8 text (invalid bytes count one each).
std::string_view ilk_karakterler(std::string_view metin, std::size_t n);

// The full-text expression of a search text: every word keeps its letters (with their marks),
// digits and "_" and is quoted as a prefix phrase, so that nothing typed acts as query syntax;
// any other character ends a piece of the phrase as a blank does, as the index's tokenizer
// splits the source there ("a.b" is the phrase "a b", which a source holding "a.b" has). Words
// are joined by a blank (all must occur). Empty only when the text has no words.
std::string kaynak_ifadesi(std::string_view aranan);

// "%" + the escaped words joined by "%" + "%": "foo bar_x" gives %FOO%BAR\_X%.
std::string kaynak_deseni(std::string_view aranan);

}  // namespace tessaravondel_lib::katalog
