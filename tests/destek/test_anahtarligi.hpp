#pragma once
// The real Secret Service under a service name of this test process only (tests run in parallel
// against one keyring daemon), with every entry it wrote removed at the end. A write can be made
// to fail, to reach the paths that follow a failed password step.
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>

#include <fmt/format.h>

#include "cekirdek/kimlik_deposu.hpp"

namespace tessaravondel_test {

class TestAnahtarligi final : public tessaravondel_lib::KimlikDeposu {
 public:
  TestAnahtarligi()
      : servis_(fmt::format("com.orvantel.tessaravondel.test-{}-{}", ::getpid(), sayac().fetch_add(1))),
        gercek_(tessaravondel_lib::gizli_servis_deposu(servis_)) {}
  ~TestAnahtarligi() override {
    for (const auto& h : yazilanlar_) (void)gercek_->sil(h);
  }

  const std::string& servis() const { return servis_; }
  // The next writes fail with this text (none: they go through again).
  void yazma_hatasi(std::optional<std::string> metin) {
    std::lock_guard k(kilit_);
    yazma_hatasi_ = std::move(metin);
  }

  tessaravondel_lib::Sonuc<std::optional<std::string>> oku(std::string_view hesap) override {
    return gercek_->oku(hesap);
  }
  tessaravondel_lib::Sonuc<void> yaz(std::string_view hesap, std::string_view sir) override {
    {
      std::lock_guard k(kilit_);
      if (yazma_hatasi_) return tessaravondel_lib::hata(*yazma_hatasi_);
      yazilanlar_.emplace(hesap);
    }
    return gercek_->yaz(hesap, sir);
  }
  tessaravondel_lib::Sonuc<void> sil(std::string_view hesap) override { return gercek_->sil(hesap); }

 private:
  static std::atomic<int>& sayac() {
    static std::atomic<int> s{0};
    return s;
  }
  std::string servis_;
  std::shared_ptr<tessaravondel_lib::KimlikDeposu> gercek_;
  std::mutex kilit_;
  std::set<std::string> yazilanlar_;
  std::optional<std::string> yazma_hatasi_;
};

}  // namespace tessaravondel_test
