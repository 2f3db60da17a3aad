#pragma once
// The streaming export of query results: at most one open writer at a time.
#include <memory>
#include <mutex>

namespace tessaravondel_lib::disa_aktar {

struct AcikYazici;  // defined by the result-export module

struct DisaAktarimDurum {
  std::mutex kilit;
  std::shared_ptr<AcikYazici> yazici;
};

}  // namespace tessaravondel_lib::disa_aktar
