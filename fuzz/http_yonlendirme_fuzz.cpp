// The HTTP client's redirect handling on arbitrary text: a Location read against the address
// that answered, the origin of the result, and the request's headers as they go on to another
// origin. What goes on to another origin is the caller's headers in order, less exactly the
// credentials — Authorization, Proxy-Authorization, Cookie and the names the caller marks, in any
// case; a header that can be sent names no credential in another spelling. A Location of a path
// keeps the origin; a whole address takes its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "cerceve/http_istemcisi.hpp"
#include "gerekli.hpp"

using namespace tessaravondel_lib::cerceve;

namespace {

std::string kucuk(std::string_view s) {
  std::string k(s);
  for (char& c : k)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return k;
}

// A name the bytes choose: a credential in some spelling, or any text.
std::string ad_sec(FuzzedDataProvider& fd) {
  static const char* const ADLAR[] = {"Authorization", "Proxy-Authorization", "Cookie", "X-Tessaravondel-Magaza", "X-Plugin-Key",
                                      "X-Acik", "Content-Type"};
  if (fd.ConsumeBool()) {
    std::string ad = ADLAR[fd.ConsumeIntegralInRange<std::size_t>(0, std::size(ADLAR) - 1)];
    for (char& c : ad)
      if (fd.ConsumeBool()) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    // Sometimes with a byte more around it, as a filter might not see it.
    if (fd.ConsumeBool()) ad.insert(fd.ConsumeBool() ? ad.size() : 0, 1, fd.ConsumeIntegral<char>());
    return ad;
  }
  return fd.ConsumeRandomLengthString(24);
}

bool kimlik_mi(const std::string& ad, const std::vector<std::string>& isaretli) {
  const std::string k = kucuk(ad);
  if (k == "authorization" || k == "proxy-authorization" || k == "cookie") return true;
  for (const auto& i : isaretli)
    if (kucuk(i) == k) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  FuzzedDataProvider fd(veri, boyut);
  const std::string girdi(reinterpret_cast<const char*>(veri), boyut);

  // Headers, and the names the caller marks.
  std::vector<std::string> isaretli;
  for (int i = fd.ConsumeIntegralInRange(0, 3); i > 0; --i) isaretli.push_back(ad_sec(fd));
  http::Basliklar basliklar;
  for (int i = fd.ConsumeIntegralInRange(0, 8); i > 0; --i) basliklar.emplace_back(ad_sec(fd), fd.ConsumeRandomLengthString(16));

  const auto giden = http::koken_disina_gidenler(basliklar, isaretli);
  std::size_t j = 0;
  for (const auto& b : basliklar) {
    if (kimlik_mi(b.first, isaretli)) continue;
    gerekli(j < giden.size() && giden[j] == b, "every other header goes on, in order", girdi);
    ++j;
  }
  gerekli(j == giden.size(), "nothing else goes on", girdi);
  for (const auto& b : basliklar) {
    if (!http::baslik_gecerli_mi(b.first, b.second)) continue;
    // A name that can be sent is a name a server reads as written: no space, colon or control
    // byte that would let "Cookie" pass the filter under another spelling.
    for (const char c : b.first)
      gerekli(static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7f && c != ':',
              "a header name that can be sent is a plain token", girdi);
    gerekli(b.second.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos, "a value holds no line break", girdi);
  }

  // A Location against the address that answered.
  static const char* const TABANLAR[] = {"https://magaza.example/api/k.json", "http://127.0.0.1:8080/a/b?c=d",
                                        "https://[::1]:9/x", "https://MAGAZA.example:443/"};
  const std::string taban = fd.ConsumeBool() ? std::string(TABANLAR[fd.ConsumeIntegralInRange<std::size_t>(0, std::size(TABANLAR) - 1)])
                                             : fd.ConsumeRandomLengthString(64);
  const std::string konum = fd.ConsumeRemainingBytesAsString();
  const auto taban_koken = http::koken(taban);
  const auto sonraki = http::adres_birlestir(taban, konum);
  if (!sonraki) return 0;
  const auto yeni = http::koken(*sonraki);
  gerekli(yeni.has_value(), "where a redirect leads has an origin", girdi);
  gerekli(http::koken(*http::adres_birlestir(*sonraki, *sonraki)) == yeni, "an address read against itself keeps its origin", girdi);
  // A path alone: the same scheme, host and port.
  if (taban_koken && konum.starts_with('/') && !konum.starts_with("//") && konum.find_first_of("\\\r\n\t") == std::string::npos)
    gerekli(yeni == taban_koken, "a path keeps the origin", girdi);
  return 0;
}
