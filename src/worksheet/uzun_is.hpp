#pragma once
// Long-running statements run as background jobs, by job id.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace tessaravondel_lib::uzun_is {

struct UzunIs;  // defined by the long-job module

struct UzunIsDurum {
  std::mutex kilit;
  std::map<std::uint64_t, std::shared_ptr<UzunIs>> isler;
  std::uint64_t son_id = 0;
};

}  // namespace tessaravondel_lib::uzun_is
