#pragma once
// The diagnostics log: every subsystem's timings and traces of failures, one masked line per
// entry, echoed on standard output and appended to "olcum.log" in the log folder. The file is
// rotated by size into olcum.1.log .. olcum.3.log, and old generations are removed after 90 days.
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

namespace tessaravondel_lib {

// A current file larger than this many bytes is rotated before the next line is appended
// (that is, from 5 MiB on).
inline constexpr std::uintmax_t OLCUM_DONDURME_SINIRI = 0x4FFFFF;
// Older generations last modified longer ago than this are removed at the first entry of a run.
inline constexpr std::chrono::seconds OLCUM_YAS_SINIRI{7'776'000};
// log_oku reads at most this many bytes from the end of the current file.
inline constexpr std::uintmax_t LOG_OKUMA_PENCERESI = 0x200000;
inline constexpr std::size_t LOG_OKU_VARSAYILAN_SATIR = 500;

// One entry as its line, before masking and without the line feed: local time with
// milliseconds, label, milliseconds with one decimal, detail, joined by " | ".
std::string olcum_satiri(std::chrono::system_clock::time_point an, std::string_view etiket, double sure_ms,
                         std::string_view detay);

// The text with the diagnostics-log masking rules applied (also for the sidecar's log and the
// statement summaries of log details).
std::string olcum_maskele(std::string_view metin);

// A writer of the log. The program has one (olcum_gunlugu below); tests make their own with a
// folder, a clock and an echo of their choosing.
class OlcumGunlugu {
 public:
  using KlasorBulucu = std::function<Sonuc<std::filesystem::path>()>;
  using Saat = std::function<std::chrono::system_clock::time_point()>;
  // Receives each echo: "[olcum] ", the masked line and a line feed.
  using Yanki = std::function<void(std::string_view)>;

  OlcumGunlugu(KlasorBulucu klasor, Saat saat, Yanki yanki);

  // Writes one entry. Never fails and never throws: a folder that cannot be found or made, a
  // failed clean-up, rotation, open or write each end or skip that step without a word.
  void yaz(std::string_view etiket, double sure_ms, std::string_view detay) noexcept;
  // The same with another way of finding the folder for this one entry.
  void yaz(const KlasorBulucu& klasor, std::string_view etiket, double sure_ms, std::string_view detay) noexcept;

 private:
  void dosyaya_ekle(const std::filesystem::path& klasor, std::string_view satir);

  KlasorBulucu klasor_;
  Saat saat_;
  Yanki yanki_;
  // Held around clean-up, size check, rotation and append: concurrent entries never tear a
  // line, and two rotations never race each other out of a generation.
  std::mutex kilit_;
  bool temizlendi_ = false;  // the once-per-run removal of old generations
};

// The log folder: recorded once by the start sequence; until then the program's writer has no
// folder and only echoes.
std::optional<std::filesystem::path> LOG_DIZINI();
bool LOG_DIZINI_ayarla(std::filesystem::path yol);  // false when already set
// Tests only: forget the recorded folder.
void log_dizinini_sifirla_test();

// The program's writer: the folder is the one recorded in LOG_DIZINI, the clock the system
// clock, the echo standard output.
OlcumGunlugu& olcum_gunlugu();

// One entry through the program's writer.
void olcum_yaz(std::string_view etiket, double sure_ms, std::string_view detay) noexcept;

// The end of "olcum.log" in klasor: {"satirlar": [...], "yol": "<folder>/olcum.log"}, the last
// satir_sayisi lines (default 500) of at most the last 2 MiB, oldest first; without a file one
// line with the text of "log.dosya-yok" in the current language.
Sonuc<Json> log_satirlari_oku(const std::filesystem::path& klasor, std::optional<std::size_t> satir_sayisi);

}  // namespace tessaravondel_lib
