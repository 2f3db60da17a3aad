#include "git/url_metni.hpp"


namespace tessaravondel_lib::git {

namespace {

// Host of a URL's authority, brackets of an IPv6 address removed.
std::string url_sunucusu(std::string_view url) {
  const auto sema = url.find("://");
  if (sema == std::string_view::npos) return {};
  auto yetki = url.substr(sema + 3);
  yetki = yetki.substr(0, yetki.find_first_of("/?#"));
  if (auto et = yetki.rfind('@'); et != std::string_view::npos) yetki = yetki.substr(et + 1);
  if (yetki.starts_with('[')) {
    const auto son = yetki.find(']');
    return std::string(yetki.substr(1, son == std::string_view::npos ? std::string_view::npos : son - 1));
  }
  return std::string(yetki.substr(0, yetki.find(':')));
}

bool bas_harf_duyarsiz(std::string_view s, std::string_view on) {
  if (s.size() < on.size()) return false;
  for (std::size_t i = 0; i < on.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != on[i]) return false;
  }
  return true;
}

}  // namespace

std::string uzak_url_duzelt(std::string_view url) {
  while (url.ends_with('/')) url.remove_suffix(1);
  std::string c(url);
  if ((c.starts_with("http://") || c.starts_with("https://")) && !c.ends_with(".git")) c += ".git";
  return c;
}

std::string url_sifresini_sil(std::string_view metin) {
  std::string c;
  c.reserve(metin.size());
  std::size_t i = 0;
  while (i < metin.size()) {
    const auto sema = metin.find("://", i);
    if (sema == std::string_view::npos) break;
    const std::size_t bas = sema + 3;
    c.append(metin.substr(i, bas - i));
    // The authority ends where a path, a query, a blank or a double quote begins. A single
    // quote may stand in a password as it is (RFC 3986 allows it in the user part), so it ends
    // nothing: a closing one after the host stays behind the at sign.
    // (A string_view's find: strchr would take a NUL byte for the end of its own set.)
    constexpr std::string_view DURAKLAR = "/?#\" \t\r\n<>";
    std::size_t son = bas;
    while (son < metin.size() && DURAKLAR.find(metin[son]) == std::string_view::npos) ++son;
    const auto yetki = metin.substr(bas, son - bas);
    const auto et = yetki.rfind('@');
    const auto iki = yetki.find(':');
    if (et != std::string_view::npos && iki != std::string_view::npos && iki < et) {
      c.append(yetki.substr(0, iki));
      c.append(yetki.substr(et));
    } else {
      c.append(yetki);
    }
    i = son;
  }
  c.append(metin.substr(i));
  return c;
}

bool acik_http_uzak_mi(std::string_view url) {
  if (!bas_harf_duyarsiz(url, "http://")) return false;
  std::string s = url_sunucusu(url);
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return s != "127.0.0.1" && s != "localhost" && s != "::1";
}

bool url_sifreli_mi(std::string_view url) {
  const auto sema = url.find("://");
  if (sema == std::string_view::npos) return false;
  auto yetki = url.substr(sema + 3);
  yetki = yetki.substr(0, yetki.find_first_of("/?#"));
  const auto et = yetki.rfind('@');
  if (et == std::string_view::npos) return false;
  return yetki.substr(0, et).find(':') != std::string_view::npos;
}

}  // namespace tessaravondel_lib::git
