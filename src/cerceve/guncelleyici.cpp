/*
 * Finds, downloads and verifies a signed update package, and leaves installing it to the user. A
 * check asks the configured endpoints in turn for a JSON manifest and yields a record only when
 * its version is newer than the running one. A download first checks signature and key against
 * each other, then streams the package to a hidden temporary file, verifies that file and only
 * then gives it its final name; that order keeps an unverified package from appearing there. Both
 * fetches share one HTTP routine, whose curl callbacks work on a common transfer state. Failures
 * travel up as texts in the result.
 */
#include "cerceve/guncelleyici.hpp"

#include <curl/curl.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace tessaravondel_lib::cerceve {

namespace {

using Json = tessaravondel_lib::Json;

constexpr std::string_view KULLANICI_ARACI = "tessaravondel-updater";
constexpr std::string_view GUVENSIZ_YORUM = "untrusted comment:";
// The trailing space belongs to the prefix: what follows it is exactly the text that the global
// signature covers.
constexpr std::string_view GUVENILIR_YORUM = "trusted comment: ";

void curl_hazirla() {
  // The global set-up must be done before other curl calls and not by two threads at once, so both
  // users of curl's handles go through this flag first.
  static std::once_flag bir_kez;
  std::call_once(bir_kez, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool sodium_hazir() {
  // sodium_init gives 0 on success, 1 when it was already initialised and -1 on failure, hence the
  // test for >= 0. The static keeps the first answer for the whole run.
  static const bool hazir = sodium_init() >= 0;
  return hazir;
}

std::string_view kirp(std::string_view s) {
  const auto bas = s.find_first_not_of(" \t\r\n");
  // Text of nothing but white space gives an empty view; without this test the substr below would
  // start at npos and throw.
  if (bas == std::string_view::npos) return {};
  const auto son = s.find_last_not_of(" \t\r\n");
  return s.substr(bas, son - bas + 1);
}

std::vector<std::string_view> satirlar(std::string_view s) {
  // The views point into the caller's text, which must outlive them. Blank lines at the end are
  // dropped, so a final newline does not change the line count that the key and signature parsers
  // test; blank lines in between are kept.
  std::vector<std::string_view> v;
  while (!s.empty()) {
    const auto n = s.find('\n');
    std::string_view satir = s.substr(0, n);
    if (!satir.empty() && satir.back() == '\r') satir.remove_suffix(1);
    v.push_back(satir);
    if (n == std::string_view::npos) break;
    s.remove_prefix(n + 1);
  }
  while (!v.empty() && kirp(v.back()).empty()) v.pop_back();
  return v;
}

std::string hata_kodu_metni(int e) { return std::strerror(e); }

// ---------------------------------------------------------------------------------------------
// Semantic versions.

struct Surum {
  // Three numbers and the dot-separated pre-release parts. The parts are views into the text given
  // to surum_coz, so a value must not outlive that text.
  std::uint64_t ana = 0, ara = 0, yama = 0;
  std::vector<std::string_view> on_surum;
};

bool rakamlar_mi(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

std::optional<std::uint64_t> sayi_coz(std::string_view s) {
  // A leading zero is refused ("01", but not "0"). Nineteen digits at most: 9999999999999999999
  // still fits in 64 bits, while some twenty-digit numbers do not, so the sum below cannot
  // overflow.
  if (!rakamlar_mi(s) || (s.size() > 1 && s[0] == '0') || s.size() > 19) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : s) n = n * 10 + static_cast<std::uint64_t>(c - '0');
  return n;
}

std::string_view surum_oneki_at(std::string_view s) {
  s = kirp(s);
  if (!s.empty() && (s[0] == 'v' || s[0] == 'V')) s.remove_prefix(1);
  return s;
}

std::optional<Surum> surum_coz(std::string_view s) {
  // Example: "v1.4.0-rc.2+7" loses "v" and "+7", then splits into the core "1.4.0" and the
  // pre-release "rc.2", giving 1, 4, 0 and the parts "rc" and "2".
  s = surum_oneki_at(s);
  // Build metadata goes before the hyphen is looked for, since it may hold one itself: in
  // "1.0.0+a-b" the "-b" is no pre-release. Versions that differ only after the "+" therefore
  // compare as equal.
  if (const auto arti = s.find('+'); arti != std::string_view::npos) s = s.substr(0, arti);
  std::string_view cekirdek = s, on;
  const auto tire = s.find('-');
  if (tire != std::string_view::npos) {
    cekirdek = s.substr(0, tire);
    on = s.substr(tire + 1);
    if (on.empty()) return std::nullopt;
  }
  Surum v;
  std::uint64_t* alanlar[] = {&v.ana, &v.ara, &v.yama};
  for (int i = 0; i < 3; ++i) {
    const auto nokta = cekirdek.find('.');
    if ((i < 2) == (nokta == std::string_view::npos)) return std::nullopt;
    auto n = sayi_coz(cekirdek.substr(0, nokta));
    if (!n) return std::nullopt;
    *alanlar[i] = *n;
    cekirdek = i < 2 ? cekirdek.substr(nokta + 1) : std::string_view{};
  }
  // The condition does not change inside the loop; it only skips versions without a hyphen. The
  // loop ends at the last part, and an empty part, as in "a..b" or "a.", rejects the version.
  while (tire != std::string_view::npos) {
    const auto nokta = on.find('.');
    const std::string_view parca = on.substr(0, nokta);
    if (parca.empty()) return std::nullopt;
    for (char c : parca)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return std::nullopt;
    // A numeric part with a leading zero is refused, which on_parca_karsilastir relies on when it
    // compares numbers by their length.
    if (rakamlar_mi(parca) && parca.size() > 1 && parca[0] == '0') return std::nullopt;
    v.on_surum.push_back(parca);
    if (nokta == std::string_view::npos) break;
    on.remove_prefix(nokta + 1);
  }
  return v;
}

int on_parca_karsilastir(std::string_view a, std::string_view b) {
  // Numeric parts are compared as digit strings and never converted, so their length is not
  // limited: "9" comes before "10" because it is shorter.
  const bool sa = rakamlar_mi(a), sb = rakamlar_mi(b);
  if (sa && sb) {
    // No leading zeros: the longer number is the larger one.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // With equal lengths, the text order of digits is also their numeric order.
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  }
  // A numeric part comes before one with letters: "1.0.0-2" is older than "1.0.0-beta".
  if (sa != sb) return sa ? -1 : 1;
  const int k = a.compare(b);
  return k < 0 ? -1 : (k > 0 ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// Addresses and HTTP.

struct CurlSil {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct CurlAdresSil {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// Scheme and host are in lower case, so callers can compare them directly; the path is
// percent-decoded. A part that curl does not give stays empty.
struct AdresParcalari {
  std::string sema, sunucu, yol;
};

Sonuc<AdresParcalari> adres_coz(std::string_view adres) {
  curl_hazirla();
  std::unique_ptr<CURLU, CurlAdresSil> u(curl_url());
  if (!u) return hata("out of memory");
  // No flags are passed, so curl does not guess a missing scheme: an address must spell it out or
  // it is refused here.
  if (curl_url_set(u.get(), CURLUPART_URL, std::string(adres).c_str(), 0) != CURLUE_OK)
    return hata(fmt::format("not a valid address: {}", adres));
  AdresParcalari p;
  const auto al = [&](CURLUPart parca, std::string& hedef, unsigned bayrak) {
    char* s = nullptr;
    if (curl_url_get(u.get(), parca, &s, bayrak) == CURLUE_OK && s) hedef = s;
    // Freed whether or not the read succeeded; curl_free accepts the null that a failed read
    // leaves.
    curl_free(s);
  };
  al(CURLUPART_SCHEME, p.sema, 0);
  al(CURLUPART_HOST, p.sunucu, 0);
  al(CURLUPART_PATH, p.yol, CURLU_URLDECODE);
  for (char& c : p.sema) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : p.sunucu) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return p;
}

bool dongu_sunucusu_mu(std::string_view sunucu) {
  return sunucu == "127.0.0.1" || sunucu == "localhost" || sunucu == "[::1]" || sunucu == "::1";
}

// A manifest is collected in memory under an overall time limit; a package goes to a file
// descriptor with progress reports and no overall limit.
enum class Kip : std::uint8_t { Manifest, Paket };

// One transfer's state as the curl callbacks see it. Only a 200 answer's body is taken; the
// body of a redirect or of an error page is never read.
struct Aktarim {
  explicit Aktarim(Kip k) : kip(k) {}
  Kip kip;
  // The handle of the current hop, set anew by getir so that the write callback can ask it for the
  // status.
  CURL* c = nullptr;
  // The size limit in bytes. The default of 0 refuses any body, so a caller has to set it before
  // getir.
  std::uint64_t en_cok = 0;
  std::string* metin = nullptr;  // manifest
  int fd = -1;                   // package
  const IndirmeIlerlemesi* ilerleme = nullptr;
  const std::atomic<bool>* durdur = nullptr;

  // Set once the start has been reported. Both this flag and the next are cleared before each hop,
  // so the first block of every answer is judged by its own status.
  bool basladi = false;
  bool govde_alinir = false;
  std::string konum;  // Location of the current answer
  // Not reset between hops: a refused body returns before it is counted, so this holds the bytes
  // of the 200 answer alone.
  std::uint64_t alinan = 0;
  std::string hata;  // why a callback stopped the transfer
};

std::string boyut_metni(std::uint64_t n) {
  // Rounds down: 1536 bytes read as "1 KiB".
  if (n >= (1u << 20)) return fmt::format("{} MiB", n >> 20);
  if (n >= 1024) return fmt::format("{} KiB", n >> 10);
  return fmt::format("{} bytes", n);
}

void basla(Aktarim& a, curl_off_t uzunluk) {
  a.basladi = true;
  // The pointer may be null (manifests) and the function behind it may be empty, so both are
  // tested. A size of 0 tells the listener that the length is unknown or zero.
  if (a.ilerleme && *a.ilerleme)
    (*a.ilerleme)(IndirmeBasladi{uzunluk > 0 ? static_cast<std::uint64_t>(uzunluk) : 0});
}

std::size_t yaz(char* veri, std::size_t, std::size_t n, void* kullanici) {
  auto& a = *static_cast<Aktarim*>(kullanici);
  // True for the first block of an answer only; later blocks skip the status and length checks.
  if (!a.basladi && !a.govde_alinir) {
    long durum = 0;
    curl_easy_getinfo(a.c, CURLINFO_RESPONSE_CODE, &durum);
    // Returning fewer bytes than were given makes curl stop with a write error. The error text is
    // left empty on purpose here: that is how getir tells a refused body from a real failure.
    if (durum != 200) return 0;
    a.govde_alinir = true;
    curl_off_t uzunluk = -1;
    // Stays at -1 when the server announces no length; the running count below then enforces the
    // limit alone.
    curl_easy_getinfo(a.c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &uzunluk);
    if (uzunluk > 0 && static_cast<std::uint64_t>(uzunluk) > a.en_cok) {
      a.hata = fmt::format("the answer is larger than {}", boyut_metni(a.en_cok));
      return 0;
    }
    basla(a, uzunluk);
  }
  // Checked before the block is stored, so neither the text nor the file grows past the limit.
  // With a limit of 100 and 90 bytes taken, a block of 11 is refused and one of 10 accepted.
  if (a.alinan + n > a.en_cok) {
    a.hata = fmt::format("the answer is larger than {}", boyut_metni(a.en_cok));
    return 0;
  }
  a.alinan += n;
  if (a.kip == Kip::Manifest) {
    a.metin->append(veri, n);
    return n;
  }
  // write may take only part of the block or be interrupted by a signal, so it is repeated from
  // where it stopped until the whole block is out.
  for (std::size_t yazilan = 0; yazilan < n;) {
    const ssize_t r = ::write(a.fd, veri + yazilan, n - yazilan);
    if (r < 0) {
      if (errno == EINTR) continue;
      a.hata = "could not write the package: " + hata_kodu_metni(errno);
      return 0;
    }
    yazilan += static_cast<std::size_t>(r);
  }
  // Reported after the block is written completely, so the sizes add up to what the file holds.
  if (a.ilerleme && *a.ilerleme) (*a.ilerleme)(ParcaAlindi{n});
  return n;
}

std::size_t baslik_oku(char* veri, std::size_t, std::size_t n, void* kullanici) {
  auto& a = *static_cast<Aktarim*>(kullanici);
  // curl passes one header line per call, without a terminating zero, hence the view with an
  // explicit length.
  const std::string_view b(veri, n);
  constexpr std::string_view KONUM = "location:";
  if (b.starts_with("HTTP/")) {
    // A new status line starts a new answer. One transfer can bring several, such as an interim
    // one before the final one, and an earlier Location must not leak into the later answer.
    a.konum.clear();
  } else if (b.size() > KONUM.size() &&
             std::equal(KONUM.begin(), KONUM.end(), b.begin(), [](char x, char y) {
               // Header names are case-insensitive, so "Location:" and "LOCATION:" match too.
               return x == std::tolower(static_cast<unsigned char>(y));
             })) {
    a.konum = std::string(kirp(b.substr(KONUM.size())));
  }
  // Any other count would make curl abort the transfer, so headers of no interest are reported as
  // consumed as well.
  return n;
}

// A Location may be relative to the address that answered.
Sonuc<std::string> adres_birlestir(const std::string& taban, const std::string& konum) {
  std::unique_ptr<CURLU, CurlAdresSil> u(curl_url());
  // Setting a second URL on a handle that already holds one resolves it against the first: from
  // "/x/y.json", the location "z.json" leads to "/x/z.json", while an absolute address replaces
  // everything.
  if (!u || curl_url_set(u.get(), CURLUPART_URL, taban.c_str(), 0) != CURLUE_OK ||
      curl_url_set(u.get(), CURLUPART_URL, konum.c_str(), 0) != CURLUE_OK)
    return hata(fmt::format("{} redirects to an invalid address: {}", taban, konum));
  char* s = nullptr;
  if (curl_url_get(u.get(), CURLUPART_URL, &s, 0) != CURLUE_OK || !s)
    return hata(fmt::format("{} redirects to an invalid address: {}", taban, konum));
  std::string sonuc = s;
  curl_free(s);
  return sonuc;
}

int ilerleme_denetle(void* kullanici, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& a = *static_cast<Aktarim*>(kullanici);
  // A result other than 0 makes curl stop with CURLE_ABORTED_BY_CALLBACK, which getir reports as a
  // cancellation.
  return a.durdur && a.durdur->load() ? 1 : 0;
}

// Other 3xx answers, such as 304, are handed to the caller as an ordinary status.
bool yonlendirme_mi(long durum) {
  return durum == 301 || durum == 302 || durum == 303 || durum == 307 || durum == 308;
}

// GETs the address and follows redirects ourselves, so that every hop passes the same address
// rule as the first. Gives the final HTTP status.
Sonuc<long> getir(std::string adres, Aktarim& a, const GuncelleyiciSinirlari& s) {
  curl_hazirla();
  // One round per hop, each with a fresh handle, so no option or state of the previous answer
  // carries over. The loop ends by returning: with the final status, or with an error.
  for (int adim = 0;; ++adim) {
    // Has to stay inside the loop: a redirect from https to plain http on another host is refused
    // here, before any connection to it.
    if (auto r = adres_izinli_mi(adres); !r) return hata(r.error());
    std::unique_ptr<CURL, CurlSil> c(curl_easy_init());
    if (!c) return hata("could not start an HTTP transfer");
    char hata_tamponu[CURL_ERROR_SIZE] = "";
    a.c = c.get();
    a.basladi = false;
    a.govde_alinir = false;
    a.konum.clear();
    curl_easy_setopt(c.get(), CURLOPT_URL, adres.c_str());
    curl_easy_setopt(c.get(), CURLOPT_ERRORBUFFER, hata_tamponu);
    // Keeps curl from using signals for its timeouts, which would not suit a program with several
    // threads.
    curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c.get(), CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    // The temporary string may go at once, because curl copies string options.
    curl_easy_setopt(c.get(), CURLOPT_USERAGENT, std::string(KULLANICI_ARACI).c_str());
    // This machine is never reached through a proxy; everything else follows the environment.
    curl_easy_setopt(c.get(), CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT, s.baglanti_suresi_sn);
    // Fewer than one byte per second for the given time counts as a stall. This is what ends a
    // dead package download, while a slow one that still moves may go on.
    curl_easy_setopt(c.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c.get(), CURLOPT_LOW_SPEED_TIME, s.durgunluk_suresi_sn);
    if (a.kip == Kip::Manifest) curl_easy_setopt(c.get(), CURLOPT_TIMEOUT, s.manifest_suresi_sn);
    // Lets curl refuse an answer whose announced length is too large; yaz counts the bytes for
    // answers that announce none.
    curl_easy_setopt(c.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(a.en_cok));
    curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, yaz);
    curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &a);
    curl_easy_setopt(c.get(), CURLOPT_HEADERFUNCTION, baslik_oku);
    curl_easy_setopt(c.get(), CURLOPT_HEADERDATA, &a);
    if (a.durdur) {
      // curl calls the progress callback only when NOPROGRESS is off, so without this line a
      // cancel request would go unseen.
      curl_easy_setopt(c.get(), CURLOPT_NOPROGRESS, 0L);
      curl_easy_setopt(c.get(), CURLOPT_XFERINFOFUNCTION, ilerleme_denetle);
      curl_easy_setopt(c.get(), CURLOPT_XFERINFODATA, &a);
    }
    const CURLcode k = curl_easy_perform(c.get());
    long durum = 0;
    curl_easy_getinfo(c.get(), CURLINFO_RESPONSE_CODE, &durum);
    // The order of the checks matters. A callback's own message comes first, since curl would
    // report it as a mere write error; cancellation follows; then the redirect status, which
    // counts even if curl failed on the refused body.
    if (!a.hata.empty()) return hata(fmt::format("{}: {}", adres, a.hata));
    if (k == CURLE_ABORTED_BY_CALLBACK) return hata("the download was cancelled");
    if (yonlendirme_mi(durum)) {
      // The body of a redirect is not read, so the new address comes from our own copy of the
      // Location header rather than from curl, which only resolves it once the body is in.
      if (a.konum.empty()) return hata(fmt::format("{} answered HTTP {} without a new address", adres, durum));
      // The count starts at 0, so a limit of 5 follows five redirects and fails on the sixth.
      if (adim >= s.yonlendirme_en_cok) return hata(fmt::format("{}: too many redirects", adres));
      auto sonraki = adres_birlestir(adres, a.konum);
      if (!sonraki) return hata(sonraki.error());
      adres = std::move(*sonraki);
      continue;
    }
    // A refused error body ends the transfer with a write error; the status is what counts.
    const bool govdesi_reddedildi = k == CURLE_WRITE_ERROR && durum != 200 && durum != 0;
    if (k != CURLE_OK && !govdesi_reddedildi) {
      if (k == CURLE_FILESIZE_EXCEEDED)
        return hata(fmt::format("{}: the answer is larger than {}", adres, boyut_metni(a.en_cok)));
      return hata(fmt::format("could not reach {}: {}", adres,
                              *hata_tamponu ? hata_tamponu : curl_easy_strerror(k)));
    }
    // curl does not call the write callback for an empty body, so the start is reported here and a
    // listener still sees it before the end.
    if (durum == 200 && !a.basladi) basla(a, 0);
    return durum;
  }
}

// ---------------------------------------------------------------------------------------------
// The manifest.

Sonuc<std::optional<std::string>> secimli_metin(const Json& nesne, const char* ad) {
  auto it = nesne.find(ad);
  // A missing field and a null one both give an empty optional; a value of any other type than
  // text is an error, not an absence.
  if (it == nesne.end() || it->is_null()) return std::optional<std::string>{};
  if (!it->is_string()) return hata(fmt::format("`{}` is not a text", ad));
  return std::optional<std::string>(it->get<std::string>());
}

// Gives an error for a manifest that cannot be used, an empty optional when there is nothing
// newer, and otherwise a record with address and signature filled in. The signature is only
// checked for presence here; paketi_indir parses and verifies it.
Sonuc<std::optional<GuncellemeKaydi>> manifest_coz(std::string_view metin, std::string_view mevcut_surum) {
  Json m;
  try {
    m = Json::parse(metin);
  } catch (const std::exception& e) {
    return hata(fmt::format("not JSON ({})", alinti(e.what())));
  }
  if (!m.is_object()) return hata("not a JSON object");
  auto surum = secimli_metin(m, "version");
  if (!surum) return hata(surum.error());
  if (!*surum) return hata("`version` is missing");
  const auto fark = surum_karsilastir(**surum, mevcut_surum);
  if (!fark) {
    // The manifest's texts are quoted by their start only: a manifest may be a megabyte long.
    if (!surum_coz(**surum)) return hata(fmt::format("`version` \"{}\" is not a semantic version", alinti(**surum)));
    return hata(fmt::format("the running version \"{}\" is not a semantic version", alinti(mevcut_surum)));
  }
  // Covers older versions as well as equal ones, so a manifest cannot offer a downgrade. The
  // package fields are not looked at in that case, and an up-to-date program does not stumble over
  // a faulty entry.
  if (*fark <= 0) return std::optional<GuncellemeKaydi>{};

  GuncellemeKaydi g;
  g.mevcut_surum = std::string(mevcut_surum);
  // Stored without the leading "v", so "v1.4.0" is shown and returned as "1.4.0".
  g.surum = std::string(surum_oneki_at(**surum));
  auto notlar = secimli_metin(m, "notes");
  if (!notlar) return hata(notlar.error());
  g.notlar = std::move(*notlar);
  auto tarih = secimli_metin(m, "pub_date");
  if (!tarih) return hata(tarih.error());
  g.tarih = std::move(*tarih);

  const std::string platform = fmt::format("{}-{}", hedef_adi(), mimari_adi());
  // The package fields come from the platform's entry, with a key such as "linux-x86_64", or from
  // the top level of the manifest when there is no such entry. The two are not mixed: an entry
  // without "url" is an error even if the top level has one.
  const Json* paket = &m;
  if (auto p = m.find("platforms"); p != m.end() && p->is_object()) {
    if (auto girdi = p->find(platform); girdi != p->end()) {
      if (!girdi->is_object()) return hata(fmt::format("`platforms.{}` is not an object", platform));
      paket = &*girdi;
    }
  }
  auto adres = secimli_metin(*paket, "url");
  if (!adres) return hata(adres.error());
  if (!*adres || adres->value().empty()) return hata(fmt::format("there is no package for {}", platform));
  auto imza = secimli_metin(*paket, "signature");
  if (!imza) return hata(imza.error());
  // Refused already at the check, so an unsigned package is not offered and the next endpoint gets
  // its turn.
  if (!*imza || kirp(**imza).empty()) return hata(fmt::format("the package for {} is not signed", platform));
  g.adres = std::move(**adres);
  g.imza = std::move(**imza);
  return std::optional<GuncellemeKaydi>(std::move(g));
}

Sonuc<std::optional<GuncellemeKaydi>> manifest_oku(const std::string& adres, std::string_view mevcut_surum,
                                                   const GuncelleyiciSinirlari& s) {
  std::string govde;
  // No stop flag and no progress are set: the fetch of a manifest is bounded by its time limit
  // instead of being cancelled.
  Aktarim a(Kip::Manifest);
  a.en_cok = s.manifest_en_cok;
  a.metin = &govde;
  auto durum = getir(adres, a, s);
  if (!durum) return hata(durum.error());
  // 204 is how a server says that there is no update, without sending a manifest.
  if (*durum == 204) return std::optional<GuncellemeKaydi>{};
  if (*durum != 200) return hata(fmt::format("{} answered HTTP {}", adres, *durum));
  auto m = manifest_coz(govde, mevcut_surum);
  if (!m) return hata(fmt::format("the update manifest at {} is invalid: {}", adres, m.error()));
  return m;
}

// ---------------------------------------------------------------------------------------------
// minisign.

constexpr std::size_t KIMLIK_BOYU = 8;

// The decoded key line without its two algorithm letters: an 8-byte id, then the Ed25519 key.
struct GenelAnahtar {
  std::array<unsigned char, KIMLIK_BOYU> kimlik;
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> anahtar;
};

// The signature file in decoded form. "imza" covers the package or its digest; "genel_imza" covers
// the bytes of "imza" followed by the trusted comment.
struct Imza {
  bool onceden_ozetli;  // "ED": the signature covers the BLAKE2b-512 of the file
  std::array<unsigned char, KIMLIK_BOYU> kimlik;
  std::array<unsigned char, crypto_sign_BYTES> imza;
  std::string guvenilir_yorum;
  std::array<unsigned char, crypto_sign_BYTES> genel_imza;
};

std::optional<std::string> taban64_coz(std::string_view s) {
  s = kirp(s);
  // Room for the largest possible result: four characters give three bytes, plus three for a
  // remainder. A key line of 56 characters gets 45 bytes and decodes to 42.
  std::string cikti(s.size() / 4 * 3 + 3, '\0');
  std::size_t uzunluk = 0;
  // No characters to ignore and no end pointer are passed, so libsodium fails unless the whole
  // text is Base64; a line break in the middle is refused.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(cikti.data()), cikti.size(), s.data(), s.size(), nullptr,
                        &uzunluk, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
    return std::nullopt;
  cikti.resize(uzunluk);
  return cikti;
}

// minisign shows key ids as the hex of a little-endian 64-bit number.
std::string kimlik_metni(const std::array<unsigned char, KIMLIK_BOYU>& k) {
  std::string s;
  for (std::size_t i = KIMLIK_BOYU; i-- > 0;) s += fmt::format("{:02X}", k[i]);
  return s;
}

// Takes either the bare key line or the Base64 of a whole .pub file. Decoding tells them apart: a
// bare key gives 2 + 8 + 32 = 42 bytes that start with "Ed", and anything else has to be the
// two-line file.
Sonuc<GenelAnahtar> genel_anahtar_coz(std::string_view metin) {
  if (kirp(metin).empty()) return hata("no update public key is configured");
  auto ham = taban64_coz(metin);
  if (!ham) return hata("the update public key is not Base64");
  std::string satir_ham = *ham;
  if (!(satir_ham.size() == 2 + KIMLIK_BOYU + crypto_sign_PUBLICKEYBYTES && satir_ham.starts_with("Ed"))) {
    // The whole .pub file: its comment line, then the key line.
    const auto s = satirlar(*ham);
    if (s.size() != 2 || !s[0].starts_with(GUVENSIZ_YORUM))
      return hata("the update public key is not a minisign public key");
    auto anahtar = taban64_coz(s[1]);
    if (!anahtar) return hata("the update public key is not a minisign public key");
    satir_ham = std::move(*anahtar);
  }
  // Tested again because the key may have come from the file form; the copies below read at fixed
  // offsets and need all 42 bytes.
  if (satir_ham.size() != 2 + KIMLIK_BOYU + crypto_sign_PUBLICKEYBYTES)
    return hata("the update public key is not a minisign public key");
  if (!satir_ham.starts_with("Ed")) return hata("the update public key is not an Ed25519 minisign key");
  GenelAnahtar a;
  std::memcpy(a.kimlik.data(), satir_ham.data() + 2, KIMLIK_BOYU);
  std::memcpy(a.anahtar.data(), satir_ham.data() + 2 + KIMLIK_BOYU, a.anahtar.size());
  return a;
}

// Takes the signature file as plain text or as the Base64 of that text; both end up in "dosya" and
// are parsed alike. Its four lines are the untrusted comment, the signature, the trusted comment
// and the global signature.
Sonuc<Imza> imza_coz(std::string_view metin) {
  if (kirp(metin).empty()) return hata("the update package is not signed");
  std::string dosya;
  if (kirp(metin).starts_with(GUVENSIZ_YORUM)) {
    dosya = std::string(kirp(metin));
  } else {
    auto ham = taban64_coz(metin);
    if (!ham || !ham->starts_with(GUVENSIZ_YORUM))
      return hata("the update signature is not a minisign signature");
    dosya = std::move(*ham);
  }
  // The lines are views into "dosya", which must stay unchanged until the function returns.
  const auto s = satirlar(dosya);
  const auto bozuk = [](std::string_view neden) { return hata(fmt::format("the update signature is malformed: {}", neden)); };
  if (s.size() != 4) return bozuk("it does not have four lines");
  auto imza = taban64_coz(s[1]);
  // 2 letters, 8 bytes of id and 64 of signature: 74 bytes in all. The exact size is what permits
  // the fixed offsets in the copies below.
  if (!imza || imza->size() != 2 + KIMLIK_BOYU + crypto_sign_BYTES) return bozuk("bad signature line");
  if (!s[2].starts_with(GUVENILIR_YORUM)) return bozuk("no trusted comment");
  auto genel = taban64_coz(s[3]);
  if (!genel || genel->size() != crypto_sign_BYTES) return bozuk("bad global signature line");
  Imza i;
  // The case of the second letter decides: "ED" means that the digest was signed, "Ed" the file
  // itself.
  if (imza->starts_with("ED"))
    i.onceden_ozetli = true;
  else if (imza->starts_with("Ed"))
    i.onceden_ozetli = false;
  else
    return bozuk("unknown signature algorithm");
  std::memcpy(i.kimlik.data(), imza->data() + 2, KIMLIK_BOYU);
  std::memcpy(i.imza.data(), imza->data() + 2 + KIMLIK_BOYU, crypto_sign_BYTES);
  i.guvenilir_yorum = std::string(s[2].substr(GUVENILIR_YORUM.size()));
  std::memcpy(i.genel_imza.data(), genel->data(), crypto_sign_BYTES);
  return i;
}

// Key and signature whose ids match and whose trusted comment has been verified. The package
// itself is still unchecked until dosyayi_dogrula has run.
struct Dogrulayici {
  GenelAnahtar anahtar;
  Imza imza;
};

// Everything that does not need the file: key ids, then the trusted comment.
Sonuc<Dogrulayici> dogrulayici_hazirla(std::string_view imza_metni, std::string_view anahtar_metni) {
  // libsodium must be initialised before its other functions are used; paketi_indir also depends
  // on this when it draws random bytes afterwards.
  if (!sodium_hazir()) return hata("the signature library could not start");
  auto anahtar = genel_anahtar_coz(anahtar_metni);
  if (!anahtar) return hata(anahtar.error());
  auto imza = imza_coz(imza_metni);
  if (!imza) return hata(imza.error());
  // Comparing the ids first turns a wrong key into a message that names both, rather than a bare
  // verification failure.
  if (imza->kimlik != anahtar->kimlik)
    return hata(fmt::format("the update package was signed with another key (key {}, expected {})",
                            kimlik_metni(imza->kimlik), kimlik_metni(anahtar->kimlik)));
  // The signed message is the 64 signature bytes directly followed by the comment, without its
  // prefix or a line end. This ties the comment to this one signature, so a comment moved over
  // from another release fails.
  std::string ileti(reinterpret_cast<const char*>(imza->imza.data()), imza->imza.size());
  ileti += imza->guvenilir_yorum;
  if (crypto_sign_verify_detached(imza->genel_imza.data(), reinterpret_cast<const unsigned char*>(ileti.data()),
                                  ileti.size(), anahtar->anahtar.data()) != 0)
    return hata("the trusted comment of the update signature does not verify");
  return Dogrulayici{*anahtar, std::move(*imza)};
}

// The BLAKE2b-512 of a file (unkeyed, 64 bytes: what a prehashed minisign signature covers).
// Large packages spend nearly all of their check here, so the file is read in 256 KiB blocks
// straight into one buffer and hashed by OpenSSL, whose BLAKE2b is about 1.5 times as fast as
// libsodium's on current x86 machines; the digest is the same.
Sonuc<std::array<unsigned char, 64>> blake2b_512(const std::filesystem::path& yol) {
  const int fd = ::open(yol.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return hata(fmt::format("could not read {}", yol.string()));
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  const std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> durum(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // A failed allocation or set-up only clears the flag; the loop is then skipped and the
  // descriptor is still closed at the single place below.
  bool tamam = durum && EVP_DigestInit_ex(durum.get(), EVP_blake2b512(), nullptr) == 1;
  bool okundu = true;
  constexpr std::size_t BLOK = 256u << 10;
  // The buffer is left uninitialised because read fills it, and only the n bytes it filled are
  // hashed.
  const auto tampon = std::make_unique_for_overwrite<unsigned char[]>(BLOK);
  while (tamam) {
    const ssize_t n = ::read(fd, tampon.get(), BLOK);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) okundu = false;
    // 0 is the end of the file and a negative value a read error; "okundu" keeps the two apart
    // after the loop.
    if (n <= 0) break;
    tamam = EVP_DigestUpdate(durum.get(), tampon.get(), static_cast<std::size_t>(n)) == 1;
  }
  ::close(fd);
  if (!okundu) return hata(fmt::format("could not read {}", yol.string()));
  std::array<unsigned char, 64> ozet{};
  unsigned int boy = 0;
  // "tamam" is tested first, so a null context does not reach the final call.
  if (!tamam || EVP_DigestFinal_ex(durum.get(), ozet.data(), &boy) != 1 || boy != ozet.size())
    return hata("the signature library could not hash the file");
  return ozet;
}

// Expects the complete file on disk. A prehashed signature is checked against the digest in
// constant memory, a legacy one needs the whole content at once and is therefore limited to
// "eski_en_cok" bytes.
Sonuc<void> dosyayi_dogrula(const std::filesystem::path& yol, const Dogrulayici& d, std::uint64_t eski_en_cok) {
  int sonuc;
  if (d.imza.onceden_ozetli) {
    auto ozet = blake2b_512(yol);
    if (!ozet) return hata(ozet.error());
    sonuc = crypto_sign_verify_detached(d.imza.imza.data(), ozet->data(), ozet->size(), d.anahtar.anahtar.data());
  } else {
    std::ifstream f(yol, std::ios::binary);
    if (!f) return hata(fmt::format("could not read {}", yol.string()));
    std::vector<char> tampon(1u << 16);
    // The algorithm bytes are not covered by any signature, so a forged "Ed" must not make us
    // hold an arbitrarily large package in memory; large packages are signed prehashed.
    std::error_code ec;
    const auto boy = std::filesystem::file_size(yol, ec);
    // Has to come before the reserve, which would otherwise ask for as much memory as the file is
    // long. A size that cannot be read is refused as well.
    if (ec || boy > eski_en_cok)
      return hata(fmt::format("a legacy (non-prehashed) signature is accepted only for packages up to {}",
                              boyut_metni(eski_en_cok)));
    std::string icerik;
    icerik.reserve(boy);
    while (f) {
      f.read(tampon.data(), static_cast<std::streamsize>(tampon.size()));
      // The last read is usually short and sets the fail state, yet gcount still tells how many
      // bytes arrived; they are appended before the loop tests the stream.
      icerik.append(tampon.data(), static_cast<std::size_t>(f.gcount()));
    }
    // At the end of the file only eof and fail are set, so bad singles out a real read error.
    if (f.bad()) return hata(fmt::format("could not read {}", yol.string()));
    sonuc = crypto_sign_verify_detached(d.imza.imza.data(), reinterpret_cast<const unsigned char*>(icerik.data()),
                                        icerik.size(), d.anahtar.anahtar.data());
  }
  if (sonuc != 0) return hata("the update package does not match its signature");
  return {};
}

// ---------------------------------------------------------------------------------------------
// The downloaded file.

// The download under a hidden temporary name; removed unless it was moved into place.
class GeciciPaket {
 public:
  // Takes over both the open descriptor and the name: from here on the destructor closes the one
  // and deletes the other.
  GeciciPaket(std::filesystem::path yol, int fd) : yol_(std::move(yol)), fd_(fd) {}
  ~GeciciPaket() {
    kapat();
    // An empty path means that birak was called, and nothing is left to delete.
    if (!yol_.empty()) ::unlink(yol_.c_str());
  }
  GeciciPaket(const GeciciPaket&) = delete;
  GeciciPaket& operator=(const GeciciPaket&) = delete;
  int fd() const { return fd_; }
  const std::filesystem::path& yol() const { return yol_; }
  Sonuc<void> kapat() {
    // A second call does nothing, so the destructor may call this after an explicit close.
    if (fd_ < 0) return {};
    // Flushes to disk, so that a full or failing disk shows up here, before the file is verified
    // and gets its final name.
    const bool tamam = ::fsync(fd_) == 0;
    // Saved first, because close may overwrite errno.
    const int e = errno;
    ::close(fd_);
    fd_ = -1;
    if (!tamam) return hata("could not write the package: " + hata_kodu_metni(e));
    return {};
  }
  void birak() { yol_.clear(); }

 private:
  std::filesystem::path yol_;
  int fd_;
};

// Decides both which characters a package name keeps and which ones kabuk_tirnakla leaves
// unquoted. A character added here must therefore be harmless in a file name and in a shell
// command.
bool ad_karakteri_mi(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' || c == '+';
}

// The package keeps the last segment of its address as its name, reduced to harmless
// characters; the server does not get to pick a hidden file or a path.
std::string paket_adi(const GuncellemeKaydi& g) {
  std::string ad;
  // The path is already decoded, so an encoded slash separates segments too: "/dl/a%2Fb.deb" gives
  // "b.deb". "/dl/My%20App.deb" gives "My App.deb", which becomes "My_App.deb" below.
  if (auto p = adres_coz(g.adres)) {
    const auto bolu = p->yol.rfind('/');
    ad = bolu == std::string::npos ? p->yol : p->yol.substr(bolu + 1);
  }
  for (char& c : ad)
    if (!ad_karakteri_mi(c)) c = '_';
  while (!ad.empty() && ad.front() == '.') ad.erase(ad.begin());
  // Cuts from the front, so that the extension survives. The temporary name adds 23 characters
  // (two dots, 16 hex digits and ".part"), which makes 223 and stays below the usual limit of 255.
  if (ad.size() > 200) ad.erase(0, ad.size() - 200);
  // Reached when the address ends in a slash or its last segment consists of dots alone.
  if (ad.empty()) ad = fmt::format("tessaravondel-{}-{}-{}", g.surum, hedef_adi(), mimari_adi());
  return ad;
}

std::pair<std::string, std::string> ad_ve_uzanti(const std::string& ad) {
  for (std::string_view cift : {".tar.gz", ".tar.xz", ".tar.bz2", ".tar.zst"})
    if (ad.size() > cift.size() && ad.ends_with(cift)) return {ad.substr(0, ad.size() - cift.size()), std::string(cift)};
  const auto nokta = ad.rfind('.');
  // A name without a dot, or with its only dot in front, has no extension; the number is then
  // added at the end.
  if (nokta == std::string::npos || nokta == 0) return {ad, ""};
  return {ad.substr(0, nokta), ad.substr(nokta)};
}

// Moves the verified file to its name, or to "name-1.ext" and so on when that is taken: a file
// the user already has is never replaced.
Sonuc<std::filesystem::path> yerine_koy(const std::filesystem::path& gecici, const std::filesystem::path& dizin,
                                        const std::string& ad) {
  const auto [kok, uzanti] = ad_ve_uzanti(ad);
  for (int i = 0; i < 1000; ++i) {
    const std::filesystem::path hedef = dizin / (i == 0 ? ad : fmt::format("{}-{}{}", kok, i, uzanti));
    // The kernel tests for the name and moves the file in one step; a separate test for existence
    // would leave a gap in which another program could create it. Temporary file and target share
    // a folder, so the move stays within one file system.
    if (::renameat2(AT_FDCWD, gecici.c_str(), AT_FDCWD, hedef.c_str(), RENAME_NOREPLACE) == 0) return hedef;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS)
      return hata(fmt::format("could not move the package to {}: {}", hedef.string(), hata_kodu_metni(errno)));
    // A file system without no-replace renames: a hard link fails just as safely on a taken name.
    if (::link(gecici.c_str(), hedef.c_str()) == 0) {
      ::unlink(gecici.c_str());
      return hedef;
    }
    if (errno == EEXIST) continue;
    return hata(fmt::format("could not move the package to {}: {}", hedef.string(), hata_kodu_metni(errno)));
  }
  // Reached after the plain name and the numbers 1 to 999 were all taken.
  return hata(fmt::format("could not find a free file name for {} in {}", ad, dizin.string()));
}

bool kabuk_guvenli_mi(std::string_view s) {
  for (char c : s)
    if (!(ad_karakteri_mi(c) || c == '/')) return false;
  return true;
}

// Single quotes make the shell take everything literally except the quote itself, which is closed,
// escaped and reopened: it's becomes 'it'\''s'. Names of plain characters stay unquoted and easier
// to read.
std::string kabuk_tirnakla(const std::string& s) {
  if (kabuk_guvenli_mi(s)) return s;
  std::string t = "'";
  for (char c : s) t += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return t + "'";
}

// Gives an absolute path or nothing; nothing makes indirme_dizini go on to its next source.
std::optional<std::filesystem::path> ev_ile_coz(std::string_view deger, const char* ev) {
  if (deger.starts_with("$HOME")) {
    if (!ev || !*ev) return std::nullopt;
    deger.remove_prefix(5);
    // Joined as text, because the rest starts with a slash and the path operator "/" would then
    // drop the home folder: "/home/u" and "/Docs" have to give "/home/u/Docs".
    std::filesystem::path p = std::string(ev) + std::string(deger);
    return p;
  }
  std::filesystem::path p{std::string(deger)};
  if (!p.is_absolute()) return std::nullopt;
  return p;
}

}  // namespace

Sonuc<std::optional<GuncellemeKaydi>> manifest_metni_coz(std::string_view metin, std::string_view mevcut_surum) {
  // Makes the parser above callable from outside this unit without any network access.
  return manifest_coz(metin, mevcut_surum);
}

// ---------------------------------------------------------------------------------------------

Json guncelleme_json(const GuncellemeKaydi& g) {
  Json j = Json::object();
  j["currentVersion"] = g.mevcut_surum;
  j["version"] = g.surum;
  // Missing date and notes are written as null rather than left out, so a reader finds the same
  // four keys each time.
  j["date"] = g.tarih ? Json(*g.tarih) : Json(nullptr);
  j["body"] = g.notlar ? Json(*g.notlar) : Json(nullptr);
  return j;
}

// With mimari_adi this forms the platform key of the manifest, fills the endpoint templates and
// names packages whose address gives no name, so a changed text changes all three.
std::string_view hedef_adi() { return "linux"; }

std::string_view mimari_adi() {
#if defined(__x86_64__)
  return "x86_64";
#elif defined(__aarch64__)
  return "aarch64";
#elif defined(__i386__)
  return "i686";
#elif defined(__arm__)
  return "armv7";
#elif defined(__riscv) && __riscv_xlen == 64
  return "riscv64";
#else
  return "unknown";
#endif
}

std::string uc_nokta_adresi(std::string_view sablon) {
  std::string s(sablon);
  for (const auto& [yer, deger] : {std::pair{std::string_view("{{target}}"), hedef_adi()},
                                   std::pair{std::string_view("{{arch}}"), mimari_adi()}}) {
    // The search goes on behind the inserted text, so it ends whatever that text contains, and
    // repeated placeholders are all replaced.
    for (auto i = s.find(yer); i != std::string::npos; i = s.find(yer, i + deger.size())) s.replace(i, yer.size(), deger);
  }
  return s;
}

std::optional<int> surum_karsilastir(std::string_view a, std::string_view b) {
  const auto x = surum_coz(a), y = surum_coz(b);
  // Nothing is returned if either text is not a semantic version; callers must not read that as
  // "equal".
  if (!x || !y) return std::nullopt;
  for (auto [p, q] : {std::pair{x->ana, y->ana}, std::pair{x->ara, y->ara}, std::pair{x->yama, y->yama}})
    if (p != q) return p < q ? -1 : 1;
  // A pre-release comes before its release.
  if (x->on_surum.empty() || y->on_surum.empty()) {
    if (x->on_surum.empty() == y->on_surum.empty()) return 0;
    // Exactly one side has a pre-release here, and the side without it is the newer: "1.0.0" comes
    // after "1.0.0-rc.1".
    return x->on_surum.empty() ? 1 : -1;
  }
  const std::size_t n = std::min(x->on_surum.size(), y->on_surum.size());
  for (std::size_t i = 0; i < n; ++i)
    if (const int k = on_parca_karsilastir(x->on_surum[i], y->on_surum[i]); k != 0) return k;
  // All shared parts are equal, so the longer list is the newer one: "rc" comes before "rc.1".
  if (x->on_surum.size() == y->on_surum.size()) return 0;
  return x->on_surum.size() < y->on_surum.size() ? -1 : 1;
}

Sonuc<void> adres_izinli_mi(std::string_view adres) {
  auto p = adres_coz(adres);
  if (!p) return hata(p.error());
  if (p->sema == "https") return {};
  if (p->sema == "http") {
    // Plain http is accepted for this machine alone, where nothing crosses the network.
    if (dongu_sunucusu_mu(p->sunucu)) return {};
    return hata(fmt::format("refusing plain http to {}: updates are fetched over https only", p->sunucu));
  }
  return hata(fmt::format("refusing {}: updates are fetched over https only", adres));
}

Sonuc<std::optional<GuncellemeKaydi>> guncelleme_denetle(const GuncelleyiciAyarlari& ayarlar,
                                                         std::string_view mevcut_surum,
                                                         const GuncelleyiciSinirlari& sinirlar) {
  if (ayarlar.uc_noktalar.empty()) return hata("no update endpoint is configured");
  std::vector<std::string> hatalar;
  for (const auto& sablon : ayarlar.uc_noktalar) {
    auto r = manifest_oku(uc_nokta_adresi(sablon), mevcut_surum, sinirlar);
    // The first usable answer decides, also when it says that there is no update; later endpoints
    // are asked only after a failure. Their order in the settings is thus their priority.
    if (r) return r;
    hatalar.push_back(std::move(r.error()));
  }
  // Reached only when every endpoint failed; the messages are joined so that none of the causes is
  // lost.
  return hata(fmt::format("{}", fmt::join(hatalar, "; ")));
}

Sonuc<void> minisign_dogrula(const std::filesystem::path& dosya, std::string_view imza,
                             std::string_view genel_anahtar) {
  auto d = dogrulayici_hazirla(imza, genel_anahtar);
  if (!d) return hata(d.error());
  // There is no parameter for limits, so the default size limit for legacy signatures applies.
  return dosyayi_dogrula(dosya, *d, GuncelleyiciSinirlari{}.eski_imza_en_cok);
}

Sonuc<MinisignImzasi> minisign_dogrula_ayrintili(const std::filesystem::path& dosya, std::string_view imza,
                                                 std::string_view genel_anahtar) {
  auto d = dogrulayici_hazirla(imza, genel_anahtar);
  if (!d) return hata(d.error());
  if (auto r = dosyayi_dogrula(dosya, *d, GuncelleyiciSinirlari{}.eski_imza_en_cok); !r) return hata(r.error());
  // Filled in after the file has been verified, so the key id and comment of a package that fails
  // are not handed out.
  return MinisignImzasi{kimlik_metni(d->imza.kimlik), d->imza.guvenilir_yorum};
}

Sonuc<std::filesystem::path> paketi_indir(const GuncellemeKaydi& g, std::string_view genel_anahtar,
                                          const std::filesystem::path& dizin, const IndirmeIlerlemesi& ilerleme,
                                          const std::atomic<bool>* durdur, const GuncelleyiciSinirlari& sinirlar) {
  // A signature that cannot be right is refused before a byte is downloaded.
  auto dogrulayici = dogrulayici_hazirla(g.imza, genel_anahtar);
  if (!dogrulayici) return hata(dogrulayici.error());
  // getir makes the same test, but testing here refuses the address before a folder or a file is
  // created.
  if (auto r = adres_izinli_mi(g.adres); !r) return hata(r.error());

  std::error_code ec;
  std::filesystem::create_directories(dizin, ec);
  if (ec) return hata(fmt::format("could not create {}: {}", dizin.string(), ec.message()));
  const std::string ad = paket_adi(g);
  std::array<unsigned char, 8> rastgele;
  // Gives 16 hex digits, so that two downloads of the same package into one folder do not share a
  // temporary file.
  randombytes_buf(rastgele.data(), rastgele.size());
  std::string ek;
  for (unsigned char b : rastgele) ek += fmt::format("{:02x}", b);
  const std::filesystem::path gecici_yol = dizin / fmt::format(".{}.{}.part", ad, ek);
  // O_EXCL fails on an existing name instead of writing into that file. The mode is narrowed by
  // the umask and survives the rename, so the package ends up with ordinary permissions.
  const int fd = ::open(gecici_yol.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return hata(fmt::format("could not create {}: {}", gecici_yol.string(), hata_kodu_metni(errno)));
  // From here on each early return, be it a failed transfer, a cancellation or a wrong signature,
  // deletes the partial file.
  GeciciPaket gecici(gecici_yol, fd);

  Aktarim a(Kip::Paket);
  a.en_cok = sinirlar.paket_en_cok;
  a.fd = gecici.fd();
  a.ilerleme = &ilerleme;
  a.durdur = durdur;
  auto durum = getir(g.adres, a, sinirlar);
  if (!durum) return hata(fmt::format("could not download the update: {}", durum.error()));
  if (*durum != 200) return hata(fmt::format("could not download the update: {} answered HTTP {}", g.adres, *durum));
  // Closed before the check, so a write error that appears at the flush is reported as such and
  // not as a wrong signature.
  if (auto r = gecici.kapat(); !r) return hata(r.error());
  if (auto r = dosyayi_dogrula(gecici.yol(), *dogrulayici, sinirlar.eski_imza_en_cok); !r) return hata(r.error());
  auto yer = yerine_koy(gecici.yol(), dizin, ad);
  if (!yer) return hata(yer.error());
  // The temporary name no longer belongs to us after the move, so the destructor must not delete
  // it.
  gecici.birak();
  // Sent last: a listener that sees it can rely on the file being verified and in place.
  if (ilerleme) ilerleme(IndirmeBitti{});
  return yer;
}

// Tries the environment variable, then the desktop's user-dirs.dirs file, then "Downloads" in the
// home folder. The folder need not exist; paketi_indir creates it.
Sonuc<std::filesystem::path> indirme_dizini() {
  const char* ev = std::getenv("HOME");
  if (const char* d = std::getenv("XDG_DOWNLOAD_DIR"); d && *d)
    if (auto p = ev_ile_coz(d, ev)) return *p;
  std::filesystem::path ayar;
  // A relative XDG_CONFIG_HOME is ignored and ".config" in the home folder is used instead.
  if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && *c && std::filesystem::path(c).is_absolute())
    ayar = c;
  else if (ev && *ev)
    ayar = std::filesystem::path(ev) / ".config";
  if (!ayar.empty()) {
    std::ifstream f(ayar / "user-dirs.dirs");
    for (std::string satir; std::getline(f, satir);) {
      std::string_view s = kirp(satir);
      constexpr std::string_view ANAHTAR = "XDG_DOWNLOAD_DIR=";
      // Also skips comment lines, since they start with "#" and not with the key.
      if (!s.starts_with(ANAHTAR)) continue;
      s.remove_prefix(ANAHTAR.size());
      // Removes one pair of quotes: "$HOME/Docs" in quotes becomes $HOME/Docs, which ev_ile_coz
      // can expand.
      if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
      if (auto p = ev_ile_coz(s, ev)) return *p;
    }
  }
  // Tested this late because an absolute folder from the sources above does not need HOME.
  if (!ev || !*ev) return hata("HOME is not set");
  return std::filesystem::path(ev) / "Downloads";
}

std::string kurulum_notu(const std::filesystem::path& paket, std::string_view surum) {
  const std::string yol = paket.string();
  const std::string ad = paket.filename().string();
  std::string nasil;
  const auto biter = [&](std::string_view u) {
    // Compares from the end and ignores case, so "App.APPIMAGE" matches ".AppImage". The length
    // test comes first because the comparison reads as many characters of the name as the ending
    // has.
    return ad.size() >= u.size() && std::equal(u.rbegin(), u.rend(), ad.rbegin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
  };
  if (biter(".AppImage"))
    nasil = fmt::format("Make it executable (chmod +x {}) and start it in place of the current program.", kabuk_tirnakla(yol));
  else if (biter(".deb"))
    nasil = fmt::format("Install it with your package manager, e.g. sudo apt install {}", kabuk_tirnakla(yol));
  else if (biter(".rpm"))
    nasil = fmt::format("Install it with your package manager, e.g. sudo dnf install {}", kabuk_tirnakla(yol));
  else if (biter(".tar.gz") || biter(".tgz") || biter(".tar.xz") || biter(".tar.bz2") || biter(".tar.zst") || biter(".zip"))
    nasil = "Unpack it and start tessaravondel from the unpacked folder.";
  else
    nasil = "Install it as its release notes describe.";
  return fmt::format(
      "Tessaravondel {} was downloaded and its signature verified:\n{}\n\n{}\nThe running program was not "
      "changed; the new version runs once it is installed and started.",
      surum, yol, nasil);
}

Sonuc<KurulumSonucu> guncellemeyi_kur(const GuncelleyiciAyarlari& ayarlar, std::string_view mevcut_surum,
                                      std::string_view istenen_surum, const std::filesystem::path& dizin,
                                      const IndirmeIlerlemesi& ilerleme, const std::atomic<bool>* durdur,
                                      const GuncelleyiciSinirlari& sinirlar) {
  // The manifest is fetched again instead of taking a record from the caller, so address and
  // signature are current.
  auto g = guncelleme_denetle(ayarlar, mevcut_surum, sinirlar);
  if (!g) return hata(g.error());
  if (!*g) return hata("no update is available any more");
  // Stops when the server meanwhile offers something other than what was asked for. An unreadable
  // requested version gives no comparison at all, which also differs from 0 and is refused.
  if (surum_karsilastir((*g)->surum, istenen_surum) != 0)
    return hata(fmt::format("the offered update changed from {} to {}; check for updates again", istenen_surum,
                            (*g)->surum));
  auto yol = paketi_indir(**g, ayarlar.genel_anahtar, dizin, ilerleme, durdur, sinirlar);
  if (!yol) return hata(yol.error());
  return KurulumSonucu{*yol, kurulum_notu(*yol, (*g)->surum), false};
}

}  // namespace tessaravondel_lib::cerceve
