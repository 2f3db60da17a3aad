#pragma once
// The loopback file server of http_sunucusu.mjs, run as a child process for one test suite.
// Rules and the request log are reached over its own control paths with the program's client.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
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

class HttpSunucusu {
 public:
  HttpSunucusu() {
    int girdi[2], cikti[2];
    if (pipe2(girdi, O_CLOEXEC) != 0 || pipe2(cikti, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t eylem;
    posix_spawn_file_actions_init(&eylem);
    posix_spawn_file_actions_adddup2(&eylem, girdi[0], 0);
    posix_spawn_file_actions_adddup2(&eylem, cikti[1], 1);
    const std::string betik = betik_yolu();
    char node[] = "node";
    std::vector<char*> argv{node, const_cast<char*>(betik.c_str()), nullptr};
    if (posix_spawnp(&pid_, "node", &eylem, nullptr, argv.data(), environ) != 0) throw std::runtime_error("node");
    posix_spawn_file_actions_destroy(&eylem);
    ::close(girdi[0]);
    ::close(cikti[1]);
    yaz_ucu_ = girdi[1];
    std::string satir;
    char c;
    while (::read(cikti[0], &c, 1) == 1 && c != '\n') satir += c;
    ::close(cikti[0]);
    if (!satir.starts_with("port ")) throw std::runtime_error("the file server did not start: " + satir);
    port_ = std::stoi(satir.substr(5));
  }
  ~HttpSunucusu() {
    ::close(yaz_ucu_);  // the server ends when its input closes
    int durum = 0;
    ::waitpid(pid_, &durum, 0);
  }
  HttpSunucusu(const HttpSunucusu&) = delete;
  HttpSunucusu& operator=(const HttpSunucusu&) = delete;

  static std::string betik_yolu() {
#ifdef TSVDL_KAYNAK
    return (std::filesystem::path(TSVDL_KAYNAK) / "tests/destek/http_sunucusu.mjs").string();
#else
    return (std::filesystem::path(TSVDL_TEST_KAYNAK) / "destek/http_sunucusu.mjs").string();
#endif
  }

  int port() const { return port_; }
  std::string adres(const std::string& yol, const std::string& sunucu = "127.0.0.1") const {
    return "http://" + sunucu + ":" + std::to_string(port_) + yol;
  }

  // The rules for a path: each request takes the next, the last one stays.
  void ayarla(const std::string& yol, const tessaravondel_lib::Json& kurallar) const {
    tessaravondel_lib::Json j = {{"yol", yol}, {"kurallar", kurallar}};
    kontrol("POST", "/_ayar", j.dump());
  }
  void sifirla() const { kontrol("POST", "/_sifirla", ""); }
  // The requests a path received, oldest first.
  tessaravondel_lib::Json kayitlar(const std::string& yol) const {
    return tessaravondel_lib::Json::parse(kontrol("GET", "/_kayit?yol=" + yol, ""));
  }

  // Byte i of the file with that seed, as the server makes it.
  static std::string dosya(std::uint64_t boyut, std::uint64_t tohum = 0) {
    static const std::vector<unsigned char> blok = [] {
      std::vector<unsigned char> b(BLOK_BOYU);
      std::uint32_t x = 0x9e3779b9u;
      for (auto& v : b) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        v = static_cast<unsigned char>(x & 0xff);
      }
      return b;
    }();
    std::string s(boyut, '\0');
    for (std::uint64_t i = 0; i < boyut; ++i) s[i] = static_cast<char>(blok[(i + tohum * 7919) % BLOK_BOYU]);
    return s;
  }

 private:
  static constexpr std::uint64_t BLOK_BOYU = 65521;

  std::string kontrol(const std::string& yontem, const std::string& yol, const std::string& govde) const {
    namespace http = tessaravondel_lib::cerceve::http;
    http::Istek i;
    i.yontem = yontem;
    i.adres = adres(yol);
    i.govde = govde;
    auto y = http::al(i, 64u << 20);
    if (!y) throw std::runtime_error("file server control: " + y.error().metin);
    if (y->bas.durum >= 300) throw std::runtime_error("file server control: HTTP " + std::to_string(y->bas.durum));
    return y->govde;
  }

  pid_t pid_ = -1;
  int yaz_ucu_ = -1;
  int port_ = 0;
};

}  // namespace tsvdl_test
