#pragma once
// The loopback git server of git_sunucusu.mjs (git http-backend behind Basic auth), run as a
// child process for one test; its count of authentication attempts is read over its control path.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "cekirdek/json.hpp"
#include "cerceve/http_istemcisi.hpp"
#ifndef TSVDL_KAYNAK
#include "destek/test_kaynak.hpp"
#endif

extern char** environ;

namespace tsvdl_test {

class GitSunucusu {
 public:
  // Serves the repositories under kok to anyone.
  explicit GitSunucusu(const std::string& kok) : GitSunucusu(tessaravondel_lib::Json{{"kok", kok}}) {}
  // ayar: {kok, kullanici?, sifre?, sertifika?, anahtar?, dinle?}
  explicit GitSunucusu(const tessaravondel_lib::Json& ayar) {
    dinle_ = ayar.value("dinle", std::string("127.0.0.1"));
    https_ = ayar.contains("sertifika");
    int girdi[2], cikti[2];
    if (pipe2(girdi, O_CLOEXEC) != 0 || pipe2(cikti, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t eylem;
    posix_spawn_file_actions_init(&eylem);
    posix_spawn_file_actions_adddup2(&eylem, girdi[0], 0);
    posix_spawn_file_actions_adddup2(&eylem, cikti[1], 1);
    const std::string betik = betik_yolu();
    const std::string arg = ayar.dump();
    char node[] = "node";
    std::vector<char*> argv{node, const_cast<char*>(betik.c_str()), const_cast<char*>(arg.c_str()), nullptr};
    if (posix_spawnp(&pid_, "node", &eylem, nullptr, argv.data(), environ) != 0) throw std::runtime_error("node");
    posix_spawn_file_actions_destroy(&eylem);
    ::close(girdi[0]);
    ::close(cikti[1]);
    yaz_ucu_ = girdi[1];
    std::string satir;
    char c;
    while (::read(cikti[0], &c, 1) == 1 && c != '\n') satir += c;
    ::close(cikti[0]);
    if (!satir.starts_with("port ")) throw std::runtime_error("the git server did not start: " + satir);
    std::size_t son = 0;
    port_ = std::stoi(satir.substr(5), &son);
    kontrol_portu_ = std::stoi(satir.substr(5 + son));
  }
  ~GitSunucusu() {
    ::close(yaz_ucu_);
    int durum = 0;
    ::waitpid(pid_, &durum, 0);
  }
  GitSunucusu(const GitSunucusu&) = delete;
  GitSunucusu& operator=(const GitSunucusu&) = delete;

  static std::string betik_yolu() {
#ifdef TSVDL_KAYNAK
    return (std::filesystem::path(TSVDL_KAYNAK) / "tests/destek/git_sunucusu.mjs").string();
#else
    return (std::filesystem::path(TSVDL_TEST_KAYNAK) / "destek/git_sunucusu.mjs").string();
#endif
  }

  int port() const { return port_; }
  std::string adres(const std::string& yol) const {
    return std::string(https_ ? "https" : "http") + "://" + dinle_ + ":" + std::to_string(port_) + yol;
  }
  // Requests that carried an Authorization header since the start or the last reset.
  int sayac() const { return std::stoi(kontrol("GET", "/_sayac")); }
  void sifirla() const { kontrol("POST", "/_sifirla"); }

 private:
  std::string kontrol(const std::string& yontem, const std::string& yol) const {
    namespace http = tessaravondel_lib::cerceve::http;
    http::Istek i;
    i.yontem = yontem;
    i.adres = "http://127.0.0.1:" + std::to_string(kontrol_portu_) + yol;
    auto y = http::al(i, 1u << 20);
    if (!y) throw std::runtime_error("git server control: " + y.error().metin);
    return y->govde;
  }

  std::string dinle_;
  bool https_ = false;
  pid_t pid_ = -1;
  int yaz_ucu_ = -1;
  int port_ = 0;
  int kontrol_portu_ = 0;
};

}  // namespace tsvdl_test
