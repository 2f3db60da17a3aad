#pragma once
// The blocking pool: database calls, file and child-process work. Threads are started on demand
// (a call that blocks for two minutes must not hold up the next one) and leave after a while idle.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tessaravondel_lib {

class IsHavuzu {
 public:
  explicit IsHavuzu(std::size_t en_cok_is_parcacigi = 256,
                    std::chrono::milliseconds bos_bekleme = std::chrono::seconds(10));
  ~IsHavuzu();  // finishes the queued work, then joins
  IsHavuzu(const IsHavuzu&) = delete;
  IsHavuzu& operator=(const IsHavuzu&) = delete;

  // An exception that escapes a job is swallowed: a job owns its own failure reporting.
  // Throws std::system_error when no thread can run the job.
  void gonder(std::move_only_function<void()> is);

  // Whether the calling thread is one of this pool's: such a thread cannot end the pool that
  // runs it, so its owner must not be destroyed from there.
  bool icinde_mi() const noexcept;

 private:
  void calis();

  std::mutex kilit_;
  std::condition_variable kosul_;
  std::condition_variable bitti_;
  std::deque<std::move_only_function<void()>> kuyruk_;
  std::vector<std::thread> is_parcaciklari_;
  std::size_t bosta_ = 0;
  std::size_t canli_ = 0;
  bool bitiyor_ = false;
  const std::size_t en_cok_;
  const std::chrono::milliseconds bos_bekleme_;
};

}  // namespace tessaravondel_lib
