#pragma once
// A temporary HOME with its own XDG folders, removed at the end: tests never touch the user's
// own data.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "kabuk/veri_dizini.hpp"

namespace tessaravondel_test {

class GeciciEv {
 public:
  GeciciEv() {
    std::string sablon = (std::filesystem::temp_directory_path() / "tsvdl-ev-XXXXXX").string();
    if (!::mkdtemp(sablon.data())) std::abort();
    kok_ = sablon;
    ::setenv("HOME", kok_.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_STATE_HOME");
    tessaravondel_lib::dizin_hucrelerini_sifirla_test();
  }
  ~GeciciEv() {
    std::error_code ec;
    std::filesystem::remove_all(kok_, ec);
    tessaravondel_lib::dizin_hucrelerini_sifirla_test();
  }
  const std::filesystem::path& kok() const { return kok_; }
  std::filesystem::path eski_veri() const { return kok_ / ".local/share/com.orvantel.tessaravondel"; }
  std::filesystem::path yeni_veri() const { return kok_ / ".local/share/Tessaravondel"; }
  std::filesystem::path log() const { return kok_ / ".local/state/com.orvantel.tessaravondel/logs"; }

 private:
  std::filesystem::path kok_;
};

}  // namespace tessaravondel_test
