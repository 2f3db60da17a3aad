/*
 * Uses a run-time cast to find whether the platform can select a file, else opens its folder.
 */
#include "cerceve/dosya_gosterici.hpp"

namespace tessaravondel_lib::cerceve {

Sonuc<void> klasorde_goster(const Uygulama& app, const std::filesystem::path& dosya) {
  if (auto* g = dynamic_cast<DosyaGosterici*>(&app.platform())) return g->klasorde_goster(dosya);
  return app.ac(dosya.parent_path().string());
}

}  // namespace tessaravondel_lib::cerceve
