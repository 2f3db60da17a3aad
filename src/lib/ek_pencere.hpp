#pragma once
// Requests waiting for the companion and detached worksheet windows, by window label.
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace tessaravondel_lib::ek_pencere {

struct EkPencereIstekleri {
  std::mutex kilit;
  std::map<std::string, nlohmann::json> istekler;
};

}  // namespace tessaravondel_lib::ek_pencere
