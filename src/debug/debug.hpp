#pragma once
// The PL/SQL debugger's state: the debug runs by connection.
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace tessaravondel_lib::debug {

struct DebugKosusu;  // defined by the debugger module

struct DebugDurum {
  std::mutex kilit;
  std::map<std::string, std::shared_ptr<DebugKosusu>> kosular;
};

}  // namespace tessaravondel_lib::debug
