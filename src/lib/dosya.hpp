#pragma once
// Files handed to the running program (command line, a second start, a drop on the main
// window) wait here until the UI takes them.
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "cerceve/cerceve.hpp"

namespace tessaravondel_lib::dosya {

struct BekleyenDosyalar {
  std::mutex kilit;
  std::vector<std::filesystem::path> yollar;
};

// The files to open among command-line arguments (the first is the program): options are
// dropped, the rest joined to the working folder, and only existing regular files kept.
std::vector<std::filesystem::path> acilacak_dosyalar(const std::vector<std::string>& argumanlar,
                                                     const std::filesystem::path& calisma_dizini);

// Appends the paths and tells the main window with "bekleyen-dosyalar".
void bekleyen_dosya_ekle(const cerceve::Uygulama& app, std::vector<std::filesystem::path> yollar);

}  // namespace tessaravondel_lib::dosya
