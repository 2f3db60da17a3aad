#include "cekirdek/cocuk_surec.hpp"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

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

// The thread every child tied to the program's life is started from. Linux gives such a child its
// signal when the thread that forked it ends, and the pool's threads leave when idle: this one
// never does. It is made once and never destroyed, so nothing of it is torn down at exit while a
// caller might still wait on it.
class KaliciIplik {
 public:
  static KaliciIplik* al() {
    static KaliciIplik* const k = [] {
      auto* y = new KaliciIplik();
      try {
        std::thread([y] { y->dongu(); }).detach();
      } catch (const std::system_error&) {
        return static_cast<KaliciIplik*>(nullptr);
      }
      return y;
    }();
    return k;
  }

  // Runs the work on the thread and waits for it.
  void calistir(const std::function<void()>& is) {
    std::mutex m;
    std::condition_variable cv;
    bool bitti = false;
    {
      std::lock_guard k(kilit_);
      kuyruk_.push_back([&] {
        is();
        std::lock_guard b(m);
        bitti = true;
        cv.notify_one();
      });
    }
    kosul_.notify_one();
    std::unique_lock b(m);
    cv.wait(b, [&] { return bitti; });
  }

 private:
  void dongu() {
    for (;;) {
      std::function<void()> is;
      {
        std::unique_lock k(kilit_);
        kosul_.wait(k, [&] { return !kuyruk_.empty(); });
        is = std::move(kuyruk_.front());
        kuyruk_.pop_front();
      }
      is();
    }
  }
  std::mutex kilit_;
  std::condition_variable kosul_;
  std::deque<std::function<void()>> kuyruk_;
};

// The program's path as execve needs it: a name without "/" looked up on the program's PATH, as
// posix_spawnp does. Done before the fork, where looking things up is still allowed.
Sonuc<std::string> program_yolunu_bul(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  if (program.empty()) return hata(sistem_metni(ENOENT));
  const char* yol = std::getenv("PATH");
  std::string_view kalan = yol ? yol : "/bin:/usr/bin";
  int son_hata = ENOENT;
  for (;;) {
    const auto iki = kalan.find(':');
    std::string dizin(kalan.substr(0, iki));
    if (dizin.empty()) dizin = ".";
    const std::string aday = dizin + "/" + program;
    struct stat st{};
    if (::stat(aday.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      if (::access(aday.c_str(), X_OK) == 0) return aday;
      son_hata = EACCES;
    }
    if (iki == std::string_view::npos) break;
    kalan.remove_prefix(iki + 1);
  }
  return hata(sistem_metni(son_hata));
}

struct CatalHazirligi {
  int kaynak[3] = {-1, -1, -1};  // what becomes the child's 0, 1 and 2; -1: the program's own
  const char* dizin = nullptr;
  const char* yol = nullptr;
  char** argv = nullptr;
  char** envp = nullptr;
};

// Forks and execs with the parent-death signal set. The child makes only async-signal-safe calls:
// everything it uses is made before the fork. Gives the pid, or the errno of the failed start.
std::pair<pid_t, int> catallayip_baslat(const CatalHazirligi& h) {
  int boru[2];
  if (::pipe2(boru, O_CLOEXEC) != 0) return {-1, errno};
  const pid_t ebeveyn = ::getpid();
  sigset_t bos;
  sigemptyset(&bos);
  const pid_t pid = ::fork();
  if (pid < 0) {
    const int e = errno;
    ::close(boru[0]);
    ::close(boru[1]);
    return {-1, e};
  }
  if (pid == 0) {
    const auto dus = [&](int e) {
      (void)!::write(boru[1], &e, sizeof e);
      ::_exit(127);
    };
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) dus(errno);
    // The program may have ended between the fork and the line above: then nobody is left to
    // tie the child to.
    if (::getppid() != ebeveyn) ::_exit(127);
    ::setpgid(0, 0);
    ::sigprocmask(SIG_SETMASK, &bos, nullptr);
    struct sigaction varsayilan{};
    varsayilan.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &varsayilan, nullptr);
    for (int i = 0; i < 3; ++i)
      if (h.kaynak[i] >= 0 && ::dup2(h.kaynak[i], i) < 0) dus(errno);
    // The three streams and nothing more reach the program; the report pipe stays open until
    // the exec, which closes it.
    (void)::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    if (h.dizin && ::chdir(h.dizin) != 0) dus(errno);
    ::execve(h.yol, h.argv, h.envp);
    dus(errno);
  }
  ::close(boru[1]);
  int e = 0;
  ssize_t n;
  while ((n = ::read(boru[0], &e, sizeof e)) < 0 && errno == EINTR) {
  }
  ::close(boru[0]);
  if (n == static_cast<ssize_t>(sizeof e)) {
    int durum = 0;
    while (::waitpid(pid, &durum, 0) < 0 && errno == EINTR) {
    }
    return {-1, e};
  }
  return {pid, 0};
}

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
  if (tanim.ebeveynle_bitsin) {
    auto yol = program_yolunu_bul(tanim.program);
    if (!yol) return hata(yol.error());
    CatalHazirligi h;
    for (int i = 0; i < 3; ++i) {
      if (akislar[i] == Akis::Boru) h.kaynak[i] = i == 0 ? b.uclar[i][0] : b.uclar[i][1];
      else if (akislar[i] == Akis::Bos) h.kaynak[i] = bos;
    }
    const std::string dizin = tanim.calisma_dizini ? tanim.calisma_dizini->string() : std::string();
    if (tanim.calisma_dizini) h.dizin = dizin.c_str();
    h.yol = yol->c_str();
    h.argv = argv.data();
    h.envp = envp.data();
    KaliciIplik* iplik = KaliciIplik::al();
    if (!iplik) return hata(sistem_metni(EAGAIN));
    std::pair<pid_t, int> sonuc{-1, 0};
    iplik->calistir([&] { sonuc = catallayip_baslat(h); });
    if (sonuc.first < 0) return hata(sistem_metni(sonuc.second));
    pid = sonuc.first;
  } else {
    // posix_spawnp searches the program's own PATH, which is also the one the child gets unless
    // an addition replaces it.
    const bool ara = tanim.program.find('/') == std::string::npos;
    const int r = ara ? ::posix_spawnp(&pid, tanim.program.c_str(), &eylem, &oz, argv.data(), envp.data())
                      : ::posix_spawn(&pid, tanim.program.c_str(), &eylem, &oz, argv.data(), envp.data());
    if (r != 0) return hata(sistem_metni(r));
  }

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
