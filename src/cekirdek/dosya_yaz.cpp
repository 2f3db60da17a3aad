#include "cekirdek/dosya_yaz.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

namespace tessaravondel_lib {

std::filesystem::path gecici_yol(const std::filesystem::path& yol) {
  static std::atomic<unsigned> sayac{0};
  return yol.parent_path() / fmt::format(".{}.{}.{}.tmp", yol.filename().string(), ::getpid(), sayac.fetch_add(1));
}

bool hepsini_yaz(int fd, std::string_view icerik) {
  std::size_t yazilan = 0;
  while (yazilan < icerik.size()) {
    const ssize_t n = ::write(fd, icerik.data() + yazilan, icerik.size() - yazilan);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    yazilan += static_cast<std::size_t>(n);
  }
  return true;
}

Sonuc<void> yerine_koy(const std::filesystem::path& gecici, const std::filesystem::path& yol) {
  auto hata_ver = [&](std::string_view ne, int e) {
    ::unlink(gecici.c_str());
    return hata(fmt::format("{} {}: {}", ne, yol.string(), std::strerror(e)));
  };
  const int fd = ::open(gecici.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return hata_ver("yazılamadı", errno);
  struct stat eski {};
  if (::stat(yol.c_str(), &eski) == 0 && S_ISREG(eski.st_mode)) (void)::fchmod(fd, eski.st_mode & 07777);
  const bool eslendi = ::fsync(fd) == 0;
  const int e = errno;
  if (::close(fd) != 0 || !eslendi) return hata_ver("yazılamadı", eslendi ? errno : e);
  if (::rename(gecici.c_str(), yol.c_str()) != 0) return hata_ver("yerine konamadı", errno);
  return dizini_esle(yol.parent_path());
}

Sonuc<void> dosya_yaz_atomik(const std::filesystem::path& yol, std::string_view icerik) {
  const std::filesystem::path gecici = gecici_yol(yol);
  auto hata_ver = [&](std::string_view ne) {
    const int e = errno;
    ::unlink(gecici.c_str());
    return hata(fmt::format("{} {}: {}", ne, yol.string(), std::strerror(e)));
  };
  const int fd = ::open(gecici.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return hata(fmt::format("{}: {}", yol.string(), std::strerror(errno)));
  if (!hepsini_yaz(fd, icerik)) {
    const int e = errno;
    ::close(fd);
    errno = e;
    return hata_ver("yazılamadı");
  }
  const bool eslendi = ::fsync(fd) == 0;
  const int e = errno;
  if (::close(fd) != 0 || !eslendi) {
    if (!eslendi) errno = e;
    return hata_ver("yazılamadı");
  }
  if (::rename(gecici.c_str(), yol.c_str()) != 0) return hata_ver("yerine konamadı");
  return dizini_esle(yol.parent_path());
}

ParcaliYazici::ParcaliYazici(std::filesystem::path yol, std::filesystem::path gecici, int fd)
    : yol_(std::move(yol)), gecici_(std::move(gecici)), fd_(fd) {}

ParcaliYazici::ParcaliYazici(ParcaliYazici&& o) noexcept
    : yol_(std::move(o.yol_)), gecici_(std::move(o.gecici_)), fd_(std::exchange(o.fd_, -1)), yazilan_(o.yazilan_) {}

ParcaliYazici& ParcaliYazici::operator=(ParcaliYazici&& o) noexcept {
  if (this != &o) {
    birak();
    yol_ = std::move(o.yol_);
    gecici_ = std::move(o.gecici_);
    fd_ = std::exchange(o.fd_, -1);
    yazilan_ = o.yazilan_;
  }
  return *this;
}

ParcaliYazici::~ParcaliYazici() { birak(); }

void ParcaliYazici::birak() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(gecici_.c_str());
  fd_ = -1;
}

Sonuc<ParcaliYazici> ParcaliYazici::ac(const std::filesystem::path& yol) {
  auto gecici = gecici_yol(yol);
  const int fd = ::open(gecici.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return hata(fmt::format("{}: {}", yol.string(), std::strerror(errno)));
  return ParcaliYazici(yol, std::move(gecici), fd);
}

Sonuc<void> ParcaliYazici::yaz(std::string_view parca) {
  if (fd_ < 0) return hata(fmt::format("{}: {}", yol_.string(), std::strerror(EBADF)));
  if (!hepsini_yaz(fd_, parca)) {
    const int e = errno;
    birak();
    return hata(fmt::format("yazılamadı {}: {}", yol_.string(), std::strerror(e)));
  }
  yazilan_ += parca.size();
  return {};
}

Sonuc<void> ParcaliYazici::tamamla() {
  if (fd_ < 0) return hata(fmt::format("{}: {}", yol_.string(), std::strerror(EBADF)));
  const bool kapandi = ::close(fd_) == 0;
  const int e = errno;
  fd_ = -1;
  if (!kapandi) {
    ::unlink(gecici_.c_str());
    return hata(fmt::format("yazılamadı {}: {}", yol_.string(), std::strerror(e)));
  }
  return yerine_koy(gecici_, yol_);
}

Sonuc<void> dizini_esle(const std::filesystem::path& dizin) {
  const std::filesystem::path d = dizin.empty() ? std::filesystem::path(".") : dizin;
  const int fd = ::open(d.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return hata(fmt::format("{}: {}", d.string(), std::strerror(errno)));
  const bool ok = ::fsync(fd) == 0;
  const int e = errno;
  ::close(fd);
  if (!ok) return hata(fmt::format("{}: {}", d.string(), std::strerror(e)));
  return {};
}

namespace {

// The writer's process id in ".{name}.{pid}.{n}.tmp", or none when the name is not of that form.
std::optional<pid_t> gecici_sahibi(std::string_view ad) {
  if (!ad.starts_with('.') || !ad.ends_with(".tmp")) return std::nullopt;
  ad.remove_suffix(4);
  const auto son = ad.rfind('.');
  if (son == std::string_view::npos || son == 0) return std::nullopt;
  const auto sayi_mi = [](std::string_view s) {
    return !s.empty() && s.size() <= 19 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!sayi_mi(ad.substr(son + 1))) return std::nullopt;
  ad = ad.substr(0, son);
  const auto pid_yeri = ad.rfind('.');
  if (pid_yeri == std::string_view::npos || pid_yeri == 0) return std::nullopt;
  const std::string_view pid = ad.substr(pid_yeri + 1);
  if (!sayi_mi(pid) || pid.size() > 9) return std::nullopt;
  return static_cast<pid_t>(std::stol(std::string(pid)));
}

}  // namespace

std::vector<std::filesystem::path> eski_gecicileri_sil(const std::filesystem::path& dizin) {
  std::vector<std::filesystem::path> silinen;
  std::error_code ec;
  std::filesystem::directory_iterator it(dizin, ec);
  if (ec) return silinen;
  for (const std::filesystem::directory_iterator son; it != son; it.increment(ec)) {
    if (ec) break;
    const auto sahip = gecici_sahibi(it->path().filename().native());
    if (!sahip || *sahip <= 0) continue;
    if (*sahip == ::getpid() || ::kill(*sahip, 0) == 0 || errno != ESRCH) continue;
    std::error_code e;
    if (!it->is_regular_file(e) || e) continue;
    if (::unlink(it->path().c_str()) == 0) silinen.push_back(it->path());
  }
  if (!silinen.empty()) (void)dizini_esle(dizin);
  return silinen;
}

}  // namespace tessaravondel_lib
