#include "export/bagsiz_dosya.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "cekirdek/mesajlar.hpp"

namespace tessaravondel_lib::export_ {

namespace fs = std::filesystem;

namespace {

constexpr int KLASOR_BAYRAKLARI = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The components of a relative "/"-separated path, "." left out; none for an empty or absolute
// path, one that holds "..", or one that ends with "/" or "/." (which names a folder, so never a
// file to remove or read).
std::optional<std::vector<std::string>> parcalar(std::string_view yol) {
  if (yol.empty() || yol.front() == '/') return std::nullopt;
  std::vector<std::string> r;
  std::size_t bas = 0;
  while (bas <= yol.size()) {
    const auto son = yol.find('/', bas);
    const auto p = yol.substr(bas, son == std::string_view::npos ? std::string_view::npos : son - bas);
    if (p == "..") return std::nullopt;
    if (son == std::string_view::npos && (p.empty() || p == ".")) return std::nullopt;
    if (!p.empty() && p != ".") r.emplace_back(p);
    if (son == std::string_view::npos) break;
    bas = son + 1;
  }
  if (r.empty()) return std::nullopt;
  return r;
}

enum class Yurume { tamam, yok, bag, hata };

// The folder of the last component: the ones before it opened one by one without following.
// `ust` is the descriptor to use: `kok` itself for a path of one component (nothing opened), else
// the folder opened into `tut`.
Yurume ust_klasoru_ac(int kok, const std::vector<std::string>& p, KlasorTutucu& tut, int& ust, int& hata_no) {
  int cur = kok;
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    const int fd = ::openat(cur, p[i].c_str(), KLASOR_BAYRAKLARI);
    if (fd < 0) {
      hata_no = errno;
      if (errno == ENOENT) return Yurume::yok;
      if (errno == ELOOP || errno == ENOTDIR) return Yurume::bag;
      return Yurume::hata;
    }
    tut = KlasorTutucu(fd);
    cur = fd;
  }
  ust = cur;
  return Yurume::tamam;
}

}  // namespace

KlasorTutucu& KlasorTutucu::operator=(KlasorTutucu&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

KlasorTutucu::~KlasorTutucu() {
  if (fd_ >= 0) ::close(fd_);
}

Sonuc<KlasorTutucu> bagsiz_klasor_ac(const fs::path& kok, const fs::path& goreli, bool olustur) {
  std::vector<std::string> p;
  for (const auto& c : goreli) {
    if (c == "..") return hata(ceviri_bicimle("export.klasor-bag", {(kok / goreli).string()}));
    if (c.empty() || c == "." || c == "/") continue;
    p.push_back(c.string());
  }
  if (goreli.is_absolute()) return hata(ceviri_bicimle("export.klasor-bag", {goreli.string()}));
  int fd = ::open(kok.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && olustur) {
    std::error_code ec;
    fs::create_directories(kok, ec);
    if (ec) return hata(kok.string() + ": " + ec.message());
    fd = ::open(kok.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd < 0) return hata(kok.string() + ": " + std::strerror(errno));
  KlasorTutucu cur(fd);
  fs::path yol = kok;
  for (const auto& c : p) {
    yol /= c;
    int alt = ::openat(cur.fd(), c.c_str(), KLASOR_BAYRAKLARI);
    if (alt < 0 && errno == ENOENT && olustur) {
      if (::mkdirat(cur.fd(), c.c_str(), 0777) != 0 && errno != EEXIST) return hata(yol.string() + ": " + std::strerror(errno));
      alt = ::openat(cur.fd(), c.c_str(), KLASOR_BAYRAKLARI);
    }
    if (alt < 0) {
      if (errno == ELOOP || errno == ENOTDIR) return hata(ceviri_bicimle("export.klasor-bag", {yol.string()}));
      return hata(yol.string() + ": " + std::strerror(errno));
    }
    cur = KlasorTutucu(alt);
  }
  return cur;
}

Sonuc<SilmeSonucu> bagsiz_sil(int kok, std::string_view goreli) {
  const auto p = parcalar(goreli);
  if (!p) return SilmeSonucu::gecersiz;
  KlasorTutucu tut;
  int ust = -1, e = 0;
  switch (ust_klasoru_ac(kok, *p, tut, ust, e)) {
    case Yurume::yok:
      return SilmeSonucu::yok;
    case Yurume::bag:
      return SilmeSonucu::bag_uzerinden;
    case Yurume::hata:
      return hata(std::strerror(e));
    case Yurume::tamam:
      break;
  }
  // unlinkat without AT_REMOVEDIR removes a link as a link and refuses a folder (EISDIR).
  if (::unlinkat(ust, p->back().c_str(), 0) != 0) {
    if (errno == ENOENT) return SilmeSonucu::yok;
    if (errno == EISDIR) return SilmeSonucu::klasor;
    return hata(std::strerror(errno));
  }
  return SilmeSonucu::silindi;
}

bool bagsiz_var_mi(int kok, std::string_view goreli) {
  const auto p = parcalar(goreli);
  if (!p) return false;
  KlasorTutucu tut;
  int ust = -1, e = 0;
  if (ust_klasoru_ac(kok, *p, tut, ust, e) != Yurume::tamam) return false;
  struct stat st {};
  return ::fstatat(ust, p->back().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

Sonuc<int> bagsiz_oku_ac(int kok, std::string_view goreli) {
  const auto p = parcalar(goreli);
  if (!p) return hata(std::strerror(EINVAL));
  KlasorTutucu tut;
  int ust = -1, e = 0;
  switch (ust_klasoru_ac(kok, *p, tut, ust, e)) {
    case Yurume::yok:
      return hata(std::strerror(ENOENT));
    case Yurume::bag:
      return hata(std::strerror(ELOOP));
    case Yurume::hata:
      return hata(std::strerror(e));
    case Yurume::tamam:
      break;
  }
  // Not blocking on a FIFO planted in the folder: only a regular file is read.
  const int fd = ::openat(ust, p->back().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return hata(std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int h = errno;
    ::close(fd);
    return hata(std::strerror(h));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return hata(std::strerror(EISDIR));
  }
  return fd;
}

std::FILE* yazmaya_ac(const fs::path& yol) {
  const int fd = ::open(yol.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    const int e = errno;
    ::close(fd);
    errno = e;
  }
  return f;
}

}  // namespace tessaravondel_lib::export_
