#pragma once
// The loopback ssh server of ssh_sunucusu.mjs for one test: a generated host key, a client key
// without and one with a passphrase (both authorised), its own sshd_config, run as the test user;
// and an ssh-agent holding the key without passphrase.
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cekirdek/json.hpp"
#ifndef TSVDL_KAYNAK
#include "destek/test_kaynak.hpp"
#endif

extern char** environ;

namespace tsvdl_test {

namespace ssh_ayrinti {

// Runs a program without a shell and waits for it; its standard output when asked.
inline int calistir(std::vector<std::string> arg, std::string* cikti = nullptr) {
  std::vector<char*> argv;
  for (auto& a : arg) argv.push_back(a.data());
  argv.push_back(nullptr);
  int boru[2];
  if (pipe2(boru, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  const int bos = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  posix_spawn_file_actions_t eylem;
  posix_spawn_file_actions_init(&eylem);
  posix_spawn_file_actions_adddup2(&eylem, bos, 0);
  posix_spawn_file_actions_adddup2(&eylem, boru[1], 1);
  posix_spawn_file_actions_adddup2(&eylem, bos, 2);
  pid_t pid = -1;
  const int r = posix_spawnp(&pid, argv[0], &eylem, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&eylem);
  ::close(boru[1]);
  ::close(bos);
  if (r != 0) {
    ::close(boru[0]);
    throw std::runtime_error("cannot run " + arg[0]);
  }
  std::string c;
  char tampon[512];
  ssize_t n;
  while ((n = ::read(boru[0], tampon, sizeof tampon)) > 0) c.append(tampon, static_cast<std::size_t>(n));
  ::close(boru[0]);
  int durum = 0;
  ::waitpid(pid, &durum, 0);
  if (cikti) *cikti = std::move(c);
  return WIFEXITED(durum) ? WEXITSTATUS(durum) : -1;
}

inline std::string dosya(const std::filesystem::path& p) {
  std::ifstream g(p, std::ios::binary);
  std::ostringstream s;
  s << g.rdbuf();
  std::string c = s.str();
  while (!c.empty() && c.back() == '\n') c.pop_back();
  return c;
}

// A child whose first output line is read, and which is ended by its pid when dropped.
struct Cocuk {
  pid_t pid = -1;
  int yaz_ucu = -1;
  std::string ilk_satir;
  Cocuk(std::vector<std::string> arg, bool girdi_borusu) {
    std::vector<char*> argv;
    for (auto& a : arg) argv.push_back(a.data());
    argv.push_back(nullptr);
    int girdi[2] = {-1, -1}, cikti[2];
    if ((girdi_borusu && pipe2(girdi, O_CLOEXEC) != 0) || pipe2(cikti, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe");
    posix_spawn_file_actions_t eylem;
    posix_spawn_file_actions_init(&eylem);
    if (girdi_borusu) posix_spawn_file_actions_adddup2(&eylem, girdi[0], 0);
    posix_spawn_file_actions_adddup2(&eylem, cikti[1], 1);
    const int r = posix_spawnp(&pid, argv[0], &eylem, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&eylem);
    if (girdi_borusu) ::close(girdi[0]);
    ::close(cikti[1]);
    if (r != 0) throw std::runtime_error("cannot run " + arg[0]);
    yaz_ucu = girdi[1];
    char c;
    while (::read(cikti[0], &c, 1) == 1 && c != '\n') ilk_satir += c;
    ::close(cikti[0]);
  }
  ~Cocuk() {
    if (yaz_ucu >= 0) ::close(yaz_ucu);  // the server ends when its input closes
    else ::kill(pid, SIGTERM);
    int durum = 0;
    ::waitpid(pid, &durum, 0);
  }
  Cocuk(const Cocuk&) = delete;
  Cocuk& operator=(const Cocuk&) = delete;
};

}  // namespace ssh_ayrinti

class SshSunucusu {
 public:
  inline static const std::string PAROLA = "anahtar-parolasi";

  // Everything the server and its keys need is written under kok.
  explicit SshSunucusu(const std::filesystem::path& kok) : kok_(kok) {
    namespace fs = std::filesystem;
    using ssh_ayrinti::calistir;
    fs::create_directories(kok_);
    fs::permissions(kok_, fs::perms::owner_all);
    for (auto [ad, parola] : {std::pair{"host", std::string()}, {"id", std::string()}, {"id_parolali", PAROLA}}) {
      if (calistir({"ssh-keygen", "-q", "-t", "ed25519", "-N", parola, "-C", ad, "-f", (kok_ / ad).string()}) != 0)
        throw std::runtime_error("ssh-keygen failed");
    }
    std::ofstream(kok_ / "authorized_keys") << ssh_ayrinti::dosya(kok_ / "id.pub") << "\n"
                                            << ssh_ayrinti::dosya(kok_ / "id_parolali.pub") << "\n";
    std::ofstream(kok_ / "sshd_config") << "HostKey " << (kok_ / "host").string() << "\n"
                                        << "AuthorizedKeysFile " << (kok_ / "authorized_keys").string() << "\n"
                                        << "PubkeyAuthentication yes\n"
                                        << "PasswordAuthentication no\n"
                                        << "KbdInteractiveAuthentication no\n"
                                        << "StrictModes no\n"
                                        << "UsePAM no\n"
                                        << "PidFile none\n"
                                        << "LogLevel ERROR\n";
    // Run by the superuser, sshd separates its privileges into this folder, which only the
    // system's own service would otherwise have made; as any other user it needs none.
    if (::geteuid() == 0 && !fs::is_directory("/run/sshd")) {
      fs::create_directories("/run/sshd");
      fs::permissions("/run/sshd", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    }
    const tessaravondel_lib::Json ayar{{"sshd", sshd_yolu()}, {"ayar", (kok_ / "sshd_config").string()}};
    sunucu_ = std::make_unique<ssh_ayrinti::Cocuk>(std::vector<std::string>{"node", betik_yolu(), ayar.dump()}, true);
    if (!sunucu_->ilk_satir.starts_with("port ")) throw std::runtime_error("the ssh server did not start");
    port_ = std::stoi(sunucu_->ilk_satir.substr(5));
  }

  static std::string sshd_yolu() { return "/usr/sbin/sshd"; }
  static std::string betik_yolu() {
#ifdef TSVDL_KAYNAK
    return (std::filesystem::path(TSVDL_KAYNAK) / "tests/destek/ssh_sunucusu.mjs").string();
#else
    return (std::filesystem::path(TSVDL_TEST_KAYNAK) / "destek/ssh_sunucusu.mjs").string();
#endif
  }
  // The login of the test user, the only one an sshd not run by the superuser can serve.
  static std::string kullanici() {
    const passwd* p = ::getpwuid(::geteuid());
    return p ? p->pw_name : "";
  }

  int port() const { return port_; }
  // ssh://<user>@127.0.0.1:<port><yol>; an absolute path on this machine as yol.
  std::string adres(const std::string& yol, const std::string& kullanici_adi = kullanici()) const {
    return "ssh://" + (kullanici_adi.empty() ? std::string() : kullanici_adi + "@") +
           "127.0.0.1:" + std::to_string(port_) + yol;
  }
  std::filesystem::path anahtar() const { return kok_ / "id"; }
  std::filesystem::path parolali_anahtar() const { return kok_ / "id_parolali"; }
  // The host key for the address and for "[address]:port", as known_hosts lines.
  std::string bilinen_sunucu_satirlari() const {
    const std::string k = ssh_ayrinti::dosya(kok_ / "host.pub");
    return "127.0.0.1 " + k + "\n[127.0.0.1]:" + std::to_string(port_) + " " + k + "\n";
  }

 private:
  std::filesystem::path kok_;
  std::unique_ptr<ssh_ayrinti::Cocuk> sunucu_;
  int port_ = 0;
};

// An ssh-agent of its own socket that holds one key; SSH_AUTH_SOCK names it while it lives.
class SshAjani {
 public:
  SshAjani(const std::filesystem::path& soket, const std::filesystem::path& anahtar) {
    // -D keeps it in the foreground; its first line is printed once the socket listens.
    ajan_ =
        std::make_unique<ssh_ayrinti::Cocuk>(std::vector<std::string>{"ssh-agent", "-D", "-a", soket.string()}, false);
    if (ajan_->ilk_satir.find("SSH_AUTH_SOCK=") == std::string::npos)
      throw std::runtime_error("ssh-agent did not start");
    const char* eski = std::getenv("SSH_AUTH_SOCK");
    if (eski) eski_ = eski;
    ::setenv("SSH_AUTH_SOCK", soket.c_str(), 1);
    if (ssh_ayrinti::calistir({"ssh-add", "-q", anahtar.string()}) != 0) throw std::runtime_error("ssh-add failed");
  }
  ~SshAjani() {
    if (eski_) ::setenv("SSH_AUTH_SOCK", eski_->c_str(), 1);
    else ::unsetenv("SSH_AUTH_SOCK");
  }
  SshAjani(const SshAjani&) = delete;
  SshAjani& operator=(const SshAjani&) = delete;

 private:
  std::unique_ptr<ssh_ayrinti::Cocuk> ajan_;
  std::optional<std::string> eski_;
};

}  // namespace tsvdl_test
