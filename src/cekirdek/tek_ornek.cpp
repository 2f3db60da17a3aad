#include "cekirdek/tek_ornek.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace tessaravondel_lib {

namespace {

constexpr std::size_t EN_UZUN_SATIR = 1 << 20;
constexpr int DEVIR_BEKLEME_MS = 5000;

std::string sistem_hatasi(std::string_view ne) { return fmt::format("{}: {}", ne, std::strerror(errno)); }

// The socket's folder must be ours and closed to everyone else: a folder another user could
// enter would let them take the place of the running instance.
Sonuc<void> klasoru_hazirla(const std::filesystem::path& klasor) {
  std::error_code ec;
  std::filesystem::create_directories(klasor, ec);
  if (ec) return hata(fmt::format("{}: {}", klasor.string(), ec.message()));
  struct stat st {};
  if (::lstat(klasor.c_str(), &st) != 0) return hata(sistem_hatasi(klasor.string()));
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return hata("tek örnek klasörü bu kullanıcının değil: " + klasor.string());
  if ((st.st_mode & 077) != 0 && ::chmod(klasor.c_str(), 0700) != 0) return hata(sistem_hatasi(klasor.string()));
  return {};
}

Sonuc<sockaddr_un> adres(const std::filesystem::path& yol) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  const std::string s = yol.string();
  if (s.size() >= sizeof(a.sun_path)) return hata("soket yolu çok uzun: " + s);
  std::memcpy(a.sun_path, s.c_str(), s.size() + 1);
  return a;
}

bool hepsini_yaz(int fd, std::string_view s) {
  while (!s.empty()) {
    const ssize_t n = ::send(fd, s.data(), s.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    s.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Reads up to a line feed, with a deadline so a silent peer cannot hold the listener.
std::optional<std::string> satir_oku(int fd, int sure_ms) {
  std::string s;
  char tampon[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, sure_ms);
    if (r <= 0) return std::nullopt;
    const ssize_t n = ::recv(fd, tampon, sizeof tampon, 0);
    if (n <= 0) return std::nullopt;
    s.append(tampon, static_cast<std::size_t>(n));
    if (auto nl = s.find('\n'); nl != std::string::npos) return s.substr(0, nl);
    if (s.size() > EN_UZUN_SATIR) return std::nullopt;
  }
}

}  // namespace

std::string ikinci_baslangic_yaz(const IkinciBaslangic& b) {
  nlohmann::json j{{"argumanlar", b.argumanlar}, {"calismaDizini", b.calisma_dizini}};
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

Sonuc<IkinciBaslangic> ikinci_baslangic_oku(std::string_view satir) {
  try {
    const auto j = nlohmann::json::parse(satir);
    IkinciBaslangic b;
    b.argumanlar = j.at("argumanlar").get<std::vector<std::string>>();
    b.calisma_dizini = j.at("calismaDizini").get<std::string>();
    return b;
  } catch (const std::exception& e) {
    return hata(std::string("bozuk devir: ") + e.what());
  }
}

Sonuc<bool> TekOrnek::devret_ya_da_dinle(const std::filesystem::path& klasor, const IkinciBaslangic& bu,
                                         GeriCagri geri_cagri, std::unique_ptr<TekOrnek>& dinleyen) {
  if (auto r = klasoru_hazirla(klasor); !r) return hata(r.error());
  const auto yol = klasor / "tek-ornek.soket";
  auto a = adres(yol);
  if (!a) return hata(a.error());

  // A running instance answers: hand over and let this process end.
  {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return hata(sistem_hatasi("socket"));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&*a), sizeof(*a)) == 0) {
      const bool ok = hepsini_yaz(fd, ikinci_baslangic_yaz(bu)) && satir_oku(fd, DEVIR_BEKLEME_MS).has_value();
      ::close(fd);
      if (ok) return true;
      return hata("çalışan örnek devri almadı");
    }
    ::close(fd);
  }

  // Nobody listens: a socket file left by a crashed instance is removed, then we listen.
  ::unlink(yol.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return hata(sistem_hatasi("socket"));
  const mode_t eski = ::umask(077);
  const int b = ::bind(fd, reinterpret_cast<const sockaddr*>(&*a), sizeof(*a));
  ::umask(eski);
  if (b != 0 || ::listen(fd, 8) != 0) {
    const auto h = sistem_hatasi(yol.string());
    ::close(fd);
    return hata(h);
  }
  dinleyen.reset(new TekOrnek(fd, yol, std::move(geri_cagri)));
  return false;
}

TekOrnek::TekOrnek(int soket, std::filesystem::path yol, GeriCagri geri_cagri)
    : soket_(soket), yol_(std::move(yol)), geri_cagri_(std::move(geri_cagri)) {
  if (::pipe2(durdur_, O_CLOEXEC) != 0) durdur_[0] = durdur_[1] = -1;
  dinleyici_ = std::thread([this] { dinle(); });
}

TekOrnek::~TekOrnek() {
  if (durdur_[1] >= 0) {
    const char c = 0;
    [[maybe_unused]] auto n = ::write(durdur_[1], &c, 1);
  }
  if (dinleyici_.joinable()) dinleyici_.join();
  ::close(soket_);
  for (int f : durdur_)
    if (f >= 0) ::close(f);
  ::unlink(yol_.c_str());
}

void TekOrnek::dinle() {
  for (;;) {
    pollfd p[2] = {{soket_, POLLIN, 0}, {durdur_[0], POLLIN, 0}};
    if (::poll(p, durdur_[0] >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (p[1].revents) return;
    if (!(p[0].revents & POLLIN)) continue;
    const int baglanti = ::accept4(soket_, nullptr, nullptr, SOCK_CLOEXEC);
    if (baglanti < 0) continue;
    // Only this user's own processes may hand starts over.
    ucred kimlik{};
    socklen_t boy = sizeof kimlik;
    const bool bizden = ::getsockopt(baglanti, SOL_SOCKET, SO_PEERCRED, &kimlik, &boy) == 0 && kimlik.uid == ::getuid();
    if (bizden) {
      if (auto satir = satir_oku(baglanti, DEVIR_BEKLEME_MS)) {
        if (auto b = ikinci_baslangic_oku(*satir)) {
          hepsini_yaz(baglanti, "tamam\n");
          if (geri_cagri_) geri_cagri_(std::move(*b));
        }
      }
    }
    ::close(baglanti);
  }
}

}  // namespace tessaravondel_lib
