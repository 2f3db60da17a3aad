#pragma once
// The record encoders of the ZIP format (PKWARE APPNOTE) in the subset this system writes: one
// disk, no ZIP64, no extra fields or comments, every size and offset in a 32-bit field. The
// streaming XLSX writer and the error-report package build their archives from these.
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/sonuc.hpp"

namespace tessaravondel_lib::zip {

// The one text every 32-bit overflow gives: the user can only shrink the export.
inline constexpr std::string_view DORT_GB_METNI = "Dışa aktarılan dosya 4GB sınırını aştı, satır sayısını azaltın";

inline constexpr std::uint16_t YONTEM_SAKLI = 0;
inline constexpr std::uint16_t YONTEM_DEFLATE = 8;
// Sizes and CRC follow the data in a data descriptor (the local header holds zeros).
inline constexpr std::uint16_t BAYRAK_VERI_TANIMLAYICI = 0x0008;

inline constexpr std::size_t YEREL_BASLIK_BOYU = 30;
inline constexpr std::size_t MERKEZ_KAYDI_BOYU = 46;
inline constexpr std::size_t VERI_TANIMLAYICI_BOYU = 16;
inline constexpr std::size_t SON_KAYIT_BOYU = 22;

// CRC-32 of ISO-HDLC (reflected 0xEDB88320, start 0xFFFFFFFF, complemented at the end).
// crc32_ilerlet continues a running value that starts at CRC_BASLANGIC and is complemented
// once with crc32_bitir; crc32 does all three for one piece of data.
inline constexpr std::uint32_t CRC_BASLANGIC = 0xFFFFFFFFu;
std::uint32_t crc32_ilerlet(std::uint32_t durum, std::span<const unsigned char> veri) noexcept;
std::uint32_t crc32_ilerlet(std::uint32_t durum, std::string_view veri) noexcept;
constexpr std::uint32_t crc32_bitir(std::uint32_t durum) noexcept { return ~durum; }
std::uint32_t crc32(std::string_view veri) noexcept;

// The largest value a 32-bit field holds here. All ones is the mark readers take for "the value
// is in the ZIP64 record", which this subset never writes; the same for the 16-bit entry count.
inline constexpr std::uint32_t EN_BUYUK_32 = 0xFFFFFFFEu;
inline constexpr std::uint16_t EN_BUYUK_16 = 0xFFFEu;

// The value narrowed to 32 bits, or DORT_GB_METNI when it does not fit.
Sonuc<std::uint32_t> dort_gb_denetle(std::uint64_t deger);

// What an entry takes in the archive: its name's length in bytes, its data's stored and
// original sizes, and whether a data descriptor follows the data.
struct GirdiOlcusu {
  std::uint64_t ad_boyu = 0;
  std::uint64_t sikistirilmis = 0;
  std::uint64_t sikistirilmamis = 0;
  bool veri_tanimlayici = false;
};

// Where the records of an archive go: each entry's local header, data and descriptor in turn,
// then the central directory and the end record.
struct Yerlesim {
  std::vector<std::uint32_t> yerel_baslik;  // by entry
  std::uint32_t merkez_yeri = 0;
  std::uint32_t merkez_boyu = 0;
  std::uint64_t toplam = 0;  // the archive's length, end record included
};

// The layout worked out from the sizes alone, so that the 32-bit rule is the same arithmetic for
// a workbook of a few bytes and for one past 4 GiB: DORT_GB_METNI when a size or an offset a
// record holds, or the entry count, does not fit its field (sums are taken without wrapping);
// AD_METNI for a name longer than its 16-bit length field.
inline constexpr std::string_view AD_METNI = "ZIP girdisinin adı 65.535 baytı aşıyor";
Sonuc<Yerlesim> yerlesim(std::span<const GirdiOlcusu> girdiler);

// Names are UTF-8 (general-purpose bit 11).
inline constexpr std::uint16_t BAYRAK_UTF8_AD = 0x0800;

// The modification time and date of an entry in MS-DOS form; zero where a writer sets none.
struct DosZamani {
  std::uint16_t saat = 0;
  std::uint16_t tarih = 0;
};
// From wall-clock fields (month 1-12, hour 0-23): seconds halved, a year before 1980 as 1980.
DosZamani dos_zamani(int yil, int ay, int gun, int saat, int dakika, int saniye) noexcept;
// A moment as the local wall clock shows it. Zero is no date (month and day 0): readers show it
// as "1980-00-00", so every archive of files is dated by this.
DosZamani yerel_dos_zamani(std::chrono::system_clock::time_point an) noexcept;

// The 26 bytes that a local header (offsets 4 to 29) and a central record (6 to 31) share, from
// the version needed to extract to the extra field length, appended to `cikti`.
void zip_basligi_yaz(std::string& cikti, std::uint16_t bayraklar, std::uint16_t yontem, DosZamani zaman,
                     std::uint32_t crc, std::uint32_t sikistirilmis, std::uint32_t sikistirilmamis,
                     std::uint16_t ad_boyu);

// Sizes are 0 for an entry followed by a data descriptor.
std::string zip_yerel_basligi(std::string_view ad, std::uint32_t crc, std::uint32_t sikistirilmis,
                              std::uint32_t sikistirilmamis, std::uint16_t bayraklar, std::uint16_t yontem,
                              DosZamani zaman = {});
std::string zip_merkez_kaydi(std::string_view ad, std::uint32_t crc, std::uint32_t sikistirilmis,
                             std::uint32_t sikistirilmamis, std::uint32_t yerel_baslik_yeri, std::uint16_t bayraklar,
                             std::uint16_t yontem, DosZamani zaman = {});
std::string zip_veri_tanimlayici(std::uint32_t crc, std::uint32_t sikistirilmis, std::uint32_t sikistirilmamis);
std::string zip_son_kaydi(std::uint16_t girdi_sayisi, std::uint32_t merkez_boyu, std::uint32_t merkez_yeri);

}  // namespace tessaravondel_lib::zip
