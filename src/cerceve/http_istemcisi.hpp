#pragma once
// The program's one HTTP client (libcurl underneath), for every caller that talks to a web
// server: plug-in model and store downloads, the store catalogue, the LLM servers' health check,
// plug-in feedback and the error-report upload. (The updater keeps its own, stricter client.)
//
// What every request gets, whoever the caller is:
//   - a time limit from sending the request to the reply's head, and one on each wait for body
//     data (both 30 s by default); no limit on the whole transfer unless the caller sets one;
//   - redirects followed by the client itself, at most 10 by default, each hop checked again:
//     plain http only to this machine (127.0.0.1, localhost, ::1), https anywhere; on a change of
//     host, scheme or port (another origin) the caller's "Authorization", "Proxy-Authorization"
//     and "Cookie" headers are not sent on, nor any header the caller marks as a credential
//     (Ayarlar::kimlik_basliklari), and a caller may refuse such a redirect altogether;
//   - no User-Agent unless the caller names one; this machine is never reached through a proxy;
//   - a 64 KiB receive buffer: the body arrives in chunks of at most that size.
//
// Two ways to use it:
//   gonder(istek, alici, ayarlar)   streams: the receiver is told the final reply's head once,
//                                   then each body chunk; it may stop the transfer at any point.
//   al(istek, en_cok, ayarlar)      the whole reply in memory, refused above en_cok bytes.
//
// Failures are values. HttpHatasi::asama says whether the reply's head had arrived: before it
// the request failed (no connection, time-out, TLS, refused address, too many redirects); after
// it the body broke off. Texts are the client's own (English) or libcurl's, passed on unchanged.
//
// This interface is shared by several areas: extend it only by adding members with defaults.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessaravondel_lib::cerceve::http {

using Basliklar = std::vector<std::pair<std::string, std::string>>;

struct Ayarlar {
  // From sending the request (connection set-up included) to the end of the reply's head.
  long yanit_basi_suresi_ms = 30'000;
  // The longest wait for the next body data once the head is in.
  long okuma_suresi_ms = 30'000;
  // A limit on the whole transfer; none by default.
  std::optional<long> toplam_suresi_ms;
  // A limit on setting up the connection alone; by default the head's limit covers it.
  std::optional<long> baglanti_suresi_ms;
  int yonlendirme_en_cok = 10;
  // Sent as User-Agent when set; by default the header is not sent at all.
  std::optional<std::string> kullanici_araci;
  // Set by another thread to stop the transfer, also while it waits for data. The transfer then
  // ends with Bitis::Durduruldu.
  const std::atomic<bool>* durdur = nullptr;
  // The clock the limits above are measured on (tests step it); the steady clock when empty.
  // libcurl still holds the connection and whole-transfer limits on the real clock as well.
  std::function<std::chrono::steady_clock::time_point()> saat;
  // Names (any case) of the request's headers that are credentials: like Authorization, they go
  // only to the origin the request was made to and are dropped on the first hop to another.
  std::vector<std::string> kimlik_basliklari;
  // false: a redirect to another origin fails the request (Asama::Istek) instead of being
  // followed, for a reply that counts only when it comes from the address asked.
  bool koken_disina_yonlendirme = true;
};

// Scheme, host and port of an address, lower-cased, or none when it is no valid address: two
// addresses are of one origin when these are equal.
std::optional<std::string> koken(std::string_view adres);
// A Location read against the address that answered it; none when the result is no valid address.
std::optional<std::string> adres_birlestir(std::string_view taban, std::string_view konum);
// A request header that can be sent as it is: a name of token characters (RFC 9110), a value
// without CR, LF or NUL. Any other fails the request before it is sent.
bool baslik_gecerli_mi(std::string_view ad, std::string_view deger);
// The request's headers as they go on to another origin: Authorization, Proxy-Authorization,
// Cookie and the names in `kimlik_basliklari` (any case) left out, the rest as they were, in order.
Basliklar koken_disina_gidenler(const Basliklar& basliklar, const std::vector<std::string>& kimlik_basliklari);

struct Istek {
  std::string yontem = "GET";  // "GET", "POST", "PUT", "HEAD", "DELETE"
  std::string adres;
  Basliklar basliklar;  // sent in this order
  std::string govde;    // sent as the body when not empty, or when yontem is POST or PUT
};

// The head of the final reply (redirects are not shown to the receiver).
struct YanitBasi {
  long durum = 0;
  std::string adres;                     // the address that answered, after redirects
  std::optional<std::uint64_t> uzunluk;  // Content-Length, when the reply states one
  // Header lines as received: names lower-cased, values without the blanks around them, bytes
  // otherwise untouched (not checked to be ASCII). At most 200 lines are kept.
  Basliklar basliklar;

  // The value of the first header of that name (any case), or none.
  std::optional<std::string_view> baslik(std::string_view ad) const;
};

// Gets the reply as it arrives. Either member may return false to stop the transfer at once;
// gonder then ends with Bitis::Durduruldu.
class Alici {
 public:
  virtual ~Alici() = default;
  // Once, when the final reply's head is complete (also for error statuses).
  virtual bool bas(const YanitBasi& bas) = 0;
  // Each chunk of the body, at most 64 KiB, never empty.
  virtual bool parca(std::span<const char> veri) = 0;
};

enum class Asama : std::uint8_t {
  Istek,  // no reply head: connection, TLS, time-out to the head, address refused, redirects
  Govde,  // the head had come; the body broke off or timed out
};

struct HttpHatasi {
  Asama asama = Asama::Istek;
  std::string metin;
  // The connection closed before the body reached the length the reply stated: for a caller
  // that counts the bytes itself this is the body's end rather than a broken read.
  bool erken_bitti = false;
  // The request was not followed to this address of another origin (koken_disina_yonlendirme).
  std::optional<std::string> koken_disi_adres = std::nullopt;
};

enum class Bitis : std::uint8_t {
  Tamam,       // the reply ended normally
  Durduruldu,  // the receiver or the stop flag ended it early
};

std::expected<Bitis, HttpHatasi> gonder(const Istek& istek, Alici& alici, const Ayarlar& ayarlar = {});

struct Yanit {
  YanitBasi bas;
  std::string govde;
};

// The whole reply in memory. A body longer than en_cok fails (Asama::Govde) without reading on.
std::expected<Yanit, HttpHatasi> al(const Istek& istek, std::size_t en_cok, const Ayarlar& ayarlar = {});

// The address rule every hop passes: https anywhere, plain http only to this machine.
std::expected<void, std::string> adres_kabul_mu(std::string_view adres);

}  // namespace tessaravondel_lib::cerceve::http
