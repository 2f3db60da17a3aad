#pragma once
// Lines of another process's output, each held in memory only up to a bound. A process that
// writes without ever ending a line (a plug-in in a loop, a server gone wrong) would otherwise
// grow the reader's buffer for as long as it writes. A line past the bound is given up: its first
// bytes are kept (they say what the line was, e.g. the id of a reply), the rest is counted and
// thrown away as it arrives, and at its end the reader is told its whole length instead of being
// handed the line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessaravondel_lib {

// A line that was longer than the bound.
struct AsanSatir {
  std::string_view bas;   // its first bytes, at most the splitter's `bas_boyu`
  std::uint64_t boyut;    // its bytes before the LF (a CR among them): what it would have cost
};

class SinirliSatirBolucu {
 public:
  // `en_cok`: the most bytes before a LF (a CR among them) of a line handed over whole;
  // `bas_boyu`: how much of a longer line is kept.
  explicit SinirliSatirBolucu(std::size_t en_cok, std::size_t bas_boyu = 256)
      : en_cok_(en_cok), bas_boyu_(std::min(bas_boyu, en_cok)) {}

  // Every whole line of what has come so far (LF ends a line; a CR before it is dropped) goes to
  // `satir(std::string_view)`, every line past the bound to `asti(const AsanSatir&)`; a line not
  // yet ended stays for the next piece.
  template <class S, class A>
  void ekle(std::string_view parca, S&& satir, A&& asti) {
    while (!parca.empty()) {
      const auto lf = parca.find('\n');
      const std::string_view bu = parca.substr(0, lf);
      if (asiyor_) {
        asan_boyut_ += bu.size();
      } else if (birikim_.empty() && lf != std::string_view::npos && bu.size() <= en_cok_) {
        // The common case: a whole line inside one piece is handed over without a copy.
        satir(kirp(bu));
      } else if (birikim_.size() + bu.size() > en_cok_) {
        // Past the bound: keep the first bytes, let the rest go, and give the memory back.
        asiyor_ = true;
        asan_boyut_ = birikim_.size() + bu.size();
        if (birikim_.size() < bas_boyu_) {
          const std::size_t eksik = std::min(bas_boyu_ - birikim_.size(), bu.size());
          if (birikim_.size() + eksik > birikim_.capacity()) birikim_.reserve(birikim_.size() + eksik);
          birikim_.insert(birikim_.end(), bu.begin(), bu.begin() + static_cast<std::ptrdiff_t>(eksik));
          en_buyuk_ = std::max(en_buyuk_, birikim_.capacity());
        }
        birikim_.resize(std::min(birikim_.size(), bas_boyu_));
        birikim_.shrink_to_fit();
      } else {
        // Grown by doubling, but never beyond the bound: the held line costs at most that. (A
        // vector's reserve takes exactly what it is asked; a string's may double past it.)
        if (birikim_.size() + bu.size() > birikim_.capacity())
          birikim_.reserve(std::min(std::max(birikim_.capacity() * 2, birikim_.size() + bu.size()), en_cok_));
        birikim_.insert(birikim_.end(), bu.begin(), bu.end());
        en_buyuk_ = std::max(en_buyuk_, birikim_.capacity());
        if (lf != std::string_view::npos) {
          satir(kirp(tutulan()));
          birikim_.clear();
        }
      }
      if (lf == std::string_view::npos) return;
      if (asiyor_) satiri_birak(asti);
      parca.remove_prefix(lf + 1);
    }
  }

  // The end of the stream: a last line without LF counts as a line.
  template <class S, class A>
  void bitir(S&& satir, A&& asti) {
    if (asiyor_) satiri_birak(asti);
    else if (!birikim_.empty()) satir(kirp(tutulan()));
    birikim_.clear();
  }

  // The most memory the held line has taken at once, in bytes: what the output cost the reader.
  std::size_t en_buyuk_tutulan() const { return en_buyuk_; }
  std::size_t en_cok() const { return en_cok_; }

 private:
  std::string_view tutulan() const { return {birikim_.data(), birikim_.size()}; }
  static std::string_view kirp(std::string_view s) {
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    return s;
  }
  template <class A>
  void satiri_birak(A&& asti) {
    asti(AsanSatir{tutulan().substr(0, bas_boyu_), asan_boyut_});
    asiyor_ = false;
    asan_boyut_ = 0;
    birikim_.clear();
    birikim_.shrink_to_fit();
  }

  std::size_t en_cok_;
  std::size_t bas_boyu_;
  std::vector<char> birikim_;
  bool asiyor_ = false;
  std::uint64_t asan_boyut_ = 0;
  std::size_t en_buyuk_ = 0;
};

}  // namespace tessaravondel_lib
