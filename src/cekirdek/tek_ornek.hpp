#pragma once
// One running program per user: the first start listens on a local socket in a folder only the
// user can enter; a later start hands its arguments and working folder over and ends.
#include <atomic>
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

class TekOrnek {
 public:
  using GeriCagri = std::function<void(IkinciBaslangic)>;

  // Either hands the start over to a running instance (true: this process should end), or
  // becomes the instance and calls geri_cagri, on its own thread, for every later start.
  // The folder is created with mode 0700 and must belong to this user.
  static Sonuc<bool> devret_ya_da_dinle(const std::filesystem::path& klasor, const IkinciBaslangic& bu,
                                        GeriCagri geri_cagri, std::unique_ptr<TekOrnek>& dinleyen);

  ~TekOrnek();
  TekOrnek(const TekOrnek&) = delete;
  TekOrnek& operator=(const TekOrnek&) = delete;
  const std::filesystem::path& yol() const { return yol_; }

 private:
  TekOrnek(int soket, std::filesystem::path yol, GeriCagri geri_cagri);
  void dinle();

  int soket_;
  int durdur_[2] = {-1, -1};
  std::filesystem::path yol_;
  GeriCagri geri_cagri_;
  std::thread dinleyici_;
};

}  // namespace tessaravondel_lib
