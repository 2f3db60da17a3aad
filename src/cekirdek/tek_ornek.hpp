#pragma once
// One running program per user: the first start holds a lock file and listens on a local socket
// beside it, in a folder only the user can enter; a later start hands its arguments and working
// folder over and ends. The lock is the system's (flock): it goes with the process, however the
// process ends, so a crashed instance never blocks the next start.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cekirdek/sonuc.hpp"

namespace tessaravondel_lib {

struct IkinciBaslangic {
  std::vector<std::string> argumanlar;  // the program first
  std::string calisma_dizini;
};

// What the first start received, one JSON line per second start.
std::string ikinci_baslangic_yaz(const IkinciBaslangic& b);
Sonuc<IkinciBaslangic> ikinci_baslangic_oku(std::string_view satir);

enum class TekOrnekDurumu {
  Dinliyor,        // this start is the instance
  Devredildi,      // handed over to the running instance: this process should end
  CalisanYanitsiz  // an instance holds the lock but took no hand-over: this process must end too
};

class TekOrnek {
 public:
  using GeriCagri = std::function<void(IkinciBaslangic)>;

  // Either hands the start over to a running instance, or becomes the instance and calls
  // geri_cagri, on its own thread, for every later start. The folder is created with mode 0700
  // and must belong to this user. bekleme bounds how long a start waits for the running
  // instance to take the hand-over (and for an instance that is starting to begin listening).
  static Sonuc<TekOrnekDurumu> devret_ya_da_dinle(const std::filesystem::path& klasor, const IkinciBaslangic& bu,
                                                 GeriCagri geri_cagri, std::unique_ptr<TekOrnek>& dinleyen,
                                                 std::chrono::milliseconds bekleme = std::chrono::seconds(5));

  ~TekOrnek();
  TekOrnek(const TekOrnek&) = delete;
  TekOrnek& operator=(const TekOrnek&) = delete;
  const std::filesystem::path& yol() const { return yol_; }

 private:
  TekOrnek(int kilit, int soket, std::filesystem::path yol, GeriCagri geri_cagri);
  void dinle();

  int kilit_;
  int soket_;
  int durdur_[2] = {-1, -1};
  std::filesystem::path yol_;
  GeriCagri geri_cagri_;
  std::thread dinleyici_;
};

}  // namespace tessaravondel_lib
