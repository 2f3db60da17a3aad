#pragma once
// A mutex that remembers a holder which left it by an exception: state it guarded may be half
// changed, so every later taker is refused with one fixed text instead of running on it.
#include <exception>
#include <mutex>
#include <string_view>
#include <utility>

#include "cekirdek/sonuc.hpp"

namespace tessaravondel_lib {

inline constexpr std::string_view ZEHIRLI_KILIT_METNI = "poisoned lock: another task failed inside";

class ZehirliKilit {
 public:
  class Tutucu {
   public:
    Tutucu(Tutucu&& t) noexcept
        : k_(std::exchange(t.k_, nullptr)), l_(std::move(t.l_)), istisnalar_(t.istisnalar_) {}
    Tutucu(const Tutucu&) = delete;
    Tutucu& operator=(const Tutucu&) = delete;
    Tutucu& operator=(Tutucu&&) = delete;
    ~Tutucu() {
      // Unwinding past the holder: mark the lock before it is released.
      if (k_ && std::uncaught_exceptions() > istisnalar_) k_->zehirli_ = true;
    }
    // Gives the lock up before the holder ends (the same check as at the end).
    void birak() {
      if (k_ && std::uncaught_exceptions() > istisnalar_) k_->zehirli_ = true;
      k_ = nullptr;
      if (l_.owns_lock()) l_.unlock();
    }

   private:
    friend class ZehirliKilit;
    explicit Tutucu(ZehirliKilit& k) : k_(&k), l_(k.m_), istisnalar_(std::uncaught_exceptions()) {}
    ZehirliKilit* k_;
    std::unique_lock<std::mutex> l_;
    int istisnalar_;
  };

  // The lock held, or the fixed text once an earlier holder failed inside.
  Sonuc<Tutucu> al() {
    Tutucu t(*this);
    if (zehirli_) return hata(std::string(ZEHIRLI_KILIT_METNI));
    return t;
  }
  bool zehirli_mi() {
    std::lock_guard g(m_);
    return zehirli_;
  }

 private:
  std::mutex m_;
  bool zehirli_ = false;  // read and written only with m_ held
};

}  // namespace tessaravondel_lib
