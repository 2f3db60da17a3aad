#pragma once
// The request waiting for the connections window until its page asks for it.
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

namespace tessaravondel_lib::baglanti_pencere {

struct BaglantiPencereIstek {
  std::mutex kilit;
  std::optional<nlohmann::json> istek;
};

}  // namespace tessaravondel_lib::baglanti_pencere
