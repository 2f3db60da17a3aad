#pragma once
// A single-sheet XLSX workbook written as rows arrive: four fixed parts stored, the worksheet
// deflated (raw deflate, level 1) while batches stream in, so no row outlives its batch. No
// shared strings or styles: every text cell carries its text inline.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/zip.hpp"

#include "cekirdek/sonuc.hpp"
#include "cekirdek/utf8.hpp"

namespace tessaravondel_lib::disa_aktar {

struct XlsxYazici;

// Deleting a writer without finishing or abandoning it leaves the file as written so far.
struct XlsxYaziciSilici {
  void operator()(XlsxYazici* y) const noexcept;
};
using XlsxYaziciPtr = std::unique_ptr<XlsxYazici, XlsxYaziciSilici>;

struct XlsxSonucu {
  std::string yol;
  std::uint64_t satir_sayisi = 0;
};

// Creates (or truncates) the file and writes everything up to the header row. Every part of the
// workbook is dated `zaman`, the moment it is written unless a caller fixes one.
Sonuc<XlsxYaziciPtr> xlsx_yazici_ac(const std::filesystem::path& yol, std::vector<std::string> kolonlar,
                                    zip::DosZamani zaman = zip::yerel_dos_zamani(std::chrono::system_clock::now()));
// Type names by column position, set before the first rows; they choose number or text cells.
void xlsx_kolon_tipleri_ayarla(XlsxYazici& y, std::vector<std::string> tipler);
// One row element per row (normally an object keyed by column name); the data rows written so far.
Sonuc<std::uint64_t> xlsx_satir_yaz(XlsxYazici& y, std::span<const Json> satirlar);
// Tail, end of the deflate stream, data descriptor, central directory, end record.
Sonuc<XlsxSonucu> xlsx_yazici_bitir(XlsxYaziciPtr y);
// Closes and deletes the file; never fails.
void xlsx_yazici_birak(XlsxYaziciPtr y) noexcept;

// Bijective base 26: 0 is A, 25 Z, 26 AA, 701 ZZ, 702 AAA.
std::string kolon_harfleri(std::size_t p);

// &, <, >, " as entities; also what XML 1.0 cannot hold at all (C0 controls but tab, LF, CR,
// and U+FFFE, U+FFFF) in the _xHHHH_ form readers of workbooks decode, and so an "_x" that is
// really text as "_x005F_x" — written raw, either makes a workbook that does not open or a
// text that reads back changed.
std::string xml_kacis(std::string_view metin);
void xml_kacis_ekle(std::string& cikti, std::string_view metin);

// The whole text is a JSON number (no sign but "-", no leading zeros, no bare point).
bool sayi_mi(std::string_view metin) noexcept;

inline constexpr std::size_t HUCRE_SINIRI = 32767;
// The rows of a sheet, the header row included.
inline constexpr std::uint64_t EN_COK_SATIR = 1'048'576;
inline constexpr std::string_view SATIR_SINIRI_METNI =
    "Çalışma sayfası en çok 1048576 satır alır (başlık dahil), satır sayısını azaltın";

// One inline-text cell of row 1 per title, from column `ilk` on, appended to `cikti`.
void xlsx_baslik_hucreleri(std::string& cikti, const std::vector<std::string>& basliklar, std::size_t ilk);
inline constexpr std::string_view SAYFA_ADI = "xl/worksheets/sheet1.xml";

// The four fixed parts in file order, name and content.
struct SabitParca {
  std::string_view ad;
  std::string_view icerik;
};
extern const SabitParca SABIT_PARCALAR[4];

}  // namespace tessaravondel_lib::disa_aktar
