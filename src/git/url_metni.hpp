#pragma once
// The remote URL texts of the git projects, apart from any repository: the project's URL made
// the form origin gets, a password written into a URL found and taken out of a text, and the
// hosts plain http may reach.
#include <string>
#include <string_view>

namespace tessaravondel_lib::git {

// Every trailing "/" removed; an http:// or https:// URL without ".git" gets it.
std::string uzak_url_duzelt(std::string_view url);
// The text with every "scheme://user:password@" turned into "scheme://user@", wherever a URL
// stands in it (an error text quotes it, often between single quotes).
std::string url_sifresini_sil(std::string_view metin);
// Whether a URL is plain http:// to a host other than 127.0.0.1, localhost or ::1.
bool acik_http_uzak_mi(std::string_view url);
// Whether a URL carries a password in its user part ("scheme://user:password@host").
bool url_sifreli_mi(std::string_view url);

}  // namespace tessaravondel_lib::git
