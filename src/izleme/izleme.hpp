#pragma once
// Database monitoring's state: the running monitors by connection, and the permission flag for
// the views of the diagnostics option.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "cekirdek/hata.hpp"

namespace tessaravondel_lib::izleme {

struct IzlemeGirdisi {
  // Set once the sampler thread runs; a monitor still starting has none.
  std::shared_ptr<std::atomic<bool>> dur;
};

struct IzlemeDurum {
  std::mutex kilit;
  std::map<std::string, IzlemeGirdisi> izlemeler;
  std::atomic<bool> tani_paketi_izinli{false};
};

// First shutdown step: empties the map and raises the stop flag of every running monitor,
// without waiting for the sampler threads.
void izlemeleri_durdur(IzlemeDurum& durum);

}  // namespace tessaravondel_lib::izleme
