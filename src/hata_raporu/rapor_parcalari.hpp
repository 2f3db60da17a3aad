#pragma once
// The attachments of an error report: what the page sent, made into masked text parts, the
// tails of the two log files and the screenshot, in a fixed order; and the small record of the
// system the report comes from.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"
#include "hata_raporu/rapor_kayitlari.hpp"

namespace tessaravondel_lib {

inline constexpr std::size_t RAPOR_MESAJ_SINIRI = 2000;
inline constexpr std::uint64_t RAPOR_LOG_KUYRUGU = 0x300000;  // 3 MiB from the end of each log
inline constexpr std::size_t RAPOR_BASLIK_KOKU = 48;          // characters of a title in a file name

// A text part: `icerik` the text masked by the report rules, `boyut` its UTF-8 byte length.
Parca rapor_metin_parcasi(std::string kimlik, std::string ad, std::string_view ham);

// The first `en_cok` characters (scalar values) of `metin`, each letter or number of Unicode and
// "-" kept, every other character "_"; "worksheet" when nothing but "_" is left. Ill-formed UTF-8
// counts as one character per replaced sequence.
std::string alfanumerik_filtre(std::string_view metin, std::size_t en_cok);

// The last `sinir` bytes of the file decoded as UTF-8 (invalid sequences as U+FFFD); when the
// file was longer, the text up to and including its first line feed is dropped, that line being
// cut. Nothing when the file cannot be opened or read. The file is read once, while writers may
// be appending to it.
std::optional<std::string> log_kuyrugu_oku(const std::filesystem::path& yol, std::uint64_t sinir = RAPOR_LOG_KUYRUGU);

// The decoded bytes of a screenshot text ("data:...;base64," or not, blanks at both ends
// ignored) when they start as a PNG does; nothing otherwise. `b64` gets the Base64 text as kept.
std::optional<std::string> ekran_png_coz(std::string_view ekran, std::string* b64 = nullptr);

// RFC 3339 local time with the numeric offset (never "Z"), the fraction in 3, 6 or 9 digits, the
// fewest that hold it, and left out when zero.
std::string rfc3339_yerel(std::chrono::system_clock::time_point an);

// The program's version, platform ("linux"), architecture, operating system (the distribution's
// PRETTY_NAME from `os_release` and the kernel release) and `zaman`. Never fails.
Json sistem_bilgisi(std::chrono::system_clock::time_point an = std::chrono::system_clock::now(),
                    const std::filesystem::path& os_release = "/etc/os-release");

// Every part in the fixed order: sistem.json, baglanti.json, hata-baglami.txt, worksheetler/...,
// mesajlar.txt, js-hatalari.txt, arayuz.json, loglar/olcum.log, loglar/sidecar.log, ekran.png.
std::vector<Parca> rapor_parcalarini_topla(const std::optional<std::filesystem::path>& log_klasoru,
                                           const Json& sistem, ToplaGirdi girdi);

}  // namespace tessaravondel_lib
