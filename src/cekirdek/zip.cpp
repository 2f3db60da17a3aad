#include "cekirdek/zip.hpp"

#include <array>
#include <ctime>

namespace tessaravondel_lib::zip {

namespace {

// Eight tables, so the checksum takes eight bytes a step (an archive of a run reads every byte
// of a gigabyte of files): table k holds the effect of a byte followed by k zero bytes.
constexpr std::array<std::array<std::uint32_t, 256>, 8> crc_tablolari() {
  std::array<std::array<std::uint32_t, 256>, 8> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][i] = c;
  }
  for (std::size_t k = 1; k < 8; ++k)
    for (std::uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFFu];
  return t;
}
constexpr auto CRC_TABLOLARI = crc_tablolari();
constexpr const auto& CRC_TABLOSU = CRC_TABLOLARI[0];

void u16(std::string& s, std::uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
void u32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::uint32_t crc32_ilerlet(std::uint32_t durum, std::span<const unsigned char> veri) noexcept {
  const unsigned char* p = veri.data();
  std::size_t n = veri.size();
  const auto& t = CRC_TABLOLARI;
  for (; n >= 8; p += 8, n -= 8) {
    // Bytes composed by hand: the same on any byte order, and no unaligned read.
    const std::uint32_t a = durum ^ (std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                                     std::uint32_t{p[3]} << 24);
    const std::uint32_t b = std::uint32_t{p[4]} | std::uint32_t{p[5]} << 8 | std::uint32_t{p[6]} << 16 |
                            std::uint32_t{p[7]} << 24;
    durum = t[7][a & 0xFFu] ^ t[6][(a >> 8) & 0xFFu] ^ t[5][(a >> 16) & 0xFFu] ^ t[4][a >> 24] ^
            t[3][b & 0xFFu] ^ t[2][(b >> 8) & 0xFFu] ^ t[1][(b >> 16) & 0xFFu] ^ t[0][b >> 24];
  }
  for (; n > 0; ++p, --n) durum = CRC_TABLOSU[(durum ^ *p) & 0xFFu] ^ (durum >> 8);
  return durum;
}

std::uint32_t crc32_ilerlet(std::uint32_t durum, std::string_view veri) noexcept {
  return crc32_ilerlet(durum, std::span(reinterpret_cast<const unsigned char*>(veri.data()), veri.size()));
}

std::uint32_t crc32(std::string_view veri) noexcept { return crc32_bitir(crc32_ilerlet(CRC_BASLANGIC, veri)); }

Sonuc<std::uint32_t> dort_gb_denetle(std::uint64_t deger) {
  if (deger > EN_BUYUK_32) return hata(std::string(DORT_GB_METNI));
  return static_cast<std::uint32_t>(deger);
}

Sonuc<Yerlesim> yerlesim(std::span<const GirdiOlcusu> girdiler) {
  const auto dort_gb = [] { return hata(std::string(DORT_GB_METNI)); };
  if (girdiler.size() > EN_BUYUK_16) return dort_gb();
  Yerlesim y;
  y.yerel_baslik.reserve(girdiler.size());
  // Every running sum stays at most EN_BUYUK_32 before anything is added to it, and each addend
  // is checked against the same bound first, so no sum of two can wrap 64 bits.
  std::uint64_t ofset = 0;
  std::uint64_t merkez = 0;
  for (const auto& g : girdiler) {
    if (g.ad_boyu > 0xFFFFu) return hata(std::string(AD_METNI));
    if (g.sikistirilmis > EN_BUYUK_32 || g.sikistirilmamis > EN_BUYUK_32 || ofset > EN_BUYUK_32) return dort_gb();
    y.yerel_baslik.push_back(static_cast<std::uint32_t>(ofset));
    ofset += YEREL_BASLIK_BOYU + g.ad_boyu + g.sikistirilmis + (g.veri_tanimlayici ? VERI_TANIMLAYICI_BOYU : 0);
    merkez += MERKEZ_KAYDI_BOYU + g.ad_boyu;
  }
  if (ofset > EN_BUYUK_32 || merkez > EN_BUYUK_32) return dort_gb();
  y.merkez_yeri = static_cast<std::uint32_t>(ofset);
  y.merkez_boyu = static_cast<std::uint32_t>(merkez);
  y.toplam = ofset + merkez + SON_KAYIT_BOYU;
  return y;
}

DosZamani dos_zamani(int yil, int ay, int gun, int saat, int dakika, int saniye) noexcept {
  const int y = yil < 1980 ? 0 : yil - 1980;
  return {static_cast<std::uint16_t>((saat << 11) | (dakika << 5) | (saniye / 2)),
          static_cast<std::uint16_t>((y << 9) | (ay << 5) | gun)};
}

DosZamani yerel_dos_zamani(std::chrono::system_clock::time_point an) noexcept {
  const std::time_t t = std::chrono::system_clock::to_time_t(an);
  std::tm y{};
  if (localtime_r(&t, &y) == nullptr) return dos_zamani(1980, 1, 1, 0, 0, 0);
  return dos_zamani(y.tm_year + 1900, y.tm_mon + 1, y.tm_mday, y.tm_hour, y.tm_min, y.tm_sec);
}

void zip_basligi_yaz(std::string& s, std::uint16_t bayraklar, std::uint16_t yontem, DosZamani zaman,
                     std::uint32_t crc, std::uint32_t sikistirilmis, std::uint32_t sikistirilmamis,
                     std::uint16_t ad_boyu) {
  u16(s, 20);
  u16(s, bayraklar);
  u16(s, yontem);
  u16(s, zaman.saat);
  u16(s, zaman.tarih);
  u32(s, crc);
  u32(s, sikistirilmis);
  u32(s, sikistirilmamis);
  u16(s, ad_boyu);
  u16(s, 0);  // extra
}

std::string zip_yerel_basligi(std::string_view ad, std::uint32_t crc, std::uint32_t sikistirilmis,
                              std::uint32_t sikistirilmamis, std::uint16_t bayraklar, std::uint16_t yontem,
                              DosZamani zaman) {
  std::string s;
  s.reserve(YEREL_BASLIK_BOYU + ad.size());
  u32(s, 0x04034b50u);
  zip_basligi_yaz(s, bayraklar, yontem, zaman, crc, sikistirilmis, sikistirilmamis,
                  static_cast<std::uint16_t>(ad.size()));
  s.append(ad);
  return s;
}

std::string zip_merkez_kaydi(std::string_view ad, std::uint32_t crc, std::uint32_t sikistirilmis,
                             std::uint32_t sikistirilmamis, std::uint32_t yerel_baslik_yeri, std::uint16_t bayraklar,
                             std::uint16_t yontem, DosZamani zaman) {
  std::string s;
  s.reserve(MERKEZ_KAYDI_BOYU + ad.size());
  u32(s, 0x02014b50u);
  u16(s, 20);  // made by: version 2.0, upper byte 0
  zip_basligi_yaz(s, bayraklar, yontem, zaman, crc, sikistirilmis, sikistirilmamis,
                  static_cast<std::uint16_t>(ad.size()));
  u16(s, 0);  // comment
  u16(s, 0);  // disk
  u16(s, 0);  // internal attributes
  u32(s, 0);  // external attributes
  u32(s, yerel_baslik_yeri);
  s.append(ad);
  return s;
}

std::string zip_veri_tanimlayici(std::uint32_t crc, std::uint32_t sikistirilmis, std::uint32_t sikistirilmamis) {
  std::string s;
  s.reserve(VERI_TANIMLAYICI_BOYU);
  u32(s, 0x08074b50u);
  u32(s, crc);
  u32(s, sikistirilmis);
  u32(s, sikistirilmamis);
  return s;
}

std::string zip_son_kaydi(std::uint16_t girdi_sayisi, std::uint32_t merkez_boyu, std::uint32_t merkez_yeri) {
  std::string s;
  s.reserve(SON_KAYIT_BOYU);
  u32(s, 0x06054b50u);
  u16(s, 0);
  u16(s, 0);
  u16(s, girdi_sayisi);
  u16(s, girdi_sayisi);
  u32(s, merkez_boyu);
  u32(s, merkez_yeri);
  u16(s, 0);
  return s;
}

}  // namespace tessaravondel_lib::zip
