#include "export/kosu_gunlugu.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "cekirdek/utf8.hpp"
#include "export/bagsiz_dosya.hpp"

namespace tessaravondel_lib::export_ {

std::string ayar_ozeti_hesapla(const ExportAyarlari& ayarlar) {
  ExportAyarlari a = ayarlar;
  a.cikti.dizin.clear();
  a.cikti.altKlasor.clear();
  a.cikti.bitince.clear();
  a.cikti.paralel = 0;
  a.cikti.tampon = 0;
  const std::string metin = json_metni(a);
  std::uint64_t h = 14695981039346656037ULL;
  for (unsigned char c : metin) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  char s[17];
  std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(h));
  return s;
}

std::string kosu_gunlugu_metni(const KosuGunlugu& g) { return json_guzel_metni(g); }

std::optional<KosuGunlugu> kosu_gunlugu_oku(const std::filesystem::path& dizin) {
  // The log as the driver writes it: a regular file, not a link (nor a FIFO a listing would wait
  // on forever), of a size a run's list of files can reach.
  const int fd = ::open((dizin / GUNLUK_ADI).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string metin;
  {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > GUNLUK_SINIRI) {
      ::close(fd);
      return std::nullopt;
    }
    metin.reserve(static_cast<std::size_t>(st.st_size));
    char tampon[65536];
    while (true) {
      const auto n = ::read(fd, tampon, sizeof tampon);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 || metin.size() + static_cast<std::size_t>(n) > GUNLUK_SINIRI) {
        ::close(fd);
        return std::nullopt;
      }
      if (n == 0) break;
      metin.append(tampon, static_cast<std::size_t>(n));
    }
    ::close(fd);
  }
  if (!utf8_gecerli(metin)) return std::nullopt;
  // The record reader takes a record's array form too; a log and its failed jobs are objects.
  {
    const Json j = Json::parse(metin, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    if (const auto h = j.find("hatalar"); h != j.end() && h->is_array())
      for (const auto& e : *h)
        if (!e.is_object()) return std::nullopt;
  }
  auto g = json_metinden_oku<KosuGunlugu>(metin);
  if (!g) return std::nullopt;
  return std::move(*g);
}

Sonuc<void> kosu_gunlugu_yaz(const std::filesystem::path& dizin, const KosuGunlugu& g) {
  const auto yol = dizin / GUNLUK_ADI;
  auto gecici = yol;
  gecici += ".part";
  const std::string metin = kosu_gunlugu_metni(g);
  std::error_code ec;
  {
    std::FILE* f = yazmaya_ac(gecici);
    if (!f) return hata(gecici.string() + ": " + std::strerror(errno));
    const bool tamam = std::fwrite(metin.data(), 1, metin.size(), f) == metin.size();
    const int e = errno;
    if (std::fclose(f) != 0 || !tamam) {
      const std::string m = gecici.string() + ": " + std::strerror(tamam ? errno : e);
      // Half a log helps nobody and takes the room the next attempt needs.
      std::filesystem::remove(gecici, ec);
      return hata(m);
    }
  }
  std::filesystem::rename(gecici, yol, ec);
  if (ec) {
    const std::string m = ec.message();
    std::filesystem::remove(gecici, ec);
    return hata(m);
  }
  return {};
}

}  // namespace tessaravondel_lib::export_
