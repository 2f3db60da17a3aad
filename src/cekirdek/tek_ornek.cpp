#include "cekirdek/tek_ornek.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include <fmt/format.h>
#include "cekirdek/json.hpp"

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

// The socket's address. A folder deep enough that its path does not fit in an address (about
// 108 bytes) is named through a descriptor of the folder instead: the system resolves
// /proc/self/fd/N to the folder itself, so the socket still lives in the private folder and
// every start finds it there.
struct SoketAdresi {
  sockaddr_un a{};
  int klasor_fd = -1;
  SoketAdresi() = default;
  SoketAdresi(const SoketAdresi&) = delete;
  SoketAdresi& operator=(const SoketAdresi&) = delete;
  ~SoketAdresi() {
    if (klasor_fd >= 0) ::close(klasor_fd);
  }
};

Sonuc<void> adres(const std::filesystem::path& klasor, const std::filesystem::path& yol, SoketAdresi& sa) {
  sa.a.sun_family = AF_UNIX;
  std::string s = yol.string();
  if (s.size() >= sizeof(sa.a.sun_path)) {
    sa.klasor_fd = ::open(klasor.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (sa.klasor_fd < 0) return hata(sistem_hatasi(klasor.string()));
    s = fmt::format("/proc/self/fd/{}/{}", sa.klasor_fd, yol.filename().string());
    if (s.size() >= sizeof(sa.a.sun_path)) return hata("soket yolu çok uzun: " + yol.string());
  }
  std::memcpy(sa.a.sun_path, s.c_str(), s.size() + 1);
  return {};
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
  Json j{{"argumanlar", b.argumanlar}, {"calismaDizini", b.calisma_dizini}};
  return j.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

Sonuc<IkinciBaslangic> ikinci_baslangic_oku(std::string_view satir) {
  try {
    const auto j = Json::parse(satir);
    IkinciBaslangic b;
    b.argumanlar = j.at("argumanlar").get<std::vector<std::string>>();
    b.calisma_dizini = j.at("calismaDizini").get<std::string>();
    return b;
  } catch (const std::exception& e) {
    return hata(std::string("bozuk devir: ") + e.what());
  }
}

namespace {

// One hand-over attempt: true when the instance took it, false when nobody listens (yet), an
// error when something listens but does not take it in time.
Sonuc<bool> devret(const sockaddr_un& a, const IkinciBaslangic& bu, int sure_ms) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return hata(sistem_hatasi("socket"));
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) != 0) {
    ::close(fd);
    return false;
  }
  const bool ok = hepsini_yaz(fd, ikinci_baslangic_yaz(bu)) && satir_oku(fd, sure_ms).has_value();
  ::close(fd);
  if (!ok) return hata("çalışan örnek devri almadı");
  return true;
}

}  // namespace

Sonuc<TekOrnekDurumu> TekOrnek::devret_ya_da_dinle(const std::filesystem::path& klasor, const IkinciBaslangic& bu,
                                                  GeriCagri geri_cagri, std::unique_ptr<TekOrnek>& dinleyen,
                                                  std::chrono::milliseconds bekleme) {
  if (auto r = klasoru_hazirla(klasor); !r) return hata(r.error());
  const auto yol = klasor / "tek-ornek.soket";
  const auto kilit_yolu = klasor / "tek-ornek.kilit";

  // The lock comes first: whatever fails after it, this start either is the instance (and holds
  // the lock until it ends) or hands over, never a second instance beside a running one.
  const int kilit = ::open(kilit_yolu.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (kilit < 0) return hata(sistem_hatasi(kilit_yolu.string()));
  SoketAdresi sa;
  auto a = adres(klasor, yol, sa);
  // Whoever holds the lock is the instance. A start that finds it held hands over; the holder
  // may still be starting and not listen yet, or may be ending and let the lock go, so both are
  // tried again until the time is up.
  const auto son = std::chrono::steady_clock::now() + bekleme;
  for (;;) {
    if (::flock(kilit, LOCK_EX | LOCK_NB) == 0) break;
    if (errno != EWOULDBLOCK && errno != EINTR) {
      const auto h = sistem_hatasi(kilit_yolu.string());
      ::close(kilit);
      return hata(h);
    }
    if (!a) {
      // The running instance cannot be reached; it still holds the data folder.
      ::close(kilit);
      std::fprintf(stderr, "[tek-ornek] %s\n", a.error().c_str());
      return TekOrnekDurumu::CalisanYanitsiz;
    }
    const auto kalan = std::chrono::duration_cast<std::chrono::milliseconds>(son - std::chrono::steady_clock::now());
    auto d = devret(sa.a, bu, static_cast<int>(std::max<std::chrono::milliseconds::rep>(kalan.count(), 1)));
    if (!d || *d) {
      ::close(kilit);
      if (!d) {
        std::fprintf(stderr, "[tek-ornek] %s\n", d.error().c_str());
        return TekOrnekDurumu::CalisanYanitsiz;
      }
      return TekOrnekDurumu::Devredildi;
    }
    if (std::chrono::steady_clock::now() >= son) {
      ::close(kilit);
      return TekOrnekDurumu::CalisanYanitsiz;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  // Ours: a socket file left by a crashed instance is removed, then we listen. A start that
  // cannot listen stays the instance without taking hand-overs: later starts find the lock held
  // and end rather than run beside it.
  const auto dinlemeden = [&](std::string neden) {
    std::fprintf(stderr, "[tek-ornek] %s\n", neden.c_str());
    dinleyen.reset(new TekOrnek(kilit, -1, yol, std::move(geri_cagri)));
    return TekOrnekDurumu::Dinliyor;
  };
  if (!a) return dinlemeden(a.error());
  ::unlink(yol.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return dinlemeden(sistem_hatasi("socket"));
  const mode_t eski = ::umask(077);
  const int b = ::bind(fd, reinterpret_cast<const sockaddr*>(&sa.a), sizeof(sa.a));
  ::umask(eski);
  if (b != 0 || ::listen(fd, 64) != 0) {
    const auto h = sistem_hatasi(yol.string());
    ::close(fd);
    return dinlemeden(h);
  }
  dinleyen.reset(new TekOrnek(kilit, fd, yol, std::move(geri_cagri)));
  return TekOrnekDurumu::Dinliyor;
}

TekOrnek::TekOrnek(int kilit, int soket, std::filesystem::path yol, GeriCagri geri_cagri)
    : kilit_(kilit), soket_(soket), yol_(std::move(yol)), geri_cagri_(std::move(geri_cagri)) {
  if (soket_ < 0) return;
  if (::pipe2(durdur_, O_CLOEXEC) != 0) durdur_[0] = durdur_[1] = -1;
  dinleyici_ = std::thread([this] { dinle(); });
}

TekOrnek::~TekOrnek() {
  if (durdur_[1] >= 0) {
    const char c = 0;
    [[maybe_unused]] auto n = ::write(durdur_[1], &c, 1);
  }
  if (dinleyici_.joinable()) dinleyici_.join();
  for (int f : durdur_)
    if (f >= 0) ::close(f);
  // The socket goes before the lock: a start that gets the lock next binds a fresh one.
  if (soket_ >= 0) {
    ::close(soket_);
    ::unlink(yol_.c_str());
  }
  ::close(kilit_);
}

// Every connection is read side by side, each with its own deadline: one that connects and says
// nothing holds only its own place, never a later start's hand-over.
void TekOrnek::dinle() {
  struct Baglanti {
    int fd;
    std::string okunan;
    std::chrono::steady_clock::time_point son;
  };
  std::vector<Baglanti> acik;
  const auto kapat = [](Baglanti& b) {
    ::close(b.fd);
    b.fd = -1;
  };
  for (;;) {
    const auto simdi = std::chrono::steady_clock::now();
    int sure = -1;
    if (!acik.empty()) {
      auto en_yakin = acik.front().son;
      for (const auto& b : acik) en_yakin = std::min(en_yakin, b.son);
      sure = std::max(0, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(en_yakin - simdi).count()) + 1);
    }
    std::vector<pollfd> p{{soket_, POLLIN, 0}, {durdur_[0], POLLIN, 0}};
    for (const auto& b : acik) p.push_back({b.fd, POLLIN, 0});
    if (::poll(p.data(), p.size(), sure) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (durdur_[0] >= 0 && p[1].revents) break;

    for (std::size_t i = 0; i < acik.size(); ++i) {
      auto& b = acik[i];
      const short r = p[i + 2].revents;
      if (r & (POLLIN | POLLHUP | POLLERR)) {
        char tampon[4096];
        const ssize_t n = ::recv(b.fd, tampon, sizeof tampon, MSG_DONTWAIT);
        if (n <= 0) {
          if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
          kapat(b);
          continue;
        }
        b.okunan.append(tampon, static_cast<std::size_t>(n));
        if (auto nl = b.okunan.find('\n'); nl != std::string::npos) {
          if (auto ikinci = ikinci_baslangic_oku(b.okunan.substr(0, nl))) {
            hepsini_yaz(b.fd, "tamam\n");
            if (geri_cagri_) geri_cagri_(std::move(*ikinci));
          }
          kapat(b);
        } else if (b.okunan.size() > EN_UZUN_SATIR) {
          kapat(b);
        }
      } else if (std::chrono::steady_clock::now() >= b.son) {
        kapat(b);
      }
    }
    std::erase_if(acik, [](const Baglanti& b) { return b.fd < 0; });

    if (p[0].revents & POLLIN) {
      const int baglanti = ::accept4(soket_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (baglanti < 0) continue;
      // Only this user's own processes may hand starts over.
      ucred kimlik{};
      socklen_t boy = sizeof kimlik;
      if (::getsockopt(baglanti, SOL_SOCKET, SO_PEERCRED, &kimlik, &boy) != 0 || kimlik.uid != ::getuid()) {
        ::close(baglanti);
        continue;
      }
      acik.push_back({baglanti, {}, std::chrono::steady_clock::now() + std::chrono::milliseconds(DEVIR_BEKLEME_MS)});
    }
  }
  for (auto& b : acik) kapat(b);
}

}  // namespace tessaravondel_lib
