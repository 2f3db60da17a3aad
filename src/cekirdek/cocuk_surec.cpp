#include "cekirdek/cocuk_surec.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

extern char** environ;

namespace tessaravondel_lib {

namespace {

std::string sistem_metni(int no) {
  return std::error_code(no, std::system_category()).message() + " (os error " + std::to_string(no) + ")";
}

struct Borular {
  int uclar[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
  ~Borular() {
    for (auto& u : uclar)
      for (int fd : u)
        if (fd >= 0) ::close(fd);
  }
};

}  // namespace

Sonuc<CocukSurec> CocukSurec::baslat(const CocukTanimi& tanim) {
  const Akis akislar[3] = {tanim.girdi, tanim.cikti, tanim.hata};
  Borular b;
  int bos = -1;
  for (int i = 0; i < 3; ++i) {
    if (akislar[i] == Akis::Boru && ::pipe2(b.uclar[i], O_CLOEXEC) != 0) return hata(sistem_metni(errno));
    if (akislar[i] == Akis::Bos && bos < 0) {
      bos = ::open("/dev/null", O_RDWR | O_CLOEXEC);
      if (bos < 0) return hata(sistem_metni(errno));
    }
  }
  struct BosKapat {
    int& fd;
    ~BosKapat() {
      if (fd >= 0) ::close(fd);
    }
  } bos_kapat{bos};

  posix_spawn_file_actions_t eylem;
  posix_spawn_file_actions_init(&eylem);
  posix_spawnattr_t oz;
  posix_spawnattr_init(&oz);
  struct Temizle {
    posix_spawn_file_actions_t* e;
    posix_spawnattr_t* o;
    ~Temizle() {
      posix_spawn_file_actions_destroy(e);
      posix_spawnattr_destroy(o);
    }
  } temizle{&eylem, &oz};

  for (int i = 0; i < 3; ++i) {
    if (akislar[i] == Akis::Boru) {
      // the child's end: the read end of its input, the write end of its outputs
      const int uc = i == 0 ? b.uclar[i][0] : b.uclar[i][1];
      posix_spawn_file_actions_adddup2(&eylem, uc, i);
    } else if (akislar[i] == Akis::Bos) {
      posix_spawn_file_actions_adddup2(&eylem, bos, i);
    }
  }
  // The three streams and nothing more: not everything the program's libraries open (the web
  // engine's sockets and files) is close-on-exec.
  posix_spawn_file_actions_addclosefrom_np(&eylem, 3);
  if (tanim.calisma_dizini) posix_spawn_file_actions_addchdir_np(&eylem, tanim.calisma_dizini->c_str());
  // Its own group, so that ending it also ends what it started; the default signal actions, so
  // that a SIGPIPE the program ignores still ends a child writing into a closed pipe.
  sigset_t varsayilan;
  sigemptyset(&varsayilan);
  sigaddset(&varsayilan, SIGPIPE);
  sigset_t bos_maske;
  sigemptyset(&bos_maske);
  posix_spawnattr_setsigdefault(&oz, &varsayilan);
  posix_spawnattr_setsigmask(&oz, &bos_maske);
  posix_spawnattr_setpgroup(&oz, 0);
  posix_spawnattr_setflags(&oz, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<std::string> ortam;
  for (char** e = environ; e && *e; ++e) {
    std::string_view v(*e);
    bool degisen = false;
    for (const auto& [ad, _] : tanim.ek_ortam)
      if (v.size() > ad.size() && v.starts_with(ad) && v[ad.size()] == '=') degisen = true;
    if (!degisen) ortam.emplace_back(v);
  }
  for (const auto& [ad, deger] : tanim.ek_ortam) ortam.push_back(ad + "=" + deger);
  std::vector<char*> envp;
  for (auto& e : ortam) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> arg;
  arg.push_back(tanim.program);
  for (const auto& a : tanim.argumanlar) arg.push_back(a);
  std::vector<char*> argv;
  for (auto& a : arg) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  // posix_spawnp searches the program's own PATH, which is also the one the child gets unless an
  // addition replaces it.
  const bool ara = tanim.program.find('/') == std::string::npos;
  const int r = ara ? ::posix_spawnp(&pid, tanim.program.c_str(), &eylem, &oz, argv.data(), envp.data())
                    : ::posix_spawn(&pid, tanim.program.c_str(), &eylem, &oz, argv.data(), envp.data());
  if (r != 0) return hata(sistem_metni(r));

  CocukSurec c;
  c.pid_ = pid;
  if (akislar[0] == Akis::Boru) c.girdi_ = std::exchange(b.uclar[0][1], -1);
  if (akislar[1] == Akis::Boru) c.cikti_ = std::exchange(b.uclar[1][0], -1);
  if (akislar[2] == Akis::Boru) c.hata_ = std::exchange(b.uclar[2][0], -1);
  return c;
}

CocukSurec::CocukSurec(CocukSurec&& o) noexcept
    : pid_(std::exchange(o.pid_, -1)),
      girdi_(std::exchange(o.girdi_, -1)),
      cikti_(std::exchange(o.cikti_, -1)),
      hata_(std::exchange(o.hata_, -1)) {}

CocukSurec& CocukSurec::operator=(CocukSurec&& o) noexcept {
  if (this != &o) {
    bitir();
    kapat();
    pid_ = std::exchange(o.pid_, -1);
    girdi_ = std::exchange(o.girdi_, -1);
    cikti_ = std::exchange(o.cikti_, -1);
    hata_ = std::exchange(o.hata_, -1);
  }
  return *this;
}

CocukSurec::~CocukSurec() {
  bitir();
  kapat();
}

void CocukSurec::kapat() noexcept {
  for (int* fd : {&girdi_, &cikti_, &hata_})
    if (*fd >= 0) ::close(std::exchange(*fd, -1));
}

Sonuc<bool> CocukSurec::bitti_mi() const {
  if (pid_ <= 0) return true;
  siginfo_t bilgi{};
  if (::waitid(P_PID, static_cast<id_t>(pid_), &bilgi, WEXITED | WNOHANG | WNOWAIT) != 0) return hata(sistem_metni(errno));
  return bilgi.si_pid == pid_;
}

void CocukSurec::bitir() noexcept {
  if (pid_ <= 0) return;
  // Not reaped yet, so the id still names this process and its group.
  (void)::kill(-pid_, SIGKILL);
  (void)::kill(pid_, SIGKILL);
  int durum = 0;
  while (::waitpid(pid_, &durum, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

}  // namespace tessaravondel_lib
