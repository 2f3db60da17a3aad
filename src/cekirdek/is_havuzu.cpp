#include "cekirdek/is_havuzu.hpp"

namespace tessaravondel_lib {

namespace {
thread_local const IsHavuzu* g_bu_is_parcaciginin_havuzu = nullptr;
}

bool IsHavuzu::icinde_mi() const noexcept { return g_bu_is_parcaciginin_havuzu == this; }

IsHavuzu::IsHavuzu(std::size_t en_cok_is_parcacigi, std::chrono::milliseconds bos_bekleme)
    : en_cok_(en_cok_is_parcacigi == 0 ? 1 : en_cok_is_parcacigi), bos_bekleme_(bos_bekleme) {}

IsHavuzu::~IsHavuzu() {
  std::vector<std::thread> katilacak;
  {
    std::lock_guard k(kilit_);
    bitiyor_ = true;
    katilacak.swap(is_parcaciklari_);
  }
  kosul_.notify_all();
  for (auto& t : katilacak)
    if (t.joinable()) t.join();
  // Threads that detached themselves after idling may still be on their way out.
  std::unique_lock k(kilit_);
  bitti_.wait(k, [this] { return canli_ == 0; });
}

void IsHavuzu::gonder(std::move_only_function<void()> is) {
  std::lock_guard k(kilit_);
  kuyruk_.push_back(std::move(is));
  // An idle thread that was woken keeps counting as idle until it has taken its job, so it is
  // only free for this one when the queue holds no more jobs than there are idle threads;
  // otherwise the job would wait behind one that may block for minutes.
  if (bosta_ > 0) kosul_.notify_one();
  if (kuyruk_.size() <= bosta_) return;
  if (canli_ < en_cok_) {
    // Threads that left after idling are joined here, so the list does not grow for ever.
    std::erase_if(is_parcaciklari_, [](std::thread& t) { return !t.joinable(); });
    ++canli_;
    try {
      is_parcaciklari_.emplace_back([this] { calis(); });
    } catch (...) {
      --canli_;
      // With no thread alive the job would wait for ever: hand the failure to the caller.
      if (canli_ == 0) {
        kuyruk_.pop_back();
        throw;
      }
    }
  }
}

void IsHavuzu::calis() {
  g_bu_is_parcaciginin_havuzu = this;
  std::unique_lock k(kilit_);
  for (;;) {
    if (kuyruk_.empty()) {
      if (bitiyor_) break;
      ++bosta_;
      const bool uyandi = kosul_.wait_for(k, bos_bekleme_, [this] { return bitiyor_ || !kuyruk_.empty(); });
      --bosta_;
      if (!uyandi) break;  // idle long enough
      continue;
    }
    auto is = std::move(kuyruk_.front());
    kuyruk_.pop_front();
    k.unlock();
    try {
      is();
    } catch (...) {
    }
    is = nullptr;  // captured state is released outside the lock
    k.lock();
  }
  --canli_;
  bitti_.notify_all();
  if (!bitiyor_) {
    // Detach ourselves: nobody will join a thread that left on its own.
    const auto ben = std::this_thread::get_id();
    for (auto& t : is_parcaciklari_)
      if (t.get_id() == ben) {
        t.detach();
        break;
      }
  }
}

}  // namespace tessaravondel_lib
