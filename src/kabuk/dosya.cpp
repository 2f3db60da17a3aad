/*
 * Opens and saves the user's files for the page: dialogs, text encodings, write permissions and
 * saves in pieces. Text is turned into UTF-8 on reading, and on saving it is put back into the
 * encoding found in the file on disk. A path picked in a dialog is remembered in canonical form,
 * and dosya_kaydet writes without a dialog only to such paths or into the data folder, apart from
 * the program's own files. Transfer targets are granted separately and for one use. Long saves
 * live in a numbered table from dosya_parcali_ac until they are finished, cancelled or failed.
 */
#include "kabuk/dosya.hpp"

#include "cekirdek/utf8.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <cerrno>
#include <set>
#include <system_error>

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <fmt/format.h>

#include "cekirdek/dosya_yaz.hpp"
#include "cekirdek/mesajlar.hpp"
#include "cekirdek/taban64.hpp"
#include "kabuk/veri_dizini.hpp"

namespace tessaravondel_lib::dosya {

namespace fs = std::filesystem;
using Json = tessaravondel_lib::Json;

namespace {

// The macro checks nothing, so `c` must be a real code point and no surrogate. The decoders here
// ensure it by putting U+FFFD in place of anything else.
void utf8_ekle(std::string& s, char32_t c) {
  char b[4];
  std::size_t n = 0;
  U8_APPEND_UNSAFE(b, n, static_cast<UChar32>(c));
  s.append(b, n);
}

std::string sistem_hatasi(int e) { return std::system_category().message(e); }

// The content goes in unchanged, so callers have to pass valid UTF-8; the path and name are
// repaired on the way.
Json metin_nesnesi(const fs::path& yol, std::string icerik) {
  return Json{{"yol", yol_metni(yol)}, {"ad", son_bilesen(yol)}, {"icerik", std::move(icerik)}};
}
Json kayit_nesnesi(const fs::path& yol) { return Json{{"yol", yol_metni(yol)}, {"ad", son_bilesen(yol)}}; }

std::string okunamadi(std::string_view neden) { return ceviri_bicimle("dosya.okunamadi", {TamMetin{neden}}); }
std::string yazilamadi(std::string_view neden) { return ceviri_bicimle("dosya.yazilamadi", {TamMetin{neden}}); }

bool turkce() { return DIL_TURKCE.load(std::memory_order_relaxed); }

// Display names are translated each time a dialog is built, so they follow the language.
cerceve::DosyaFiltresi sql_filtresi() {
  return {std::string(ceviri("dosya.filtre", turkce())), {"sql", "pks", "pkb", "pls", "prc", "txt"}};
}
cerceve::DosyaFiltresi veri_filtresi() {
  return {std::string(ceviri("dosya.veri-filtre", turkce())), {"csv", "txt", "xlsx"}};
}
cerceve::DosyaFiltresi baglanti_filtresi() {
  return {std::string(ceviri("dosya.baglanti-filtre", turkce())), {"xml", "json", "connections"}};
}
cerceve::DosyaFiltresi tum_dosyalar_filtresi() { return {std::string(ceviri("dosya.tum-dosyalar", turkce())), {"*"}}; }
cerceve::DosyaFiltresi csv_filtresi() { return {"CSV", {"csv"}}; }
cerceve::DosyaFiltresi json_filtresi() { return {"JSON", {"json"}}; }

// --- where dosya_kaydet may write without a dialog

std::mutex izin_kilit;
// Canonical paths that were chosen or handed over in this run. Nothing takes an entry out, so a
// permission lasts until the process ends.
std::set<fs::path> izinli_yollar;
// Unlike the permissions above, an entry here is used up by the first aktarma_hedefini_al that
// asks for it.
std::set<fs::path> aktarma_hedefleri;  // guarded by izin_kilit

// Links resolved, so that a link inside an allowed place cannot lead out of it.
std::optional<fs::path> normal_yol(const fs::path& yol) {
  std::error_code ec;
  // The weak form also accepts a file that does not exist yet: the existing part is resolved and
  // the rest appended. With /a/link pointing to /b, /a/link/yeni.sql becomes /b/yeni.sql.
  fs::path p = fs::weakly_canonical(yol, ec);
  if (ec) return std::nullopt;
  return p.lexically_normal();
}

// A plain text comparison, so both paths must have come through normal_yol. The folder itself does
// not count as being below itself.
bool altinda_mi(const fs::path& yol, const fs::path& dizin) {
  std::string d = dizin.native();
  while (d.size() > 1 && d.ends_with('/')) d.pop_back();
  // Without the closing slash "/veri2/x" would pass as lying below "/veri". The root already ends
  // in one and gets no second.
  if (!d.ends_with('/')) d += '/';
  return yol.native().size() > d.size() && yol.native().starts_with(d);
}

// Writes through a temporary file and a rename; keeps a link pointing where it did and the
// replaced file's permissions.
Sonuc<void> dosyaya_yaz(const fs::path& hedef, std::string_view bayt) {
  std::error_code ec;
  fs::path gercek = hedef;
  // The rename would replace the link itself by a regular file, so the write goes to the file the
  // link points to.
  if (fs::is_symlink(hedef, ec)) {
    if (auto c = fs::canonical(hedef, ec); !ec) gercek = c;
  }
  std::optional<fs::perms> izin;
  // Read before the write, because the rename puts a new file with its own permissions in place. A
  // new file has none to restore.
  if (const auto st = fs::status(gercek, ec); !ec && fs::is_regular_file(st)) izin = st.permissions();
  if (auto r = dosya_yaz_atomik(gercek, bayt); !r) return r;
  // A failure here is ignored: the content is already in place.
  if (izin) fs::permissions(gercek, *izin, fs::perm_options::replace, ec);
  return {};
}

using Diyalog = std::optional<fs::path> (cerceve::Platform::*)(const cerceve::DiyalogAyarlari&);

// Every dialog goes through here, for opening as well as for saving, so a file opened by the user
// can later be saved without asking again. An empty result means the user cancelled, and nothing
// is granted.
std::optional<fs::path> diyalog_goster(const cerceve::Uygulama& app, Diyalog d, cerceve::DiyalogAyarlari ayar) {
  auto secim = (app.platform().*d)(ayar);
  if (secim) kaydetme_izni_ver(*secim);
  return secim;
}

std::optional<fs::path> dosya_sec(const cerceve::Uygulama& app, cerceve::DosyaFiltresi filtre) {
  cerceve::DiyalogAyarlari a;
  a.filtreler.push_back(std::move(filtre));
  return diyalog_goster(app, &cerceve::Platform::dosya_ac_diyalogu, std::move(a));
}

// Folds only A to Z, so the result does not depend on the language, where a Turkish "I" would
// otherwise matter.
bool ascii_esit(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto k = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (k(a[i]) != k(b[i])) return false;
  }
  return true;
}

// Indexed by byte minus 0x80, so 0x80 gives U+20AC. Positions such as 0x81 hold their own value,
// which lets every byte be decoded and written back unchanged.
constexpr std::array<char32_t, 32> CP1254_80_9F = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,
};

std::string utf16_coz(std::string_view b, bool kucuk_uclu) {
  const std::size_t n = b.size() / 2;  // a last odd byte is dropped
  // Builds one unit from two bytes: 41 00 is 0x0041 in little-endian order and 0x4100 in
  // big-endian.
  auto birim = [&](std::size_t i) -> char16_t {
    const auto x = static_cast<unsigned char>(b[2 * i]), y = static_cast<unsigned char>(b[2 * i + 1]);
    return static_cast<char16_t>(kucuk_uclu ? (y << 8) | x : (x << 8) | y);
  };
  std::string s;
  s.reserve(n * 3 / 2);
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t u = birim(i);
    // A character above U+FFFF takes two units: D83D DE00 becomes U+1F600, and the second unit is
    // skipped. The bound is checked first, so a leading half at the very end reads nothing past
    // the text.
    if (U16_IS_LEAD(u) && i + 1 < n && U16_IS_TRAIL(birim(i + 1))) {
      utf8_ekle(s, static_cast<char32_t>(U16_GET_SUPPLEMENTARY(u, birim(i + 1))));
      ++i;
    } else if (U16_IS_SURROGATE(u)) {
      // Half a pair on its own has no UTF-8 form.
      utf8_ekle(s, 0xFFFD);
    } else {
      utf8_ekle(s, u);
    }
  }
  return s;
}

template <class F>
void kod_noktalari(std::string_view s, F f) {
  // The macro moves `i` forward by at least one byte, also on ill-formed input, which it reports
  // as U+FFFD, so the loop ends.
  for (std::size_t i = 0; i < s.size();) {
    UChar32 c;
    U8_NEXT_OR_FFFD(s.data(), i, s.size(), c);
    f(static_cast<char32_t>(c));
  }
}

// Where the first ill-formed UTF-8 sequence begins, if any.
void utf16_ekle(std::string& s, char16_t u, bool kucuk_uclu) {
  // U+011E is written as 1E 01 in little-endian order and as 01 1E in big-endian.
  const char yuksek = static_cast<char>(u >> 8), alcak = static_cast<char>(u & 0xFF);
  s += kucuk_uclu ? alcak : yuksek;
  s += kucuk_uclu ? yuksek : alcak;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Pending files.

std::vector<fs::path> acilacak_dosyalar(const std::vector<std::string>& argumanlar, const fs::path& calisma_dizini) {
  std::vector<fs::path> sonuc;
  // Starts at 1 because the first argument is the program's own name. Options, folders and files
  // that do not exist are passed over without an error.
  for (std::size_t i = 1; i < argumanlar.size(); ++i) {
    const std::string& arg = argumanlar[i];
    if (arg.starts_with("-")) continue;
    // operator/ keeps an absolute argument as it is and appends a relative one.
    fs::path yol = calisma_dizini / fs::path(arg);
    std::error_code ec;
    if (fs::is_regular_file(yol, ec) && !ec) sonuc.push_back(std::move(yol));
  }
  return sonuc;
}

// The event carries no paths; it only says that some are waiting, and bekleyen_dosyalari_al hands
// them out. It is sent after the list is filled and the lock released, so a receiver that asks at
// once finds them.
void bekleyen_dosya_ekle(const cerceve::Uygulama& app, std::vector<fs::path> yollar) {
  if (yollar.empty()) return;
  auto& durum = app.durum<BekleyenDosyalar>();
  {
    std::lock_guard k(durum.kilit);
    for (auto& y : yollar) durum.yollar.push_back(std::move(y));
  }
  (void)app.olay_gonder("main", "bekleyen-dosyalar", nullptr);
}

Json bekleyen_dosyalari_al(BekleyenDosyalar& bekleyenler) {
  std::vector<fs::path> alinan;
  {
    std::lock_guard k(bekleyenler.kilit);
    // The swap empties the list, so each path is handed out once, and the files are read after the
    // lock is released.
    alinan.swap(bekleyenler.yollar);
  }
  return bekleyen_dosyalari_oku(alinan);
}

// Gives one object per path in the same order, with "icerik" on success and "hata" otherwise, so
// one bad file does not hide the others. The extension is checked first: other files are neither
// read nor given permission to save.
Json bekleyen_dosyalari_oku(const std::vector<fs::path>& yollar) {
  Json sonuc = Json::array();
  for (const auto& yol : yollar) {
    if (!kaynak_uzantisi_mi(yol)) {
      sonuc.push_back(
          Json{{"yol", yol_metni(yol)}, {"ad", son_bilesen(yol)}, {"hata", std::string(ceviri("dosya.desteklenmiyor", turkce()))}});
      continue;
    }
    auto nesne = dosya_metni_oku(yol);
    if (!nesne) {
      sonuc.push_back(Json{{"yol", yol_metni(yol)}, {"ad", son_bilesen(yol)}, {"hata", okunamadi(nesne.error())}});
      continue;
    }
    // The user handed this file over; saving the worksheet back into it needs no dialog.
    kaydetme_izni_ver(yol);
    sonuc.push_back(std::move(*nesne));
  }
  return sonuc;
}

// ---------------------------------------------------------------------------------------------
// Paths as text.

std::string yol_metni(const fs::path& yol) { return utf8_onar(yol.native()); }

std::string son_bilesen(const fs::path& yol) {
  // "a/b/" and "a/b/." both end in b; a root or ".." has no last component.
  std::optional<fs::path> son;
  for (const auto& parca : yol) {
    // A trailing slash shows up as an empty last component.
    if (parca.empty() || parca == ".") continue;
    son = parca;
  }
  if (!son || *son == ".." || *son == yol.root_directory()) return {};
  return yol_metni(*son);
}

bool kaynak_uzantisi_mi(const fs::path& yol) {
  const std::string ad = son_bilesen(yol);
  const std::size_t nokta = ad.rfind('.');
  // ".sql" is a name without an extension, as a hidden file is.
  if (ad.empty() || ad == ".." || nokta == std::string::npos || nokta == 0) return false;
  // Only the part after the last dot counts, in either case: "paket.eski.SQL" is accepted.
  // "rapor." has an empty extension and matches none.
  const std::string_view uzanti = std::string_view(ad).substr(nokta + 1);
  for (std::string_view k : {"sql", "pks", "pkb", "pls", "prc", "txt"})
    if (ascii_esit(uzanti, k)) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------
// Text encodings.

std::string utf8_onar(std::string_view b) {
  // Valid text comes out unchanged; ill-formed sequences become U+FFFD.
  std::string s;
  s.reserve(b.size());
  kod_noktalari(b, [&](char32_t c) { utf8_ekle(s, c); });
  return s;
}

bool utf8_gecerli_mi(std::string_view b) { return utf8_gecerli(b); }

// Defined for all 256 bytes. From 0xA0 on the byte equals the code point, as in Latin-1, except
// for the six Turkish letters below.
char32_t cp1254_karakter(std::uint8_t b) {
  if (b < 0x80) return b;
  if (b < 0xA0) return CP1254_80_9F[b - 0x80];
  switch (b) {
    case 0xD0: return 0x011E;
    case 0xDD: return 0x0130;
    case 0xDE: return 0x015E;
    case 0xF0: return 0x011F;
    case 0xFD: return 0x0131;
    case 0xFE: return 0x015F;
    default: return b;
  }
}

// The inverse of cp1254_karakter, empty when the character has no byte.
std::optional<std::uint8_t> cp1254_bayt(char32_t c) {
  if (c < 0x80) return static_cast<std::uint8_t>(c);
  if (c >= 0xA0 && c <= 0xFF) {
    // Asks the decoder back, because six bytes in this range mean something else: U+00D0 has no
    // byte, since 0xD0 stands for U+011E.
    if (cp1254_karakter(static_cast<std::uint8_t>(c)) == c) return static_cast<std::uint8_t>(c);
    return std::nullopt;
  }
  for (unsigned b = 0x80; b < 0xA0; ++b)
    if (CP1254_80_9F[b - 0x80] == c) return static_cast<std::uint8_t>(b);
  for (std::uint8_t b : {0xD0, 0xDD, 0xDE, 0xF0, 0xFD, 0xFE})
    if (cp1254_karakter(b) == c) return b;
  return std::nullopt;
}

// The order matters: marks come first, then the UTF-8 check, and what is left is taken as
// Windows-1254, so some encoding is always found. Plain ASCII counts as UTF-8.
MetinKodlamasi kodlamayi_bul(std::string_view b) {
  if (b.size() >= 3 && b.starts_with("\xEF\xBB\xBF")) return MetinKodlamasi::Utf8Bom;
  if (b.size() >= 2 && b.starts_with("\xFF\xFE")) return MetinKodlamasi::Utf16Le;
  if (b.size() >= 2 && b.starts_with("\xFE\xFF")) return MetinKodlamasi::Utf16Be;
  if (utf8_gecerli_mi(b)) return MetinKodlamasi::Utf8;
  return MetinKodlamasi::Cp1254;
}

// The result is UTF-8 without the mark, and the encoding found comes along with it.
CozulmusMetin metni_coz(std::string_view b) {
  const MetinKodlamasi k = kodlamayi_bul(b);
  switch (k) {
    // After a UTF-8 mark the bytes are UTF-8 whatever they hold: no Windows-1254 fall-back.
    case MetinKodlamasi::Utf8Bom: return {utf8_onar(b.substr(3)), k};
    case MetinKodlamasi::Utf16Le: return {utf16_coz(b.substr(2), true), k};
    case MetinKodlamasi::Utf16Be: return {utf16_coz(b.substr(2), false), k};
    case MetinKodlamasi::Utf8: return {std::string(b), k};
    case MetinKodlamasi::Cp1254: break;
  }
  std::string s;
  s.reserve(b.size() * 2);
  for (char c : b) utf8_ekle(s, cp1254_karakter(static_cast<std::uint8_t>(c)));
  return {std::move(s), k};
}

// The counterpart of metni_coz: marks are written again and ill-formed input becomes U+FFFD. For
// the known encodings only Windows-1254 can give an empty result.
std::optional<std::string> metni_kodla(std::string_view metin, MetinKodlamasi k) {
  std::string s;
  switch (k) {
    case MetinKodlamasi::Utf8: return utf8_onar(metin);
    case MetinKodlamasi::Utf8Bom: return "\xEF\xBB\xBF" + utf8_onar(metin);
    case MetinKodlamasi::Utf16Le:
    case MetinKodlamasi::Utf16Be: {
      const bool le = k == MetinKodlamasi::Utf16Le;
      s = le ? "\xFF\xFE" : "\xFE\xFF";
      kod_noktalari(metin, [&](char32_t c) {
        // Above U+FFFF the character is split into a leading and a trailing unit, the leading one
        // first in both byte orders.
        if (c > 0xFFFF) {
          utf16_ekle(s, U16_LEAD(c), le);
          utf16_ekle(s, U16_TRAIL(c), le);
        } else {
          utf16_ekle(s, static_cast<char16_t>(c), le);
        }
      });
      return s;
    }
    case MetinKodlamasi::Cp1254: {
      // The callback cannot end the walk, so after the first character without a byte the rest is
      // passed over and the partial text is dropped.
      bool tamam = true;
      kod_noktalari(metin, [&](char32_t c) {
        if (!tamam) return;
        if (auto b = cp1254_bayt(c)) s += static_cast<char>(*b);
        else tamam = false;
      });
      if (!tamam) return std::nullopt;
      return s;
    }
  }
  return std::nullopt;
}

// Blanks, line breaks and "=" are removed wherever they stand, so padding is optional: "QUI=" and
// "QUI" both give "AB".
Sonuc<std::string> taban64_coz(std::string_view metin) {
  std::string temiz;
  temiz.reserve(metin.size());
  for (char c : metin)
    if (c != '\t' && c != '\n' && c != '\f' && c != '\r' && c != ' ' && c != '=') temiz += c;
  // A lone last character carries 6 bits, too few for a byte.
  if (temiz.size() % 4 == 1) return hata("base64: geçersiz uzunluk (son grup 1 karakter)");
  auto deger = [](unsigned char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string cikti;
  cikti.reserve(temiz.size() / 4 * 3 + 2);
  std::uint32_t tampon = 0;
  int bit = 0;
  for (char c : temiz) {
    const int v = deger(static_cast<unsigned char>(c));
    if (v < 0) return hata("base64: geçersiz karakter " + std::to_string(static_cast<unsigned char>(c)));
    // Six bits go in per character and a byte comes out once eight are there. For "QUI" the count
    // goes 6, then 12 leaving 4, then 10 leaving 2. Older bits may fall off the top of the buffer,
    // as they have already been written out.
    tampon = (tampon << 6) | static_cast<std::uint32_t>(v);
    bit += 6;
    if (bit >= 8) {
      bit -= 8;
      cikti += static_cast<char>((tampon >> bit) & 0xFF);
    }
  }
  // The bits left over in the last group are not examined.
  return cikti;
}

// ---------------------------------------------------------------------------------------------
// Reading.

namespace {

// The descriptor's bytes to its end, or, once more than `azami` are in, stops there: at most
// `azami` + 1 bytes are ever read. Closes the descriptor either way.
Sonuc<std::string> sonuna_kadar_oku(int fd, std::size_t azami) {
  std::string s;
  char tampon[1 << 16];
  while (s.size() <= azami) {
    const std::size_t kalan = azami - s.size();
    // Asks for one byte beyond the limit to tell a file of exactly `azami` bytes from a longer
    // one: at a limit of 10 with 10 bytes in, one more is requested, and getting it ends the loop
    // at 11.
    const std::size_t istenen = kalan < sizeof tampon ? kalan + 1 : sizeof tampon;
    const ssize_t n = ::read(fd, tampon, istenen);
    if (n < 0) {
      // A signal interrupted the read before any data came; it is simply tried again.
      if (errno == EINTR) continue;
      // Kept before the close, which may itself change errno.
      const int e = errno;
      ::close(fd);
      return hata(sistem_hatasi(e));
    }
    if (n == 0) break;
    s.append(tampon, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return s;
}

}  // namespace

Sonuc<std::string> dosya_baytlari_oku(const fs::path& yol) {
  const int fd = ::open(yol.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return hata(sistem_hatasi(errno));
  // In effect no limit. One below the maximum, because the reader asks for `azami` + 1, which
  // would otherwise wrap to 0.
  return sonuna_kadar_oku(fd, std::numeric_limits<std::size_t>::max() - 1);
}

// An empty optional means the file is too large, which is no error. `boyut` then holds the real
// size if fstat told it, else the number of bytes read before stopping; on an error it is left as
// it was.
Sonuc<std::optional<std::string>> dosya_baytlari_oku_en_cok(const fs::path& yol, std::size_t azami,
                                                            std::uint64_t& boyut) {
  const int fd = ::open(yol.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return hata(sistem_hatasi(errno));
  struct stat st {};
  // A regular file known to be too large is refused before anything is read.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > azami) {
    ::close(fd);
    boyut = static_cast<std::uint64_t>(st.st_size);
    return std::optional<std::string>();
  }
  // The size can change under the reader (or not be known, for a pipe): the bound holds anyway.
  auto s = sonuna_kadar_oku(fd, azami);
  if (!s) return hata(std::move(s.error()));
  boyut = s->size();
  if (s->size() > azami) return std::optional<std::string>();
  return std::optional<std::string>(std::move(*s));
}

Sonuc<Json> dosya_metni_oku(const fs::path& yol) {
  auto bayt = dosya_baytlari_oku(yol);
  if (!bayt) return hata(bayt.error());
  // The encoding found is not passed on; dosya_kaydet finds it again from the file on disk.
  return metin_nesnesi(yol, metni_coz(*bayt).metin);
}

// ---------------------------------------------------------------------------------------------
// Where dosya_kaydet may write without asking.

void kaydetme_izni_ver(const fs::path& yol) {
  auto n = normal_yol(yol);
  // A path that cannot be resolved gets no permission, and the caller is not told; the next save
  // then asks through a dialog.
  if (!n) return;
  std::lock_guard k(izin_kilit);
  izinli_yollar.insert(std::move(*n));
}

bool kaydetme_izni_var_mi(const cerceve::Uygulama& app, const fs::path& yol) {
  const auto n = normal_yol(yol);
  if (!n) return false;
  const auto veri = veri_dizini(app);
  const auto v = veri ? normal_yol(*veri) : std::nullopt;
  // The program's own files (and everything inside its own folders) are never written on a page's
  // word alone, not even after a dialog chose them once: only a new dialog can.
  if (v && altinda_mi(*n, *v) && programin_dosyasi_mi(n->lexically_relative(*v).begin()->native())) return false;
  {
    std::lock_guard k(izin_kilit);
    // The exact path must have been granted; permission for a folder does not extend to what is in
    // it.
    if (izinli_yollar.contains(*n)) return true;
  }
  // Other files in the data folder may be written without having been chosen.
  return v && altinda_mi(*n, *v);
}

void aktarma_hedefi_ver(const fs::path& yol) {
  auto n = normal_yol(yol);
  if (!n) return;
  std::lock_guard k(izin_kilit);
  aktarma_hedefleri.insert(std::move(*n));
}

// Returns the resolved path that was checked, so the caller should write to that one and not to
// the text it passed in.
Sonuc<fs::path> aktarma_hedefini_al(const VeriDizini& dizin, std::string_view yol) {
  const std::string gorunen = utf8_onar(yol);
  const auto izinsiz = [&] { return hata(ceviri_bicimle("dosya.aktarma-izinsiz", {gorunen})); };
  // A relative path would be resolved against whatever the working folder happens to be.
  if (yol.find('\0') != std::string_view::npos || !fs::path(yol).is_absolute()) return izinsiz();
  const auto n = normal_yol(fs::path(yol));
  if (!n) return izinsiz();
  bool verildi = false;
  {
    std::lock_guard k(izin_kilit);
    // Checking and removing are one step under the lock, so of two calls for the same target only
    // one succeeds. The grant is used up even if the target is refused below as one of the
    // program's files.
    verildi = aktarma_hedefleri.erase(*n) > 0;
  }
  const auto veri = veri_dizini(dizin);
  const auto v = veri ? normal_yol(*veri) : std::nullopt;
  if (v && altinda_mi(*n, *v) && programin_dosyasi_mi(n->lexically_relative(*v).begin()->native()))
    return hata(ceviri_bicimle("dosya.programin-dosyasi", {gorunen}));
  if (!verildi) return izinsiz();
  return *n;
}

// ---------------------------------------------------------------------------------------------
// Commands.

cerceve::DosyaFiltresi uzanti_filtresi(std::string_view ad) {
  // "rapor.tar.gz" gives the extension gz, and a name without a dot gives bin.
  const std::size_t nokta = ad.rfind('.');
  const std::string uzanti = nokta == std::string_view::npos ? "bin" : std::string(ad.substr(nokta + 1));
  std::string buyuk;
  // The root locale keeps the label independent of the language: "ini" becomes "INI", without a
  // dotted capital.
  icu::UnicodeString::fromUTF8(uzanti).toUpper(icu::Locale::getRoot()).toUTF8String(buyuk);
  return {std::move(buyuk), {uzanti}};
}

Sonuc<Json> dosya_ac(const cerceve::Uygulama& app) {
  const auto secim = dosya_sec(app, sql_filtresi());
  // Cancelling is not an error: null tells the page that the user chose nothing. The other dialog
  // commands answer the same way.
  if (!secim) return Json(nullptr);
  auto nesne = dosya_metni_oku(*secim);
  if (!nesne) return hata(okunamadi(nesne.error()));
  return nesne;
}

Sonuc<Json> dosya_kaydet(const cerceve::Uygulama& app, std::string_view icerik, const std::optional<std::string>& yol,
                         const std::optional<std::string>& onerilen_ad) {
  // The system calls stop at a NUL: the file written would not be the one named.
  if (yol && yol->find('\0') != std::string::npos) return hata(yazilamadi(ceviri_bicimle("dosya.nul-yol", {})));
  fs::path hedef;
  // An empty path counts as none, and a path without permission leads to the dialog instead of an
  // error.
  if (yol && !yol->empty() && kaydetme_izni_var_mi(app, *yol)) {
    hedef = *yol;
  } else {
    cerceve::DiyalogAyarlari a;
    if (yol && !yol->empty()) {
      // A path the user did not choose in this run: the dialog proposes the same place, and
      // nothing is written unless the user confirms it.
      const fs::path y(*yol);
      a.onerilen_ad = y.filename().string();
      if (y.has_parent_path()) a.baslangic_dizini = y.parent_path();
    } else {
      a.onerilen_ad = onerilen_ad.value_or("sorgu.sql");
    }
    a.filtreler.push_back(a.onerilen_ad.ends_with(".csv")    ? csv_filtresi()
                          : a.onerilen_ad.ends_with(".json") ? json_filtresi()
                                                             : sql_filtresi());
    const auto secim = diyalog_goster(app, &cerceve::Platform::dosya_kaydet_diyalogu, std::move(a));
    if (!secim) return Json(nullptr);
    hedef = *secim;
  }

  // The file keeps the encoding it has on disk; a new or unreadable one gets UTF-8.
  MetinKodlamasi k = MetinKodlamasi::Utf8;
  // Has to be read before the write, which replaces the file this looks at.
  if (auto eski = dosya_baytlari_oku(hedef)) k = kodlamayi_bul(*eski);
  // A character that Windows-1254 lacks would be lost: the whole text goes out as UTF-8.
  auto kodlu = metni_kodla(icerik, k);
  const std::string bayt = kodlu ? std::move(*kodlu) : utf8_onar(icerik);
  if (auto r = dosyaya_yaz(hedef, bayt); !r) return hata(yazilamadi(r.error()));
  return kayit_nesnesi(hedef);
}

// The bytes are written exactly as decoded, with no text encoding applied.
Sonuc<Json> dosya_kaydet_ikili(const cerceve::Uygulama& app, std::string_view icerik_b64, std::string_view onerilen_ad) {
  // Bad input is refused before the user is asked anything.
  auto bayt = taban64_coz(icerik_b64);
  if (!bayt) return hata(bayt.error());
  cerceve::DiyalogAyarlari a;
  a.onerilen_ad = std::string(onerilen_ad);
  a.filtreler = {uzanti_filtresi(onerilen_ad), tum_dosyalar_filtresi()};
  const auto secim = diyalog_goster(app, &cerceve::Platform::dosya_kaydet_diyalogu, std::move(a));
  if (!secim) return Json(nullptr);
  if (auto r = dosyaya_yaz(*secim, *bayt); !r) return hata(yazilamadi(r.error()));
  return kayit_nesnesi(*secim);
}

// Writes nothing: it grants the chosen path for one transfer and returns it as text.
Sonuc<Json> dosya_yolu_sor(const cerceve::Uygulama& app, std::string_view onerilen_ad) {
  cerceve::DiyalogAyarlari a;
  a.onerilen_ad = std::string(onerilen_ad);
  a.filtreler = {uzanti_filtresi(onerilen_ad)};
  const auto secim = diyalog_goster(app, &cerceve::Platform::dosya_kaydet_diyalogu, std::move(a));
  if (!secim) return Json(nullptr);
  aktarma_hedefi_ver(*secim);
  return Json(yol_metni(*secim));
}

namespace {

// The saves in pieces under way. Each has its own lock, so pieces of two saves are written at once
// while the table's lock is held only to find one.
struct ParcaliKayit {
  // Guards `yazici`. It may be held while the table's lock is taken, so the table's lock must not
  // be held while waiting for this one.
  std::mutex kilit;
  // Empty once the save has ended. A call that fetched the entry just before must check this after
  // taking the lock.
  std::optional<ParcaliYazici> yazici;
};
// Guards both the counter and the table.
std::mutex parcali_kilit;
// Numbers start at 1 and only go up, so a late call for an ended save cannot hit a newer one.
std::int64_t parcali_sayac = 0;
// Shared ownership keeps an entry alive for a call still working on it after it has left the
// table.
std::map<std::int64_t, std::shared_ptr<ParcaliKayit>> parcali_kayitlar;
// More at once than the page ever starts means saves it has lost track of.
constexpr std::size_t PARCALI_EN_COK = 16;

std::shared_ptr<ParcaliKayit> parcali_bul(std::int64_t no) {
  std::lock_guard k(parcali_kilit);
  const auto it = parcali_kayitlar.find(no);
  return it == parcali_kayitlar.end() ? nullptr : it->second;
}

// Only one caller can take an entry out, so a save cannot be both finished and cancelled.
std::shared_ptr<ParcaliKayit> parcali_cikar(std::int64_t no) {
  std::lock_guard k(parcali_kilit);
  const auto it = parcali_kayitlar.find(no);
  if (it == parcali_kayitlar.end()) return nullptr;
  auto kayit = std::move(it->second);
  parcali_kayitlar.erase(it);
  return kayit;
}

std::string parcali_yok(std::int64_t no) { return ceviri_bicimle("dosya.parcali-yok", {std::to_string(no)}); }

}  // namespace

Sonuc<Json> dosya_parcali_ac(const cerceve::Uygulama& app, std::string_view onerilen_ad) {
  {
    // Checked before the dialog, so the user is not asked in vain. The lock is released again, as
    // a dialog may stay open for long and would block the other saves.
    std::lock_guard k(parcali_kilit);
    if (parcali_kayitlar.size() >= PARCALI_EN_COK) return hata(yazilamadi(ceviri_bicimle("dosya.parcali-cok", {})));
  }
  cerceve::DiyalogAyarlari a;
  a.onerilen_ad = std::string(onerilen_ad);
  a.filtreler = {uzanti_filtresi(onerilen_ad), tum_dosyalar_filtresi()};
  const auto secim = diyalog_goster(app, &cerceve::Platform::dosya_kaydet_diyalogu, std::move(a));
  if (!secim) return Json(nullptr);
  auto yazici = ParcaliYazici::ac(*secim);
  if (!yazici) return hata(yazilamadi(yazici.error()));
  auto kayit = std::make_shared<ParcaliKayit>();
  kayit->yazici.emplace(std::move(*yazici));
  std::lock_guard k(parcali_kilit);
  const std::int64_t no = ++parcali_sayac;
  parcali_kayitlar.emplace(no, std::move(kayit));
  Json sonuc = kayit_nesnesi(*secim);
  // The page passes this number with every later call for the save.
  sonuc["no"] = no;
  return sonuc;
}

// A piece carries no position, so the caller must send the pieces in order, each after the one
// before has returned.
Sonuc<void> dosya_parcali_yaz(std::int64_t no, std::string_view parca_b64) {
  auto kayit = parcali_bul(no);
  if (!kayit) return hata(parcali_yok(no));
  // Decoded before the lock is taken; a failure is acted on only under the lock, where the save
  // can be ended.
  auto bayt = taban64_coz(parca_b64);
  std::lock_guard k(kayit->kilit);
  // A piece that cannot be read or written ends the save: the file would be wrong from there on.
  if (!kayit->yazici) return hata(parcali_yok(no));
  Sonuc<void> r = bayt ? kayit->yazici->yaz(*bayt) : Sonuc<void>(hata(bayt.error()));
  if (!r) {
    // Emptied while the lock is held, so a call waiting with the same entry finds no writer and
    // reports the save as missing.
    kayit->yazici.reset();
    parcali_cikar(no);
    return hata(yazilamadi(r.error()));
  }
  return {};
}

Sonuc<Json> dosya_parcali_bitir(std::int64_t no) {
  // Leaves the table first, so new pieces find nothing; the lock below then waits for a piece
  // still being written.
  auto kayit = parcali_cikar(no);
  if (!kayit) return hata(parcali_yok(no));
  std::lock_guard k(kayit->kilit);
  if (!kayit->yazici) return hata(parcali_yok(no));
  // Copied now, because the writer is gone by the time the answer is built.
  const fs::path hedef = kayit->yazici->yol();
  auto r = kayit->yazici->tamamla();
  kayit->yazici.reset();
  if (!r) return hata(yazilamadi(r.error()));
  return kayit_nesnesi(hedef);
}

// An unknown or already ended number is ignored, so cancelling twice does no harm.
void dosya_parcali_iptal(std::int64_t no) {
  if (auto kayit = parcali_cikar(no)) {
    std::lock_guard k(kayit->kilit);
    kayit->yazici.reset();
  }
}

Sonuc<Json> veri_dosyasi_ac(const cerceve::Uygulama& app) {
  const auto secim = dosya_sec(app, veri_filtresi());
  if (!secim) return Json(nullptr);
  std::uint64_t boyut = 0;
  auto bayt = dosya_baytlari_oku_en_cok(*secim, VERI_DOSYASI_AZAMI, boyut);
  if (!bayt) return hata(okunamadi(bayt.error()));
  // Read without error but over the limit; the message gives the limit in MiB, hence the shift by
  // 20.
  if (!*bayt)
    return hata(ceviri_bicimle("dosya.cok-buyuk", {son_bilesen(*secim), std::to_string(VERI_DOSYASI_AZAMI >> 20)}));
  // Sent as base64 because the file may be binary, such as xlsx, and is not decoded as text here.
  return Json{{"yol", yol_metni(*secim)}, {"ad", son_bilesen(*secim)}, {"icerikB64", taban64_kodla(**bayt)}};
}

Sonuc<Json> baglanti_ice_aktar_dosyasi_ac(const cerceve::Uygulama& app) {
  const auto secim = dosya_sec(app, baglanti_filtresi());
  if (!secim) return Json(nullptr);
  // Connection files go through the same detection of encodings as source files.
  auto nesne = dosya_metni_oku(*secim);
  if (!nesne) return hata(okunamadi(nesne.error()));
  return nesne;
}

Sonuc<Json> rapor_ice_aktar_dosyasi_ac(const cerceve::Uygulama& app) {
  const auto secim = dosya_sec(app, json_filtresi());
  if (!secim) return Json(nullptr);
  auto bayt = dosya_baytlari_oku(*secim);
  if (!bayt) return hata(okunamadi(bayt.error()));
  // Read strictly: report definitions are written as UTF-8, and a mark stays in the text.
  if (const auto konum = utf8_hata_konumu(*bayt))
    return hata(okunamadi(fmt::format("invalid UTF-8 at byte offset {}", *konum)));
  // The checked bytes go in as they are, without metni_coz.
  return metin_nesnesi(*secim, std::move(*bayt));
}

}  // namespace tessaravondel_lib::dosya
