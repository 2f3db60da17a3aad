#include "git/git.hpp"

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace tessaravondel_lib::git {

namespace {

struct GercekSaat final : ArkaPlanSaati {
  std::chrono::milliseconds simdi() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  }
  void bekle(std::chrono::milliseconds sure) const override { std::this_thread::sleep_for(sure); }
};

}  // namespace

std::shared_ptr<const ArkaPlanSaati> gercek_arka_plan_saati() {
  static const auto saat = std::make_shared<const GercekSaat>();
  return saat;
}

std::shared_ptr<GitArkaPlanDurum> GitArkaPlanDurum_yeni() {
  auto d = std::make_shared<GitArkaPlanDurum>();
  if (const char* ayar = std::getenv(DAKIKA_AYARI)) {
    const std::string_view m(ayar);
    long long ms = 0;
    const auto [son, hata] = std::from_chars(m.data(), m.data() + m.size(), ms);
    // At most an hour, so that no interval of minutes can overflow the clock's count.
    if (hata == std::errc{} && son == m.data() + m.size() && ms > 0 && ms <= 3'600'000)
      d->dakika = std::chrono::milliseconds(ms);
  }
  return d;
}

void git_arkaplani_durdur(GitArkaPlanDurum& durum) {
  std::map<std::string, std::shared_ptr<std::atomic<bool>>> alinan;
  {
    std::lock_guard k(durum.poll_kilidi);
    alinan.swap(durum.poll_bayraklari);
  }
  for (auto& [ad, bayrak] : alinan)
    if (bayrak) bayrak->store(true);
}

void poll_durdur(GitArkaPlanDurum& durum, std::string_view ad) {
  std::shared_ptr<std::atomic<bool>> bayrak;
  {
    std::lock_guard k(durum.poll_kilidi);
    auto it = durum.poll_bayraklari.find(std::string(ad));
    if (it == durum.poll_bayraklari.end()) return;
    bayrak = std::move(it->second);
    durum.poll_bayraklari.erase(it);
  }
  if (bayrak) bayrak->store(true);
}

}  // namespace tessaravondel_lib::git
