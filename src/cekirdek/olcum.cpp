#include "cekirdek/olcum.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "cekirdek/mesajlar.hpp"
#include "cekirdek/maskeleme.hpp"

namespace tessaravondel_lib {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view GUNCEL_DOSYA = "olcum.log";

fs::path nesil_yolu(const fs::path& klasor, int n) { return klasor / fmt::format("olcum.{}.log", n); }

// An operating-system failure as the system puts it, with its number.
std::string os_hatasi(int kod) {
  return std::system_category().message(kod) + " (os error " + std::to_string(kod) + ")";
}

struct Tanitici {
  int fd = -1;
  ~Tanitici() {
    if (fd >= 0) ::close(fd);
  }
};

// The whole buffer in as few writes as the kernel allows. With O_APPEND every write lands at
// the end; the writer's lock keeps another entry from landing between two parts of this one.
void hepsini_yaz(int fd, std::string_view s) {
  while (!s.empty()) {
    const ssize_t n = ::write(fd, s.data(), s.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    s.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Invalid sequences become U+FFFD, one for each maximal subpart.
std::string utf8_onar(std::string_view s) {
  std::string o;
  o.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const Utf8Dizisi d = utf8_dizisi(s, i);
    if (d.gecerli)
      o.append(s, i, d.uzunluk);
    else
      o += "\xEF\xBF\xBD";
    i += d.uzunluk;
  }
  return o;
}

std::vector<std::string> satirlara_bol(std::string_view s) {
  std::vector<std::string> satirlar;
  std::size_t bas = 0;
  while (bas < s.size()) {
    const std::size_t lf = s.find('\n', bas);
    if (lf == std::string_view::npos) {
      satirlar.emplace_back(s.substr(bas));
      break;
    }
    std::size_t son = lf;
    if (son > bas && s[son - 1] == '\r') --son;
    satirlar.emplace_back(s.substr(bas, son - bas));
    bas = lf + 1;
  }
  return satirlar;
}

struct LogHucresi {
  std::mutex kilit;
  std::optional<fs::path> deger;
};

LogHucresi& log_hucresi() {
  static LogHucresi h;
  return h;
}

}  // namespace

std::string olcum_satiri(std::chrono::system_clock::time_point an, std::string_view etiket, double sure_ms,
                         std::string_view detay) {
  using namespace std::chrono;
  const auto saniye = floor<seconds>(an);
  const auto ms = duration_cast<milliseconds>(an - saniye).count();
  const std::time_t t = system_clock::to_time_t(time_point_cast<system_clock::duration>(saniye));
  std::tm yerel{};
  ::localtime_r(&t, &yerel);

  // Exact decimal value of the double, rounded to one place, ties to even, always with a dot
  // (not the locale's separator, which the desktop layer may have switched).
  char sure[512];
  const auto r = std::to_chars(sure, sure + sizeof sure, sure_ms, std::chars_format::fixed, 1);
  const std::string_view sure_metni(sure, r.ec == std::errc{} ? static_cast<std::size_t>(r.ptr - sure) : 0);

  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03} | {} | {} | {}", yerel.tm_year + 1900,
                     yerel.tm_mon + 1, yerel.tm_mday, yerel.tm_hour, yerel.tm_min, yerel.tm_sec, ms, etiket,
                     sure_metni, detay);
}

std::string olcum_maskele(std::string_view metin) { return olcum_maske_kurallari().maskele(metin); }

OlcumGunlugu::OlcumGunlugu(KlasorBulucu klasor, Saat saat, Yanki yanki)
    : klasor_(std::move(klasor)), saat_(std::move(saat)), yanki_(std::move(yanki)) {}

void OlcumGunlugu::yaz(std::string_view etiket, double sure_ms, std::string_view detay) noexcept {
  yaz(klasor_, etiket, sure_ms, detay);
}

void OlcumGunlugu::yaz(const KlasorBulucu& klasor, std::string_view etiket, double sure_ms,
                       std::string_view detay) noexcept {
  try {
    const auto an = saat_();
    const std::string satir = olcum_maskele(olcum_satiri(an, etiket, sure_ms, detay));
    try {
      if (yanki_) yanki_("[olcum] " + satir + "\n");
    } catch (...) {
    }
    if (!klasor) return;
    const Sonuc<fs::path> k = klasor();
    if (!k) return;
    std::error_code ec;
    fs::create_directories(*k, ec);  // a failure shows as the failed open below

    std::lock_guard kilit(kilit_);
    if (!temizlendi_) {
      temizlendi_ = true;
      for (int n = 1; n <= 3; ++n) {
        const fs::path p = nesil_yolu(*k, n);
        const auto zaman = fs::last_write_time(p, ec);
        if (ec) continue;  // missing, or its time unreadable: kept
        if (an - std::chrono::file_clock::to_sys(zaman) > OLCUM_YAS_SINIRI) fs::remove(p, ec);
      }
    }
    dosyaya_ekle(*k, satir);
  } catch (...) {
    // Nothing reaches the caller: a log entry is never the reason an operation fails.
  }
}

void OlcumGunlugu::dosyaya_ekle(const fs::path& klasor, std::string_view satir) {
  const fs::path guncel = klasor / GUNCEL_DOSYA;
  std::error_code ec;
  const auto boyut = fs::file_size(guncel, ec);
  if (!ec && boyut > OLCUM_DONDURME_SINIRI) {
    fs::remove(nesil_yolu(klasor, 3), ec);
    fs::rename(nesil_yolu(klasor, 2), nesil_yolu(klasor, 3), ec);
    fs::rename(nesil_yolu(klasor, 1), nesil_yolu(klasor, 2), ec);
    fs::rename(guncel, nesil_yolu(klasor, 1), ec);
  }
  Tanitici t{::open(guncel.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644)};
  if (t.fd < 0) return;
  std::string tampon;
  tampon.reserve(satir.size() + 1);
  tampon.append(satir);
  tampon += '\n';
  hepsini_yaz(t.fd, tampon);
}

std::optional<fs::path> LOG_DIZINI() {
  auto& h = log_hucresi();
  std::lock_guard k(h.kilit);
  return h.deger;
}

bool LOG_DIZINI_ayarla(fs::path yol) {
  auto& h = log_hucresi();
  std::lock_guard k(h.kilit);
  if (h.deger) return false;
  h.deger = std::move(yol);
  return true;
}

void log_dizinini_sifirla_test() {
  auto& h = log_hucresi();
  std::lock_guard k(h.kilit);
  h.deger.reset();
}

OlcumGunlugu& olcum_gunlugu() {
  // Never destroyed: threads that still log while the process exits must not find it gone.
  static OlcumGunlugu& g = *new OlcumGunlugu(
      []() -> Sonuc<fs::path> {
        if (auto d = LOG_DIZINI()) return *d;
        return hata("log folder not recorded");
      },
      [] { return std::chrono::system_clock::now(); },
      [](std::string_view s) {
        // One call per line: stdio locks the stream for it, so echoes of concurrent entries do
        // not interleave.
        std::fwrite(s.data(), 1, s.size(), stdout);
        std::fflush(stdout);
      });
  return g;
}

void olcum_yaz(std::string_view etiket, double sure_ms, std::string_view detay) noexcept {
  try {
    olcum_gunlugu().yaz(etiket, sure_ms, detay);
  } catch (...) {
  }
}

Sonuc<Json> log_satirlari_oku(const fs::path& klasor, std::optional<std::size_t> satir_sayisi) {
  const fs::path yol = klasor / GUNCEL_DOSYA;
  Json sonuc = Json::object();
  sonuc["yol"] = yol.string();

  struct stat st{};
  if (::stat(yol.c_str(), &st) != 0) {
    sonuc["satirlar"] = Json::array({std::string(ceviri("log.dosya-yok", DIL_TURKCE.load(std::memory_order_relaxed)))});
    return sonuc;
  }

  Tanitici t{::open(yol.c_str(), O_RDONLY | O_CLOEXEC)};
  if (t.fd < 0) return hata(yol.string() + " okunamadı: " + os_hatasi(errno));
  struct stat ac{};
  if (::fstat(t.fd, &ac) != 0) return hata(os_hatasi(errno));
  const auto uzunluk = static_cast<std::uintmax_t>(ac.st_size);
  const auto bas = uzunluk > LOG_OKUMA_PENCERESI ? uzunluk - LOG_OKUMA_PENCERESI : 0;
  if (::lseek(t.fd, static_cast<off_t>(bas), SEEK_SET) < 0) return hata(os_hatasi(errno));

  // To the end as it is now, even if the file grew since its length was read.
  std::string ham;
  ham.reserve(static_cast<std::size_t>(uzunluk - bas));
  char parca[65536];
  for (;;) {
    const ssize_t n = ::read(t.fd, parca, sizeof parca);
    if (n < 0) {
      if (errno == EINTR) continue;
      return hata(os_hatasi(errno));
    }
    if (n == 0) break;
    ham.append(parca, static_cast<std::size_t>(n));
  }

  std::vector<std::string> satirlar = satirlara_bol(utf8_onar(ham));
  // The window began inside a line: that first line is only its tail.
  if (uzunluk > LOG_OKUMA_PENCERESI && !satirlar.empty()) satirlar.erase(satirlar.begin());
  const std::size_t n = satir_sayisi.value_or(LOG_OKU_VARSAYILAN_SATIR);
  if (satirlar.size() > n) satirlar.erase(satirlar.begin(), satirlar.end() - static_cast<std::ptrdiff_t>(n));

  Json dizi = Json::array();
  for (auto& s : satirlar) dizi.push_back(std::move(s));
  sonuc["satirlar"] = std::move(dizi);
  return sonuc;
}

}  // namespace tessaravondel_lib
