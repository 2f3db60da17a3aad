#include "cekirdek/dosya_yaz.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include <fmt/format.h>

namespace tessaravondel_lib {

Sonuc<void> dosya_yaz_atomik(const std::filesystem::path& yol, std::string_view icerik) {
  static std::atomic<unsigned> sayac{0};
  const std::filesystem::path gecici =
      yol.parent_path() / fmt::format(".{}.{}.{}.tmp", yol.filename().string(), ::getpid(), sayac.fetch_add(1));
  auto hata_ver = [&](std::string_view ne) {
    const int e = errno;
    ::unlink(gecici.c_str());
    return hata(fmt::format("{} {}: {}", ne, yol.string(), std::strerror(e)));
  };
  const int fd = ::open(gecici.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return hata(fmt::format("{}: {}", yol.string(), std::strerror(errno)));
  std::size_t yazilan = 0;
  while (yazilan < icerik.size()) {
    const ssize_t n = ::write(fd, icerik.data() + yazilan, icerik.size() - yazilan);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return hata_ver("yazılamadı");
    }
    yazilan += static_cast<std::size_t>(n);
  }
  const bool eslendi = ::fsync(fd) == 0;
  const int e = errno;
  if (::close(fd) != 0 || !eslendi) {
    if (!eslendi) errno = e;
    return hata_ver("yazılamadı");
  }
  if (::rename(gecici.c_str(), yol.c_str()) != 0) return hata_ver("yerine konamadı");
  return {};
}

}  // namespace tessaravondel_lib
