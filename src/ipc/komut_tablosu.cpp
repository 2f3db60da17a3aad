#include "ipc/komut_tablosu.hpp"

#include <algorithm>
#include <string>

namespace tessaravondel_lib::ipc {

KomutKumesi::KomutKumesi(std::initializer_list<std::span<const KomutTanimi>> alanlar) {
  std::size_t n = 0;
  for (const auto& a : alanlar) n += a.size();
  satirlar_.reserve(n);
  for (const auto& a : alanlar) satirlar_.insert(satirlar_.end(), a.begin(), a.end());
  std::sort(satirlar_.begin(), satirlar_.end(), [](const KomutTanimi& x, const KomutTanimi& y) { return x.ad < y.ad; });
  for (std::size_t i = 1; i < satirlar_.size(); ++i)
    if (satirlar_[i - 1].ad == satirlar_[i].ad)
      cerceve::panik("komut iki alanda birden: " + std::string(satirlar_[i].ad));
  if (!satirlar_.empty()) {
    en_kisa_ = en_uzun_ = satirlar_.front().ad.size();
    for (const auto& s : satirlar_) {
      en_kisa_ = std::min(en_kisa_, s.ad.size());
      en_uzun_ = std::max(en_uzun_, s.ad.size());
    }
  }
}

const KomutTanimi* KomutKumesi::bul(std::string_view ad) const noexcept {
  // Names outside the lengths of the rows are refused before the search.
  if (ad.size() < en_kisa_ || ad.size() > en_uzun_) return nullptr;
  const auto it = std::lower_bound(satirlar_.begin(), satirlar_.end(), ad,
                                   [](const KomutTanimi& k, std::string_view a) { return k.ad < a; });
  if (it == satirlar_.end() || it->ad != ad) return nullptr;
  return &*it;
}

KomutKumesi KomutKumesi::yalniz(std::span<const GovdeBagi> govdeler) const {
  KomutKumesi k;
  k.satirlar_ = satirlar_;
  k.en_kisa_ = en_kisa_;
  k.en_uzun_ = en_uzun_;
  for (auto& s : k.satirlar_) {
    const auto it = std::lower_bound(govdeler.begin(), govdeler.end(), s.ad,
                                     [](const GovdeBagi& g, std::string_view ad) { return g.ad < ad; });
    s.govde = it != govdeler.end() && it->ad == s.ad ? it->govde : nullptr;
  }
  return k;
}

}  // namespace tessaravondel_lib::ipc
