#pragma once
// Showing a file in the desktop's file manager: its folder open with the file selected. A
// platform that can do it implements this role beside its others.
#include <filesystem>

#include "cekirdek/sonuc.hpp"
#include "cerceve/cerceve.hpp"

namespace tessaravondel_lib::cerceve {

class DosyaGosterici {
 public:
  virtual ~DosyaGosterici() = default;
  // Never through a shell; the file need not exist (its folder is then what is shown).
  virtual Sonuc<void> klasorde_goster(const std::filesystem::path& dosya) = 0;
};

// The platform's file manager, or, on a platform without the role, the file's folder through the
// system's opener.
Sonuc<void> klasorde_goster(const Uygulama& app, const std::filesystem::path& dosya);

}  // namespace tessaravondel_lib::cerceve
