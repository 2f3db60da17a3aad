#include "cekirdek/yollar.hpp"

#include <cstdlib>

namespace tessaravondel_lib {

namespace {

// An XDG variable counts only when it holds an absolute path; otherwise the default under HOME.
Sonuc<std::filesystem::path> xdg_taban(const char* degisken, const char* varsayilan) {
  if (const char* d = std::getenv(degisken); d && *d) {
    std::filesystem::path p(d);
    if (p.is_absolute()) return p;
  }
  const char* ev = std::getenv("HOME");
  if (!ev || !*ev) return hata("HOME is not set");
  return std::filesystem::path(ev) / varsayilan;
}

}  // namespace

Sonuc<std::filesystem::path> xdg_veri_dizini(std::string_view tanimlayici) {
  auto t = xdg_taban("XDG_DATA_HOME", ".local/share");
  if (!t) return t;
  return *t / tanimlayici;
}

Sonuc<std::filesystem::path> xdg_yerel_dizin(std::string_view tanimlayici) {
  auto t = xdg_taban("XDG_STATE_HOME", ".local/state");
  if (!t) return t;
  return *t / tanimlayici;
}

Sonuc<std::filesystem::path> xdg_log_dizini(std::string_view tanimlayici) {
  auto t = xdg_yerel_dizin(tanimlayici);
  if (!t) return t;
  return *t / "logs";
}

}  // namespace tessaravondel_lib
