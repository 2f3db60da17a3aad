#pragma once
// The record encoders of the ZIP format (PKWARE APPNOTE) in the subset this system writes: one
// disk, no ZIP64, no extra fields or comments, every size and offset in a 32-bit field. The
// streaming XLSX writer and the error-report package build their archives from these.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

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

// The value narrowed to 32 bits, or DORT_GB_METNI when it does not fit.
Sonuc<std::uint32_t> dort_gb_denetle(std::uint64_t deger);

// Names are UTF-8 (general-purpose bit 11).
inline constexpr std::uint16_t BAYRAK_UTF8_AD = 0x0800;

// The modification time and date of an entry in MS-DOS form; zero where a writer sets none.
struct DosZamani {
  std::uint16_t saat = 0;
  std::uint16_t tarih = 0;
};
// From wall-clock fields (month 1-12, hour 0-23): seconds halved, a year before 1980 as 1980.
DosZamani dos_zamani(int yil, int ay, int gun, int saat, int dakika, int saniye) noexcept;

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
