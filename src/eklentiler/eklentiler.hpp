#pragma once
// Plug-ins' state: the plug-in and LLM-server processes that run, and those still starting, by
// plug-in id.
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace tessaravondel_lib::eklentiler {

struct CalisanEklenti;     // a running plug-in process; defined by the plug-in module
struct EklentiBaslangici;  // a start that waits for its LLM server; defined there too

struct EklentilerDurum {
  std::mutex kilit;
  std::map<std::string, std::shared_ptr<CalisanEklenti>> calisanlar;
  // A start waits for its server without the lock: the other plug-ins, the list and a Stop of
  // this one go on meanwhile. The entry stays until the start has ended one way or the other.
  std::map<std::string, std::shared_ptr<EklentiBaslangici>> baslayanlar;
};

}  // namespace tessaravondel_lib::eklentiler
