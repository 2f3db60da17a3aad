#pragma once
// The report package: one ZIP archive built in memory with "rapor.json" (the form and the list
// of parts) first and then the parts the user kept, text masked once more, the screenshot as
// its PNG bytes. Saving it to a file the user chooses.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "cekirdek/zip.hpp"
#include "cerceve/cerceve.hpp"
#include "hata_raporu/rapor_kayitlari.hpp"

namespace tessaravondel_lib {

inline constexpr std::string_view RAPOR_EK_BOZUK = "hatarapor.hata.ek-bozuk";
inline constexpr std::string_view RAPOR_ZIP_SINIRI = "zip";

// The `parcalar` member of rapor.json: {ad, boyut} per part given, in order, as given.
Json hata_raporu_satirlari_yaz(const std::vector<Parca>& parcalar);

// May `ad` name an entry? Plain relative segments joined by "/": no empty, "." or ".." segment,
// no "\", ":" or control character, at most 65,535 bytes. Anything else would unpack outside the
// folder it is unpacked into, or not be a name at all.
bool rapor_girdi_adi_guvenli(std::string_view ad);

// The DOS time and date of a moment in local wall-clock time.
zip::DosZamani yerel_dos_zamani(std::chrono::system_clock::time_point an);

// One entry of an archive: its name and its uncompressed bytes.
struct ArsivGirdisi {
  std::string ad;
  std::string veri;
};

// The ZIP stage alone: every entry deflated at level 6 with its CRC-32, local headers with known
// sizes, the central directory and its end record; "zip" beyond the 32-bit fields or 65,535
// entries, or the compressor's text.
Sonuc<std::string> zip_arsivi_olustur(const std::vector<ArsivGirdisi>& girdiler, zip::DosZamani zaman);

// The archive's bytes; errors "hatarapor.hata.ek-bozuk" (a png part that is not strict Base64),
// "zip" (an entry beyond the 32-bit fields or more than 65,535 entries) or the compressor's text.
Sonuc<std::string> rapor_paketi_olustur(const Form& form, const std::vector<Parca>& parcalar, zip::DosZamani zaman);
Sonuc<std::string> rapor_paketi_olustur(const Form& form, const std::vector<Parca>& parcalar,
                                        std::chrono::system_clock::time_point an = std::chrono::system_clock::now());

// "tessaravondel-hata-" with the local date and time as %Y%m%d-%H%M, and ".zip".
std::string rapor_dosya_adi(std::chrono::system_clock::time_point an);

// Builds the package (nothing is asked when that fails), asks where to save it with the save
// dialog (filter "ZIP"), writes it there whole. The chosen path, or none when the user cancelled.
// Blocks on the dialog: call it on a worker.
Sonuc<std::optional<std::string>> hata_raporu_kaydet(const cerceve::Uygulama& app, const Form& form,
                                                     const std::vector<Parca>& parcalar,
                                                     std::chrono::system_clock::time_point an = std::chrono::system_clock::now());

}  // namespace tessaravondel_lib
