/*
 * Keeps secrets in a map under one mutex, so calls from several threads take turns and the
 * contents vanish with the object.
 */
#pragma once
// A credential store in memory, for benchmarks: the keyring is not what they measure.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/kimlik_deposu.hpp"

namespace tessaravondel_test {

class BellekDeposu final : public tessaravondel_lib::KimlikDeposu {
 public:
  tessaravondel_lib::Sonuc<std::optional<std::string>> oku(std::string_view h) override {
    std::lock_guard k(kilit_);
    auto it = sirlar_.find(std::string(h));
    // An unknown name is a successful result holding no value, not an error.
    if (it == sirlar_.end()) return std::optional<std::string>{};
    return std::optional<std::string>(it->second);
  }
  tessaravondel_lib::Sonuc<void> yaz(std::string_view h, std::string_view s) override {
    std::lock_guard k(kilit_);
    // Adds the entry or overwrites the one already there.
    sirlar_[std::string(h)] = s;
    return {};
  }
  tessaravondel_lib::Sonuc<void> sil(std::string_view h) override {
    std::lock_guard k(kilit_);
    // Erasing an absent name does nothing and still succeeds.
    sirlar_.erase(std::string(h));
    return {};
  }

 private:
  std::mutex kilit_;
  std::map<std::string, std::string> sirlar_;
};

}  // namespace tessaravondel_test
