#pragma once
// Plug-ins' state: the plug-in and LLM-server processes that run, by plug-in id.
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace tessaravondel_lib::eklentiler {

struct CalisanEklenti;  // a running plug-in process; defined by the plug-in module

struct EklentilerDurum {
  std::mutex kilit;
  std::map<std::string, std::shared_ptr<CalisanEklenti>> calisanlar;
};

}  // namespace tessaravondel_lib::eklentiler
