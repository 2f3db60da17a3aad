// The remote URL texts of the git projects: the password taken out of any text that quotes a URL
// (error texts reach the log and the page), the project's URL brought to the form origin gets,
// and the password check of a URL. On any bytes the masking never grows a text, never changes a
// text twice and leaves no password a URL states; on URLs built from the bytes, with a user and a
// password of every mark RFC 3986 allows there, in the quotes and words error texts put around
// them, the text is exactly the URL without its password.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>

#include "gerekli.hpp"
#include "git/url_metni.hpp"

using namespace tessaravondel_lib::git;

namespace {

// Unreserved characters, sub-delimiters and percent escapes: what a user part holds unescaped.
constexpr std::string_view KULLANICI_HARFLERI = "abcXYZ019-._~!$&'()*+,;=";
constexpr std::string_view SEMALAR[] = {"https", "http", "ssh", "git", "HTTPS", "file"};
constexpr std::string_view SUNUCULAR[] = {"h", "git.example.com", "127.0.0.1", "[::1]", "h:8443", "[2001:db8::7]:22"};
constexpr std::string_view YOLLAR[] = {"", "/", "/d.git", "/takim/depo", "?x=1", "#f", "/a?b#c"};
// What error texts put before and after a URL.
constexpr std::string_view ONCELER[] = {"", "failed for ", "'", "\"", "(", "<", "remote: ", "x\n", "url="};
constexpr std::string_view SONRALAR[] = {"", "'", "\"", ")", ">", ": 401", " failed", "\n", "' and 'ssh://h/x'"};

std::string parca(FuzzedDataProvider& fd, bool sifre) {
  std::string s;
  const int n = fd.ConsumeIntegralInRange(1, 12);
  for (int i = 0; i < n; ++i) {
    const int tur = fd.ConsumeIntegralInRange(0, sifre ? 9 : 7);
    if (tur == 8) s += ':';  // a password may hold further colons
    else if (tur == 9) s += "%40";
    else s += KULLANICI_HARFLERI[fd.ConsumeIntegralInRange<std::size_t>(0, KULLANICI_HARFLERI.size() - 1)];
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  const std::string ham(reinterpret_cast<const char*>(veri), boyut);
  {
    const std::string m = url_sifresini_sil(ham);
    gerekli(m.size() <= ham.size(), "masking never grows a text", ham);
    gerekli(url_sifresini_sil(m) == m, "masking twice changes nothing more", ham);
    // A URL alone, as a project stores it: no password left that the check would still see.
    if (ham.find_first_of(" \t\r\n\"<>") == std::string::npos)
      gerekli(!url_sifreli_mi(m), "no password is left in a masked URL", ham);
    const std::string d = uzak_url_duzelt(ham);
    gerekli(uzak_url_duzelt(d) == d, "a corrected URL stays as it is", ham);
    gerekli(d.empty() || d.back() != '/', "no slash at the end", ham);
  }

  FuzzedDataProvider fd(veri, boyut);
  const std::string sema(fd.PickValueInArray(SEMALAR));
  const std::string kullanici = parca(fd, false);
  const std::string sifre = parca(fd, true);
  const std::string sunucu(fd.PickValueInArray(SUNUCULAR));
  const std::string yol(fd.PickValueInArray(YOLLAR));
  const std::string once(fd.PickValueInArray(ONCELER));
  const std::string sonra(fd.PickValueInArray(SONRALAR));
  const std::string url = sema + "://" + kullanici + ":" + sifre + "@" + sunucu + yol;
  const std::string beklenen = once + sema + "://" + kullanici + "@" + sunucu + yol + sonra;
  gerekli(url_sifreli_mi(url), "a URL with user and password has one", url);
  const std::string metin = once + url + sonra;
  gerekli(url_sifresini_sil(metin) == beklenen, "the text is the URL without its password", metin);
  gerekli(!url_sifreli_mi(url_sifresini_sil(url)), "the masked URL has none", url);
  return 0;
}
