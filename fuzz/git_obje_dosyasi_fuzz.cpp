// The object files of a git project: a tracked object's owner, type and name (from the database,
// so of any characters) made the file's path, the file written there, and the digests that
// compare it. A triple is refused, with the refused name on one line, or given a path inside the
// project folder whose every piece is a name any system can check out (no control character, no
// separator, no ".", ".." or ".git", no device name, no dot or blank at the end) and which reads
// back as exactly that triple, so that no two objects share a file. The file written there holds
// the text byte for byte and its digest is the text's. The digest ignores line ends and trailing
// white space; the UTF-8 repair leaves valid text alone and makes any bytes valid.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "cekirdek/ad_yazimi.hpp"
#include "cekirdek/mesajlar.hpp"
#include "cekirdek/utf8.hpp"
#include "gerekli.hpp"
#include "git/obje_dosyasi.hpp"
#include "git_metni.hpp"

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::git;
namespace fs = std::filesystem;

namespace {

const std::string& proje_klasoru() {
  static const std::string k = [] {
    const char* kok = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string s = std::string(kok) + "/tsvdl-obje-fuzz-XXXXXX";
    if (!::mkdtemp(s.data())) std::abort();
    static std::string silinecek;
    silinecek = s;
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(silinecek, ec);
    });
    fs::create_directories(s + "/proje");
    return s + "/proje";
  }();
  return k;
}

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
std::string coz(std::string_view s) {
  std::string c;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
      c += static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2]));
      i += 2;
    } else {
      c += s[i];
    }
  }
  return c;
}

std::vector<std::string> parcalar(std::string_view s) {
  std::vector<std::string> c;
  std::size_t bas = 0;
  for (;;) {
    const auto son = s.find('/', bas);
    c.emplace_back(s.substr(bas, son == std::string_view::npos ? std::string_view::npos : son - bas));
    if (son == std::string_view::npos) return c;
    bas = son + 1;
  }
}

std::string kucuk(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool aygit_adi(std::string_view parca) {
  std::string govde = kucuk(std::string(parca.substr(0, parca.find('.'))));
  while (!govde.empty() && govde.back() == ' ') govde.pop_back();
  for (const char* a : {"con", "prn", "aux", "nul"})
    if (govde == a) return true;
  if (govde.size() == 4 || govde.size() == 5) {
    const std::string on = govde.substr(0, 3);
    const std::string son = govde.substr(3);
    const bool rakam = (son.size() == 1 && son[0] >= '0' && son[0] <= '9') || son == "\xC2\xB9" || son == "\xC2\xB2" ||
                       son == "\xC2\xB3";
    if ((on == "com" || on == "lpt") && rakam) return true;
  }
  return false;
}

bool kontrol_var(std::string_view s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return true;
  for (std::size_t i = 0; i + 1 < s.size(); ++i)
    if (static_cast<unsigned char>(s[i]) == 0xC2 && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(s[i + 1]) <= 0x9F)
      return true;
  return s.find("\xE2\x80\xA8") != std::string_view::npos || s.find("\xE2\x80\xA9") != std::string_view::npos;
}

// Names as the database may hold them: valid text mostly, now and then any bytes.
std::string ad(FuzzedDataProvider& fd) {
  if (fd.ConsumeIntegralInRange(0, 7) == 0) return fd.ConsumeRandomLengthString(24);
  return gecerli_metin(fd);
}

std::string oku(const fs::path& p) {
  std::ifstream g(p, std::ios::binary);
  std::ostringstream s;
  s << g.rdbuf();
  return s.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  DIL_TURKCE = false;
  {
    const std::string_view ham(reinterpret_cast<const char*>(veri), boyut);
    const std::string onarilmis = utf8_onarimli(ham);
    gerekli(utf8_gecerli(onarilmis), "the repair gives valid UTF-8", ham);
    gerekli(utf8_onarimli(onarilmis) == onarilmis, "and leaves it as it is", ham);
    if (utf8_gecerli(ham)) gerekli(onarilmis == ham, "valid text is left alone", ham);
    // The same text with LF and with CR LF line ends.
    std::string lf, crlf;
    for (char c : ham) {
      if (c == '\r') continue;
      lf += c;
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    const std::string ozet = icerik_ozeti(ham);
    gerekli(ozet.size() == 32, "a digest is 32 digits", ham);
    gerekli(icerik_ozeti(lf) == icerik_ozeti(crlf), "CR LF and LF give the same digest", ham);
    gerekli(icerik_ozeti(std::string(ham) + " \t\n\r\n \n") == ozet, "white space at the end counts for nothing", ham);
  }

  FuzzedDataProvider fd(veri, boyut);
  const std::string owner = ad(fd), tip = ad(fd), isim = ad(fd);
  const std::string metin = fd.ConsumeRandomLengthString(256);
  const std::string ucu = owner + " | " + tip + " | " + isim;
  const std::string& klasor = proje_klasoru();
  auto yol = obje_dosya_yolu(klasor, owner, tip, isim);
  if (!yol) {
    gerekli(yol.error().starts_with("invalid path: "), "a refusal is the invalid-path text", yol.error());
    gerekli(yol.error().find_first_of("\r\n") == std::string::npos, "on one line", yol.error());
    GitTrackedObject o{.owner = owner, .tip = tip, .ad = isim};
    gerekli(!obje_dosyasi_yaz(klasor, o, metin), "nothing is written for a refused triple", ucu);
    return 0;
  }
  const std::string goreli = obje_goreli_yolu(owner, tip, isim);
  gerekli(yol->string() == klasor + "/" + goreli, "the path is the folder and the relative path", ucu);
  gerekli(goreli.ends_with(".sql"), "an object file ends in .sql", goreli);
  gerekli(!kontrol_var(goreli), "no control character in a path", goreli);
  const auto p = parcalar(goreli);
  gerekli(p.size() >= 3, "owner, type and name", goreli);
  for (const auto& x : p) {
    gerekli(!x.empty() && x != "." && x != ".." && kucuk(x) != ".git", "no empty, dot or .git piece", goreli);
    gerekli(x.back() != '.' && x.back() != ' ', "no piece that Windows would cut", goreli);
    gerekli(!aygit_adi(x), "no device name", goreli);
    gerekli(x.find('\\') == std::string::npos, "no backslash", goreli);
  }
  // Read back: the first piece is the owner, the second the type, the rest the name's folders.
  std::string geri_ad;
  for (std::size_t i = 2; i < p.size(); ++i) {
    if (i > 2) geri_ad += '/';
    geri_ad += coz(i + 1 == p.size() ? std::string_view(p[i]).substr(0, p[i].size() - 4) : std::string_view(p[i]));
  }
  gerekli(coz(p[0]) == owner && coz(p[1]) == tip && geri_ad == isim, "the path reads back as the triple", goreli);

  GitTrackedObject o{.owner = owner, .tip = tip, .ad = isim};
  o.bekleyen_db_hash = "b";
  if (auto r = obje_dosyasi_yaz(klasor, o, metin); r) {
    gerekli(oku(*yol) == metin, "the file holds the text", ucu);
    gerekli(o.son_bilinen_db_hash == icerik_ozeti(metin) && !o.bekleyen_db_hash, "and its digest", ucu);
    fs::remove(*yol);
  } else {
    // A folder on the way may be a file an earlier triple wrote (owner "A", type "B" and name "C"
    // against name "B/C" of another): the write fails and leaves the object as it was.
    gerekli(!o.son_bilinen_db_hash && o.bekleyen_db_hash == "b", "a failed write changes nothing", ucu);
  }
  return 0;
}
