#pragma once
// A child process of the program: started with posix_spawn in a process group of its own, its
// standard streams each a new pipe, the null device or the program's own; a working folder and
// variables added to the program's environment. Asked without waiting whether it has ended, and
// ended with its whole group (it and whatever it started), then waited for. The child inherits
// only its three streams, whatever else the program holds open.
//
// A child asked to end with the program (`ebeveynle_bitsin`) is given SIGKILL by the kernel when
// the program ends in any way, a crash or SIGKILL included: a server that holds a port and a
// model in memory must not outlive the program that started it. Linux sends that signal when
// the thread that started the child ends, so such children are started from one thread that
// lives as long as the process.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cekirdek/sonuc.hpp"

namespace tessaravondel_lib {

enum class Akis : unsigned char {
  Boru,  // a new pipe; the program keeps the other end
  Bos,   // the null device
  Miras  // the program's own stream
};

struct CocukTanimi {
  // A name without "/" is looked up on the search path of the child's environment.
  std::string program;
  std::vector<std::string> argumanlar;  // without the program itself
  std::optional<std::filesystem::path> calisma_dizini;
  // Added to the program's environment; a name already there gets the new value.
  std::vector<std::pair<std::string, std::string>> ek_ortam;
  Akis girdi = Akis::Bos;
  Akis cikti = Akis::Miras;
  Akis hata = Akis::Miras;
  // SIGKILL for the child when the program ends, however it ends (see above).
  bool ebeveynle_bitsin = false;
};

class CocukSurec {
 public:
  // The failure is the system's text of the error number, with " (os error N)".
  static Sonuc<CocukSurec> baslat(const CocukTanimi& tanim);

  CocukSurec() = default;
  CocukSurec(CocukSurec&& o) noexcept;
  CocukSurec& operator=(CocukSurec&& o) noexcept;
  CocukSurec(const CocukSurec&) = delete;
  CocukSurec& operator=(const CocukSurec&) = delete;
  // A process still there is ended with its group and waited for.
  ~CocukSurec();

  pid_t pid() const noexcept { return pid_; }
  bool var_mi() const noexcept { return pid_ > 0; }

  // The program's ends of the pipes, handed over once (the caller closes them); none for a
  // stream that is not a pipe or was already taken.
  std::optional<int> girdiyi_al() noexcept { return al(girdi_); }
  std::optional<int> ciktiyi_al() noexcept { return al(cikti_); }
  std::optional<int> hatayi_al() noexcept { return al(hata_); }

  // Whether the process has ended, without waiting and without reaping it (its id, and so its
  // group's, stays taken until bitir). The failure is the system's text.
  Sonuc<bool> bitti_mi() const;

  // Ends the process group with SIGKILL and waits for the process. Failures are ignored; a
  // second call does nothing.
  void bitir() noexcept;

 private:
  static std::optional<int> al(int& fd) noexcept {
    if (fd < 0) return std::nullopt;
    return std::exchange(fd, -1);
  }
  void kapat() noexcept;

  pid_t pid_ = -1;
  int girdi_ = -1, cikti_ = -1, hata_ = -1;
};

}  // namespace tessaravondel_lib
