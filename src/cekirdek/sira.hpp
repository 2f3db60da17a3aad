#pragma once
// Listing orders of the git panel: texts compared by their lower-case forms (full Unicode
// lower-casing, root locale), byte by byte on UTF-8, a common beginning putting the shorter first.
// Texts whose lower-case forms are equal compare equal, so a stable sort keeps them in the order
// they came in.
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessaravondel_lib {

// The full lower-case form (a character may grow: "İ" becomes "i" and a combining dot). Bytes
// that are not UTF-8 count as U+FFFD, as everywhere else the system turns a file name into text.
std::string kucuk_harf_bicimi(std::string_view metin);

// Whether `a` comes before `b`.
bool kucuk_harf_sirasi(std::string_view a, std::string_view b);

// A stable sort of texts by kucuk_harf_sirasi, each lower-case form made once.
void kucuk_harf_sirala(std::vector<std::string>& metinler);

// A folder-listing row: anything with a text `ad` and a boolean `klasor` (the git panel's
// GitKlasorGirdisi). Folders before files; rows of the same kind by kucuk_harf_sirasi on `ad`.
template <class G>
concept KlasorGirdisi = requires(const G& g) {
  { g.ad } -> std::convertible_to<std::string_view>;
  { g.klasor } -> std::convertible_to<bool>;
};

template <KlasorGirdisi G>
bool klasor_girdisi_sirasi(const G& a, const G& b) {
  if (a.klasor != b.klasor) return a.klasor;
  return kucuk_harf_sirasi(a.ad, b.ad);
}

// A stable sort of rows by klasor_girdisi_sirasi, each lower-case form made once.
template <KlasorGirdisi G>
void klasor_girdilerini_sirala(std::vector<G>& girdiler) {
  std::vector<std::pair<std::string, std::size_t>> anahtar;
  anahtar.reserve(girdiler.size());
  for (std::size_t i = 0; i < girdiler.size(); ++i) anahtar.emplace_back(kucuk_harf_bicimi(girdiler[i].ad), i);
  std::stable_sort(anahtar.begin(), anahtar.end(), [&](const auto& x, const auto& y) {
    const bool kx = girdiler[x.second].klasor, ky = girdiler[y.second].klasor;
    if (kx != ky) return kx;
    return x.first < y.first;
  });
  std::vector<G> sirali;
  sirali.reserve(girdiler.size());
  for (auto& [_, i] : anahtar) sirali.push_back(std::move(girdiler[i]));
  girdiler = std::move(sirali);
}

}  // namespace tessaravondel_lib
