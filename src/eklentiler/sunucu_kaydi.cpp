#include "eklentiler/sunucu_kaydi.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <vector>

#include "cekirdek/dosya_yaz.hpp"
#include "cekirdek/json.hpp"
#include "eklentiler/klasor.hpp"

namespace tessaravondel_lib::eklentiler {

namespace fs = std::filesystem;

namespace {

// A note is a few dozen bytes; anything larger is not one.
constexpr std::size_t KAYIT_EN_COK = 4096;
// How long the stopped processes are waited for before the new server is started anyway.
constexpr int BEKLEME_MS = 5000;

std::optional<std::string> kucuk_dosya(const char* yol, std::size_t en_cok) {
  const int fd = ::open(yol, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string s(en_cok, '\0');
  std::size_t n = 0;
  while (n < en_cok) {
    const ssize_t r = ::read(fd, s.data() + n, en_cok - n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    n += static_cast<std::size_t>(r);
  }
  ::close(fd);
  s.resize(n);
  return s;
}

template <class T>
bool sayi_oku(std::string_view s, T& deger) {
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), deger);
  return ec == std::errc() && p == s.data() + s.size();
}

int pidfd_ac(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }
int pidfd_sinyal(int fd, int sinyal) { return static_cast<int>(::syscall(SYS_pidfd_send_signal, fd, sinyal, nullptr, 0)); }

std::vector<pid_t> tum_surecler() {
  std::vector<pid_t> v;
  DIR* d = ::opendir("/proc");
  if (!d) return v;
  while (dirent* g = ::readdir(d)) {
    pid_t p = 0;
    if (sayi_oku(std::string_view(g->d_name), p) && p > 0) v.push_back(p);
  }
  ::closedir(d);
  return v;
}

}  // namespace

std::optional<SurecKimligi> surec_kimligi(pid_t pid) {
  const std::string yol = "/proc/" + std::to_string(pid) + "/stat";
  auto metin_ = kucuk_dosya(yol.c_str(), 4096);
  if (!metin_) return std::nullopt;
  // The command name in parentheses may hold anything, spaces and parentheses too: the fields
  // begin after the last ")".
  const auto kapa = metin_->rfind(')');
  if (kapa == std::string::npos) return std::nullopt;
  std::string_view kalan = std::string_view(*metin_).substr(kapa + 1);
  std::vector<std::string_view> alanlar;
  // The line ends with a line feed: it separates like a space, or the loop would stand on it.
  while (!kalan.empty()) {
    const auto bas = kalan.find_first_not_of(" \n");
    if (bas == std::string_view::npos) break;
    kalan.remove_prefix(bas);
    const auto son = kalan.find_first_of(" \n");
    alanlar.push_back(kalan.substr(0, son));
    if (son == std::string_view::npos) break;
    kalan.remove_prefix(son);
  }
  // state is field 3 of the whole line, so field N is alanlar[N - 3]; starttime is field 22.
  if (alanlar.size() < 20) return std::nullopt;
  SurecKimligi k;
  k.pid = pid;
  if (!sayi_oku(alanlar[1], k.ebeveyn) || !sayi_oku(alanlar[2], k.grup) || !sayi_oku(alanlar[3], k.oturum) ||
      !sayi_oku(alanlar[19], k.baslangic))
    return std::nullopt;
  return k;
}

std::string acilis_kimligi() {
  auto s = kucuk_dosya("/proc/sys/kernel/random/boot_id", 128);
  if (!s) return {};
  while (!s->empty() && (s->back() == '\n' || s->back() == ' ')) s->pop_back();
  return *s;
}

fs::path sunucu_kaydi_yolu(const fs::path& eklentiler, std::string_view id) {
  return eklentiler / ".sunucular" / (std::string(id) + ".json");
}

Sonuc<void> sunucu_kaydi_yaz(const fs::path& yol, pid_t pid) {
  auto k = surec_kimligi(pid);
  if (!k) return hata(os_hatasi(std::error_code(ESRCH, std::system_category())));
  std::error_code e;
  fs::create_directories(yol.parent_path(), e);
  if (e) return hata(os_hatasi(e));
  const Json j = {{"pid", k->pid}, {"oturum", k->oturum}, {"baslangic", k->baslangic}, {"acilis", acilis_kimligi()}};
  return dosya_yaz_atomik(yol, j.dump());
}

void sunucu_kaydi_sil(const fs::path& yol) {
  std::error_code e;
  fs::remove(yol, e);
}

std::size_t artik_sunucuyu_durdur(const fs::path& yol) {
  auto metin_ = kucuk_dosya(yol.c_str(), KAYIT_EN_COK);
  if (!metin_) return 0;
  const Json j = Json::parse(*metin_, nullptr, false);
  sunucu_kaydi_sil(yol);
  if (!j.is_object()) return 0;
  const auto sayi = [&](const char* ad) -> std::optional<std::int64_t> {
    auto it = j.find(ad);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<std::int64_t>();
  };
  const auto pid = sayi("pid"), oturum = sayi("oturum"), baslangic = sayi("baslangic");
  const auto acilis = j.find("acilis");
  if (!pid || !oturum || !baslangic || *pid <= 1 || acilis == j.end() || !acilis->is_string()) return 0;
  // Start times count from the boot: after a reboot nothing of the noted server is left anyway.
  if (acilis->get<std::string>() != acilis_kimligi() || acilis->get<std::string>().empty()) return 0;
  const pid_t grup = static_cast<pid_t>(*pid);
  const auto basladi = static_cast<std::uint64_t>(*baslangic);
  // The leader, if alive, must be the noted process itself; a later process under its pid means
  // the group is no longer the one noted.
  if (auto lider = surec_kimligi(grup); lider && lider->baslangic != basladi) return 0;

  std::vector<int> durdurulan;
  for (pid_t p : tum_surecler()) {
    if (p == ::getpid()) continue;
    auto k = surec_kimligi(p);
    if (!k || k->grup != grup || k->oturum != static_cast<pid_t>(*oturum) || k->baslangic < basladi) continue;
    // A child of this program's is this run's, not a leftover.
    if (k->ebeveyn == ::getpid()) continue;
    // The descriptor holds this very process: looked at again through it, a pid used anew in
    // between cannot be the one signalled.
    const int fd = pidfd_ac(p);
    if (fd < 0) continue;
    auto tekrar = surec_kimligi(p);
    if (!tekrar || tekrar->baslangic != k->baslangic || tekrar->grup != grup || pidfd_sinyal(fd, SIGKILL) != 0) {
      ::close(fd);
      continue;
    }
    durdurulan.push_back(fd);
  }
  // They are not this program's children: their end shows on the descriptor, not in waitpid.
  const auto son = std::chrono::steady_clock::now() + std::chrono::milliseconds(BEKLEME_MS);
  for (int fd : durdurulan) {
    for (;;) {
      const auto kalan = std::chrono::duration_cast<std::chrono::milliseconds>(son - std::chrono::steady_clock::now());
      if (kalan.count() <= 0) break;
      pollfd p{fd, POLLIN, 0};
      const int r = ::poll(&p, 1, static_cast<int>(kalan.count()));
      if (r < 0 && errno == EINTR) continue;
      break;
    }
    ::close(fd);
  }
  return durdurulan.size();
}

}  // namespace tessaravondel_lib::eklentiler
