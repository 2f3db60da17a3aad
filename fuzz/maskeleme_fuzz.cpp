// Masking on arbitrary bytes: no crash, the engine never gives up (which would mask the rest of
// the text), the output stays within a small multiple of the input, and on inputs short enough
// for the textbook forms of the patterns the rules the program runs agree with them; the report
// rules give the same text with and without their candidate scans, at any length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "cekirdek/maskeleme.hpp"

using namespace tessaravondel_lib;

namespace {

constexpr MaskeKuraliTanimi DUZ_ANAHTAR = {
    R"re((-----BEGIN (?:[A-Z0-9]+ ){0,3}PRIVATE KEY-----)[\s\S]*?(-----END (?:[A-Z0-9]+ ){0,3}PRIVATE KEY-----|\z))re",
    "${1}***${2}", nullptr, true};
constexpr MaskeKuraliTanimi DUZ_TIRNAKLI_PAROLA = {R"re(([A-Za-z0-9_$#]+)/"[^"\n]*"@)re", "${1}/***@"};
constexpr MaskeKuraliTanimi DUZ_PASSWORD = {
    R"re((?m)(?:^|(?<=\| ))(\h*(?:SQL>\h*)?(?:PASSW(?:O(?:RD?)?)?|passw(?:o(?:rd?)?)?)\h+(?:"[^"\n]+"|[A-Za-z0-9_$#]+)\h+)("[^"\n]*"|(?:[^\s";]|;(?!\h*\r?$))+)(?=\h*;?\h*\r?$))re",
    "${1}***"};
constexpr MaskeKuraliTanimi DUZ_OLCUM[] = {
    DUZ_ANAHTAR,
    {R"re((?i)(identified\s*by\s*(?:values\s*)?)("[^"]*"?|'[^']*'?|[^\s;,)]+))re", "${1}***"},
    {R"re((?i)("(?:sifre|şifre|password|parola|pwd)"\s*:\s*)"[^"]*")re", R"(${1}"***")"},
    {R"re((?i)\b((?:sifre|şifre|password|parola|pwd)\s*[=:]\s*)[^\s;,&]+)re", "${1}***"},
    DUZ_TIRNAKLI_PAROLA,
    {R"re(([A-Za-z0-9_$#]+)/[^\s/@]+@)re", "${1}/***@"},
    DUZ_PASSWORD,
    {R"re((?i)(["']?[\w\-]*(?:token|api[_\-]?key)["']?\s*(?:=>|:=|=|:)\s*)(?:(")[^"]*(")|(')[^']*(')|[^\s;,&)}\]]+))re",
     "${1}${2}${4}***${3}${5}"},
};
constexpr MaskeKuraliTanimi DUZ_RAPOR[] = {
    DUZ_ANAHTAR,
    {R"re((?i)(identified\s*by\s*(?:values\s*)?)("[^"]*"?|'[^']*'?|[^\s;,)]+))re", "${1}***"},
    DUZ_TIRNAKLI_PAROLA,
    {R"re(([A-Za-z0-9_$#]+)/[^\s/@]+@)re", "${1}/***@"},
    {R"re((?i)\b([a-z][a-z0-9+.\-]*://)[^/\s:@]+:[^/\s@]+@)re", "${1}***@"},
    {R"re((?i)\b(bearer|basic)(\s+)[A-Za-z0-9._~+/=\-]{8,})re", "${1}${2}***"},
    {R"re(\b(glpat-|ghp_|gho_|ghs_|ghu_|github_pat_|xox[abprs]-|sk-|AKIA)[A-Za-z0-9_\-]{8,})re", "${1}***"},
    {R"re((?i)\b(conn(?:ect)?\s+"?[A-Za-z0-9_$#.]+"?/)("[^"]*"|[^\s@;]+))re", "${1}***"},
    DUZ_PASSWORD,
    {R"re((?i)(["']?[\w\-]*(?:password|passwd|passphrase|pwd|secret|token|api[_\-]?key|sifre|şifre|parola|magaza)["']?\s*(?:=>|:=|=|:)\s*)("[^"]*"|'[^']*'|[^\s;,&)}\]]+))re",
     "${1}***"},
};

// The textbook forms retry runs from every character; on short inputs that costs nothing.
constexpr std::size_t KARSILASTIRMA_SINIRI = 2048;

MaskeListesi derlenmis(std::span<const MaskeKuraliTanimi> t) {
  auto l = MaskeListesi::derle(t);
  if (!l) {
    std::fprintf(stderr, "%s\n", l.error().c_str());
    std::abort();
  }
  return std::move(*l);
}

void denetle(const MaskeListesi& liste, const MaskeListesi& duz, const std::string& girdi) {
  auto r = liste.uygula(girdi);
  if (!r) {
    std::fprintf(stderr, "engine gave up: %s\n", r.error().c_str());
    std::abort();
  }
  // Every match turns a secret of at least one character into three asterisks, and what a rule
  // leaves behind is no shorter for the next; four times the input is far above what can happen.
  if (r->size() > 4 * girdi.size() + 16) {
    std::fprintf(stderr, "output of %zu bytes for %zu\n", r->size(), girdi.size());
    std::abort();
  }
  if (girdi.size() <= KARSILASTIRMA_SINIRI) {
    auto d = duz.uygula(girdi);
    if (d && *d != *r) {
      std::fprintf(stderr, "differs from the textbook form:\n  plain: %s\n  runs:  %s\n", d->c_str(), r->c_str());
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  static const MaskeListesi duz_olcum = derlenmis(DUZ_OLCUM);
  static const MaskeListesi duz_rapor = derlenmis(DUZ_RAPOR);
  const std::string girdi(reinterpret_cast<const char*>(veri), boyut);
  denetle(olcum_maske_kurallari(), duz_olcum, girdi);
  denetle(rapor_maske_kurallari(), duz_rapor, girdi);
  // The report rules' candidate scans change where the engine looks, never what it finds.
  static const MaskeListesi tam_rapor = [] {
    auto l = MaskeListesi::derle(rapor_maske_tanimlari(), true, false);
    if (!l) std::abort();
    return std::move(*l);
  }();
  if (*tam_rapor.uygula(girdi) != *rapor_maske_kurallari().uygula(girdi)) {
    std::fprintf(stderr, "the candidate scans changed the output\n");
    std::abort();
  }
  // The form that never fails gives the same text.
  if (rapor_maskele(girdi) != *rapor_maske_kurallari().uygula(girdi)) std::abort();
  return 0;
}
