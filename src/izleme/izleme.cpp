#include "izleme/izleme.hpp"

namespace tessaravondel_lib::izleme {

void izlemeleri_durdur(IzlemeDurum& durum) {
  std::map<std::string, IzlemeGirdisi> alinan;
  {
    std::lock_guard k(durum.kilit);
    alinan.swap(durum.izlemeler);
  }
  for (auto& [ad, girdi] : alinan)
    if (girdi.dur) girdi.dur->store(true);
}

}  // namespace tessaravondel_lib::izleme
