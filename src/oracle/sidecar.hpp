#pragma once
// The sidecar client's state. The child process itself is owned through SidecarCocugu so that
// shutdown can kill it without knowing how it was started.
#include <memory>
#include <mutex>

namespace tessaravondel_lib::sidecar {

class SidecarCocugu {
 public:
  virtual ~SidecarCocugu() = default;
  // Kills the child and waits for it to end; failures of both are ignored.
  virtual void oldur_ve_bekle() noexcept = 0;
};

struct SidecarDurum {
  std::mutex kilit;
  std::unique_ptr<SidecarCocugu> cocuk;  // none until the first call starts one
};

// Third shutdown step: takes the child out of the state, kills it and waits for it.
void sidecar_kapat(SidecarDurum& durum);

}  // namespace tessaravondel_lib::sidecar
