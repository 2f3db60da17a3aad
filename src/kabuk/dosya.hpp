#pragma once
// Files on the local disk: the files handed to the running program (command line, a second
// start, a drop on the main window) that wait until the UI takes them, and the file commands
// behind the native open and save dialogs, with the text encodings found from a file's bytes.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"

#include "cekirdek/sonuc.hpp"
#include "cerceve/cerceve.hpp"
#include "kabuk/veri_dizini.hpp"

namespace tessaravondel_lib::dosya {

// ---------------------------------------------------------------------------------------------
// Pending files.

struct BekleyenDosyalar {
  std::mutex kilit;
  std::vector<std::filesystem::path> yollar;
};

// The files to open among command-line arguments (the first is the program): options are
// dropped, the rest joined to the working folder, and only existing regular files kept.
std::vector<std::filesystem::path> acilacak_dosyalar(const std::vector<std::string>& argumanlar,
                                                     const std::filesystem::path& calisma_dizini);

// Appends the paths and tells the main window with "bekleyen-dosyalar".
void bekleyen_dosya_ekle(const cerceve::Uygulama& app, std::vector<std::filesystem::path> yollar);

// Empties the list and reads what it held; the lock is released before any file is read.
Json bekleyen_dosyalari_al(BekleyenDosyalar& bekleyenler);

// One object per path, in order: the text file object, or `yol`, `ad` and `hata`.
Json bekleyen_dosyalari_oku(const std::vector<std::filesystem::path>& yollar);

// ---------------------------------------------------------------------------------------------
// Paths as text.

// The path's bytes as UTF-8, every ill-formed sequence replaced by U+FFFD.
std::string yol_metni(const std::filesystem::path& yol);
// The last component ("" for a root, "..", or a path that has none), as text.
std::string son_bilesen(const std::filesystem::path& yol);
// Is the extension one of sql, pks, pkb, pls, prc, txt (ASCII letters in any case)?
bool kaynak_uzantisi_mi(const std::filesystem::path& yol);

// ---------------------------------------------------------------------------------------------
// Text encodings.

enum class MetinKodlamasi : std::uint8_t { Utf8, Utf8Bom, Utf16Le, Utf16Be, Cp1254 };

struct CozulmusMetin {
  std::string metin;  // UTF-8
  MetinKodlamasi kodlama;
};

// The encoding that a file's bytes show: its byte-order mark, else UTF-8 when they are valid
// UTF-8 (the empty file included), else Windows-1254.
MetinKodlamasi kodlamayi_bul(std::string_view bayt);
// Decodes by kodlamayi_bul; never fails (ill-formed parts become U+FFFD).
CozulmusMetin metni_coz(std::string_view bayt);
// The bytes of the text in that encoding, marks included; nothing when the encoding is
// Windows-1254 and some character has no byte in it.
std::optional<std::string> metni_kodla(std::string_view metin, MetinKodlamasi kodlama);

// The text with each maximal ill-formed UTF-8 subsequence replaced by one U+FFFD.
std::string utf8_onar(std::string_view bayt);
bool utf8_gecerli_mi(std::string_view bayt);

// Windows-1254. The seven bytes the code page leaves undefined stand for the C1 controls of the
// same value, so every byte decodes and the inverse is exact.
char32_t cp1254_karakter(std::uint8_t bayt);
std::optional<std::uint8_t> cp1254_bayt(char32_t karakter);

// Base64 of the standard alphabet; white space and '=' anywhere are ignored.
Sonuc<std::string> taban64_coz(std::string_view metin);

// ---------------------------------------------------------------------------------------------
// Reading.

// The whole file decoded: {`ad`, `icerik`, `yol`}, or the system's error text.
Sonuc<Json> dosya_metni_oku(const std::filesystem::path& yol);
// The whole file's bytes, or the system's error text.
Sonuc<std::string> dosya_baytlari_oku(const std::filesystem::path& yol);
// The same for a file of at most `azami` bytes; nothing (and no more than `azami` + 1 bytes read)
// when it holds more. `boyut` is the size found: the whole size, or at least `azami` + 1.
Sonuc<std::optional<std::string>> dosya_baytlari_oku_en_cok(const std::filesystem::path& yol, std::size_t azami,
                                                            std::uint64_t& boyut);

// The largest data file the import dialog is given. The page receives it whole, as Base64, and
// keeps its text and its rows beside it: a larger file would pass what one page call carries.
inline constexpr std::size_t VERI_DOSYASI_AZAMI = std::size_t{64} << 20;

// ---------------------------------------------------------------------------------------------
// Where `dosya_kaydet` may write without asking: files the user chose or opened through a
// dialog, or handed over as pending files, in this run, and anything under the data folder that
// is not one of the program's own files (programin_dosyasi_mi). A page cannot make it overwrite
// any other file of the user's, nor the program's connections, history or catalogues.

void kaydetme_izni_ver(const std::filesystem::path& yol);
bool kaydetme_izni_var_mi(const cerceve::Uygulama& app, const std::filesystem::path& yol);

// ---------------------------------------------------------------------------------------------
// Where a file written in pieces over several page calls (the export of all rows) may go: only a
// path that the save dialog of dosya_yolu_sor answered in this run, each answer good for one
// writer, and never one of the program's own files, whatever a dialog answered.

void aktarma_hedefi_ver(const std::filesystem::path& yol);
// The target with links resolved (the file a link names is the one replaced), or the refusal's
// text. The dialog's answer is used up by the first try, granted or refused.
Sonuc<std::filesystem::path> aktarma_hedefini_al(const VeriDizini& dizin, std::string_view yol);

// ---------------------------------------------------------------------------------------------
// Commands of the pages; each runs as a task and waits for its dialog. A null result means the
// dialog was closed without a choice.

Sonuc<Json> dosya_ac(const cerceve::Uygulama& app);
Sonuc<Json> dosya_kaydet(const cerceve::Uygulama& app, std::string_view icerik,
                                   const std::optional<std::string>& yol,
                                   const std::optional<std::string>& onerilen_ad);
Sonuc<Json> dosya_kaydet_ikili(const cerceve::Uygulama& app, std::string_view icerik_b64,
                                         std::string_view onerilen_ad);
Sonuc<Json> dosya_yolu_sor(const cerceve::Uygulama& app, std::string_view onerilen_ad);

// A file too large for one call, saved in pieces: `ac` asks where (null when the dialog is
// closed) and gives the save's `no` with `yol` and `ad`; each `yaz` appends a piece in Base64;
// `bitir` puts the file in place, replacing one that was there only then; `iptal` drops what was
// written. A save the page never finishes is dropped when the program ends.
Sonuc<Json> dosya_parcali_ac(const cerceve::Uygulama& app, std::string_view onerilen_ad);
Sonuc<void> dosya_parcali_yaz(std::int64_t no, std::string_view parca_b64);
Sonuc<Json> dosya_parcali_bitir(std::int64_t no);
void dosya_parcali_iptal(std::int64_t no);
Sonuc<Json> veri_dosyasi_ac(const cerceve::Uygulama& app);
Sonuc<Json> baglanti_ice_aktar_dosyasi_ac(const cerceve::Uygulama& app);
Sonuc<Json> rapor_ice_aktar_dosyasi_ac(const cerceve::Uygulama& app);

// The one filter of a save dialog for a suggested name: after its last '.', "bin" without one;
// named by the extension in upper case.
cerceve::DosyaFiltresi uzanti_filtresi(std::string_view onerilen_ad);

}  // namespace tessaravondel_lib::dosya
