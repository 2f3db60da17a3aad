#pragma once
// The resumable download engine shared by plug-in model downloads and store downloads: one file
// over HTTP(S) straight into its target path, resumed from whatever part of it is on disk,
// progress as events on the caller's channel, and an early stop when a pause is asked for.
//
// Beside the target it keeps a small state file, "<name>.indirme": the address, the validator
// the server gave (ETag or Last-Modified), the expected total and whether the file is complete.
// A resume is only made for the same address; the validator goes out as If-Range, and a 206
// whose range does not start at the bytes on disk, or whose total is not the recorded one, starts
// the file over. So bytes of another address, or of a file that changed on the server, are never
// joined to what is there. A partial file without a state file (left by an older version) is
// resumed by the plain rules.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "cerceve/http_istemcisi.hpp"

namespace tessaravondel_lib::eklentiler {

using IndirmeSaati = std::chrono::steady_clock;

// One download's progress reporting, owned by its caller.
struct IlerlemeBaglami {
  // Emits an event to every window; a failure to emit is the caller's to ignore.
  std::function<void(std::string_view ad, const Json& yuk)> yay;
  std::string olay_adi;
  std::function<IndirmeSaati::time_point()> saat = [] { return IndirmeSaati::now(); };
  std::mutex kilit;
  IndirmeSaati::time_point son_olay;  // set by the caller to one second before the start

  IlerlemeBaglami(std::function<void(std::string_view, const Json&)> y, std::string ad,
                  std::function<IndirmeSaati::time_point()> s = {})
      : yay(std::move(y)), olay_adi(std::move(ad)) {
    if (s) saat = std::move(s);
    son_olay = saat() - std::chrono::seconds(1);
  }
};

enum class IndirmeSonucu : std::uint8_t { Tamamlandi, Duraklatildi };

// Knobs the tests turn; the program uses the defaults.
struct IndirmeAyarlari {
  cerceve::http::Ayarlar http;  // 30 s to the head, 30 s per read, 10 redirects, no User-Agent
  // The most bytes the whole file may have. A reply that states more is refused before a byte
  // is written, and a body that goes past it is stopped at once; either way the file and its
  // state file are deleted and the download fails with `indirme.cok-buyuk`. None: no bound.
  std::optional<std::uint64_t> en_cok_bayt;
};

// Registers the target (a second download of it is refused), runs the transfer, unregisters it
// and writes or removes the pause marker. Blocks for the whole download.
Sonuc<IndirmeSonucu> indirme_baslat(const std::filesystem::path& hedef, const std::string& adres,
                                    const cerceve::http::Basliklar& basliklar, IlerlemeBaglami& baglam,
                                    const IndirmeAyarlari& ayarlar = {});

// The transfer itself, with this download's pause flag.
Sonuc<IndirmeSonucu> dosya_indir(const std::filesystem::path& hedef, const std::string& adres,
                                 const cerceve::http::Basliklar& basliklar, IlerlemeBaglami& baglam,
                                 const std::atomic<bool>& duraklat, const IndirmeAyarlari& ayarlar = {});

// At most one "indirme-ilerleme" event per 200 ms of the context's clock, and so at most five in
// any one second; the first report of a download is sent at once.
void indirme_ilerleme_bildir(IlerlemeBaglami& baglam, std::uint64_t alinan, std::optional<std::uint64_t> toplam);

// The total of a content-range value ("bytes 0-99/5000" gives 5000), or none.
std::optional<std::uint64_t> content_range_toplami(std::string_view deger);

bool indirme_suruyor_mu(const std::filesystem::path& hedef);
// Sets the pause flag of a running download of the target; false when none runs.
bool indirme_duraklat(const std::filesystem::path& hedef);
std::filesystem::path duraklatma_isaret_yolu(const std::filesystem::path& hedef);
bool indirme_duraklatilmis_mi(const std::filesystem::path& hedef);
std::filesystem::path indirme_durum_yolu(const std::filesystem::path& hedef);
// The state file says the download of the target has not completed yet.
bool indirme_eksik_mi(const std::filesystem::path& hedef);
// The state file says the download of the target completed.
bool indirme_tamam_mi(const std::filesystem::path& hedef);
// A download of the target that did not complete can go on from the bytes on disk: its state
// file knows the whole size, and fewer bytes than that are there.
bool indirme_surdurulebilir_mi(const std::filesystem::path& hedef);

}  // namespace tessaravondel_lib::eklentiler
