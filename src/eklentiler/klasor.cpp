#include "eklentiler/klasor.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "cekirdek/mesajlar.hpp"
#include "cekirdek/utf8.hpp"
#include "eklentiler/metinler.hpp"

namespace tessaravondel_lib::eklentiler {

namespace fs = std::filesystem;

namespace {

// A manifest is a few kilobytes; anything far larger is not one and is not read into memory.
constexpr std::size_t MANIFEST_EN_COK = 4u << 20;

Sonuc<std::string> sinirli_oku(const fs::path& yol) {
  const int fd = ::open(yol.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return hata(os_hatasi(std::error_code(errno, std::system_category())));
  std::string s;
  char tampon[16384];
  for (;;) {
    const ssize_t n = ::read(fd, tampon, sizeof tampon);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      ::close(fd);
      return hata(os_hatasi(std::error_code(e, std::system_category())));
    }
    if (n == 0) break;
    if (s.size() + static_cast<std::size_t>(n) > MANIFEST_EN_COK) {
      ::close(fd);
      return hata("the file is larger than 4 MiB");
    }
    s.append(tampon, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return s;
}

}  // namespace

std::string protokol_varsayilani() { return "json-lines-v1"; }

std::string os_hatasi(const std::error_code& e) {
  return e.message() + " (os error " + std::to_string(e.value()) + ")";
}

Sonuc<fs::path> eklentiler_dizini(const fs::path& veri_dizini) {
  const fs::path yol = veri_dizini / "eklentiler";
  std::error_code e;
  fs::create_directories(yol, e);
  if (e) return hata(os_hatasi(e));
  return yol;
}

Sonuc<fs::path> eklentiler_dizini(const VeriDizini& veri) {
  auto kok = veri.yol();
  if (!kok) return hata(kok.error());
  return eklentiler_dizini(*kok);
}

Sonuc<fs::path> guvenli_alt_yol(const fs::path& taban, std::string_view ad) {
  const auto ret = [] { return hata(ceviri_bicimle("eklenti.gecersiz-kimlik", {})); };
  if (ad.empty()) return ret();
  if (ad.find("..") != std::string_view::npos) return ret();
  if (ad.find_first_of("/\\:") != std::string_view::npos) return ret();
  // A NUL would cut the name short in every system call.
  if (ad.find('\0') != std::string_view::npos) return ret();
  fs::path aday = taban / fs::path(std::string(ad));
  std::error_code e1, e2;
  const fs::path gercek_taban = fs::canonical(taban, e1);
  const fs::path gercek_aday = fs::canonical(aday, e2);
  if (e1 || e2) return aday;  // not there yet: a file about to be written
  auto t = gercek_taban.begin();
  auto a = gercek_aday.begin();
  for (; t != gercek_taban.end(); ++t, ++a)
    if (a == gercek_aday.end() || *a != *t) return ret();
  if (a == gercek_aday.end()) return ret();  // the base itself, as "." names it
  return aday;
}

bool duz_kimlik_mi(std::string_view id) {
  if (id.empty() || id.size() > 128 || id.find("..") != std::string_view::npos) return false;
  const auto harf_ya_da_rakam = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  if (!harf_ya_da_rakam(id.front())) return false;
  for (char c : id)
    if (!harf_ya_da_rakam(c) && c != '.' && c != '_' && c != '-') return false;
  return true;
}

Sonuc<fs::path> eklenti_klasoru(const fs::path& eklentiler, std::string_view id) {
  if (!duz_kimlik_mi(id)) return hata(ceviri_bicimle("eklenti.gecersiz-kimlik", {}));
  return guvenli_alt_yol(eklentiler, id);
}

Sonuc<EklentiManifest> manifest_oku(const fs::path& klasor) {
  auto metin_ = sinirli_oku(klasor / "eklenti.json");
  if (!metin_) return hata(std::string(metin::MANIFEST_OKUNAMADI) + metin_.error());
  if (!utf8_gecerli(*metin_))
    return hata(std::string(metin::MANIFEST_OKUNAMADI) + "stream did not contain valid UTF-8");
  auto m = json_metinden_oku<EklentiManifest>(*metin_);
  if (!m) return hata(std::string(metin::MANIFEST_GECERSIZ) + m.error());
  return m;
}

fs::path program_yolu(const fs::path& klasor, const std::string& ad) {
  const fs::path aday = klasor / ad;
  std::error_code e;
  if (!ad.empty() && fs::exists(aday, e)) return aday;
  return fs::path(ad);
}

}  // namespace tessaravondel_lib::eklentiler
