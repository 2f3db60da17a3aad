#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::sidecar {

void sidecar_kapat(SidecarDurum& durum) {
  std::unique_ptr<SidecarCocugu> cocuk;
  {
    std::lock_guard k(durum.kilit);
    cocuk = std::move(durum.cocuk);
  }
  // Waiting happens outside the lock: a dying child must not hold up other callers.
  if (cocuk) cocuk->oldur_ve_bekle();
}

}  // namespace tessaravondel_lib::sidecar
