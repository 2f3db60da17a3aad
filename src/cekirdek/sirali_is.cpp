#include "cekirdek/sirali_is.hpp"

namespace tessaravondel_lib {

SiraliKuyruk::~SiraliKuyruk() {
  {
    std::lock_guard k(kilit_);
    bitiyor_ = true;
  }
  kosul_.notify_all();
  if (isci_.joinable()) isci_.join();
}

void SiraliKuyruk::ekle(SiraliIs&& is) {
  if (adet_ == yuvalar_.size()) {
    // Full: a larger ring with the waiting jobs in their order from its first slot.
    std::vector<SiraliIs> yeni(yuvalar_.empty() ? 8 : yuvalar_.size() * 2);
    for (std::size_t i = 0; i < adet_; ++i) yeni[i] = std::move(yuvalar_[(bas_ + i) % yuvalar_.size()]);
    yuvalar_.swap(yeni);
    bas_ = 0;
  }
  yuvalar_[(bas_ + adet_) % yuvalar_.size()] = std::move(is);
  ++adet_;
}

void SiraliKuyruk::gonder(SiraliIs&& is) {
  std::lock_guard k(kilit_);
  ekle(std::move(is));
  if (isci_.joinable()) {
    kosul_.notify_one();
    return;
  }
  try {
    isci_ = std::thread([this] { calis(); });
  } catch (...) {
    // No worker: the job would wait for ever; drop it and hand the failure to the caller.
    --adet_;
    yuvalar_[(bas_ + adet_) % yuvalar_.size()].sifirla();
    throw;
  }
}

void SiraliKuyruk::calis() {
  std::unique_lock k(kilit_);
  for (;;) {
    kosul_.wait(k, [this] { return bitiyor_ || adet_ > 0; });
    if (adet_ == 0) break;  // ending, and nothing left to run
    SiraliIs is = std::move(yuvalar_[bas_]);
    bas_ = (bas_ + 1) % yuvalar_.size();
    --adet_;
    k.unlock();
    try {
      is.calistir_ve_birak();  // captured state is released outside the lock, also after a throw
    } catch (...) {
    }
    k.lock();
  }
}

}  // namespace tessaravondel_lib
