#include "git/git.hpp"

namespace tessaravondel_lib::git {

std::shared_ptr<GitArkaPlanDurum> GitArkaPlanDurum_yeni() { return std::make_shared<GitArkaPlanDurum>(); }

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
