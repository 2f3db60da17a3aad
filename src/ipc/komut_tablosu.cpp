#include "ipc/komut_tablosu.hpp"

#include <algorithm>
#include <string>

namespace tessaravondel_lib::ipc {

namespace {

// FNV-1a: names are short, and every byte of them counts.
std::size_t ad_ozeti(std::string_view ad) noexcept {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : ad) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return static_cast<std::size_t>(h ^ (h >> 32));
}

}  // namespace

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
  std::size_t n_yuva = 16;
  while (n_yuva < 2 * satirlar_.size()) n_yuva *= 2;
  yuvalar_.assign(n_yuva, 0);
  maske_ = n_yuva - 1;
  for (std::size_t i = 0; i < satirlar_.size(); ++i) {
    std::size_t y = ad_ozeti(satirlar_[i].ad) & maske_;
    while (yuvalar_[y] != 0) y = (y + 1) & maske_;
    yuvalar_[y] = static_cast<std::uint32_t>(i + 1);
  }
}

const KomutTanimi* KomutKumesi::bul(std::string_view ad) const noexcept {
  // Names outside the lengths of the rows are refused before the search.
  if (ad.size() < en_kisa_ || ad.size() > en_uzun_) return nullptr;
  for (std::size_t y = ad_ozeti(ad) & maske_; yuvalar_[y] != 0; y = (y + 1) & maske_) {
    const KomutTanimi& k = satirlar_[yuvalar_[y] - 1];
    if (k.ad == ad) return &k;
  }
  return nullptr;
}

KomutKumesi KomutKumesi::yalniz(std::span<const GovdeBagi> govdeler) const {
  KomutKumesi k;
  k.satirlar_ = satirlar_;
  k.en_kisa_ = en_kisa_;
  k.en_uzun_ = en_uzun_;
  k.yuvalar_ = yuvalar_;
  k.maske_ = maske_;
  for (auto& s : k.satirlar_) {
    const auto it = std::lower_bound(govdeler.begin(), govdeler.end(), s.ad,
                                     [](const GovdeBagi& g, std::string_view ad) { return g.ad < ad; });
    s.govde = it != govdeler.end() && it->ad == s.ad ? it->govde : nullptr;
  }
  return k;
}

}  // namespace tessaravondel_lib::ipc
